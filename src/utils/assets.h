#pragma once

#include <QString>

// The asset folder of the build: next to the executable in an installation, the build's own
// folder during development and tests. TAVLION_ASSETS overrides both.
namespace Assets {
QString dir();
QString path(const QString &relative);
// Loads the application font and the icon fonts; returns the number of faces loaded.
int loadFonts();
inline constexpr const char *kAppFontFamily = "Poppins";
inline constexpr const char *kIconFontFamily = "Font Awesome 6 Free";
// Burmese texts from the server (a title's overview) need a face with the Myanmar script.
inline constexpr const char *kMyanmarFontFamily = "Noto Sans Myanmar";
} // namespace Assets
