/*
 * Widgets of the live channel detail page and of the web player dialog. The header shows either a
 * channel logo with a wrapped title or, for a sport entry, two team logos in a rounded panel.
 * Every size in it is derived from the window width given to setDetail and reapplied by place on
 * each change and resize. The description scrolls its label in animated steps on Up and Down and
 * lets the same keys go on to the page. The dialog puts a back button above a player made through
 * WebPlayerModule, and shows a message instead when the player cannot be made or reports a
 * failure.
 */
#include "screens/live_tv/live_channel_views.h"

#include "screens/live_tv/web_player_module.h"
#include "routes/navigator.h"
#include "screens/title/key_selection.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/dialogs.h"
#include "utils/scroll_behavior.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/widget_fonts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QColor kBadgeRed(0xF9, 0x00, 0x00);
const QColor kVsBlue(0x21, 0x96, 0xF3);   // Material blue 500
const QColor kGreen(0x4C, 0xAF, 0x50);    // Material green 500
constexpr char32_t kRefreshGlyph = 0xF2F1; // rotate
constexpr char32_t kChevronLeft = 0xF053;
constexpr char32_t kBrokenImage = 0xF03E; // image

// Draws one line cut with an ellipsis to the box width. It is always centred vertically; `align`
// sets only the horizontal placement.
void drawElided(QPainter &p, const QRectF &box, const QString &text, Qt::Alignment align = Qt::AlignCenter)
{
    p.drawText(box, align | Qt::AlignVCenter, QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width()));
}

