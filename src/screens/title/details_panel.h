#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPropertyAnimation;
class QScrollArea;

// A title's details over its page: a panel on the right 40 % of the window with the overview
// (in the Myanmar-script face, as overviews are often Burmese), the directors and the tags. It
// holds the keyboard focus while open: Up and Down scroll it by 100 pixels (never past either
// end), Left, Right and Escape close it, and so does a click beside the panel. Its owner
// learns which of them closed it, to put the focus where the user was heading.
class DetailsPanel : public QWidget
{
    Q_OBJECT
public:
    enum class ClosedBy { Left, Right, Escape, ClickOutside };
    using Closed = std::function<void(ClosedBy)>;

    DetailsPanel(const QString &overview, const QString &directors, const QString &tags, QWidget *parent = nullptr);

    // Down moves by `step` while a full step of 100 still fits, else to the end. The series
    // panel moves 90, so the line that was last in view stays in sight.
    void setDownStep(int step) { m_downStep = step; }
    // Puts `tags` (focusable tag chips, say) in place of the plain tags line; the panel owns it.
    void setTagsWidget(QWidget *tags);
    QWidget *tagsWidget() const { return m_tags; }

    // Runs once, when the panel asks to be closed; the owner removes it.
    void setOnClose(Closed closed) { m_onClose = std::move(closed); }

    // The scroll offset the panel is at or heading for.
    int scrollTarget() const { return m_target; }
    int scrollOffset() const;
    int maximumScroll() const;
    QRect panelRect() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scrollTo(int offset);
    void close(ClosedBy by);

    QWidget *m_panel;
    QScrollArea *m_scroll;
    QPropertyAnimation *m_animation;
    int m_target = 0;
    int m_downStep = 100;
    QWidget *m_tags = nullptr;
    Closed m_onClose;
};
