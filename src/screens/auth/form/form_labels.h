#pragma once

#include "utils/app_style.h"

#include <QString>

class QLabel;
class QWidget;

// Texts and pictures the sign-in forms place in their columns.
namespace FormLabels {

// A plain-text label (never interpreted as markup) in `style`.
QLabel *text(const QString &text, const TextStyle &style, const QString &name);
// The title of a form, white.
TextStyle titleStyle();
// The application's name under the logo, centred.
QLabel *appName();
// The application's logo, `size` pixels square with corners of radius 5.
QWidget *logo(int size);
// The recovery screens' mail picture, 70 pixels square with corners of radius 5.
QWidget *mailPicture();

} // namespace FormLabels
