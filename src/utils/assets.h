#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The asset folder of the build: next to the executable in an installation, the build's own
// folder during development and tests. TAVLION_ASSETS overrides both.
namespace Assets {
QString dir();
QString path(const QString &relative);
// Loads the application font and the icon fonts that are not loaded yet; returns the number of
// faces this call loaded.
int loadFonts();
// A bundled picture, read by the file's own kind first (without it, Qt's reader asks every image
// plugin, loading the libraries behind them, before its built-in decoder gets the file).
QImage readPicture(const QString &relative);
// Starts reading a bundled picture on a worker thread, scaled to `pixels`, for a screen that
// shows it soon: the splash screen's logo is read while the rest of the start runs.
void prefetchPicture(const QString &relative, const QSize &pixels);
// The picture prefetched for `relative` (waiting for it when it is still being read) and forgets
// it; a null image when there is none.
QImage takePrefetchedPicture(const QString &relative);
// Only the faces the window's first frame draws with (the title bar's and the splash screen's):
// the others wait until that frame is on the screen.
int loadFirstFrameFonts();
inline constexpr const char *kAppFontFamily = "Poppins";
inline constexpr const char *kIconFontFamily = "Font Awesome 6 Free";
// Burmese texts from the server (a title's overview) need a face with the Myanmar script.
inline constexpr const char *kMyanmarFontFamily = "Noto Sans Myanmar";
} // namespace Assets
