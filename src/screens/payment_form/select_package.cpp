/*
 * The payment form's page: it builds one scrolling column of two choosers, the read-only payment
 * instructions, the platform's sample receipt, the transaction frame, the screenshot box and two
 * buttons, then keeps them in step with AppProvider. The constructor builds everything, asks the
 * provider for its data and connects the store's change signal to refresh. Refresh clamps the
 * remembered choices to the current lists, rebuilds the dropdowns only when their contents differ,
 * swaps the upload controls for the suspension message when needed, and schedules a reset once a
 * submission lands. Submit checks the fields in a fixed order before one upload; an app-wide focus
 * hook redraws outlines and scrolls the focused control into view.
 */
#include "screens/payment_form/select_package.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "screens/focus_handover.h"
#include "screens/payment_form/payment_form_parts.h"
#include "screens/payment_form/payment_widgets.h"
#include "utils/app_colors.h"
#include "utils/dialogs.h"
#include "utils/log.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/image_loader.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/wave_background.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Widest the form column grows; on wider pages the holder's layout leaves the rest as empty space
// on either side.
constexpr int kFormMaxWidth = 620;
// Item-data role that holds each platform row's logo URL, so the list can be compared with the
// store's and a late logo load can tell whether its row still shows the same platform.
constexpr int kLogoRole = Qt::UserRole + 1;

// Also makes up the missing-transaction message in submit, as "Please enter " followed by this
// title.
const QString kTransactionTitle = QStringLiteral(
    "Transaction No/ ID(ငွေလွှဲ လုပ်ဆောင်မှုအမှတ်/လုပ်ငန်းစဥ်အမှတ်)");
// "Fill in the last six digits of the transaction number here"; a zero-width non-joiner
// follows the first word, as the service writes it.
const QString kTransactionHint = QStringLiteral(
    "အမှတ်စဥ်ရဲ့\u200C နောက်ဆုံးဂဏန်း(၆)လုံးကို ဒီအကွက်မှာဖြည့်ပါ");
// Shown in the screenshot box when the selected package has no description or an empty one.
const QString kScreenshotHint = QStringLiteral(
    "Choose Image ကိုနှိပ်ပြီး ငွေလွှဲ screenshot ကို upload ပါ။");
const QString kNotice = QStringLiteral("Notice");

// An absent title or price leaves its part blank: title "Gold" with price 5000 gives "Gold,5000
// MMK", both absent give ", MMK". These strings are also what buildSeasonDropdown compares to
// decide on a rebuild.
QString packageText(const PaymentPackageData &p)
{
    return p.title.value_or(QString()) + QLatin1Char(',')
        + (p.price ? QString::number(*p.price) : QString()) + QStringLiteral(" MMK");
}

// The focus is the page's to take as it first shows: nothing holds it, or the page, a control the
// stack's move left it on, or what holds the page (the navigator). The side menu keeps it while
// the member walks through the menu entries.
bool focusIsFree(QWidget *page)
{
    QWidget *focus = QApplication::focusWidget();
    // Any other focus holder in the same window, such as the side menu, makes this false and the
    // page leaves the focus where it is.
    return !focus || page->isAncestorOf(focus) || focus->isAncestorOf(page) || focus == page
        || focus->window() != page->window();
}

// Scrolls the form so that `focus`, when it is one of the form's controls, is in view.
void bringIntoView(QScrollArea *scroll, TransactionFrame *frame, QWidget *focus)
{
    // The form is the scroll area's own widget (the holder from buildForm); controls outside it,
    // and hidden ones, cause no scrolling.
    QWidget *form = scroll->widget();
    if (!focus || !form || !form->isAncestorOf(focus) || !focus->isVisible())
        return;
    // The entry shows inside its frame: the whole frame comes into view with it.
    QWidget *shown = frame->isAncestorOf(focus) ? frame : focus;
    // A vertical margin of 24 keeps some room above and below the control instead of pinning it to
    // the edge.
    scroll->ensureWidgetVisible(shown, 0, 24);
}

} // namespace

