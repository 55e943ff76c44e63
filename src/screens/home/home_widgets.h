#pragma once

#include <QEasingCurve>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <functional>

class ImageView;
class QHBoxLayout;
class QKeyEvent;
class QPainter;
class QScrollArea;
class QScrollBar;
class QVariantAnimation;
class TileRowLayout;

// One focusable section of the home page (the banners, the live strip or a home row): a
// horizontal strip of tiles that the keyboard drives. The page decides what each key does.
class HomeSection : public QFrame
{
    Q_OBJECT
public:
    explicit HomeSection(QWidget *parent = nullptr);

    std::function<bool(QKeyEvent *)> onKey;
    std::function<void()> onFocusChange;

    QWidget *strip() const { return m_strip; }
    QHBoxLayout *stripLayout() const;
    // The strip places the home page's tiles itself (see TileRowLayout), at the top of the strip
    // when `topAligned`.
    void setPlacesTiles(bool topAligned);
    QScrollBar *scrollBar() const;
    int maximumOffset() const;
    // Where the strip is heading (its offset when it is not moving).
    int targetOffset() const { return m_target; }
    void animateTo(int offset, int durationMs, QEasingCurve::Type easing);
    void jumpTo(int offset);
    // A tile just selected is brought just into sight at once when the strip lags behind (keys
    // faster than its easing); the easing then goes on to where it was heading.
    void keepInSight(QWidget *tile);
    // The section's height, eased over `durationMs` while it is shown (at once otherwise, or with 0).
    void setHeight(int height, int durationMs);
    int targetHeight() const { return m_targetHeight; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QWidget *m_strip = nullptr;
    TileRowLayout *m_layout = nullptr;
    QVariantAnimation *m_animation = nullptr;
    QVariantAnimation *m_heightAnimation = nullptr;
    int m_target = 0;
    int m_targetHeight = -1;
    int m_heightFrom = 0;
};

// One tile of a strip: a banner, a live group, a title card, a See More tile or a loading
// placeholder. It is drawn highlighted while the page's selection key equals its key; the change of
// size between its two looks is animated.
class HomeTile : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key)
    Q_PROPERTY(bool selected READ isSelected)
public:
    enum class Kind { Banner, Live, LiveSeeMore, Card, CardSeeMore, Placeholder };

    HomeTile(Kind kind, const QString &key, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    const QString &key() const { return m_key; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    void setPicture(const QString &url);
    void setTexts(const QString &title, const QString &year, const QString &badge,
                  const QString &rating, bool adult);
    // Sizes the tile for the window width `w`.
    void layoutFor(int w);
    // How long the tile takes to change between its two looks.
    int animationMs() const;
    // The size of its look at this moment, unrounded (the widget has it rounded), and whether the
    // look is easing from one to the other.
    QSizeF lookSize() const;
    bool isChanging() const;

    std::function<void()> onClick;
    std::function<void()> onHover;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The tile's outer size and its picture's place for one of its two looks.
    struct Look
    {
        QSizeF size;
        QRectF picture;
    };
    Look look(bool selected) const;
    Look currentLook() const;
    QRectF pictureRect(const Look &l, qreal progress) const;
    void applyLook();
    void paintPlaceholder(QPainter &p);
    void paintBadges(QPainter &p);
    void paintBadge(QPainter &p, const QRectF &box, const QFont &font);
    enum class TilePart { Frame, Texts };
    void paintTile(QPainter &p, TilePart part);
    struct TextLine
    {
        QString source;
        QFont font;
        int width = -1;
        QStaticText laid;
    };
    void drawLine(QPainter &p, TextLine &line, const QString &text, const QFont &font, const QRectF &box,
                  Qt::Alignment align);
    void redraw();

    Kind m_kind;
    QString m_key;
    bool m_selected = false;
    qreal m_progress = 0; // 0 the plain look, 1 the selected one
    int m_w = 1280;
    ImageView *m_picture = nullptr;
    QWidget *m_badges = nullptr;
    QVariantAnimation *m_animation = nullptr;
    TextLine m_titleLine;
    TextLine m_captionLine;
    TextLine m_yearLine;
    TextLine m_badgeLine;
    TextLine m_starLine;
    TextLine m_ratingLine;
    QString m_title;
    QString m_year;
    QString m_badge;
    QString m_rating;
    bool m_adult = false;
};
