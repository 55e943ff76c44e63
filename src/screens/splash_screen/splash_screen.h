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
    // The decision starts right after the screen's first frame, or after this long when it is
    // not painted (a window that starts minimised).
    static constexpr int kUnpaintedStartMs = 3000;
    static constexpr const char *kLogoAsset = "images/tl_logo.png";
    static constexpr int kLogoSide = 100;

    // Starts reading the logo on a worker thread, at the screen's pixel ratio, while the
    // application sets itself up: it is the largest part of the first frame.
    static void prefetchLogo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startDecision();

    AppStores &m_stores;
    bool m_paintSeen = false;
    bool m_started = false;
};
