#pragma once

#include <QString>

class QWidget;

// Saves a PNG of `widget` to build/shots/<name>.png for a reviewer to look at.
// Returns the file's path (empty when saving failed).
namespace Screenshot {
QString save(QWidget *widget, const QString &name);
QString directory();
} // namespace Screenshot
