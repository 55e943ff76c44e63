/*
 * Shows one payment's details: a header row with a back button and title, and below it a scroll
 * area holding a centred column built once from the stored PaymentInfoData. The column shows the
 * package and amount, optional platform and remarks sections, the screenshot, the status coloured
 * by PaymentLook::getColors, and a line whose middle opens the landing page in the browser.
 * resizeEvent places the background, header and scroll area by hand. showEvent passes the first
 * focus to the back button once.
 */
#include "screens/payment_form/payment_detail.h"

#include "provider/app_stores.h"
#include "platform/browser.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "screens/payment_form/payment_widgets.h"
#include "utils/app_colors.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/wave_background.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The column may shrink below this on a narrow page but never grows past it.
constexpr int kColumnMaxWidth = 620;
// The screenshot row is always this tall; the Contain fit scales the image to fit inside it.
constexpr int kScreenshotHeight = 300;
// Text colour of the remarks.
const QColor kRed(0xF4, 0x43, 0x36);

// The middle of the link line: answers a click of the mouse, never the keyboard.
class LinkLabel : public QLabel
{
public:
    // Plain text format shows the host as given, never as rich text; NoFocus keeps the label out
    // of focus moves, which is why only the mouse reaches it.
    LinkLabel(const QString &text, std::function<void()> onClick)
        : QLabel(text), m_onClick(std::move(onClick))
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only for a left-button release that ends inside the label, so dragging off it
        // cancels; the event goes on to QLabel either way.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// A rounded card behind the remarks.
class RemarksCard : public QWidget
{
public:
    // The card starts without a parent; adding it to a section layout later gives it one, and its
    // own layout reparents the child to it.
    explicit RemarksCard(QWidget *child)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 10, 14, 10);
        layout->addWidget(child);
    }

protected:
    // Paints only the 8 px rounded rectangle; the child label draws itself on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::darkerGrey);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// Wraps the text in a box outlined in the accent colour, at least 44 px tall; word wrap lets long
// values grow the box downward.
OutlinedBox *accentBox(const QString &text, const QString &name)
{
    QLabel *label = PaymentLook::label(text, WidgetFonts::poppins(15), Qt::white, name);
    label->setWordWrap(true);
    auto *box = new OutlinedBox(label, AppColors::accent);
    box->setMinimumHeight(44);
    return box;
}

} // namespace

PaymentDetail::PaymentDetail(AppStores &stores, const PaymentInfoData &paymentInfo, QWidget *parent)
    : QWidget(parent), m_stores(stores), m_paymentInfo(paymentInfo)
{
    setObjectName(QStringLiteral("PaymentDetail"));
    // ClickFocus lets a click give the page focus, while Tab never lands on it.
    setFocusPolicy(Qt::ClickFocus);
    DirectionalFocus::install(this);
    // The background is a plain child; resizeEvent sizes it and lowers it behind the header and
    // scroll area.
    m_background = buildBackground(this);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(10);
    m_back = new PaymentBackButton(PaymentBackButton::Look::Round);
    // A key event on the back button makes it the selection and draws it selected.
    m_back->setOnKeyEvent([this] {
        m_selectionKey = QStringLiteral("backbtn");
        m_back->setSelected(true);
    });
    // A click leaves the page through the enclosing Navigator, if there is one.
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->maybePop();
    });
    row->addWidget(m_back);
    row->addWidget(PaymentLook::label(QStringLiteral("Payment Details"), WidgetFonts::poppins(20, QFont::Bold),
                                      Qt::white, QStringLiteral("headerTitle")),
                   1);

    // With horizontal scrolling off the column has to fit the width; NoFocus keeps the scroll area
    // itself out of focus moves.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("detailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(PaymentLook::scrollAreaStyle());
    // The column is built once here, so later changes in the stores do not rebuild it.
    scroll->setWidget(buildColumn());
    m_scroll = scroll;
}

