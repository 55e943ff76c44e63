/*
 * Builds a full-page notice: an app bar over a body in which a wave background lies under a
 * scrolling, centred column. The column holds a picture, a heading, the message, an optional extra
 * notice and a download button; the button opens the downloads page from the configuration. An
 * event filter on the scroll picks the vertical bar policy at each resize. resizeEvent keeps the
 * button and the message at widths in proportion to the page. The local ElidedLabel keeps its full
 * text and cuts it again to each new width.
 */
#include "screens/version_check/notice_page.h"

#include "provider/app_stores.h"
#include "platform/browser.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/crash_guard.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/rounded_picture.h"
#include "utils/widgets/wave_background.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kAppBarHeight = 56;
constexpr int kSideMargin = 20;
constexpr int kTopMargin = 55;
constexpr int kButtonHeight = 40;
constexpr qreal kWaveDepth = 0.8;
constexpr char16_t kGlobeIcon = 0xF0AC;

QLabel *textLabel(const QString &text, const TextStyle &style, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // server texts are shown, never interpreted
    label->setFont(style.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    return label;
}

// The Burmese notice needs a Myanmar-script face; Poppins has none, so name one to fall to.
QFont withMyanmarFallback(QFont font)
{
    // The font's own family stays first; Qt tries the families that follow, in order, for glyphs
    // the first lacks.
    font.setFamilies({font.family(), QStringLiteral("Noto Sans Myanmar"),
                      QStringLiteral("Myanmar Text"), QStringLiteral("Padauk")});
    return font;
}

// A one-line label that shortens its text with an ellipsis to the room it is given.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(text);
        refresh();
    }
    // A minimum width of 0 lets the layout squeeze the label to any width; its height still
    // follows QLabel.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override
    {
        // The preferred width is the whole text plus 2 pixels, so the text shows uncut whenever
        // the layout can give that much.
        return {fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The text is cut again after the base resize, so it matches the new width.
        refresh();
    }

private:
    // Cutting always starts from the stored full text, so when the label grows again the lost
    // characters come back.
    void refresh() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }
    QString m_full;
};

} // namespace

DownloadButton::DownloadButton(const QString &label, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("downloadButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setFixedHeight(kButtonHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    row->addStretch(1);
    QFont icons(QString::fromLatin1(Assets::kIconFontFamily));
    icons.setStyleName(QStringLiteral("Solid"));
    icons.setWeight(QFont::Black);
    icons.setPixelSize(24);
    // The globe glyph is drawn in white, in the icon font's solid style at 24 pixels.
    auto *icon = textLabel(QString(QChar(kGlobeIcon)), TextStyle{icons, Qt::white},
                           QStringLiteral("downloadIcon"));
    // Both labels let mouse events pass, so presses and clicks reach the button itself.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addSpacing(16);

    TextStyle style = Themes::current().textTheme.titleSmall;
    style.font.setUnderline(true);
    auto *text = new ElidedLabel;
    text->setObjectName(QStringLiteral("downloadLabel"));
    text->setFont(style.font);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, style.color);
    text->setPalette(pal);
    text->setFullText(label);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = text;
    // Its full width when there is room; shorter, with an ellipsis, when there is not.
    row->addWidget(text);
    row->addStretch(1);
}

void DownloadButton::paintEvent(QPaintEvent *)
{
    // Only the button's frame is drawn here; the icon and the text are child labels. A pressed
    // button uses the lighter surface tint, and a focused one gets a 2-pixel accent border.
    const ButtonStyle look = AppStyle::dashboardSearchButtonStyle();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = isDown() ? look.surfaceTint.lighter(130) : look.fill;
    const bool selected = hasFocus();
    const qreal border = selected ? 2.0 : qreal(look.borderWidth);
    const QColor line = selected ? AppColors::accent : look.borderColor;
    // The box is inset by half the pen width, so the stroke stays inside the widget. Example: a
    // 2-pixel border insets the box by 1 pixel on every side.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(line, border));
    p.setBrush(fill);
    p.drawRoundedRect(box, look.radius, look.radius);
}

