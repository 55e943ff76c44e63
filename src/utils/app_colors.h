#pragma once

#include <QColor>

// The application's colours.
namespace AppColors {
inline const QColor background = QColor(0x26, 0x27, 0x30);         // 0xFF262730
inline const QColor accent = QColor(0xFE, 0xF1, 0x02);       // 0xFFFEF102
inline const QColor darkGrey = QColor(0x37, 0x39, 0x3F);     // 0xFF37393F
inline const QColor darkerGrey = QColor(0x1F, 0x20, 0x22);   // 0xFF1F2022
inline const QColor secondaryText = QColor(0xA7, 0xB3, 0xCA); // 0xFFA7B3CA
// The skeleton placeholders of loading lists sweep from the base to the highlight colour.
inline const QColor shimmerBase = QColor(0x3A, 0x3A, 0x3A);      // 0xFF3A3A3A
inline const QColor shimmerHighlight = QColor(0x42, 0x42, 0x42); // 0xFF424242
} // namespace AppColors
