#include "utils/theme.h"

#include "utils/app_colors.h"

#include <QFontDatabase>

namespace {
const QColor kWhite = Qt::white;

TextStyle poppins(int weight, int size, const QColor &color)
{
    return TextStyle{AppStyle::poppins(size, weight), color};
}

// The three roles the theme does not restyle: the platform's font in the usual type scale.
TextStyle platformDefault(int weight, int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    return TextStyle{font, QColor(0, 0, 0, 0x8A)};
}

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

    t.skeleton = SkeletonSettings{QColor(0x3A, 0x3A, 0x3A), QColor(0x42, 0x42, 0x42), 2000,
                                  QPointF(-1.0, -0.3),       QPointF(1.0, 0.3),         {0.1, 0.3, 0.4},
                                  0.5};
}

const ThemeData &Themes::current()
{
    static const Themes themes;
    return themes.themeData;
}

QString ThemeData::styleSheet() const
{
    const QString thumb = scrollbarThumb.name();
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
               "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }"
               "QScrollBar::handle { background: %1; border-radius: 4px; }"
               "QScrollBar::handle:vertical { min-height: 24px; }"
               "QScrollBar::handle:horizontal { min-width: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
               "QToolTip { background: %2; color: white; border: 0; padding: 4px; }")
        .arg(thumb, AppColors::darkGrey.name());
}
