#pragma once

#include <QString>

// The asset folder of the build: next to the executable in an installation, the build's own
// folder during development and tests. TAVLION_ASSETS overrides both.
namespace Assets {
QString dir();
QString path(const QString &relative);
// Loads the application font and the icon fonts that are not loaded yet; returns the number of
// faces this call loaded.
int loadFonts();
// Only the faces the window's first frame draws with (the title bar's and the splash screen's):
// the others wait until that frame is on the screen.
int loadFirstFrameFonts();
inline constexpr const char *kAppFontFamily = "Poppins";
inline constexpr const char *kIconFontFamily = "Font Awesome 6 Free";
// Burmese texts from the server (a title's overview) need a face with the Myanmar script.
inline constexpr const char *kMyanmarFontFamily = "Noto Sans Myanmar";
} // namespace Assets