SelectPackage::SelectPackage(AppStores &stores, bool showHeader, QWidget *parent)
    : QWidget(parent), m_stores(stores), m_showHeader(showHeader)
{
    setObjectName(QStringLiteral("SelectPackage"));
    // Click focus only, so the page itself never becomes a Tab stop between its controls.
    setFocusPolicy(Qt::ClickFocus);
    DirectionalFocus::install(this);
    // Created first; resizeEvent stretches it over the whole page and lowers it beneath the header
    // and the scroll area.
    m_background = buildBackground(this);

    if (m_showHeader) {
        m_header = new QWidget(this);
        m_header->setObjectName(QStringLiteral("header"));
        auto *row = new QHBoxLayout(m_header);
        row->setContentsMargins(8, 0, 16, 0);
        row->setSpacing(8);
        // Created without a parent; adding it to the row puts it inside the header.
        m_back = new PaymentBackButton(PaymentBackButton::Look::Arrow);
        connect(m_back, &QAbstractButton::clicked, this, &SelectPackage::close);
        row->addWidget(m_back);
        row->addWidget(PaymentLook::label(QStringLiteral("Payment Form"), WidgetFonts::poppins(20, QFont::Bold),
                                          Qt::white, QStringLiteral("headerTitle")),
                       1);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("paymentFormScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(PaymentLook::scrollAreaStyle());
    m_scroll->setWidget(buildForm());
    // Drives the vertical scroll bar's value; owned by the page and reused by every scrollToEnd
    // call.
    m_scrollAnimation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(kScrollToEndMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);

    AppProvider &provider = app();
    // Every store change reruns refresh, which is why the dropdowns compare before rebuilding
    // rather than clearing each time.
    connect(&provider, &Store::changed, this, &SelectPackage::refresh);
    // Select on the side menu hands the focus to the transaction frame, as the form's own
    // opening does; Right leaves it on the menu.
    new ControlPageFocus(this, provider, ControlPageFocus::Follows::FocusEnter,
                         [this]() -> QWidget * { return m_transactionFrame; });

    // The answers arrive later through the store's change signal, which lands in refresh.
    provider.getPaymentPackages();
    provider.getPaymentInfo();
    provider.getSubmitStatus();
    // The payment notice is a dialog: on the dashboard it waits until the member enters the
    // page, so walking the side menu past "Buy VIP" opens nothing over the menu.
    if (m_showHeader)
        provider.getPaymentProcess(this);
    else
        PageEntry::onEntered(this, [this] { app().getPaymentProcess(this); });
    // The first pass uses whatever the store already holds; with empty lists both choosers start
    // disabled.
    refresh();
}

SelectPackage::~SelectPackage() = default;

AppProvider &SelectPackage::app() const
{
    return m_stores.get<AppProvider>();
}

QFileDialog *SelectPackage::imageDialog() const
{
    // The QPointer turns null once the dialog deletes itself on close, so this returns null
    // whenever no dialog is open.
    return m_imageDialog.data();
}

QString SelectPackage::imageFilter()
{
    return QStringLiteral("Images (*.bmp *.gif *.jpeg *.jpg *.png)");
}

QWidget *SelectPackage::buildForm()
{
    // Holder, then a centring row, then a width-capped column with the vertical layout; widgets
    // made without a parent join the column when added to it.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("paymentFormHolder"));
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(24, 8, 24, 32);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("paymentFormColumn"));
    column->setMaximumWidth(kFormMaxWidth);
    centre->addWidget(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    layout->addWidget(PaymentLook::sectionTitle(QStringLiteral("Select Premium Package"),
                                                QStringLiteral("packageTitle")));
    m_packageChooser = new PaymentChooser(QStringLiteral("Select a package"));
    m_packageChooser->setObjectName(QStringLiteral("packageChooser"));
    m_packageBox = new OutlinedBox(m_packageChooser, AppColors::darkGrey);
    m_packageBox->setObjectName(QStringLiteral("packageBox"));
    layout->addWidget(m_packageBox);
    connect(m_packageChooser, &PaymentChooser::focusChanged, this, &SelectPackage::refreshOutlines);
    // The combo's row is the package's index in the store's list, because items are added in list
    // order.
    connect(m_packageChooser, &QComboBox::activated, this, [this](int index) {
        m_selectedPackageIndex = index;
        qCInfo(lcTavlion).noquote() << "Selected Season Index: " + QString::number(index);
        refresh();
    });

    layout->addSpacing(6);
    layout->addWidget(PaymentLook::sectionTitle(QStringLiteral("Select Platform"),
                                                QStringLiteral("platformTitle")));
    m_platformChooser = new PaymentChooser(QStringLiteral("Select platform"));
    m_platformChooser->setObjectName(QStringLiteral("platformChooser"));
    // Not kept as a member: refreshOutlines finds it again as the platform chooser's parent
    // widget.
    auto *platformBox = new OutlinedBox(m_platformChooser, AppColors::darkGrey);
    platformBox->setObjectName(QStringLiteral("platformBox"));
    layout->addWidget(platformBox);
    // The platform choice stays empty until the member activates a row; only then does the sample
    // receipt show.
    connect(m_platformChooser, &QComboBox::activated, this, [this](int index) {
        m_selectedPlatformIndex = index;
        qCInfo(lcTavlion).noquote() << "Selected Season Index: " + QString::number(index);
        refresh();
    });

    layout->addSpacing(6);
    layout->addWidget(PaymentLook::sectionTitle(QStringLiteral("Payment Info"), QStringLiteral("paymentInfoTitle")));
    m_paymentInfo = new QLineEdit;
    m_paymentInfo->setObjectName(QStringLiteral("paymentInfo"));
    m_paymentInfo->setReadOnly(true);
    // Disabled so it never takes the focus; refresh puts the instructions in as placeholder text.
    m_paymentInfo->setEnabled(false);
    m_paymentInfo->setFrame(false);
    m_paymentInfo->setMinimumHeight(36);
    m_paymentInfo->setFont(PaymentLook::withMyanmar(WidgetFonts::poppins(14)));
    m_paymentInfo->setStyleSheet(PaymentLook::entryStyle());
    // The disabled palette is what shows here: a see-through base and the secondary text colour
    // for the placeholder instructions.
    QPalette infoPalette = m_paymentInfo->palette();
    infoPalette.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
    infoPalette.setColor(QPalette::Disabled, QPalette::PlaceholderText, AppColors::secondaryText);
    m_paymentInfo->setPalette(infoPalette);
    m_paymentInfoBox = new OutlinedBox(m_paymentInfo, AppColors::darkGrey);
    m_paymentInfoBox->setObjectName(QStringLiteral("paymentInfoBox"));
    layout->addWidget(m_paymentInfoBox);

    m_sampleImage = new ImageView;
    m_sampleImage->setObjectName(QStringLiteral("sampleImage"));
    m_sampleImage->setFit(ImageView::Fit::Contain);
    m_sampleImage->setFixedHeight(ScreenshotBox::kHeight);
    m_sampleImage->setPlaceholderColor(Qt::transparent);
    m_sampleImage->setPlaceholderIconVisible(false);
    layout->addWidget(m_sampleImage);

    layout->addSpacing(6);
    layout->addWidget(PaymentLook::sectionTitle(kTransactionTitle, QStringLiteral("transactionTitle")));
    m_transactionFrame = new TransactionFrame;
    m_transactionFrame->setObjectName(QStringLiteral("transactionFrame"));
    // The frame's inner line edit, kept to read, clear and focus the transaction number directly.
    m_transactionController = m_transactionFrame->entry();
    m_transactionController->setPlaceholderText(kTransactionHint);
    // The handler's result says whether the frame should treat the key as consumed; see
    // onTransactionKey.
    m_transactionFrame->setKeyHandler([this](QKeyEvent *event) { return onTransactionKey(event); });
    layout->addWidget(m_transactionFrame);

    layout->addSpacing(6);
    m_screenshotBox = new ScreenshotBox;
    m_screenshotBox->setObjectName(QStringLiteral("screenshotBox"));
    layout->addWidget(m_screenshotBox);

    m_chooseImage = new PaymentButton(QStringLiteral("Choose Image"));
    m_chooseImage->setObjectName(QStringLiteral("chooseImageButton"));
    connect(m_chooseImage, &QAbstractButton::clicked, this, &SelectPackage::pickImage);
    layout->addWidget(m_chooseImage, 0, Qt::AlignHCenter);

    layout->addSpacing(6);
    m_submit = new PaymentButton(QStringLiteral("Submit"));
    m_submit->setObjectName(QStringLiteral("submitButton"));
    // Only Submit redraws on each key it gets; Choose Image is given no hook.
    m_submit->setOnKeyEvent([this] { m_submit->update(); });
    connect(m_submit, &QAbstractButton::clicked, this, &SelectPackage::submit);
    layout->addWidget(m_submit, 0, Qt::AlignHCenter);

    // Red text shown in place of the screenshot box and both buttons while the account is
    // suspended.
    m_suspendMessage = PaymentLook::label(QString(), WidgetFonts::poppins(15, QFont::Medium),
                                          QColor(0xF4, 0x43, 0x36), QStringLiteral("suspendMessage"));
    m_suspendMessage->setWordWrap(true);
    m_suspendMessage->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_suspendMessage);
    layout->addStretch(1);

    // Every focus change redraws the outlines that follow it, and whatever takes the focus is
    // brought into view, however it got there (an arrow key, Down on the frame, Tab).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        refreshOutlines();
        bringIntoView(m_scroll, m_transactionFrame, now);
    });
    return holder;
}

