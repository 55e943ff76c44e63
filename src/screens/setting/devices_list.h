#pragma once

#include "model/account_models.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class AppProvider;
class AppStores;
class QScrollArea;
class QVBoxLayout;
class RemoteFocusContainer;

// The round back control of the devices page: accent with a dark chevron while highlighted,
// page colour with a white chevron otherwise.
class DevicesBackButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit DevicesBackButton(QWidget *parent = nullptr);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
};

// One device of the list: a white card with the device's kind, name, identifier and last login,
// and its "Logout this device" button.
class DeviceCard : public QWidget
{
    Q_OBJECT
public:
    DeviceCard(int index, const DeviceLoginList &device, QWidget *parent = nullptr);

    int index() const { return m_index; }
    QString kindTitle() const;
    QString loginDate() const { return m_loginDate; }
    QAbstractButton *logoutButton() const { return m_logout; }
    void setGlowing(bool glowing);
    bool isGlowing() const { return m_glowing; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    DeviceLoginList m_device;
    QString m_loginDate;
    QAbstractButton *m_logout = nullptr;
    bool m_glowing = false;
};

// The devices logged in to the member's account, as the profile that AppProvider holds lists them;
// each can be logged out after a confirmation. The list follows every profile reload.
class DevicesList : public QWidget
{
    Q_OBJECT
public:
    enum class DeviceIcon { Television, AndroidPhone, IPhone, MacLaptop, WindowsDesktop };

    explicit DevicesList(AppStores &stores, QWidget *parent = nullptr);

    // The device kind as a title: each comma-separated part with "_" as blanks and its first
    // character in upper case, joined with ", " (nothing trimmed).
    static QString formatText(const QString &deviceOs);
    static DeviceIcon getIcon(const QString &deviceOs);
    static char32_t glyphOf(DeviceIcon icon);
    // "dd-MMM-yyyy", the text as sent when it is not a date, empty when absent.
    static QString loginDateText(const std::optional<QString> &lastLogin);

    // "backbtn", a row's index as text, or empty.
    QString selectionKey() const { return m_selectionKey; }
    DevicesBackButton *backButton() const { return m_back; }
    QList<DeviceCard *> cards() const { return m_cards; }
    RemoteFocusContainer *rowBox(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppProvider &app() const;
    void rebuild();
    void setSelectionKey(const QString &key);
    void askLogout(int index);

    AppStores &m_stores;
    QString m_selectionKey;
    DevicesBackButton *m_back = nullptr;
    QWidget *m_background = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<DeviceCard *> m_cards;
    QList<RemoteFocusContainer *> m_boxes;
    QList<DeviceLoginList> m_shown;
};
