/*
 * Builds the app's modal dialogs on AppDialog and shows them through the Navigator found from a
 * context widget; each show function returns its dialog, or null after a warning when there is no
 * navigator. styledLabel makes the text, and addTextAction adds each button, registers it and
 * links its focus to the dialog's selection key. Button handlers run inside guarded(). Before
 * closeDialog() they take a QPointer to the navigator and navigate only if it still exists.
 * Results reach the caller through the callback given to Navigator::showDialog.
 */
#include "utils/dialogs.h"
#include "utils/choice_dialog.h"

#include "routes/app_router.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/crash_guard.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "utils/widgets/app_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

// One closer for the whole process, empty until setAppCloser() sets it.
std::function<void()> &appCloser()
{
    static std::function<void()> closer;
    return closer;
}

QLabel *styledLabel(const QString &text, const TextStyle &style, const QString &name)
{
    // The colour is set through the palette's WindowText, not a style sheet; word wrap lets long
    // messages break across lines.
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(style.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText); // server texts are shown, never interpreted
    return label;
}

QWidget *messageBody(const QString &message)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    // Zero margins and spacing leave the body holding exactly the message, plus anything a caller
    // appends to this layout, as the payment dialog does with its button.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(styledLabel(message, Themes::current().textTheme.bodyMedium,
                                  QStringLiteral("dialogMessage")));
    return body;
}

DialogButton *addTextAction(AppDialog *dialog, const QString &text, const QString &key,
                            const QString &name)
{
    auto *button = new DialogButton(text, key, DialogButton::Look::Text);
    button->setObjectName(name);
    dialog->actionsLayout()->addWidget(button);
    dialog->registerButton(button);
    // Whatever reaches the focus, the dialog now regards this button as the selected one.
    QObject::connect(button, &DialogButton::focusChanged, dialog,
                     [dialog, key](bool hasFocus) {
                         // Only gaining the focus sets the key; losing it leaves the key as it was
                         // until another button takes the focus.
                         if (hasFocus)
                             dialog->setSelectionKey(key);
                     });
    return button;
}

Navigator *navigatorFor(QWidget *context, const char *what)
{
    // Without a navigator, callers return before creating any dialog.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        qCWarning(lcTavlion) << "No navigator to show" << what;
    return navigator;
}

} // namespace

AppDialog *showErrorDialog(QWidget *context, const QString &title, const QString &message,
                           ErrorDialogOptions options, std::function<void()> onClosed)
{
    Navigator *navigator = navigatorFor(context, "an error dialog");
    if (!navigator)
        return nullptr;

    // OK is the error dialog's only action; the options decide what happens after it closes.
    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("errorDialog"));
    dialog->setTitleWidget(
        styledLabel(title, Themes::current().textTheme.titleSmall, QStringLiteral("dialogTitle")));
    dialog->setContentWidget(messageBody(message));
    DialogButton *ok = addTextAction(dialog, QStringLiteral("OK"), QStringLiteral("ok"),
                                     QStringLiteral("okButton"));
    QObject::connect(ok, &QAbstractButton::clicked, dialog, [dialog, options] {
        guarded("error dialog: OK", [&] {
            // The navigator is taken while the dialog still belongs to it; the QPointer turns null
            // if the navigator is destroyed before it is used.
            QPointer<Navigator> nav = Navigator::of(dialog);
            dialog->closeDialog();
            // backScreen clears the stack back to /dashboard, and closeApp then asks the app to
            // close, so both can happen, in that order.
            if (options.backScreen && nav)
                AppRouter::navigateToAndRemoveUntil(nav, QStringLiteral("/dashboard"));
            if (options.closeApp)
                closeApp();
        });
    });
    navigator->showDialog(dialog, std::move(onClosed));
    return dialog;
}

