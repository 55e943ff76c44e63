/*
 * Draws and animates the dashboard's side menu. SideMenu builds one SideMenuEntry for each entry
 * of DashboardEntries::all() inside a scroll area without bars. It owns two animations, the
 * column's scroll and the slide-in of the Series icon on the first showing, and it forwards every
 * key to the handler the dashboard installs. The dashboard sets the look through setLook(), which
 * becomes each entry's selected and indented flags. Entries paint from those flags alone, emit
 * tapped(index) on a click and never take the focus.
 */
#include "screens/dashboard/side_menu.h"

#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/focus_look.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kLeftInset = 5;
constexpr int kFocusedIndent = 8;
constexpr int kLabelGap = 8;
// The column's top margin above the first entry.
constexpr int kTopGap = 20 + 8;
constexpr int kEntryGap = 16;
constexpr int kMarkSize = 25;
constexpr int kMarkTop = 12;
// Series is the only entry whose icon slides in.
constexpr int kSeriesIndex = 3;
// The slide starts 100 px to the left of the icon's place and ends at 0.
constexpr qreal kSlideFrom = -100;
constexpr char32_t kDashGlyph = 0xF068; // minus

const QColor kWhite(255, 255, 255);

// Returns a copy with only the alpha changed: 0.5 on white gives half-transparent white.
QColor withOpacity(const QColor &color, qreal opacity)
{
    QColor c = color;
    c.setAlphaF(opacity);
    return c;
}

// The label of an entry: the theme's small title, shrunk where a long label would run past the
// menu's edge (the selected look is larger and indented).
QFont labelFont(int pixelSize, const QString &text, int available)
{
    QFont font = Themes::current().textTheme.titleSmall.font;
    font.setPixelSize(pixelSize);
    // The font shrinks one pixel at a time until the text fits or the size reaches 11. At 11 the
    // label is drawn even if it still overflows. For example, a 16 px label that fits only at 13
    // px steps 16, 15, 14, 13.
    while (font.pixelSize() > 11 && QFontMetrics(font).horizontalAdvance(text) > available)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SideMenuEntry

SideMenuEntry::SideMenuEntry(int index, const DashboardEntry &entry, QWidget *parent)
    : QWidget(parent), m_index(index), m_entry(entry)
{
    // Names each entry by its position, for example menuEntry3 for Series.
    setObjectName(QStringLiteral("menuEntry%1").arg(index));
    // A click on an entry leaves the focus with the SideMenu, which has StrongFocus.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    // The label is trimmed so the blank in "Recent " is not read out.
    setAccessibleName(entry.label.trimmed());
}

int SideMenuEntry::iconSize() const
{
    // The four browsing entries grow a little when selected.
    const bool grows = m_index >= 1 && m_index <= 4;
    return m_selected && grows ? 20 : 18;
}

QColor SideMenuEntry::iconColor() const
{
    if (m_selected)
        return kWhite;
    // An unselected Live TV icon is dimmer (40%) than the others (70%).
    return withOpacity(kWhite, m_index == DashboardEntries::kLiveTv ? 0.4 : 0.7);
}

QColor SideMenuEntry::labelColor() const
{
    return m_selected ? kWhite : withOpacity(kWhite, 0.5);
}

int SideMenuEntry::labelPixelSize() const
{
    return m_selected ? 16 : 15;
}

void SideMenuEntry::setLook(bool selected, bool indented)
{
    // The entry repaints only on a change, so the menu can call setLook() on every entry each
    // time.
    if (selected == m_selected && indented == m_indented)
        return;
    m_selected = selected;
    m_indented = indented;
    update();
}

void SideMenuEntry::setIconOffset(qreal offset)
{
    // qFuzzyCompare() is unreliable near zero, so both sides are shifted by 1. The slide ends at
    // exactly 0.0, and that value must still compare correctly.
    if (qFuzzyCompare(offset + 1, m_iconOffset + 1))
        return;
    m_iconOffset = offset;
    update();
}

void SideMenuEntry::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const int size = iconSize();
    // The indent and the slide offset add up. A selected, focused Series halfway through the
    // slide, at -50, sits at 5 + 8 - 50 = -37.
    const qreal boxX = kLeftInset + (m_indented ? kFocusedIndent : 0) + m_iconOffset;
    const QRectF iconBox(boxX, 0, size, size);

    // An icon fills a square of its size, as icons of a square grid do: the few glyphs of the
    // icon font that are wider than high (house, television) are drawn a little smaller.
    QFont iconFont = WidgetFonts::icons(size, m_entry.solidIcon);
    const QString glyph = WidgetFonts::glyph(m_entry.icon);
    const qreal advance = QFontMetricsF(iconFont).horizontalAdvance(glyph);
    // A 20 px icon whose glyph advances 25 px gets 20 * 20 / 25 = 16 px, so its width fits the 20
    // px square. qMax() keeps the size at least 1 px.
    if (advance > size)
        iconFont.setPixelSize(qMax(1, int(size * size / advance)));
    p.setFont(iconFont);
    p.setPen(iconColor());
    p.drawText(iconBox, Qt::AlignCenter | Qt::TextDontClip, glyph);

    if (m_selected) {
        // The dash underlines the icon: a glyph as wide as the mark, centred under the icon box.
        const QRectF markBox(iconBox.center().x() - kMarkSize / 2.0, kMarkTop, kMarkSize,
                             kMarkSize);
        p.setFont(WidgetFonts::icons(kMarkSize));
        p.setPen(AppColors::accent);
        p.drawText(markBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                   WidgetFonts::glyph(kDashGlyph));
    }

    const qreal labelX = kLeftInset + (m_indented ? kFocusedIndent : 0) + size + kLabelGap;
    // This is the width left for the label after the icon and a 2 px margin, and it is never
    // negative. For an unselected, unindented entry 130 px wide it is 130 - 31 - 2 = 97.
    const int available = qMax(0, width() - int(labelX) - 2);
    const QFont font = labelFont(labelPixelSize(), m_entry.label, available);
    p.setFont(font);
    p.setPen(labelColor());
    // The label's capitals are centred on the icon, not its line box on the entry: Poppins sits
    // low in its line box, and the icon sits at the top of its box above the dash.
    const qreal baseline = size / 2.0 + QFontMetricsF(font).capHeight() / 2.0;
    p.drawText(QPointF(labelX, baseline), m_entry.label);
}

