/*
 * Builds the application's one theme and the widget style that draws its scroll bars. The Themes
 * constructor fills a ThemeData from several sources: the palette from buildPalette, role colours
 * from AppColors, button and app-bar styles from AppStyle, text roles from poppins and
 * platformDefault, and the skeleton settings. current() builds that object on its first call and
 * then hands out references to the same instance. createStyle wraps Qt's Fusion style in
 * ThemeStyle, which replaces only scroll-bar metrics, geometry and painting and passes every other
 * control on to Fusion.
 */
#include "utils/theme.h"

#include "utils/app_colors.h"

#include <QFontDatabase>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {
const QColor kWhite = Qt::white;

// Takes weight before size, while AppStyle::poppins takes size first, so the arguments are swapped
// on the way through.
TextStyle poppins(int weight, int size, const QColor &color)
{
    return TextStyle{AppStyle::poppins(size, weight), color};
}

// The three roles the theme does not restyle: the platform's font in the usual type scale.
TextStyle platformDefault(int weight, int size)
{
    // Starts from the platform's general font and overrides its size in pixels, so these roles
    // match the Poppins roles' pixel sizes whatever the platform's point size is.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    // Qt 6's QFont::Weight uses the 100 to 900 scale, so 300 and 400 become Light and Normal
    // directly.
    font.setWeight(QFont::Weight(weight));
    return TextStyle{font, QColor(0, 0, 0, 0x8A)};
}

// Thin scroll bars without arrows: a rounded thumb on a clear track.
class ThemeStyle : public QProxyStyle
{
public:
    // The proxy takes the created Fusion style as its base, so every control this class does not
    // handle looks the same on every platform.
    explicit ThemeStyle(QColor thumb)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_thumb(thumb)
    {
    }

    // The bar is 8 px thick and the thumb is never shorter than 24 px; every other metric comes
    // from Fusion.
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return 8;
        if (metric == PM_ScrollBarSliderMin)
            return 24;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // Computes all scroll-bar geometry here so that no arrow buttons take space. The track is the
    // whole bar, and the thumb length is proportional to pageStep / (range + pageStep).
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl sub, const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect r = bar->rect;
        const int length = horizontal ? r.width() : r.height();
        const int range = bar->maximum - bar->minimum;
        int sliderLength = length;
        if (range > 0) {
            // A worked case: a track of 200, a range of 300 and a page of 100 give 200*100/400 =
            // 50. The qint64 keeps length*pageStep from overflowing int.
            sliderLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
            // The lower bound is capped at the track length so that qBound stays valid on a bar
            // shorter than 24 px. When the range is zero, the thumb fills the whole track.
            sliderLength = qBound(qMin(length, pixelMetric(PM_ScrollBarSliderMin, option, widget)),
                                  sliderLength, length);
        }
        // Maps the slider position onto 0..(length - sliderLength), reversed when upsideDown is
        // set. A worked case: min 0, max 300, position 150 and 150 px of free track give 75.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                  length - sliderLength, bar->upsideDown);
        const auto span = [&](int from, int size) {
            return horizontal ? QRect(r.x() + from, r.y(), size, r.height())
                              : QRect(r.x(), r.y() + from, r.width(), size);
        };
        switch (sub) {
        case SC_ScrollBarGroove:
            return r;
        case SC_ScrollBarSlider:
            return span(start, sliderLength);
        // The areas before and after the thumb stay hit-testable, so clicks there still page the
        // bar.
        case SC_ScrollBarSubPage:
            return span(0, start);
        case SC_ScrollBarAddPage:
            return span(start + sliderLength, length - start - sliderLength);
        default:
            return QRect(); // no arrow buttons
        }
    }

    // Only the thumb is painted. Groove and page areas are left untouched, so the widget's own
    // background shows as a clear track.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
        // A zero-sized bar gives an empty thumb rectangle and nothing to draw.
        if (slider.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_thumb); // the same in every state
        // The thumb is inset by 1 px on each side, and a radius of half its shorter side makes the
        // ends fully round. An 8 px bar gives a 6 px thumb with radius 3.
        const QRectF thumb = QRectF(slider).adjusted(1, 1, -1, -1);
        const qreal radius = qMin(thumb.width(), thumb.height()) / 2;
        painter->drawRoundedRect(thumb, radius, radius);
        painter->restore();
    }

private:
    QColor m_thumb;
};