AppDialog *showToPaymentDialog(QWidget *context, const QString &message,
                               std::function<void()> onClosed)
{
    Navigator *navigator = navigatorFor(context, "the subscription dialog");
    if (!navigator)
        return nullptr;
    const ThemeData &theme = Themes::current();

    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("toPaymentDialog"));

    auto *title = new QWidget;
    auto *titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    // The icon is a glyph of the solid icon-font face, drawn at the theme's icon size in the
    // accent colour.
    QFont iconFont(QString::fromLatin1(Assets::kIconFontFamily));
    iconFont.setStyleName(QStringLiteral("Solid"));
    iconFont.setWeight(QFont::Black);
    iconFont.setPixelSize(theme.iconTheme.size);
    auto *icon = styledLabel(QString(QChar(0xF05A)), TextStyle{iconFont, AppColors::accent},
                             QStringLiteral("dialogIcon"));
    icon->setWordWrap(false);
    icon->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(icon);
    titleLayout->addWidget(styledLabel(QString(), theme.textTheme.titleSmall,
                                       QStringLiteral("dialogTitle")));
    dialog->setTitleWidget(title);

    auto *body = messageBody(message);
    // Its first character is the Burmese digit zero, not the letter that looks the same.
    const QString premiumText =
        QStringLiteral("Premium \u1040\u101A\u103A\u101A\u1030\u101B\u1014\u103A");
    auto *premium = new DialogButton(premiumText, QStringLiteral("subscribe"),
                                     DialogButton::Look::Outlined);
    premium->setObjectName(QStringLiteral("premiumButton"));
    // Adds a 16-pixel gap between the message and the premium button inside the body.
    body->layout()->addItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    body->layout()->addWidget(premium);
    dialog->setContentWidget(body);
    // The premium button sits in the content, not the actions row, so it is registered here by
    // hand.
    dialog->registerButton(premium);
    // Gaining or losing the focus, the premium button is what the dialog regards as selected
    // until another button reports.
    QObject::connect(premium, &DialogButton::focusChanged, dialog,
                     [dialog] { dialog->setSelectionKey(QStringLiteral("subscribe")); });
    QObject::connect(premium, &QAbstractButton::clicked, dialog, [dialog] {
        // Whatever goes wrong while opening the form must not escape into the event loop.
        guarded("subscription dialog: premium", [&] {
            QPointer<Navigator> nav = Navigator::of(dialog);
            dialog->closeDialog();
            // The package screen opens with showHeader set to true, and only if the navigator
            // still exists.
            if (nav)
                AppRouter::navigateToWith(nav, QStringLiteral("/selectPackage"),
                                          {{QStringLiteral("showHeader"), true}});
        });
    });

    DialogButton *ok = addTextAction(dialog, QStringLiteral("OK"), QStringLiteral("ok"),
                                     QStringLiteral("okButton"));
    QObject::connect(ok, &QAbstractButton::clicked, dialog, [dialog] { dialog->closeDialog(); });
    // The call to action is the primary button; backing out is OK's.
    dialog->setPrimaryButton(premium);
    dialog->setDismissButton(ok);

    navigator->showDialog(dialog, std::move(onClosed));
    return dialog;
}

AppDialog *showChoiceDialog(QWidget *context, const ChoiceDialog &spec,
                            std::function<void(std::optional<QString>)> onResult)
{
    Navigator *navigator = navigatorFor(context, "a question dialog");
    if (!navigator)
        return nullptr;

    auto *dialog = new AppDialog;
    dialog->setObjectName(spec.objectName);
    dialog->setTitleWidget(styledLabel(spec.title, Themes::current().textTheme.titleSmall,
                                       QStringLiteral("dialogTitle")));
    dialog->setContentWidget(messageBody(spec.message));
    dialog->actionsLayout()->setSpacing(0);
    dialog->setDismissible(spec.dismissible);

    // Shared by every choice's click handler and the close callback: a click stores its key before
    // closing, and any other way out leaves the value empty, so onResult receives nullopt.
    auto result = std::make_shared<std::optional<QString>>();
    bool first = true;
    for (const DialogChoice &choice : spec.choices) {
        if (!first)
            dialog->actionsLayout()->addSpacing(20);
        first = false;
        DialogButton *button = addTextAction(dialog, choice.text, choice.key, choice.objectName);
        QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, result, key = choice.key] {
            *result = key;
            dialog->closeDialog();
        });
        // An empty dismissKey or focusKey matches no choice, so that role is left unset.
        if (!spec.dismissKey.isEmpty() && choice.key == spec.dismissKey)
            dialog->setDismissButton(button);
        if (!spec.focusKey.isEmpty() && choice.key == spec.focusKey)
            dialog->setPrimaryButton(button);
    }

    // Runs onResult, if one was given, with whatever result the dialog ended with.
    navigator->showDialog(dialog, [result, onResult = std::move(onResult)] {
        if (onResult)
            onResult(*result);
    });
    return dialog;
}

