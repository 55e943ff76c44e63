#pragma once

class QWidget;

// Brings a page in from the left: over `durationMs` it slides from `offset` pixels left of its
// place to its place, easing out, and fades from transparent to opaque during the first 65 % of
// that time. Starts at once; the page ends exactly at its place, without an effect left on it.
void slideInFromLeft(QWidget *page, int durationMs = 800, int offset = 100);
