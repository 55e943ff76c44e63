#pragma once

#include <QWidget>

class AppStores;
class FadingText;

// The first screen: the logo, the product title and the version while the start-up decision
// runs; the decision replaces it. It has no controls and handles no keys.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(AppStores &stores, QWidget *parent = nullptr);

    AppStores &stores() const { return m_stores; }

    // Shown whatever version the server reports.
    static constexpr const char *kVersionText = "1.5.1";

private:
    AppStores &m_stores;
};
