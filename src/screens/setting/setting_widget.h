#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppProvider;
class AppStores;
class CustomSwitch;
class QFrame;
class QLabel;
class QScrollArea;
class RemoteFocusContainer;

// One row of the settings page: a box of the page's row width with an optional icon, a text and
// an optional switch at the right; drawn at full size while it is the page's selection and at
// 0.9 otherwise. Clicks are reported; keys are the page's business.
class SettingRow : public QWidget
{
    Q_OBJECT
public:
    SettingRow(const QString &objectName, char32_t glyph, const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    qreal scale() const { return m_selected ? 1.0 : 0.9; }
    void setBoxWidth(int width);
    // Placed at the right end of the box; the row owns it.
    void setTrailing(QWidget *widget);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF boxRect() const;
    void placeTrailing();

    QString m_glyph;
    QString m_text;
    bool m_selected = false;
    bool m_pressed = false;
    int m_boxWidth = 600;
    QWidget *m_trailing = nullptr;
};

// The settings page: the Watch switch (whether the movie page offers Watch, preference
// "kyiMal"), the devices logged in to the account (only when the profile allows it), Logout and
// a footer with the application's name, version and rights line.
class SettingWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;

    // `flag` is passed by every opener (always false); the page does not read it.
    explicit SettingWidget(AppStores &stores, bool flag, QWidget *parent = nullptr);

    bool flag() const { return m_flag; }
    bool watchEnabled() const { return m_watchEnabled; }
    // "kyiYan", "devices", "loggOut", "nnn" or empty.
    QString selectionKey() const { return m_selectionKey; }
    SettingRow *watchRow() const { return m_watchRow; }
    SettingRow *devicesRow() const { return m_devicesRow; }
    SettingRow *logoutRow() const { return m_logoutRow; }
    CustomSwitch *watchSwitch() const { return m_watchSwitch; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppProvider &app() const;
    RemoteFocusContainer *boxed(SettingRow *row, const QString &key, std::function<void()> activate);
    void rebuild();
    void setSelectionKey(const QString &key);
    void showSelection();
    // Frames the footer in the accent colour, or leaves its frame clear.
    void litFooter(bool lit);
    void callKyiMal();
    void openDevices();
    void logout();

    AppStores &m_stores;
    bool m_flag;
    bool m_watchEnabled = false;
    QString m_selectionKey;
    QScrollArea *m_scroll = nullptr;
    SettingRow *m_watchRow = nullptr;
    CustomSwitch *m_watchSwitch = nullptr;
    SettingRow *m_devicesRow = nullptr;
    RemoteFocusContainer *m_devicesBox = nullptr;
    SettingRow *m_logoutRow = nullptr;
    RemoteFocusContainer *m_logoutBox = nullptr;
    QFrame *m_footer = nullptr;
    QWidget *m_endStop = nullptr;
    bool m_footerLit = false;
    bool m_focusTaken = false;
    bool m_loggingOut = false;
};