// The badge is the text's advance plus 12 wide and 20 tall, with its right edge at `topRight`.
// Empty text draws nothing. The painter's font, pen and brush are left changed.
void drawBadge(QPainter &p, const QString &text, const QPointF &topRight)
{
    if (text.isEmpty())
        return;
    const QFont f = WidgetFonts::poppins(12);
    p.setFont(f);
    // A text 30 wide gives a badge 42 wide, spanning from topRight.x() - 42 to topRight.x().
    const qreal w = QFontMetricsF(f).horizontalAdvance(text) + 12;
    const QRectF b(topRight.x() - w, topRight.y(), w, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(kBadgeRed);
    p.drawRoundedRect(b, 5, 5);
    p.setPen(Qt::white);
    p.drawText(b, Qt::AlignCenter, text);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// LiveDetailHeader

LiveDetailHeader::LiveDetailHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveDetailHeader"));
    m_logo = new ImageView(this);
    m_logo->setObjectName(QStringLiteral("channelLogo"));
    m_logo->setFit(ImageView::Fit::Fill);
    m_logo->setRadius(8);
    m_logo->setPlaceholderColor(Qt::transparent);
    m_homeLogo = new ImageView(this);
    m_awayLogo = new ImageView(this);
    for (ImageView *logo : {m_homeLogo, m_awayLogo}) {
        logo->setFit(ImageView::Fit::Contain);
        logo->setPlaceholderColor(Qt::transparent);
        logo->setPlaceholderIconVisible(false);
    }
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("channelTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A failed logo repaints the header, so paintEvent can draw the broken-image glyph over the
    // logo's place.
    connect(m_logo, &ImageView::failed, this, [this] { update(); });
}

void LiveDetailHeader::setDetail(const LiveTvModel &detail, qreal windowWidth)
{
    m_detail = detail;
    // Clamped to at least 1 so that every size taken as a fraction of it stays positive.
    m_w = qMax<qreal>(1, windowWidth);
    // A missing type counts as not a match.
    m_match = detail.type.value_or(QString()) == QLatin1String("sport");
    m_logo->setVisible(!m_match);
    m_title->setVisible(!m_match);
    m_homeLogo->setVisible(m_match);
    m_awayLogo->setVisible(m_match);
    if (m_match) {
        m_homeLogo->setUrl(detail.homeLogo.value_or(QString()));
        m_awayLogo->setUrl(detail.awayLogo.value_or(QString()));
        // At a window width of 1280, a match header is 320 tall. A channel header is 166 + 16 =
        // 182 tall, with a logo of 250 by 166.
        setFixedHeight(qRound(m_w * 0.25));
    } else {
        m_logo->setUrl(detail.logo.value_or(QString()));
        QString text = detail.title.value_or(QString());
        m_title->setText(text);
        // The title font is 1.6% of the window width and never below 16, so 1280 gives 20.48.
        m_title->setFont(WidgetFonts::poppins(qMax<qreal>(16, m_w * 0.016), QFont::DemiBold));
        setFixedHeight(qRound(m_w * 0.13) + 16);
    }
    place();
    update();
}

QRectF LiveDetailHeader::panelRect() const
{
    // The panel is 17.5% of the window width tall, with 16 px side insets, centred vertically. At
    // 1280 it is 224 tall and its top is at 48 in a 320 header. The top clamps at 0 if the header
    // is shorter.
    const qreal h = m_w / 8 * 1.4;
    return {16, qMax<qreal>(0, (height() - h) / 2), width() - 32.0, h};
}

QRectF LiveDetailHeader::logoRect(bool home) const
{
    const QRectF panel = panelRect();
    // The logo side is 9% of the window width, centred in the outer third of the panel, 40 below
    // the panel's top. Its height is capped at the panel height minus 80: a 224 panel caps it at
    // 144, so 1280 keeps a 115.2 square.
    const qreal side = m_w * 0.09;
    const qreal third = panel.width() / 3;
    const qreal x = home ? panel.left() + (third - side) / 2 : panel.right() - third + (third - side) / 2;
    return {x, panel.top() + 40, side, qMin(side, panel.height() - 80)};
}

void LiveDetailHeader::place()
{
    if (m_match) {
        m_homeLogo->setGeometry(logoRect(true).toRect());
        m_awayLogo->setGeometry(logoRect(false).toRect());
        return;
    }
    // Channel layout: the logo is 19.5% by 13% of the window width at (16, 8), and the title
    // begins 16 px to its right.
    const int logoH = qRound(m_w * 0.13);
    const int logoW = qRound(m_w * 0.195);
    m_logo->setGeometry(16, 8, logoW, logoH);
    const int x = 16 + logoW + 16;
    // Room for the badge under the title.
    m_title->setGeometry(x, 8, qMax(10, width() - x - 16), qMax(10, logoH - 28));
}

void LiveDetailHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void LiveDetailHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString banner = m_detail.bannerText.value_or(QString());
    if (!m_match) {
        // Only after the logo has failed does the header draw the icon glyph over the logo's
        // rectangle.
        if (m_logo->state() == ImageView::State::Failed) {
            p.setPen(QColor(255, 255, 255, 150));
            p.setFont(WidgetFonts::icons(32));
            p.drawText(m_logo->geometry(), Qt::AlignCenter, WidgetFonts::glyph(kBrokenImage));
        }
        if (!banner.isEmpty()) {
            const QFont f = WidgetFonts::poppins(12);
            const qreal w = QFontMetricsF(f).horizontalAdvance(banner) + 12;
            const QRect t = m_title->geometry();
            // drawBadge anchors the badge's right edge. Passing the title's left plus the badge
            // width, measured with the same font and padding, puts the badge's left edge under the
            // title's left edge, 6 px below it. That fits in the 28 px the title leaves under
            // itself.
            drawBadge(p, banner, QPointF(t.left() + w, t.bottom() + 6));
        }
        return;
    }
    const QRectF panel = panelRect();
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::darkerGrey);
    p.drawRoundedRect(panel, 10, 10);

    p.setPen(Qt::white);
    // League line: the font is 1.3% of the window width, never below 14, in a 26 px line with 16
    // px insets at the panel's top.
    p.setFont(WidgetFonts::poppins(qMax<qreal>(14, m_w * 0.013), QFont::DemiBold));
    drawElided(p, QRectF(panel.left() + 16, panel.top() + 8, panel.width() - 32, 26),
               m_detail.leagueTitle.value_or(QString()));

    const qreal third = panel.width() / 3;
    const QRectF home = logoRect(true);
    const QRectF away = logoRect(false);
    p.setFont(WidgetFonts::poppins(qMax<qreal>(12, m_w * 0.011)));
    // Room for two lines of names plus 4 px, starting 4 px under each logo, across that side's
    // third of the panel.
    const qreal lines = QFontMetricsF(p.font()).height() * 2 + 4;
    // Team names centred under their logos, at most two lines.
    p.drawText(QRectF(panel.left(), home.bottom() + 4, third, lines), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               m_detail.homeTitle.value_or(QString()));
    p.drawText(QRectF(panel.right() - third, away.bottom() + 4, third, lines),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_detail.awayTitle.value_or(QString()));

    // The 48 by 28 VS box sits on the panel's horizontal centre and on the home logo's vertical
    // centre.
    const QRectF vs(panel.center().x() - 24, home.center().y() - 14, 48, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(kVsBlue);
    p.drawRoundedRect(vs, 6, 6);
    p.setPen(AppColors::accent);
    p.setFont(WidgetFonts::poppins(14, QFont::Bold));
    p.drawText(vs, Qt::AlignCenter, QStringLiteral("VS"));

    // For a match the badge hangs from the panel's top-right corner, 8 px in and down.
    drawBadge(p, banner, panel.topRight() + QPointF(-8, 8));
}

// ---------------------------------------------------------------------------------------------
// LiveDescription

LiveDescription::LiveDescription(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveDescription"));
    // The widget takes focus while its scroll area never does, so the arrow keys reach
    // keyPressEvent here.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("liveDescriptionScroll"));
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The label follows the viewport's width, so its word wrap holds and only vertical scrolling
    // is left.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_label = new QLabel;
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont burmese = WidgetFonts::poppins(15);
    // Burmese texts need the Myanmar face the client bundles; Latin ones keep the app's.
    burmese.setFamilies({QString::fromLatin1(Assets::kMyanmarFontFamily), QString::fromLatin1(Assets::kAppFontFamily)});
    m_label->setFont(burmese);
    m_scroll->setWidget(m_label);
    MyCustomScrollBehavior::apply(m_scroll);
    layout->addWidget(m_scroll);
    // Each animation step writes the scroll bar's value, giving 300 ms eased scrolls.
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_scroll->verticalScrollBar()->setValue(v.toInt()); });
}

