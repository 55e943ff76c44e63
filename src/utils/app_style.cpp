/*
 * Turns the style value types into Qt style-sheet text and painter paths, and supplies the app's
 * ready-made text, button, app-bar and box looks. Colours become CSS through css().
 * TextStyle::styleSheet is embedded in ButtonStyle::styleSheet. BoxDecoration::paint fills and
 * strokes the outline that shape() builds from the four corner radii. The AppStyle factories
 * combine AppColors with poppins() fonts and return a new value on each call.
 */
#include "utils/app_style.h"

#include "utils/app_colors.h"
#include "utils/assets.h"

#include <QPainter>

namespace {
QString css(const QColor &c)
{
    // An opaque colour becomes "#fef102"; the same colour at alpha 128 becomes "rgba(254, 241, 2,
    // 128)".
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}
} // namespace

TextStyle TextStyle::copyWith(std::optional<QColor> newColor, std::optional<int> pixelSize) const
{
    // Only the parts that are given change; a size is set on the font as a pixel size.
    TextStyle copy = *this;
    if (newColor)
        copy.color = *newColor;
    if (pixelSize)
        copy.font.setPixelSize(*pixelSize);
    return copy;
}

QString TextStyle::styleSheet() const
{
    // The size is read with pixelSize(), matching poppins(); a font sized in points would report
    // -1 here.
    return QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3; color: %4;")
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.weight())
        .arg(css(color));
}

QString ButtonStyle::styleSheet(const QString &selector) const
{
    // Each arg() fills the lowest placeholders still open: selector and fill take %1 and %2, then
    // border width %3, border colour %4, radius %5, and the label rules and pressed tint take %6
    // and %7. %1 appears twice, so both rules target the same selector.
    return QStringLiteral("%1 { background: %2; border: %3px solid %4; border-radius: %5px; %6 }"
                          "%1:pressed { background: %7; }")
        .arg(selector, css(fill))
        .arg(borderWidth)
        .arg(css(borderColor))
        .arg(radius)
        .arg(text.styleSheet(), css(surfaceTint));
}

QPainterPath BoxDecoration::shape(const QRectF &rect) const
{
    QPainterPath path;
    const QRectF r = rect;
    // The path runs clockwise from the end of the top-left corner, and each arcTo turns 90 degrees
    // inside a square twice the corner's radius. Example: on a 100×40 rect at the origin with all
    // radii 10, the top edge runs from x 10 to 90 and the top-right arc sits in the square x
    // 80..100, y 0..20.
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight,
                      2 * bottomRight),
               0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270,
               -90);
    path.lineTo(r.left(), r.top() + topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

void BoxDecoration::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the box, as the box's own size is what the layout gave it.
    const qreal inset = borderWidth / 2.0;
    // With a border width of 2, the path is inset by 1 on every side, so the 2-pixel stroke, which
    // is centred on the path, ends at the rect's edge.
    const QPainterPath path = shape(rect.adjusted(inset, inset, -inset, -inset));
    if (fill)
        painter.fillPath(path, *fill);
    // No border is drawn at width zero or with a fully transparent colour; a box without fill gets
    // only its outline.
    if (borderWidth > 0 && borderColor.alpha() > 0) {
        painter.setPen(QPen(borderColor, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

QFont AppStyle::poppins(int pixelSize, int weight)
{
    // The family is the one that loadFonts() registers. The weight is cast straight to
    // QFont::Weight, so 400, 500 and 700 give Normal, Medium and Bold.
    QFont font(QString::fromLatin1(Assets::kAppFontFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

ButtonStyle AppStyle::dashboardSearchButtonStyle()
{
    // Fill, border and pressed tint are all the background colour, so only the bold accent label
    // stands out.
    return ButtonStyle{AppColors::background, 5, 1, AppColors::background, AppColors::background,
                       TextStyle{poppins(15, 700), AppColors::accent}};
}

ButtonStyle AppStyle::outlinedBorderStyle()
{
    // A 1-pixel accent outline with radius 25; when pressed, the button turns dark grey.
    return ButtonStyle{AppColors::background, 25, 1, AppColors::accent, AppColors::darkerGrey,
                       TextStyle{poppins(15, 700), AppColors::accent}};
}

ButtonStyle AppStyle::lightElevatedButton()
{
    // Only the label is ours; the raised button keeps the usual look of the theme: a fill in
    // the primary colour with slightly rounded corners.
    return ButtonStyle{AppColors::accent, 4, 0, Qt::transparent, AppColors::accent.darker(110),
                       TextStyle{poppins(15, 400), AppColors::background}};
}

AppBarTheme AppStyle::brightAppbarTheme()
{
    QColor statusBar = AppColors::accent;
    // The status bar uses the accent colour at 80% opacity.
    statusBar.setAlphaF(0.8f);
    return AppBarTheme{Qt::transparent,
                       Qt::transparent,
                       AppColors::accent,
                       Qt::white,
                       0,
                       TextStyle{poppins(18, 400), Qt::white},
                       AppColors::background,
                       statusBar,
                       true};
}

BoxDecoration AppStyle::lightCircularBoxDecoration()
{
    // No fill: only a 1-pixel secondary-text outline with 25-pixel corners.
    return BoxDecoration{std::nullopt, 1, AppColors::secondaryText, 25, 25, 25, 25};
}

BoxDecoration AppStyle::lightRectangleBoxDecoration()
{
    // The 2-pixel border is transparent, so paint() draws none, but it still insets the fill by 1
    // pixel on each side.
    return BoxDecoration{AppColors::background, 2, Qt::transparent, 10, 10, 10, 10};
}

BoxDecoration AppStyle::lightRectangleImageBoxDecoration()
{
    // Same as the rectangle, but with square bottom corners (bottomRight and bottomLeft are 0).
    return BoxDecoration{AppColors::background, 2, Qt::transparent, 10, 10, 0, 0};
}
