/*
 * Builds a title header from a Facts record: a poster view on the left and, beside it, a column
 * with the title line, an optional info line and a box for chips. Two local helpers make
 * plain-text labels coloured through their own palette. The poster's size is set only through
 * setWindowWidth(), and the page fills the chip box afterwards through chips(). ResolutionBadge
 * and ElidedLabel paint their own text.
 */
#include "screens/title/title_header.h"

#include "screens/title/flow_layout.h"
#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/widget_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char32_t kClock = 0xF017;
constexpr char32_t kCalendar = 0xF133;
constexpr char32_t kStar = 0xF005;

// Icon glyph at 14 pixels, solid or regular as asked; the colour goes in through the label's own
// WindowText.
QLabel *iconLabel(char32_t icon, bool solid, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(WidgetFonts::glyph(icon), parent);
    label->setFont(WidgetFonts::icons(14, solid));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// Plain text format keeps a title or year from being read as markup.
QLabel *textLabel(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(style.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ResolutionBadge::ResolutionBadge(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("resolutionBadge"));
    setFont(Themes::current().textTheme.bodySmall.font);
    // The height stays fixed at 15; only the width comes from sizeHint().
    setFixedHeight(15);
}

QSize ResolutionBadge::sizeHint() const
{
    // The 10-pixel size must match the one paintEvent uses, or the measured width and the drawn
    // text would differ. Example: a text 20 pixels wide at that size gives a hint of 26 x 15,
    // which is 3 pixels a side.
    QFont f = font();
    f.setPixelSize(10);
    return {QFontMetrics(f).horizontalAdvance(m_text) + 6, 15};
}

void ResolutionBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF9, 0x00, 0x00));
    p.drawRoundedRect(QRectF(rect()), 5, 5);
    QFont f = font();
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize ElidedLabel::sizeHint() const
{
    // Two pixels of slack, so at its preferred width the whole text fits without being elided.
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The minimum is the width of the ellipsis alone, so a layout may shrink the label until only
    // the ellipsis shows.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    // Eliding to the current width on each paint follows any resize without storing a cut text.
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

TitleHeader::TitleHeader(const Facts &facts, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titleHeader"));
    const TextTheme &text = Themes::current().textTheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);

    m_poster = new ImageView(this);
    m_poster->setObjectName(QStringLiteral("headerPoster"));
    m_poster->setFit(ImageView::Fit::Fill);
    m_poster->setRadius(5);
    m_poster->setPlaceholderColor(AppColors::background);
    m_poster->setPlaceholderIconVisible(true);
    m_poster->setUrl(facts.poster.value_or(QString()));
    row->addWidget(m_poster, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    // Stretch 1 gives the column all of the row's width beyond the poster.
    row->addLayout(column, 1);

    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(0);
    QLabel *title = textLabel(facts.title.value_or(QString()), text.titleMedium, Qt::white, this);
    title->setObjectName(QStringLiteral("titleText"));
    title->setWordWrap(true);
    // Word wrap lets a long title take several lines; top alignment keeps the badge level with the
    // first of them.
    titleLine->addWidget(title, 0, Qt::AlignTop);
    if (facts.resolution) {
        auto *badge = new ResolutionBadge(*facts.resolution, this);
        badge->setContentsMargins(0, 0, 0, 0);
        titleLine->addSpacing(5);
        titleLine->addWidget(badge, 0, Qt::AlignTop);
    }
    // The trailing stretch keeps the title and badge at the left instead of spreading them over
    // the line.
    titleLine->addStretch(1);
    column->addLayout(titleLine);
    column->addSpacing(8);

    auto *info = new QHBoxLayout;
    info->setSpacing(0);
    if (facts.showRuntime) {
        info->addWidget(iconLabel(kClock, true, Qt::white, this));
        info->addSpacing(8);
        QLabel *runtime = textLabel(facts.runtime.value_or(QString()) + facts.runtimeSuffix, text.bodyMedium,
                                    text.bodyMedium.color, this);
        runtime->setObjectName(QStringLiteral("runtimeText"));
        info->addWidget(runtime);
        info->addSpacing(20);
    }
    info->addWidget(iconLabel(kCalendar, false, Qt::white, this));
    info->addSpacing(8);
    QLabel *year = textLabel(facts.year.value_or(QString()), text.bodyMedium, Qt::white, this);
    year->setObjectName(QStringLiteral("yearText"));
    info->addWidget(year);
    if (facts.showRating) {
        info->addSpacing(20);
        info->addWidget(iconLabel(kStar, true, AppColors::accent, this));
        info->addSpacing(8);
        // The rating is the one element of the info line that can shrink: with stretch 1 it takes
        // the width left over and cuts its text with an ellipsis, while the icons, runtime and
        // year keep their widths.
        auto *rating = new ElidedLabel(facts.rating.value_or(QString()), text.bodyMedium.font, text.bodyMedium.color, this);
        rating->setObjectName(QStringLiteral("ratingText"));
        info->addWidget(rating, 1);
    } else {
        // Without a rating, the stretch holds the remaining items at the left.
        info->addStretch(1);
    }
    if (facts.showInfoLine) {
        column->addLayout(info);
        column->addSpacing(16);
    } else {
        // The info line is built before showInfoLine is checked. When it is hidden, each item and
        // its label is deleted, then the layout itself; the labels have the header as parent, so
        // without this they would stay behind as children of the header outside any layout.
        while (QLayoutItem *item = info->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete info;
    }

    auto *chipBox = new QWidget(this);
    chipBox->setObjectName(QStringLiteral("chips"));
    // The chip box is part of the column; its layout, with 10 as spacing, is handed to the page
    // through chips().
    m_chips = new FlowLayout(chipBox, 10);
    column->addWidget(chipBox);
    column->addStretch(1);
}

void TitleHeader::setWindowWidth(int w)
{
    // Width 14% and height 20% of the window width, never below 1. Example: w = 1000 gives 140 x
    // 200.
    m_poster->setFixedSize(qMax(1, qRound(w * 0.14)), qMax(1, qRound(w * 0.2)));
}

QWidget *TitleHeader::plainChip(const QString &name, QWidget *parent)
{
    auto *chip = new QLabel(name, parent);
    chip->setObjectName(QStringLiteral("chip"));
    chip->setTextFormat(Qt::PlainText);
    const TextStyle &style = Themes::current().textTheme.bodyMedium;
    chip->setFont(style.font);
    // Each chip carries its own style sheet: the background colour as fill and bodyMedium's colour
    // as text. The transparent 1-pixel border takes the room a visible border would.
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid transparent;"
                                       " border-radius: 14px; padding: 4px 12px; }")
                            .arg(AppColors::background.name(), style.color.name()));
    return chip;
}