void SideMenuEntry::mousePressEvent(QMouseEvent *event)
{
    // The menu behind takes the click's focus (entries take none), the list its drag.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SideMenuEntry::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release inside the entry. Dragging out before the
    // release cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        Q_EMIT tapped(m_index);
}

// ---------------------------------------------------------------------------------------------
// SideMenu

SideMenu::SideMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sideMenu"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedWidth(kWidth);
    // The widget is not opaque: paintEvent() fills the background at 93% opacity, so what lies
    // behind shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // It reads Select, Enter and the arrows itself.
    ActivationKeys::markHandled(this);
    setProperty(DirectionalFocus::kHandlesArrowsProperty, true);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("menuScroll"));
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Too narrow for a bar: the column scrolls by keys, the wheel and dragging.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(m_scrollArea);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("menuColumn"));
    column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, kTopGap, 0, 0);
    layout->setSpacing(0);
    const auto &entries = DashboardEntries::all();
    for (int i = 0; i < DashboardEntries::kCount; ++i) {
        // Entry i uses the same index as buildPage(). Both tapped(i) and setLook() compare against
        // it.
        auto *entry = new SideMenuEntry(i, entries[size_t(i)], column);
        m_entries.append(entry);
        layout->addWidget(entry);
        // Each entry is 25 px tall and followed by a 16 px gap, so entries start 41 px apart below
        // the 28 px top gap.
        layout->addSpacing(kEntryGap);
    }
    // The stretch keeps the entries at the top when the column is taller than they need.
    layout->addStretch(1);
    m_scrollArea->setWidget(column);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scrollArea);

    // The animation drives the hidden scroll bar's value property, so scrolling is done by moving
    // the bar.
    m_scroll = new QPropertyAnimation(m_scrollArea->verticalScrollBar(), "value", this);
    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(QEasingCurve::InBounce);

    m_slideIn = new QVariantAnimation(this);
    m_slideIn->setDuration(kSlideInMs);
    m_slideIn->setStartValue(kSlideFrom);
    m_slideIn->setEndValue(0.0);
    m_slideIn->setEasingCurve(QEasingCurve::OutCubic);
    // Only the Series icon follows the slide.
    connect(m_slideIn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_entries.at(kSeriesIndex)->setIconOffset(value.toReal());
    });
    // The offset is set before the first showing, so the Series icon starts away from its place
    // instead of jumping away when the slide begins.
    m_entries.at(kSeriesIndex)->setIconOffset(kSlideFrom);
}

SideMenu::~SideMenu() = default;

void SideMenu::setLook(int selectedIndex, bool menuFocused)
{
    // The menu is drawn focused exactly while its selected entry shows the focused look.
    FocusLook::set(this, menuFocused);
    for (SideMenuEntry *entry : std::as_const(m_entries)) {
        const bool selected = entry->index() == selectedIndex;
        // Buy VIP is never indented, even while it is selected and the menu is focused.
        entry->setLook(selected,
                       selected && menuFocused && entry->index() != DashboardEntries::kBuyVip);
    }
}

SideMenuEntry *SideMenu::entry(int index) const
{
    // An index outside the list gives nullptr.
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

QStringList SideMenu::labels() const
{
    QStringList list;
    for (const SideMenuEntry *entry : m_entries)
        list << entry->label();
    return list;
}

void SideMenu::scrollToTop()
{
    scrollTo(m_scrollArea->verticalScrollBar()->minimum());
}

void SideMenu::scrollToBottom()
{
    scrollTo(m_scrollArea->verticalScrollBar()->maximum());
}

void SideMenu::scrollTo(int value)
{
    // Any running scroll is stopped first, so the new one starts from the bar's current value. No
    // animation starts when the bar is already at the target.
    m_scroll->stop();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (bar->value() == value)
        return;
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(value);
    m_scroll->start();
}

int SideMenu::scrollValue() const
{
    return m_scrollArea->verticalScrollBar()->value();
}

int SideMenu::scrollMaximum() const
{
    return m_scrollArea->verticalScrollBar()->maximum();
}

bool SideMenu::isScrolling() const
{
    return m_scroll->state() == QAbstractAnimation::Running;
}

bool SideMenu::isSlidingIn() const
{
    return m_slideIn->state() == QAbstractAnimation::Running;
}

void SideMenu::handleKey(QKeyEvent *event)
{
    // Without a handler the key is ignored, so Qt passes it on to the parent widget.
    if (m_keyHandler)
        m_keyHandler(event);
    else
        event->ignore();
}

void SideMenu::keyPressEvent(QKeyEvent *event)
{
    handleKey(event);
}

// Key releases also go to the handler, so the handler must tell presses from releases by the event
// type.
void SideMenu::keyReleaseEvent(QKeyEvent *event)
{
    handleKey(event);
}

void SideMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing takes the focus and starts the slide. Later showings do neither.
    if (m_shown)
        return;
    m_shown = true;
    setFocus(Qt::OtherFocusReason);
    m_slideIn->start();
}

void SideMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background colour is painted at 93% opacity over the menu's whole area.
    p.fillRect(rect(), withOpacity(AppColors::background, 0.93));
}
