#pragma once

#include <QImage>
#include <QSize>

// Pictures that a screen makes and drops by the dozen while the member moves (the drawn content
// of poster cards): their pixel buffers go back to a small pool when the last image on them is
// gone, and the next picture of about the same size takes one from there. A new buffer of that
// size is a fresh mapping of the system's, and touching it the first time costs a page fault for
// every four kilobytes; a buffer from the pool is already in place.
namespace RecycledImage {

// A transparent picture of `pixels` (premultiplied ARGB) at the device pixel ratio `ratio`.
QImage make(const QSize &pixels, qreal ratio);

// How many bytes the pool keeps at most, and how many it keeps now.
qsizetype poolLimitBytes();
qsizetype pooledBytes();

} // namespace RecycledImage