// Builds the scrolled content: a holder with 24 px side margins whose single child is the column
// capped at kColumnMaxWidth.
QWidget *PaymentDetail::buildColumn()
{
    const PaymentInfoData &entry = m_paymentInfo;
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(24, 8, 24, 24);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("detailColumn"));
    column->setMaximumWidth(kColumnMaxWidth);
    centre->addWidget(column);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    layout->addWidget(PaymentLook::sectionTitle(QStringLiteral("Premium Package"), QStringLiteral("packageTitle")));
    // Package name and amount share one line: a package "Gold" whose amountText is "A" reads
    // "Gold, A"; a missing name leaves ", A".
    layout->addWidget(accentBox(entry.packageName.value_or(QString()) + QStringLiteral(", ")
                                    + PaymentLook::amountText(entry.amount),
                                QStringLiteral("packageText")));

    // The platform section appears only with a non-empty title; a missing or empty one adds
    // nothing, spacing included.
    if (entry.platformTitle && !entry.platformTitle->isEmpty()) {
        auto *section = new QWidget;
        section->setObjectName(QStringLiteral("platformSection"));
        auto *sectionLayout = new QVBoxLayout(section);
        sectionLayout->setContentsMargins(0, 6, 0, 0);
        sectionLayout->setSpacing(10);
        sectionLayout->addWidget(PaymentLook::sectionTitle(QStringLiteral("Platform"), QStringLiteral("platformTitle")));
        sectionLayout->addWidget(accentBox(*entry.platformTitle, QStringLiteral("platformText")));
        layout->addWidget(section);
    }

    // The remarks section follows the same rule: only non-empty remarks appear, shown in red on
    // the rounded card.
    if (entry.remarks && !entry.remarks->isEmpty()) {
        auto *section = new QWidget;
        section->setObjectName(QStringLiteral("remarksSection"));
        auto *sectionLayout = new QVBoxLayout(section);
        sectionLayout->setContentsMargins(0, 6, 0, 0);
        sectionLayout->setSpacing(10);
        sectionLayout->addWidget(PaymentLook::sectionTitle(QStringLiteral("Remarks"), QStringLiteral("remarksTitle")));
        QLabel *remarks = PaymentLook::label(*entry.remarks, WidgetFonts::poppins(14), kRed, QStringLiteral("remarksText"));
        remarks->setWordWrap(true);
        sectionLayout->addWidget(new RemarksCard(remarks));
        layout->addWidget(section);
    }

    // Adds 6 px to the layout's 10 px spacing before the screenshot.
    layout->addSpacing(6);
    auto *screenshot = new ImageView;
    screenshot->setObjectName(QStringLiteral("detailScreenshot"));
    screenshot->setFit(ImageView::Fit::Contain);
    screenshot->setFixedHeight(kScreenshotHeight);
    // With a transparent placeholder, the reserved 300 px show the page background behind them.
    screenshot->setPlaceholderColor(Qt::transparent);
    screenshot->setUrl(entry.screenshot.value_or(QString()));
    layout->addWidget(screenshot);

    // The text and its colour both come from the same optional status; getColors receives the
    // optional itself, even when it is missing.
    QLabel *status = PaymentLook::label(entry.status.value_or(QString()), WidgetFonts::poppins(16, QFont::DemiBold),
                                        PaymentLook::getColors(entry.status), QStringLiteral("detailStatus"));
    status->setAlignment(Qt::AlignCenter);
    layout->addWidget(status);

    // "For details, read at <host>": the host name sits between the two Burmese runs.
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("landingLine"));
    auto *lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 4, 0, 0);
    lineRow->setSpacing(0);
    // Stretches on both sides centre the three parts, and zero spacing joins them into one line.
    lineRow->addStretch(1);
    const QFont lineFont = WidgetFonts::poppins(13);
    lineRow->addWidget(PaymentLook::label(QStringLiteral("အသေးစိတ်သိရှိနိုင်ရန်"), lineFont, Qt::white,
                                          QStringLiteral("landingBefore")));
    // The host is padded with a space on each side so it does not touch the text around it.
    auto *link = new LinkLabel(QLatin1Char(' ') + m_stores.config().webSiteHost + QLatin1Char(' '),
                               [this] { openLanding(); });
    link->setObjectName(QStringLiteral("landingLink"));
    // The link uses the line font passed through PaymentLook::withMyanmar, underlined and in the
    // accent colour.
    QFont linkFont = PaymentLook::withMyanmar(lineFont);
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, AppColors::accent);
    link->setPalette(pal);
    lineRow->addWidget(link);
    lineRow->addWidget(PaymentLook::label(QStringLiteral("မှာဖတ်ရှုနိုင်ပါသည်"), lineFont, Qt::white,
                                          QStringLiteral("landingAfter")));
    lineRow->addStretch(1);
    layout->addWidget(line);
    layout->addStretch(1);
    return holder;
}

// Reads the landing address from AppProvider at click time, not when the column was built.
void PaymentDetail::openLanding()
{
    // Only an absolute http or https address reaches the browser; anything else is logged.
    Browser::open(m_stores.get<AppProvider>().landingUrl());
}

// Places the children by hand: the background fills the page and goes behind the rest, the header
// takes the top kHeaderHeight, and the scroll area takes what is left. A page shorter than
// kHeaderHeight clamps the scroll height to 0.
void PaymentDetail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    m_scroll->setGeometry(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
}

void PaymentDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show hands out focus; later shows leave it where it is.
    if (m_focusTaken)
        return;
    m_focusTaken = true;
    // The back control is the page's only control: it takes the focus the page was given.
    QTimer::singleShot(0, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        if (isVisible() && (!focus || focus == this || isAncestorOf(focus) || focus->isAncestorOf(this)))
            m_back->setFocus(Qt::OtherFocusReason);
    });
}
