#pragma once

#include "utils/app_style.h"

#include <QColor>
#include <QPalette>
#include <QPointF>

#include <array>

class QStyle;

// The text styles screens take by role. Most are Poppins; display large, display medium and
// headline medium keep the platform's default font.
struct TextTheme
{
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle displaySmall;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle headlineSmall;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle labelMedium;
    TextStyle labelSmall;
};

struct IconTheme
{
    int size = 0;
    QColor color;
};

// What the shimmering placeholders of a loading list read.
struct SkeletonSettings
{
    QColor baseColor;
    QColor highlightColor;
    int periodMs = 0;
    QPointF begin; // gradient ends in the box's (-1..1) space
    QPointF end;
    std::array<qreal, 3> stops{};
    qreal textRadiusFactor = 0; // of a text placeholder's height
};

struct LegacyButtonTheme
{
    int minWidth = 0;
    int height = 0;
    QColor color;
    QColor focusColor;
};

struct ThemeData
{
    QPalette palette;
    QColor primaryColor;
    QColor primaryColorLight;
    QColor indicatorColor;
    QColor scaffoldBackground;
    QColor canvasColor;
    QColor cardColor;
    QColor dialogBackground;
    QColor dialogSurfaceTint;
    QColor hoverColor;
    QColor splashColor;
    QColor highlightColor;
    QColor disabledColor;
    QColor scrollbarThumb;
    QColor radioFill;
    QColor progressTrack;
    QColor refreshBackground;
    QColor barrierColor; // what a dialog lays over the screen beneath it
    IconTheme iconTheme;
    IconTheme primaryIconTheme;
    LegacyButtonTheme buttonTheme;
    QColor bottomAppBarColor;
    int bottomAppBarElevation = 0;
    AppBarTheme appBarTheme;
    ButtonStyle elevatedButton;
    ButtonStyle outlinedButton;
    TextTheme textTheme;
    SkeletonSettings skeleton;

    // The application font: body text unless a screen asks for another role.
    QFont defaultFont() const { return textTheme.bodyMedium.font; }
};

// Builds the application's theme once.
class Themes
{
public:
    Themes();

    ThemeData themeData;

    // The theme every screen reads (built on first use; nothing changes it at run time).
    static const ThemeData &current();

    // The widget style of the application: the platform-neutral look with the theme's scroll
    // bars. Style sheets are kept off the root on purpose: they would override the palette of
    // every widget beneath it.
    static QStyle *createStyle(const ThemeData &theme);
};