void SelectPackage::buildSeasonDropdown()
{
    // Items are rebuilt only when the texts change, so repeated refreshes keep the current item
    // and any open popup; each item's data is its row.
    const QList<PaymentPackageData> &packages = app().paymentPackages();
    QStringList texts;
    for (const PaymentPackageData &p : packages)
        texts << packageText(p);
    if (texts != m_packageChooser->itemTexts()) {
        QSignalBlocker block(m_packageChooser);
        m_packageChooser->clear();
        for (int i = 0; i < texts.size(); ++i)
            m_packageChooser->addItem(texts.at(i), i);
    }
    QSignalBlocker block(m_packageChooser);
    m_packageChooser->setEnabled(!packages.isEmpty());
    // An empty list leaves no current item; otherwise the index refresh has already clamped into
    // range.
    m_packageChooser->setCurrentIndex(packages.isEmpty() ? -1 : m_selectedPackageIndex);
}

void SelectPackage::buildBankDropdown()
{
    // Compared by both titles and logo URLs, so a platform keeping its title but changing its logo
    // still gets rebuilt and its icon reloaded.
    const QList<PaymentPackageData> &platforms = app().paymentPlatforms();
    QStringList texts;
    QStringList logos;
    for (const PaymentPackageData &p : platforms) {
        texts << p.title.value_or(QString());
        logos << p.logo.value_or(QString());
    }
    QStringList shownLogos;
    for (int i = 0; i < m_platformChooser->count(); ++i)
        shownLogos << m_platformChooser->itemData(i, kLogoRole).toString();
    if (texts != m_platformChooser->itemTexts() || logos != shownLogos) {
        QSignalBlocker block(m_platformChooser);
        m_platformChooser->clear();
        ImageLoader *loader = ImageLoader::instance();
        for (int i = 0; i < texts.size(); ++i) {
            m_platformChooser->addItem(texts.at(i), i);
            m_platformChooser->setItemData(i, logos.at(i), kLogoRole);
            const QUrl url(logos.at(i));
            // With no loader or an unsupported URL the row keeps only its title.
            if (!loader || !ImageLoader::isSupportedUrl(url))
                continue; // no logo: the title stands alone
            const QSize size = m_platformChooser->iconSize();
            // The row and its logo URL are captured by value, and the chooser is the load's
            // context object.
            loader->load(url, size, m_platformChooser, [this, i, logo = logos.at(i)](const QImage &image, const QString &) {
                // The list may have been rebuilt meanwhile: only the item that asked gets it.
                if (image.isNull() || i >= m_platformChooser->count()
                    || m_platformChooser->itemData(i, kLogoRole).toString() != logo)
                    return;
                // The same picture on the highlighted row: Qt would tint it with the highlight.
                const QPixmap logoPixmap = QPixmap::fromImage(image);
                QIcon icon(logoPixmap);
                icon.addPixmap(logoPixmap, QIcon::Selected);
                m_platformChooser->setItemIcon(i, icon);
            });
        }
    }
    QSignalBlocker block(m_platformChooser);
    m_platformChooser->setEnabled(!platforms.isEmpty());
    // Unlike the package, nothing is chosen by default: an empty choice shows as -1.
    m_platformChooser->setCurrentIndex(m_selectedPlatformIndex.value_or(-1));
}

