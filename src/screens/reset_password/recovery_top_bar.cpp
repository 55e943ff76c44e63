/*
 * Draws the recovery screens' top bar as one focusable button, with an icon-font arrow at the left
 * and the button's text beside it, both painted in the colour color() picks from the focus.
 * sizeHint adds the measured text width to the arrow, the gap and a margin on each side. hitButton
 * limits clicks to a padded square around the arrow, so a press on the title does not activate the
 * button.
 */
#include "screens/reset_password/recovery_top_bar.h"

#include "utils/app_colors.h"
#include "utils/widgets/widget_fonts.h"

#include <QPainter>

namespace {
constexpr char32_t kArrowLeft = 0xF060;
constexpr int kLeft = 16;
constexpr int kGap = 16;
constexpr int kTitleSize = 20;
} // namespace

RecoveryTopBar::RecoveryTopBar(QWidget *parent) : FormButton(parent)
{
    setObjectName(QStringLiteral("topBar"));
    setText(QStringLiteral("Forgotten password"));
    setAccessibleName(QStringLiteral("Back"));
    setFont(WidgetFonts::poppins(kTitleSize, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

QColor RecoveryTopBar::color() const
{
    return hasFocus() ? AppColors::accent : QColor(Qt::white);
}

QRect RecoveryTopBar::arrowRect() const
{
    // Pads the arrow's square by 6 pixels on every side. With kHeight 50 and kArrowSize 30 the top
    // is (50 - 30) / 2 - 6 = 4, so clicks count in x 10..51 and y 4..45.
    return QRect(kLeft - 6, (height() - kArrowSize) / 2 - 6, kArrowSize + 12, kArrowSize + 12);
}

QSize RecoveryTopBar::sizeHint() const
{
    // A left margin, the arrow, the gap, the title's measured width and the same margin again. For
    // a title 200 pixels wide the hint is 16 + 30 + 16 + 200 + 16 = 278 by 50.
    return {kLeft + kArrowSize + kGap + QFontMetrics(font()).horizontalAdvance(text()) + kLeft,
            kHeight};
}

bool RecoveryTopBar::hitButton(const QPoint &pos) const
{
    return arrowRect().contains(pos);
}

void RecoveryTopBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor c = color();
    p.setPen(c);
    // The glyph uses 0.9 of the arrow's size, so it sits inside its box with a little room.
    p.setFont(WidgetFonts::icons(kArrowSize * 0.9));
    p.drawText(QRect(kLeft, 0, kArrowSize, height()), Qt::AlignCenter,
               WidgetFonts::glyph(kArrowLeft));
    p.setFont(font());
    // The title starts 16 + 30 + 16 = 62 pixels from the left and is clipped at the bar's right
    // edge.
    const int titleLeft = kLeft + kArrowSize + kGap;
    p.drawText(QRect(titleLeft, 0, width() - titleLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
}