void LiveDescription::setText(const QString &text)
{
    // Leaves the label untouched when the text is unchanged.
    if (m_label->text() != text)
        m_label->setText(text);
}

QString LiveDescription::text() const
{
    return m_label->text();
}

int LiveDescription::targetOffset() const
{
    // While a scroll is running, the destination counts. Repeated Down presses therefore add to
    // where the scroll is heading: at 150 on the way to 200, the next press aims at 300.
    if (m_animation->state() == QAbstractAnimation::Running)
        return m_animation->endValue().toInt();
    return m_scroll->verticalScrollBar()->value();
}

void LiveDescription::animateTo(int offset)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    m_animation->stop();
    // A hidden description jumps straight to the offset without animating.
    if (!isVisible()) {
        bar->setValue(offset);
        return;
    }
    m_animation->setStartValue(bar->value());
    m_animation->setEndValue(offset);
    m_animation->start();
}

void LiveDescription::scrollUp()
{
    animateTo(0);
}

void LiveDescription::scrollDown()
{
    // Steps 100 px down, clamped at the scroll bar's maximum.
    animateTo(qMin(targetOffset() + 100, m_scroll->verticalScrollBar()->maximum()));
}

void LiveDescription::keyPressEvent(QKeyEvent *event)
{
    // Any modifier other than the keypad one goes to the base handler, so keypad arrows still
    // scroll.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Up)
        scrollUp();
    else if (event->key() == Qt::Key_Down)
        scrollDown();
    // Observed, not consumed: the page's focus movement acts on the same key.
    event->ignore();
}

void LiveDescription::paintEvent(QPaintEvent *)
{
    // Paints nothing unless focused.
    if (!hasFocus())
        return;
    // Nothing is drawn highlighted for the description; a faint edge shows where the keys go.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The half-pixel insets put the 1 px pen on pixel centres; the sides sit 4 px in.
    p.drawRoundedRect(QRectF(rect()).adjusted(4.5, 0.5, -4.5, -0.5), 8, 8);
}

