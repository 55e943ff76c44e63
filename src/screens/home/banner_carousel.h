#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// An endless horizontal carousel. Each page takes a third of the width (the current one in the
// middle, its neighbours either side) and keeps the 16:9 shape inside its slot. Pages come round
// again without end, so the pages of a short list show more than once; each copy is a page view
// of its own, built by the factory as it comes into view and deleted once it is well out.
// The carousel plays by itself: every 10 s it slides to the next page over 800 ms. It holds still
// while the keyboard focus is inside it, so a page the user has reached does not slide away, and
// while it is hidden. It fades in from the right when it is first shown.
class BannerCarousel : public QWidget
{
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(int index)>;

    static constexpr qreal kViewportFraction = 0.335;
    static constexpr int kAutoPlayIntervalMs = 10000;
    static constexpr int kSlideMs = 800;

    explicit BannerCarousel(QWidget *parent = nullptr);
    ~BannerCarousel() override;

    void setPageFactory(PageFactory factory) { m_factory = std::move(factory); }
    // Replaces the pages with `count` new ones and starts again at page 0.
    void setPageCount(int count);
    int pageCount() const { return m_count; }
    // The page in the middle, 0 to pageCount() - 1 (0 without pages).
    int currentPage() const { return m_current; }

    // Slides to the nearest copy of page `index`.
    void animateToPage(int index);
    // Slides to the copy that `page` (a view the factory built) shows.
    void animateToView(const QWidget *page);
    void nextPage();
    bool isSliding() const;

    void setAutoPlayInterval(int ms);
    int autoPlayInterval() const { return m_autoPlay.interval(); }
    bool isAutoPlayRunning() const { return m_autoPlay.isActive(); }

    // The page views built now, left to right, and the page each shows.
    QList<QWidget *> pageViews() const;
    int pageOf(const QWidget *view) const;
    // The rectangle of a page view in the middle slot, for the page's sizes.
    QSize pageSize() const;

Q_SIGNALS:
    void pageChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setPosition(qreal position);
    void slideTo(qreal target);
    void placePages();
    void clearPages();
    void updateAutoPlay();
    bool focusInside() const;
    int wrap(int slot) const;

    PageFactory m_factory;
    int m_count = 0;
    int m_current = 0;
    qreal m_position = 0;  // in pages; grows without end as the carousel plays
    qreal m_target = 0;
    std::map<int, QPointer<QWidget>> m_views; // by slot: page (slot mod count)
    QVariantAnimation *m_slide = nullptr;
    QTimer m_autoPlay;
    bool m_entered = false;
    qreal m_entranceOffset = 0;
    QPointer<QGraphicsOpacityEffect> m_fade;
};
