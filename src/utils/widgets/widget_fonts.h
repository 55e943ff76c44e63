#pragma once

#include "utils/assets.h"

#include <QChar>
#include <QFont>
#include <QString>

// Fonts of the shared components. Sizes are logical pixels, as every size in the design is.
namespace WidgetFonts {

inline QFont poppins(qreal pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QString::fromLatin1(Assets::kAppFontFamily));
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

// The icon font: the solid set is the 900 weight of the family, the regular set the 400 one.
inline QFont icons(qreal pixelSize, bool solid = true)
{
    QFont font(QString::fromLatin1(Assets::kIconFontFamily));
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(solid ? QFont::Black : QFont::Normal);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

inline QString glyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace WidgetFonts