// ---------------------------------------------------------------------------------------------
// LivePanelButton

LivePanelButton::LivePanelButton(Kind kind, QWidget *parent) : TitleControl(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Premium ? QStringLiteral("premiumLink") : QStringLiteral("liveLinkUpdate"));
    setCursor(Qt::PointingHandCursor);
}

QString LivePanelButton::text() const
{
    return m_kind == Kind::Premium ? QStringLiteral("Premium Link") : QStringLiteral("Live Link (Update)");
}

QSize LivePanelButton::sizeHint() const
{
    return {240, 46};
}

void LivePanelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QFont font = WidgetFonts::poppins(15, QFont::DemiBold);
    if (m_kind == Kind::Premium) {
        // Highlighted, the button is filled with the accent and has black text. Otherwise it has a
        // faint fill, an accent outline and accent text.
        const bool on = isHighlighted();
        QColor faint(255, 255, 255, 20);
        p.setPen(on ? Qt::NoPen : QPen(AppColors::accent, 1));
        p.setBrush(on ? AppColors::accent : faint);
        p.drawRoundedRect(box, 8, 8);
        p.setFont(font);
        p.setPen(on ? QColor(Qt::black) : AppColors::accent);
        drawElided(p, box.adjusted(8, 0, -8, 0), text());
        return;
    }
    // The update button is always green and gains a 2 px white outline only while focused.
    p.setPen(hasFocus() ? QPen(Qt::white, 2) : Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRoundedRect(box, 8, 8);
    const QFont icon = WidgetFonts::icons(15);
    const qreal iconW = QFontMetricsF(icon).horizontalAdvance(WidgetFonts::glyph(kRefreshGlyph));
    const qreal textW = QFontMetricsF(font).horizontalAdvance(text());
    // Icon, an 8 px gap and text are centred as one group, capped at the box width minus 16; the
    // text is cut into what remains. The 240 wide hint gives a 236 box and a 220 cap.
    const qreal total = qMin(box.width() - 16, iconW + 8 + textW);
    const qreal x = box.center().x() - total / 2;
    p.setPen(Qt::white);
    p.setFont(icon);
    p.drawText(QRectF(x, box.top(), iconW, box.height()), Qt::AlignCenter, WidgetFonts::glyph(kRefreshGlyph));
    p.setFont(font);
    drawElided(p, QRectF(x + iconW + 8, box.top(), total - iconW - 8, box.height()), text(), Qt::AlignLeft);
}

// ---------------------------------------------------------------------------------------------
// LiveWebPlayerDialog

