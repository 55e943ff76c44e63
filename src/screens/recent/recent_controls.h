#pragma once

// The controls above the watch history's rows: the invisible refresh strip and the "Delete all"
// button, which is drawn highlighted while the page's selection key is "clearBtn".

#include <QWidget>

#include <functional>

class RemoteFocusContainer;

// A focus stop 10 pixels high and of no width. Up, Select and Enter run the refresh; every
// focus change of it clears the page's selection.
class RefreshStrip : public QWidget
{
    Q_OBJECT
public:
    explicit RefreshStrip(QWidget *parent = nullptr);

    std::function<void()> onRefresh;
    std::function<void()> onFocusChange;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The "Delete all" box: 150 by 40, the history icon and the text, filled with the accent and
// grown while selected, white and shrunk otherwise.
class DeleteAllButton : public QWidget
{
    Q_OBJECT
public:
    explicit DeleteAllButton(QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    std::function<void()> onClick;
    std::function<void()> onHover;

    // Room for the box grown by 1.1.
    QSize sizeHint() const override { return {165, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    bool m_pressed = false;
};
