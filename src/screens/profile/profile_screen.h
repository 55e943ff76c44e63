#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppDialog;
class AppProvider;
class AppStores;
class CustomSwitch;
class QLabel;
class QScrollArea;
class QVariantAnimation;
class RemoteFocusContainer;

// A read-only row of the profile: an outlined box with an icon and its value as the label. It
// never takes the focus.
class ProfileField : public QWidget
{
    Q_OBJECT
public:
    ProfileField(const QString &objectName, char32_t glyph, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QColor labelColor() const { return m_color; }
    void setLabel(const QString &label, const QColor &color = Qt::white);
    // The payment-history entry: underlined accent label, and a frame while selected.
    void setLink(bool link);
    void setFramed(bool framed);
    bool isFramed() const { return m_framed; }

    QSize sizeHint() const override { return {400, 58}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_glyph;
    QString m_label;
    QColor m_color = Qt::white;
    bool m_link = false;
    bool m_framed = false;
};

// The profile page: the member's e-mail, name, premium expiry and days, a VIP badge, the payment
// history, the password change and, where the account may see adult content, the Adult switch.
// Turning adult content on asks for the member's age and then for the adult PIN.
class ProfileScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileScreen(AppStores &stores, QWidget *parent = nullptr);

    // "payment", "changePwd", "lugyi" or empty.
    QString selectionKey() const { return m_selectionKey; }
    bool lugi() const { return m_lugi; }
    ProfileField *field(const QString &name) const;
    QWidget *paymentEntry() const { return m_payment; }
    QWidget *passwordButton() const { return m_password; }
    RemoteFocusContainer *adultBox() const { return m_adultBox; }
    CustomSwitch *adultSwitch() const { return m_adultSwitch; }
    QLabel *vipBadge() const { return m_vip; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Runs the adult toggle as the row's activation, a click or the switch do.
    void toggleAdult();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppProvider &app() const;
    void rebuild();
    void setSelectionKey(const QString &key);
    void showSelection();
    void callLugi();
    void storeLugi(bool value);
    void checkPingCode();
    void openPaymentHistory();
    void openChangePassword();
    void scrollTo(bool end);

    AppStores &m_stores;
    QString m_selectionKey;
    bool m_lugi = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_background = nullptr;
    QLabel *m_vip = nullptr;
    ProfileField *m_email = nullptr;
    ProfileField *m_name = nullptr;
    ProfileField *m_expiry = nullptr;
    ProfileField *m_premium = nullptr;
    ProfileField *m_payment = nullptr;
    QAbstractButton *m_password = nullptr;
    RemoteFocusContainer *m_adultBox = nullptr;
    QWidget *m_adultRow = nullptr;
    CustomSwitch *m_adultSwitch = nullptr;
    QVariantAnimation *m_scrollAnimation = nullptr;
    QPointer<AppDialog> m_warning;
    bool m_focusTaken = false;
};