NoticePage::NoticePage(AppStores &stores, const Content &content, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    const ThemeData &theme = Themes::current();
    const TextTheme &text = theme.textTheme;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme.scaffoldBackground);
    setPalette(pal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("appBar"));
    appBar->setFixedHeight(kAppBarHeight);
    auto *barRow = new QHBoxLayout(appBar);
    barRow->setContentsMargins(16, 0, 16, 0);
    auto *title = textLabel(content.appBarTitle, text.titleSmall, QStringLiteral("appBarTitle"));
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(title);
    outer->addWidget(appBar);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    outer->addWidget(m_body, 1);
    // The wave is created before the scroll, so in the shared grid cell the scroll lies above it.
    m_background = new WaveBackground(AppColors::darkGrey, kWaveDepth, m_body);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("contentScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(m_scroll);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("content"));
    column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    auto *picture
        = new RoundedPicture(content.picture, QSize(content.pictureSize, content.pictureSize), 5);
    picture->setObjectName(QStringLiteral("picture"));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto *heading = textLabel(content.heading, text.titleMedium.copyWith(QColor(Qt::white)),
                              QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addSpacing(40);

    const TextStyle bodyStyle = text.displaySmall.copyWith(QColor(Qt::white));
    m_message = textLabel(content.message, bodyStyle, QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // An empty message still takes its line, so both pages keep one rhythm.
    m_message->setText(QStringLiteral("X"));
    // The minimum height is the height of one line of text at width 1000, measured while the label
    // holds a single character.
    m_message->setMinimumHeight(m_message->heightForWidth(1000));
    m_message->setText(content.message);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addSpacing(36);

    if (!content.notice.isEmpty()) {
        TextStyle noticeStyle = bodyStyle;
        // Only the extra notice gets the fallback families; the message keeps its own font.
        noticeStyle.font = withMyanmarFallback(noticeStyle.font);
        auto *notice = textLabel(content.notice, noticeStyle, QStringLiteral("siteNotice"));
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        layout->addWidget(notice);
        layout->addSpacing(20);
    }

    m_button = new DownloadButton(content.buttonLabel);
    // A click reaches openDownloadsPage() through guarded(), together with a name for the call.
    connect(m_button, &QPushButton::clicked, this,
            [this] { guarded("NoticePage: download button", [this] { openDownloadsPage(); }); });
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addStretch(1);
    m_scroll->setWidget(column);
    // The scroll area paints its widget's background by default; the wave must show through.
    column->setAutoFillBackground(false);

    // Both layers fill the body; the column lies over the wave.
    auto *layers = new QGridLayout(m_body);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(m_background, 0, 0);
    layers->addWidget(m_scroll, 0, 0);

    // The filter watches the scroll's resizes so that the bar policy follows the scroll's height.
    m_scroll->installEventFilter(this);

    // The page's focus is its one control, so Select or Enter works as soon as it shows.
    setFocusProxy(m_button);
}

void NoticePage::openDownloadsPage()
{
    // The address is read from the configuration at each click, not when the page is built.
    Browser::open(m_stores.config().downloadsPage);
}

bool NoticePage::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the scroll are handled here. Every event still goes on to the base filter,
    // which lets it through.
    if (watched == m_scroll && event->type() == QEvent::Resize)
        updateScrollBar();
    return QWidget::eventFilter(watched, event);
}

void NoticePage::updateScrollBar()
{
    // The column scrolls (wheel, drag) whatever its height, but a bar is shown only when it
    // does not fit: with word-wrapped texts the area's own "as needed" may keep a bar it no
    // longer needs.
    QWidget *column = m_scroll->widget();
    // The column's height at the scroll's width is used when the column reports one, and its
    // minimum height otherwise. Example: with a scroll 700 high, a needed height of 900 gives the
    // "as needed" bar; a needed height of 500 turns the bar off.
    const int needed = column->hasHeightForWidth() ? column->heightForWidth(m_scroll->width())
                                                   : column->minimumSizeHint().height();
    m_scroll->setVerticalScrollBarPolicy(needed > m_scroll->height() ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
}

void NoticePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // The button takes 80% of the page's width. Example: a page 400 wide gives a button 320 wide.
    m_button->setFixedWidth(qMax(0, qRound(w * 0.8)));
    // The message takes 90% of the page's width, but never reaches into the side margins. Example:
    // w = 400 gives min(360, 360) = 360; w = 300 gives min(270, 260) = 260.
    m_message->setFixedWidth(qMax(0, qMin(qRound(w * 0.9), w - 2 * kSideMargin)));
}
