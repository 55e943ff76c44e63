#pragma once

#include <QWidget>

class ActivationKeyFilter;
class AppStores;
class Navigator;

// The content of the main window: the theme, the navigator with the named screens (starting on
// the splash screen), the application-wide activation keys and the forced sign-out dialog.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    explicit MyApp(AppStores &stores, QWidget *parent = nullptr);
    ~MyApp() override;

    Navigator *navigator() const { return m_navigator; }

private:
    Navigator *m_navigator = nullptr;
    ActivationKeyFilter *m_activationKeys = nullptr;
};