// Choices are clamped before the dropdowns are rebuilt, since both set their current item from
// them. Example: package 3 chosen and a reload brings two packages, the choice falls back to 0;
// platform 3 with two platforms becomes no choice.
void SelectPackage::refresh()
{
    AppProvider &provider = app();
    const QList<PaymentPackageData> &packages = provider.paymentPackages();
    const QList<PaymentPackageData> &platforms = provider.paymentPlatforms();
    // A reload may bring shorter lists: a choice past the end is no choice of the new list.
    if (m_selectedPackageIndex < 0 || m_selectedPackageIndex >= packages.size())
        m_selectedPackageIndex = 0;
    if (m_selectedPlatformIndex && (*m_selectedPlatformIndex < 0 || *m_selectedPlatformIndex >= platforms.size()))
        m_selectedPlatformIndex.reset();

    buildSeasonDropdown();
    buildBankDropdown();
    m_paymentInfo->setPlaceholderText(provider.paymentInfoText());

    // The chosen platform's sample receipt URL, or an empty URL while no platform is chosen.
    const QString sample = m_selectedPlatformIndex
        ? platforms.at(*m_selectedPlatformIndex).transactionSampleImage.value_or(QString())
        : QString();
    m_sampleImage->setVisible(m_selectedPlatformIndex.has_value());
    m_sampleImage->setUrl(sample);

    const bool suspended = provider.isSuspend();
    // Read before the buttons are hidden below, because hiding a focused control moves the focus
    // away and the fact would be lost.
    const bool hadActionFocus = m_chooseImage->hasFocus() || m_submit->hasFocus();
    m_screenshotBox->setImagePath(m_pickedImage);
    const std::optional<QString> description
        = packages.isEmpty() ? std::nullopt : packages.at(m_selectedPackageIndex).description;
    m_screenshotBox->setText(description && !description->isEmpty() ? *description : kScreenshotHint);
    m_screenshotBox->setVisible(!suspended);
    m_chooseImage->setVisible(!suspended);
    m_submit->setVisible(!suspended);
    m_suspendMessage->setVisible(suspended);
    m_suspendMessage->setText(provider.suspendMessage());
    if (suspended && hadActionFocus)
        m_transactionFrame->setFocus(Qt::OtherFocusReason); // the focused control has gone
    refreshOutlines();

    // The flag stops several notifications before the timer fires from queueing more than one
    // reset; a zero timer runs after the current notification has returned.
    if (provider.isPaymentSubmitted() && !m_resetScheduled) {
        // After the frame that saw the submission, never in the middle of a notification.
        m_resetScheduled = true;
        QTimer::singleShot(0, this, &SelectPackage::resetAfterSubmission);
    }
}

