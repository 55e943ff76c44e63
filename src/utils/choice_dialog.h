#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppDialog;
class QWidget;

// A title, a message and a row of choices; the result is the key of the choice taken, or nothing
// when the dialog went another way (dismissed by a click outside or Escape, or the stack reset).
// Opens like the shared dialogs of utils/dialogs.h.
struct DialogChoice
{
    QString text;
    QString key;
    QString objectName;
};

struct ChoiceDialog
{
    QString objectName;
    QString title;
    QString message;
    QList<DialogChoice> choices;
    bool dismissible = false;
    QString dismissKey; // the choice Escape takes on a dialog that is not dismissible
    QString focusKey;   // the choice focused when the dialog opens; the first one when empty
};

AppDialog *showChoiceDialog(QWidget *context, const ChoiceDialog &spec,
                            std::function<void(std::optional<QString>)> onResult = {});

// The OK / Cancel question of showOptionalDialog with its own title and message (e.g. logging one
// device out). The result is "ok" or "cancel", or nothing. It asks before something is deleted or
// signed out, so it opens on Cancel and Escape answers Cancel: the Enter that asked, pressed
// once more, must not do the deed.
AppDialog *showOptionalDialog(QWidget *context, const QString &title, const QString &message,
                              std::function<void(std::optional<QString>)> onResult = {});
