#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// A text look: font (family, weight, pixel size) and colour.
struct TextStyle
{
    QFont font;
    QColor color;

    // The same look with another colour and/or size, as screens usually take a role's style.
    TextStyle copyWith(std::optional<QColor> newColor = std::nullopt,
                       std::optional<int> pixelSize = std::nullopt) const;
    // "font: ...; color: ..." for a style sheet rule.
    QString styleSheet() const;
};

// The look of a button: fill, rounded outline and label.
struct ButtonStyle
{
    QColor fill;
    qreal radius = 0;
    int borderWidth = 0;
    QColor borderColor;
    QColor surfaceTint; // the tint of the raised surface; drawn as the pressed fill here
    TextStyle text;

    // A style sheet rule for widgets matching `selector` (e.g. "QPushButton#download").
    QString styleSheet(const QString &selector) const;
};

// A box's fill, border and per-corner rounding.
struct BoxDecoration
{
    std::optional<QColor> fill;
    int borderWidth = 0;
    QColor borderColor;
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    QPainterPath shape(const QRectF &rect) const;
    void paint(QPainter &painter, const QRectF &rect) const;
};

struct AppBarTheme
{
    QColor background;
    QColor shadow;
    QColor foreground;
    QColor iconColor;
    int toolbarHeight = 0;
    TextStyle title;
    QColor navigationBar;
    QColor statusBar;
    bool lightStatusBarIcons = true;
};

// Ready-made decorations and button looks. Each call returns a new value.
class AppStyle
{
public:
    AppStyle() = delete;

    static ButtonStyle dashboardSearchButtonStyle();
    static ButtonStyle outlinedBorderStyle();
    static ButtonStyle lightElevatedButton();
    static AppBarTheme brightAppbarTheme();
    static BoxDecoration lightCircularBoxDecoration();
    static BoxDecoration lightRectangleBoxDecoration();
    static BoxDecoration lightRectangleImageBoxDecoration();

    // Poppins at a pixel size and weight (400 regular, 500 medium, 700 bold).
    static QFont poppins(int pixelSize, int weight = 400);
};
