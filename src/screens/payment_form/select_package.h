#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppProvider;
class AppStores;
class ImageView;
class OutlinedBox;
class PaymentButton;
class PaymentChooser;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QScrollArea;
class PaymentBackButton;
class ScreenshotBox;
class TransactionFrame;
class WaveBackground;

// The subscription payment form: the member picks a package and a transfer platform, reads the
// payment instructions and the platform's sample receipt, types the transaction number, attaches
// a screenshot of the transfer and submits it all as one upload through AppProvider. It is the
// dashboard's "Buy VIP" page (no header) and a page of its own when pushed (a header with a back
// control and "Payment Form"); the form starts at the same place either way. It rebuilds whenever
// AppProvider notifies, and every opening asks again for the packages, the payment instructions,
// the submit status and the payment-process notice.
class SelectPackage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 56;
    static constexpr int kScrollToEndMs = 500;

    explicit SelectPackage(AppStores &stores, bool showHeader, QWidget *parent = nullptr);
    ~SelectPackage() override;

    bool showHeader() const { return m_showHeader; }

    int selectedPackageIndex() const { return m_selectedPackageIndex; }
    std::optional<int> selectedPlatformIndex() const { return m_selectedPlatformIndex; }
    QString pickedImage() const { return m_pickedImage; }

    // The file-open dialog for the screenshot (shown without blocking); the dialog of the last
    // call while it is open.
    void pickImage();
    QFileDialog *imageDialog() const;

    // The filter of the screenshot dialog.
    static QString imageFilter();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppProvider &app() const;
    QWidget *buildForm();
    void buildSeasonDropdown();
    void buildBankDropdown();
    // Brings every part in line with the store and the form's own state.
    void refresh();
    void refreshOutlines();
    void submit();
    void resetAfterSubmission();
    bool onTransactionKey(QKeyEvent *event);
    void scrollToEnd();
    void close();

    AppStores &m_stores;
    bool m_showHeader;

    int m_selectedPackageIndex = 0;
    QString m_pickedImage;
    std::optional<int> m_selectedPlatformIndex;
    bool m_resetScheduled = false;
    bool m_focusTaken = false;

    WaveBackground *m_background = nullptr;
    QWidget *m_header = nullptr;
    PaymentBackButton *m_back = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    PaymentChooser *m_packageChooser = nullptr;
    OutlinedBox *m_packageBox = nullptr;
    PaymentChooser *m_platformChooser = nullptr;
    QLineEdit *m_paymentInfo = nullptr;
    OutlinedBox *m_paymentInfoBox = nullptr;
    ImageView *m_sampleImage = nullptr;
    TransactionFrame *m_transactionFrame = nullptr;
    QLineEdit *m_transactionController = nullptr;
    ScreenshotBox *m_screenshotBox = nullptr;
    PaymentButton *m_chooseImage = nullptr;
    PaymentButton *m_submit = nullptr;
    QLabel *m_suspendMessage = nullptr;
    QPointer<QFileDialog> m_imageDialog;
};
