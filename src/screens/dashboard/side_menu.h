#pragma once

#include "screens/dashboard/dashboard_entries.h"

#include <QList>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QPropertyAnimation;
class QScrollArea;
class QVariantAnimation;

// One entry of the side menu: its icon box (with the accent dash under the icon when selected)
// and its label, indented while the menu shows its focused look. A click taps it.
class SideMenuEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 25;

    SideMenuEntry(int index, const DashboardEntry &entry, QWidget *parent);

    int index() const { return m_index; }
    QString label() const { return m_entry.label; }
    bool isSelected() const { return m_selected; }
    bool isIndented() const { return m_indented; }
    int iconSize() const;
    QColor iconColor() const;
    QColor labelColor() const;
    int labelPixelSize() const;

    void setLook(bool selected, bool indented);
    // Horizontal offset of the icon box (the slide-in of the first showing).
    void setIconOffset(qreal offset);

Q_SIGNALS:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    DashboardEntry m_entry;
    bool m_selected = false;
    bool m_indented = false;
    bool m_pressed = false;
    qreal m_iconOffset = 0;
};

// The dashboard's side menu: a narrow scrolling column of the fourteen entries. The menu itself is
// the one focusable node (its entries are not): keys reach it only while it holds the focus, and
// it hands each one to the dashboard's key handling. It asks for the focus when first shown.
class SideMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 130;
    static constexpr int kScrollMs = 300;
    static constexpr int kSlideInMs = 600;

    using KeyHandler = std::function<void(QKeyEvent *)>;

    explicit SideMenu(QWidget *parent = nullptr);
    ~SideMenu() override;

    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // Draws `selectedIndex` selected; `menuFocused` indents it (never "Buy VIP").
    void setLook(int selectedIndex, bool menuFocused);

    SideMenuEntry *entry(int index) const;
    QStringList labels() const;
    QScrollArea *scrollArea() const { return m_scrollArea; }

    // Animated scrolls to the ends of the column.
    void scrollToTop();
    void scrollToBottom();
    int scrollValue() const;
    int scrollMaximum() const;
    bool isScrolling() const;
    bool isSlidingIn() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scrollTo(int value);
    void handleKey(QKeyEvent *event);

    KeyHandler m_keyHandler;
    QScrollArea *m_scrollArea = nullptr;
    QList<SideMenuEntry *> m_entries;
    QPropertyAnimation *m_scroll = nullptr;
    QVariantAnimation *m_slideIn = nullptr;
    bool m_shown = false;
};