AppDialog *showOptionalDialog(QWidget *context,
                              std::function<void(std::optional<QString>)> onResult)
{
    // This overload fills in a default question about deleting everything.
    return showOptionalDialog(context, QStringLiteral("Delete"), QStringLiteral("Are you sure to delete all?"),
                              std::move(onResult));
}

AppDialog *showOptionalDialog(QWidget *context, const QString &title, const QString &message,
                              std::function<void(std::optional<QString>)> onResult)
{
    ChoiceDialog spec;
    spec.objectName = QStringLiteral("optionalDialog");
    spec.title = title;
    spec.message = message;
    // OK is placed first and Cancel second; "ok" and "cancel" are the values onResult receives.
    spec.choices = {{QStringLiteral("OK"), QStringLiteral("ok"), QStringLiteral("okButton")},
                    {QStringLiteral("Cancel"), QStringLiteral("cancel"), QStringLiteral("cancelButton")}};
    // Backing out of a deletion must never delete, and neither must the key that asked, pressed
    // once more: the question opens on Cancel.
    spec.dismissKey = QStringLiteral("cancel");
    spec.focusKey = QStringLiteral("cancel");
    return showChoiceDialog(context, spec, std::move(onResult));
}

AppDialog *showForceLogout(QWidget *context, std::function<void()> closed, std::function<void()> signedOut)
{
    Navigator *navigator = navigatorFor(context, "the forced sign-out dialog");
    if (!navigator)
        return nullptr;

    // Called exactly once, however the dialog goes.
    auto done = std::make_shared<std::function<void()>>(std::move(closed));
    // std::exchange empties the slot before the call, so the OK handler and the close callback
    // together still call closed only once.
    const auto finish = [done] {
        if (auto callback = std::exchange(*done, nullptr))
            callback();
    };

    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("forceLogoutDialog"));
    // The title uses its own 14-pixel medium accent style instead of the theme's titleSmall.
    TextStyle titleStyle{AppStyle::poppins(14, 500), AppColors::accent};
    dialog->setTitleWidget(styledLabel(QStringLiteral("Invalid Credential"), titleStyle,
                                       QStringLiteral("dialogTitle")));
    dialog->setContentWidget(messageBody(QStringLiteral("Please logout and login again!")));
    DialogButton *ok = addTextAction(dialog, QStringLiteral("OK"), QStringLiteral("ok"),
                                     QStringLiteral("okButton"));
    QObject::connect(ok, &QAbstractButton::clicked, dialog, [dialog, finish, signedOut] {
        guarded("forced sign-out: OK", [&] {
            // The server refused this token: keeping it would send the next start straight
            // back into the same refusal.
            SharedPreferencesUtil::instance().removeValue();
            // Whoever signs in next must not see this member's data.
            if (signedOut)
                signedOut();
            // The navigator is taken before closing, and /login is reached only if it still
            // exists.
            QPointer<Navigator> nav = Navigator::of(dialog);
            dialog->closeDialog();
            if (nav)
                AppRouter::navigateToAndRemoveUntil(nav, QStringLiteral("/login"));
        });
        // guarded() does not throw, so finish runs even when the sign-out steps failed.
        finish();
    });
    // The same finish serves as the close callback, so a dismissal without OK still calls closed.
    navigator->showDialog(dialog, finish);
    return dialog;
}

void setAppCloser(std::function<void()> closer)
{
    // Setting an empty closer restores the default, which quits the application.
    appCloser() = std::move(closer);
}

void closeApp()
{
    if (const auto &closer = appCloser()) {
        closer();
        return;
    }
    qCInfo(lcTavlion) << "Closing the application";
    // quit() only asks the event loop to stop; this call returns before the loop ends.
    QCoreApplication::quit();
}