// setColor without a group sets a role for every colour group. Only the disabled text roles below
// are overridden afterwards, so active and inactive windows look the same.
QPalette buildPalette()
{
    QPalette p;
    const QColor background = AppColors::background;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, kWhite);
    p.setColor(QPalette::Base, AppColors::darkGrey);
    p.setColor(QPalette::AlternateBase, background);
    p.setColor(QPalette::Text, kWhite);
    p.setColor(QPalette::PlaceholderText, AppColors::secondaryText);
    p.setColor(QPalette::Button, AppColors::darkGrey);
    p.setColor(QPalette::ButtonText, kWhite);
    p.setColor(QPalette::BrightText, AppColors::accent);
    p.setColor(QPalette::Highlight, AppColors::accent);
    p.setColor(QPalette::HighlightedText, AppColors::darkerGrey);
    p.setColor(QPalette::Link, AppColors::accent);
    p.setColor(QPalette::ToolTipBase, AppColors::darkGrey);
    p.setColor(QPalette::ToolTipText, kWhite);
    // Light and Midlight are derived from darkGrey, so the bevels Fusion draws keep its hue.
    p.setColor(QPalette::Light, AppColors::darkGrey.lighter(130));
    p.setColor(QPalette::Midlight, AppColors::darkGrey.lighter(115));
    p.setColor(QPalette::Mid, AppColors::darkGrey);
    p.setColor(QPalette::Dark, AppColors::darkerGrey);
    p.setColor(QPalette::Shadow, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, AppColors::secondaryText);
    }
    return p;
}
} // namespace

Themes::Themes()
{
    ThemeData &t = themeData;
    t.palette = buildPalette();
    t.primaryColor = AppColors::accent;
    t.primaryColorLight = AppColors::accent;
    t.indicatorColor = AppColors::darkerGrey;
    t.scaffoldBackground = AppColors::background;
    t.canvasColor = AppColors::background;
    t.cardColor = AppColors::background;
    t.dialogBackground = AppColors::background;
    t.dialogSurfaceTint = AppColors::background;
    t.hoverColor = AppColors::background;
    t.splashColor = AppColors::accent;
    t.highlightColor = Qt::transparent;
    t.disabledColor = AppColors::secondaryText;
    t.scrollbarThumb = QColor(0xEF, 0xEF, 0xEF);
    t.radioFill = AppColors::secondaryText;
    t.progressTrack = AppColors::background;
    t.refreshBackground = AppColors::accent;
    t.barrierColor = QColor(0, 0, 0, 0x8A); // black at 54 %
    t.iconTheme = IconTheme{30, AppColors::secondaryText};
    t.primaryIconTheme = IconTheme{30, AppColors::accent};
    t.buttonTheme = LegacyButtonTheme{88, 36, AppColors::darkGrey, AppColors::accent};
    t.bottomAppBarColor = AppColors::accent;
    t.bottomAppBarElevation = 3;
    t.appBarTheme = AppStyle::brightAppbarTheme();
    t.elevatedButton = AppStyle::lightElevatedButton();
    t.outlinedButton = AppStyle::outlinedBorderStyle();

    TextTheme &text = t.textTheme;
    // These three roles, and only these, keep the platform's font.
    text.displayLarge = platformDefault(300, 96);
    text.displayMedium = platformDefault(300, 60);
    text.displaySmall = poppins(400, 12, kWhite);
    text.headlineLarge = poppins(700, 40, AppColors::darkGrey);
    text.headlineMedium = platformDefault(400, 34);
    text.headlineSmall = poppins(700, 14, AppColors::accent);
    text.titleLarge = poppins(700, 40, AppColors::background);
    text.titleMedium = poppins(700, 20, AppColors::accent);
    text.titleSmall = poppins(700, 15, kWhite);
    text.bodyLarge = poppins(400, 12, AppColors::darkGrey);
    text.bodyMedium = poppins(400, 15, kWhite);
    text.bodySmall = poppins(400, 10, kWhite);
    text.labelLarge = poppins(700, 30, AppColors::background);
    text.labelMedium = poppins(700, 15, AppColors::background);
    text.labelSmall = poppins(400, 14, kWhite);

    // One sweep every 2 s along a band tilted from (-1, -0.3) to (1, 0.3).
    t.skeleton = SkeletonSettings{QColor(0x3A, 0x3A, 0x3A), QColor(0x42, 0x42, 0x42), 2000,
                                  QPointF(-1.0, -0.3), QPointF(1.0, 0.3), {0.1, 0.3, 0.4}, 0.5};
}

// A function-local static is initialised exactly once, and thread-safely in C++11, on the first
// call. The returned reference stays valid for the rest of the program.
const ThemeData &Themes::current()
{
    static const Themes themes;
    return themes.themeData;
}

// Returns a new style that the caller owns. Of the theme, only the scroll-bar thumb colour is
// read.
QStyle *Themes::createStyle(const ThemeData &theme)
{
    return new ThemeStyle(theme.scrollbarThumb);
}
