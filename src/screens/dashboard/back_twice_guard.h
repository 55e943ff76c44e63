#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

// The dashboard's back request: the first only shows "Press back twice to exit (1)"; one within
// two seconds of it goes on and leaves the dashboard, which, as the only screen, ends the
// application. The two seconds run from the first request: later ones do not move the window.
// Escape and the remote control's Back key are back requests while the focus is inside the
// dashboard (not on a page or dialog above it).
class BackTwiceGuard : public QObject
{
    Q_OBJECT
public:
    // Monotonic time; replaceable so tests can step it.
    using Clock = std::function<std::chrono::microseconds()>;
    static constexpr std::chrono::microseconds kWindow{2'000'000};

    // `onRequest` runs first at every back request (the dashboard drops its menu's focused look).
    explicit BackTwiceGuard(
        QWidget *dashboard, std::function<void()> onRequest = {}, Clock clock = {});
    ~BackTwiceGuard() override;

    // Counts the request, shows its toast and answers whether it may go on.
    bool onBackRequest();
    // A back request as a key makes it: asks, and when it may go on, leaves the dashboard.
    void requestBack();

    int backPressCount() const { return m_backPressCount; }
    const std::optional<std::chrono::microseconds> &lastBackPress() const
    {
        return m_lastBackPress;
    }
    void setClock(Clock clock);
    // Runs before a back key is counted; true when it used the key for something else (the
    // dashboard takes the focus from its page back to the menu first).
    void setBeforeBack(std::function<bool()> beforeBack) { m_beforeBack = std::move(beforeBack); }

    static QString toastText(int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isBackKey(const QKeyEvent *event);

    QPointer<QWidget> m_dashboard;
    std::function<void()> m_onRequest;
    std::function<bool()> m_beforeBack;
    Clock m_clock;
    int m_backPressCount = 0;
    std::optional<std::chrono::microseconds> m_lastBackPress;
};
