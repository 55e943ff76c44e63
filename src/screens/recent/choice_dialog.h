#pragma once

#include <QString>

#include <functional>
#include <optional>

class AppDialog;
class QWidget;

// "Choose action" on a watch-history card: the Detail tile (focused as the dialog opens) and the
// Delete tile, the one holding the focus filled with the accent. Select, Enter or a click on a
// tile closes the dialog with "detail" or "delete"; a click outside it or Escape closes it with
// nothing.
AppDialog *showChoiceDialog(QWidget *context, std::function<void(std::optional<QString>)> onResult);