namespace {

// Accent and full size while it is the dialog's selection, grey and at 0.85 otherwise.
class DialogBackButton : public TitleControl
{
public:
    explicit DialogBackButton(QWidget *parent) : TitleControl(parent)
    {
        setObjectName(QStringLiteral("webPlayerBack"));
        setFixedSize(56, 56);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isHighlighted();
        // The circle is 48 across when highlighted and 40.8 otherwise, inside the fixed 56 square.
        const qreal side = 48 * (on ? 1.0 : 0.85);
        const QRectF circle(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        p.setPen(Qt::NoPen);
        p.setBrush(on ? AppColors::accent : QColor(0x9E, 0x9E, 0x9E));
        p.drawEllipse(circle);
        p.setPen(on ? QColor(Qt::black) : QColor(Qt::white));
        p.setFont(WidgetFonts::icons(18 * (on ? 1.0 : 0.85)));
        p.drawText(circle, Qt::AlignCenter, WidgetFonts::glyph(kChevronLeft));
    }
};

} // namespace

LiveWebPlayerDialog::LiveWebPlayerDialog(const QString &streamUrl, const JsonMap &clearKeys, const QString &referer,
                                         const QString &userAgent, const QString &pinnedCertificateFile,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("liveWebPlayerDialog"));
    setFocusPolicy(Qt::NoFocus);
    m_back = new DialogBackButton(this);
    // setKey is also called with the key KeySelection hands back for this button.
    KeySelection::follow(m_back, QStringLiteral("backbb"), [this](const QString &key) { setKey(key); });
    // Drawn as the selection while it holds the focus, and only then: when the player takes
    // the focus, nothing of the dialog looks focused.
    connect(m_back, &TitleControl::focusChanged, this,
            [this](bool in) { setKey(in ? QStringLiteral("backbb") : QString()); });
    // Activating and clicking both close.
    connect(m_back, &TitleControl::activated, this, &LiveWebPlayerDialog::close);
    connect(m_back, &TitleControl::clicked, this, &LiveWebPlayerDialog::close);
    // created.player may be null, with created.error holding the reason.
    const WebPlayerModule::Created created = WebPlayerModule::create(
        {streamUrl, clearKeys, referer, userAgent, pinnedCertificateFile}, this);
    m_player = created.player;
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("webPlayerMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_message->setFont(WidgetFonts::poppins(18));
    m_message->hide();
    // An empty placeholder keeps m_player non-null for the placement and key code below.
    if (!m_player) {
        // The page stays, empty under its back button, with the reason on it and in the
        // "Error" dialog above it once it shows.
        m_player = new QWidget(this);
        showMessage(created.error);
        // Deferred to the event loop, so the dialog opens only after the constructor returns.
        QTimer::singleShot(0, this, [this, error = created.error] {
            showErrorDialog(this, QStringLiteral("Error"), error);
        });
    } else {
        // Signals of the module's player, named: the dialog knows it only as a widget.
        connect(m_player, SIGNAL(failed(QString)), this, SLOT(onPlayerFailed(QString)));
    }
    m_player->setObjectName(QStringLiteral("clearKeyWebPlayer"));
    // The message stays above the player.
    m_message->raise();
    // Starts with nothing drawn as selected.
    setKey(QString());
}

void LiveWebPlayerDialog::setKey(const QString &key)
{
    m_key = key;
    m_back->setHighlighted(key == QLatin1String("backbb"));
    // The focus look follows the highlight.
    LiveFocusLook::set(m_back, m_back->isHighlighted());
}

void LiveWebPlayerDialog::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->show();
    m_message->raise();
    // Reuses the placement code; a null event skips the base handler.
    resizeEvent(nullptr);
}

void LiveWebPlayerDialog::onPlayerFailed(const QString &code)
{
    // The player stays below (its page shows the same words); the member can only go back.
    showMessage(QStringLiteral("This stream cannot be played (error %1).").arg(code));
    // With the player hidden, Down no longer moves the focus into it, so the back button is the
    // only stop.
    m_player->hide();
    m_back->setFocus(Qt::OtherFocusReason);
}

// Without a navigator, the dialog deletes itself later.
void LiveWebPlayerDialog::close()
{
    // The navigator destroys the dialog, the player with it, and the player its server.
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
    else
        deleteLater();
}

void LiveWebPlayerDialog::keyPressEvent(QKeyEvent *event)
{
    // These keys close the dialog also when they come here from the player.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        close();
        return;
    }
    // The arrows go between the back button and the player below it, whose page takes the
    // player's keys (play and pause); the player passes Up and Left on to the dialog.
    const bool down = event->key() == Qt::Key_Down || event->key() == Qt::Key_Right;
    const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left;
    // Down or Right enters the player only if it is visible and has a focus proxy, which the
    // placeholder lacks.
    if (down && m_back->hasFocus() && m_player->isVisible() && m_player->focusProxy()) {
        event->accept();
        m_player->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Up or Left from anywhere but the back button returns to it.
    if (up && !m_back->hasFocus()) {
        event->accept();
        m_back->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

void LiveWebPlayerDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void LiveWebPlayerDialog::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    m_back->move(8, 8);
    // The button is at 8 and 56 tall, so its bottom is 63 and the player starts at 71 and fills
    // the rest.
    const int top = m_back->geometry().bottom() + 8;
    m_player->setGeometry(0, top, width(), qMax(0, height() - top));
    // The message has 24 px side margins and is half the remaining height plus 40 tall.
    m_message->setGeometry(24, top, qMax(0, width() - 48), qMax(0, height() - top) / 2 + 40);
}
