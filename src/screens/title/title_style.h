#pragma once

#include <QString>

namespace TitleStyle {

// Thin, quiet scroll bars for the title pages' rows and panels, over dark backdrops.
inline QString scrollBars()
{
    return QStringLiteral(
        "QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle { background: rgba(255, 255, 255, 70); border-radius: 3px; }"
        "QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::handle:vertical { min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}

} // namespace TitleStyle