void SelectPackage::refreshOutlines()
{
    // One outline lit, the focused control's: the platform box and the payment info no longer
    // light up beside it, so the member never has to guess which box the keys go to.
    const auto outline = [](bool focused) { return focused ? AppColors::accent : AppColors::darkGrey; };
    m_packageBox->setOutlineColor(outline(m_packageChooser->hasFocus()));
    if (auto *platformBox = qobject_cast<OutlinedBox *>(m_platformChooser->parentWidget()))
        platformBox->setOutlineColor(outline(m_platformChooser->hasFocus()));
    // The instructions never take the focus, so their outline always stays dark grey.
    m_paymentInfoBox->setOutlineColor(AppColors::darkGrey);
    m_transactionFrame->box()->setOutlineColor(outline(m_transactionFrame->containsFocus()));
}

void SelectPackage::resetAfterSubmission()
{
    // Cleared first so a later submission can schedule its own reset; the package choice is kept
    // while the image, transaction number and platform choice are dropped.
    m_resetScheduled = false;
    m_pickedImage.clear();
    m_transactionController->clear();
    m_selectedPlatformIndex.reset();
    app().updateRefresh();
}

void SelectPackage::pickImage()
{
    // One dialog at a time: a second call brings the open one forward instead of opening another.
    if (m_imageDialog) {
        m_imageDialog->raise();
        m_imageDialog->activateWindow();
        return;
    }
    auto *dialog = new QFileDialog(this, QStringLiteral("Choose Image"));
    dialog->setObjectName(QStringLiteral("imageDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(imageFilter());
    // Qt's own dialog: the same on every desktop, and reachable with the keyboard alone.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // Deletes itself when closed, which empties m_imageDialog so the next call builds a fresh
    // dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
        // An empty path keeps the previous pick.
        if (file.isEmpty())
            return;
        m_pickedImage = file;
        refresh();
    });
    m_imageDialog = dialog;
    // open() returns at once; the chosen path arrives later through fileSelected.
    dialog->open();
}

