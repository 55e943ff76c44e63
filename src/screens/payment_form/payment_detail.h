#pragma once

#include "model/account_models.h"

#include <QWidget>

class AppStores;
class QLabel;
class PaymentBackButton;
class WaveBackground;

// One payment report in full: the package and amount, the platform, the reviewer's remarks, the
// screenshot, the status in its colour and a line whose middle link opens the service's
// subscription page (AppProvider's landingUrl) in the browser. It shows the entry it was given and
// never reloads it. Its back control is its only focusable control; the link answers the mouse.
class PaymentDetail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 64;

    PaymentDetail(AppStores &stores, const PaymentInfoData &paymentInfo, QWidget *parent = nullptr);

    const PaymentInfoData &paymentInfo() const { return m_paymentInfo; }
    // "backbtn" once a key has reached the back control, empty before.
    QString selectionKey() const { return m_selectionKey; }
    // Opens landingUrl as the link does.
    void openLanding();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildColumn();

    AppStores &m_stores;
    const PaymentInfoData m_paymentInfo;
    QString m_selectionKey;
    WaveBackground *m_background = nullptr;
    QWidget *m_header = nullptr;
    PaymentBackButton *m_back = nullptr;
    QWidget *m_scroll = nullptr;
    bool m_focusTaken = false;
};
