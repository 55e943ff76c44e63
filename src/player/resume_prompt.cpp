/*
 * Builds the resume dialog and shows it on the navigator found from context. Each of the two text
 * buttons writes its choice into a shared result and closes the dialog. The navigator's close
 * callback then passes that result to onResult, so a close without a click passes nullopt. Without
 * a navigator the function returns nullptr, and onResult is never called.
 */
#include "player/resume_prompt.h"

#include "routes/navigator.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/app_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

QLabel *label(const QString &text, const TextStyle &style, const QString &name)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    l->setFont(style.font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, style.color);
    l->setPalette(pal);
    l->setWordWrap(true);
    // The text is shown as plain text, so markup-like characters in it are not interpreted.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

AppDialog *showResumePrompt(QWidget *context, std::function<void(std::optional<ResumeChoice>)> onResult)
{
    Navigator *navigator = Navigator::of(context);
    // In this case no dialog exists, so the caller gets null and no answer ever comes.
    if (!navigator) {
        qCWarning(lcTavlion) << "No navigator to show the resume prompt";
        return nullptr;
    }
    const TextTheme &text = Themes::current().textTheme;
    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("resumePrompt"));
    dialog->setDismissible(true);
    dialog->setTitleWidget(label(QStringLiteral("Resume Previous Watch?"), text.titleSmall, QStringLiteral("dialogTitle")));
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(label(QStringLiteral("Do you want to resume from where you left off?"), text.bodyMedium,
                                QStringLiteral("dialogMessage")));
    dialog->setContentWidget(body);

    // The result is shared because the button handlers and the close callback all hold it after
    // this function returns. It stays empty until a button is clicked.
    auto result = std::make_shared<std::optional<ResumeChoice>>();
    const auto addChoice = [&](const QString &title, const QString &key, const QString &name,
                               ResumeChoice choice) -> DialogButton * {
        auto *button = new DialogButton(title, key, DialogButton::Look::Text);
        button->setObjectName(name);
        button->setFont(text.titleSmall.font);
        dialog->actionsLayout()->addWidget(button);
        dialog->registerButton(button);
        // The dialog's selection key follows whichever button has focus.
        QObject::connect(button, &DialogButton::focusChanged, dialog, [dialog, key](bool hasFocus) {
            if (hasFocus)
                dialog->setSelectionKey(key);
        });
        // The choice is written before closeDialog, so it is already in place when the close
        // callback reads it.
        QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, result, choice] {
            *result = choice;
            dialog->closeDialog();
        });
        return button;
    };
    dialog->actionsLayout()->setSpacing(20);
    addChoice(QStringLiteral("Start Over"), QStringLiteral("startOver"), QStringLiteral("startOverButton"),
              ResumeChoice::StartOver);
    DialogButton *resume = addChoice(QStringLiteral("Resume"), QStringLiteral("resume"), QStringLiteral("resumeButton"),
                                     ResumeChoice::Resume);
    dialog->setPrimaryButton(resume);

    // The callback reads the result only at close time. An empty onResult is skipped.
    navigator->showDialog(dialog, [result, onResult = std::move(onResult)] {
        if (onResult)
            onResult(*result);
    });
    return dialog;
}