void SelectPackage::submit()
{
    AppProvider &provider = app();
    const QList<PaymentPackageData> &packages = provider.paymentPackages();
    const QList<PaymentPackageData> &platforms = provider.paymentPlatforms();
    // The index is only past the end if the list shrank since the last refresh; an empty list also
    // gives no package.
    const PaymentPackageData *package
        = m_selectedPackageIndex < packages.size() ? &packages.at(m_selectedPackageIndex) : nullptr;
    const PaymentPackageData *platform = m_selectedPlatformIndex && *m_selectedPlatformIndex < platforms.size()
        ? &platforms.at(*m_selectedPlatformIndex)
        : nullptr;
    // An absent id counts as -1 and is reported the same as no choice.
    const qint64 packageId = package ? package->id.value_or(-1) : -1;
    const qint64 platformId = platform ? platform->id.value_or(-1) : -1;
    // Trimmed, so a number of only spaces counts as empty.
    const QString transaction = m_transactionController->text().trimmed();

    QString problem;
    // Checked in this order and only the first problem is shown: a package chosen but no image and
    // no platform reports only the missing image.
    if (packageId < 0)
        problem = QStringLiteral("Please select package");
    else if (m_pickedImage.isEmpty())
        problem = QStringLiteral("Please attach an image ");
    else if (platformId < 0)
        problem = QStringLiteral("Please select platform");
    else if (transaction.isEmpty())
        problem = QStringLiteral("Please enter ") + kTransactionTitle;
    if (!problem.isEmpty()) {
        showErrorDialog(this, kNotice, problem);
        return;
    }

    const std::optional<ProfileData> &profile = provider.profileData();
    // Asks for the profile again and stops; the member has to press Submit once more after it
    // loads.
    if (!profile || !profile->id) {
        // Without the member's id the server could not tell whose payment it is.
        showErrorDialog(this, kNotice, QStringLiteral("Your profile is still loading. Please try again."));
        provider.getProfile(this);
        return;
    }
    provider.submitPaymentForm(this, m_pickedImage, QString::number(packageId), QString::number(*profile->id),
                               transaction, platformId);
}

bool SelectPackage::onTransactionKey(QKeyEvent *event)
{
    // Releases and other events are never consumed and go on to the frame.
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (event->key()) {
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key is swallowed so repeats do not open the keyboard again and again.
        if (event->isAutoRepeat())
            return true;
        // Without the system keyboard the app's keyboard sheet edits the entry; otherwise the
        // entry takes the focus with the cursor at the end and the form scrolls to its bottom.
        if (!app().getUsedSystemKeyboard()) {
            KeyboardSheet::open(this, m_transactionController, [](bool) { qCInfo(lcTavlion, "#h"); });
        } else {
            m_transactionController->setFocus(Qt::OtherFocusReason);
            m_transactionController->end(false);
            scrollToEnd();
        }
        return true;
    case Qt::Key_Down:
        // Any modifier besides the keypad flag leaves the key unhandled, so Shift+Down passes
        // through.
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        // While suspended, Choose Image is hidden: Down is still consumed but the focus stays in
        // the frame.
        if (m_chooseImage->isVisible())
            m_chooseImage->setFocus(Qt::TabFocusReason);
        return true;
    default:
        return false;
    }
}

void SelectPackage::scrollToEnd()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Restarting from the current value means a second call mid-scroll carries on smoothly instead
    // of jumping.
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(bar->maximum());
    m_scrollAnimation->start();
}

void SelectPackage::close()
{
    // Without an enclosing navigator the back control does nothing.
    if (Navigator *navigator = Navigator::of(this))
        navigator->maybePop();
}

// The page has no layout: background, header and scroll area are placed by hand on every resize.
void SelectPackage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
    if (m_header)
        m_header->setGeometry(0, 0, width(), kHeaderHeight);
    // The form starts below the header's place whether the header shows or not.
    m_scroll->setGeometry(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
}

void SelectPackage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show asks for the focus; the flag is never reset, so later shows leave it
    // alone.
    if (m_focusTaken)
        return;
    m_focusTaken = true;
    // The transaction frame asks for the focus as soon as the form shows, unless the member is
    // busy elsewhere (walking the side menu, or a dialog above).
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && focusIsFree(this))
            m_transactionFrame->setFocus(Qt::OtherFocusReason);
    });
}
