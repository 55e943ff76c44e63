#pragma once

// The pushed header's back button as it is drawn: its face and its chevron.

#include "paint_record.h"

#include "screens/catalogue/pushed_header.h"
#include "utils/widgets/remote_focus_container.h"

struct BackButtonLook
{
    PaintedItem face;    // the first shape painted
    PaintedItem chevron; // the first text painted (the icon font's glyph)
};

inline BackButtonLook backButtonLook(PushedHeader *header)
{
    const PaintRecord r = PaintRecord::of(header->backButton());
    return {r.ofKind(PaintedItem::Shape).value(0), r.ofKind(PaintedItem::Text).value(0)};
}
