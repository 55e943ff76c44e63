#pragma once

#include "screens/title/title_control.h"

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QWidget;
class RoundBackButton;

// Pieces the series page, the season page and the episode link chooser share.
namespace SeriesParts {

// Runs `hook` on every key press and release that reaches `element` before the element sees
// it; true from the hook eats the event.
void onKeys(QWidget *element, std::function<bool(QKeyEvent *event)> hook);

// What the three pages show while their data is on its way or did not come: the back button
// on the left, and a spinner in the accent colour, or a short error when `failed`.
struct Waiting
{
    QWidget *view = nullptr;
    RoundBackButton *back = nullptr;
};
Waiting waitingView(QWidget *parent, bool failed, const QString &error);

// The waiting view of `page` with a back button that selects through `setKey` and closes the
// page through `close` on Select, Enter or a click. The error is the store's `failure`, or
// `fallback` when the store has none.
Waiting waitingPage(QWidget *page, bool failed, const QString &failure, const QString &fallback,
                    const std::function<void(const QString &key)> &setKey, const std::function<void()> &close);

} // namespace SeriesParts

// A season of the series page: a blank and the season's name on a rounded fill; the accent
// fill while it is the selection or holds the focus (so the first season is drawn highlighted
// as soon as it takes the focus).
class SeasonChip : public TitleControl
{
    Q_OBJECT
public:
    SeasonChip(const QString &label, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool isDrawnHighlighted() const { return isHighlighted() || hasFocus(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// A text control of the link chooser and the season page (Previous, Next, the premium button,
// an episode row): drawn by its owner's look, highlighted by its owner's selection key.
class TextControl : public TitleControl
{
    Q_OBJECT
public:
    enum class Look { Step, Premium };
    TextControl(Look look, const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QString m_text;
};
