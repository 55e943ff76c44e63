/*
 * Builds the pieces the series, season and episode-link pages share: a key filter that runs a
 * caller's hook before the element sees the key, the waiting view with its back button and a
 * spinner or error, and two painted controls. waitingPage wraps waitingView, giving the back
 * button its selection key and its close action. SeasonChip and TextControl size themselves from
 * their font and label, and paint from the TitleControl highlight state.
 */
#include "screens/series/serie_selection_parts.h"

#include "provider/loading_dialog.h"
#include "screens/title/key_selection.h"
#include "screens/title/title_buttons.h"
#include "utils/app_colors.h"
#include "utils/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace SeriesParts {

namespace {

// Parented to the element it filters, so Qt deletes the hook together with that element.
class KeyHook : public QObject
{
public:
    KeyHook(QWidget *element, std::function<bool(QKeyEvent *)> hook) : QObject(element), m_hook(std::move(hook)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only key presses and releases reach the hook, and its result decides whether the event
        // stops here; every other event passes on unfiltered.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return m_hook(static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    std::function<bool(QKeyEvent *)> m_hook;
};

} // namespace

void onKeys(QWidget *element, std::function<bool(QKeyEvent *)> hook)
{
    // Each call installs another filter, and Qt runs the most recently installed filter first.
    element->installEventFilter(new KeyHook(element, std::move(hook)));
}

Waiting waitingView(QWidget *parent, bool failed, const QString &error)
{
    Waiting waiting;
    waiting.view = new QWidget(parent);
    waiting.view->setObjectName(failed ? QStringLiteral("loadFailed") : QStringLiteral("loadingView"));
    auto *column = new QVBoxLayout(waiting.view);
    column->setContentsMargins(16, 16, 16, 16);
    waiting.back = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, waiting.view);
    // The key is stored as a property so the page's selection can find the button by its key.
    waiting.back->setProperty("selectionKey", QStringLiteral("backbtn"));
    column->addWidget(waiting.back, 0, Qt::AlignLeft);
    column->addStretch(1);
    if (failed) {
        auto *text = new QLabel(error, waiting.view);
        text->setObjectName(QStringLiteral("errorText"));
        // Plain text shows any markup characters in the error message as they are.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(Themes::current().textTheme.titleMedium.font);
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        text->setPalette(pal);
        column->addWidget(text);
    } else {
        auto *spinner = new CircularProgressIndicator(AppColors::accent, waiting.view);
        spinner->setObjectName(QStringLiteral("spinner"));
        column->addWidget(spinner, 0, Qt::AlignCenter);
    }
    // The back button sits at the top; the spinner or the error in the middle of the page.
    column->addStretch(1);
    // The extra 64 px below the lower stretch lifts the spinner or error 32 px above the midpoint
    // between the two stretches.
    column->addSpacing(64);
    return waiting;
}

Waiting waitingPage(QWidget *page, bool failed, const QString &failure, const QString &fallback,
                    const std::function<void(const QString &key)> &setKey, const std::function<void()> &close)
{
    // An empty store failure shows the fallback text instead.
    const Waiting waiting = waitingView(page, failed, failure.isEmpty() ? fallback : failure);
    KeySelection::follow(waiting.back, QStringLiteral("backbtn"), setKey);
    // Both signals close the page, so a key activation and a mouse click act alike.
    QObject::connect(waiting.back, &TitleControl::activated, page, close);
    QObject::connect(waiting.back, &TitleControl::clicked, page, close);
    return waiting;
}

} // namespace SeriesParts

SeasonChip::SeasonChip(const QString &label, QWidget *parent) : TitleControl(parent), m_label(label)
{
    setObjectName(QStringLiteral("seasonChip"));
    setAccessibleName(label);
    setFont(Themes::current().textTheme.bodyMedium.font);
}

QSize SeasonChip::sizeHint() const
{
    // 16 px of padding on each side and 8 px above and below, so a label 60 px wide gives a chip
    // 92 px wide.
    return {fontMetrics().horizontalAdvance(m_label) + 32, fontMetrics().height() + 16};
}

void SeasonChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isDrawnHighlighted();
    p.setPen(Qt::NoPen);
    p.setBrush(on ? AppColors::accent : AppColors::background);
    // Inset by 1 px so the antialiased edge is not clipped at the widget border.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The radius is the smaller of 20 and half the height, so a chip 30 px high becomes a pill
    // with radius 15.
    p.drawRoundedRect(box, qMin(20.0, box.height() / 2), qMin(20.0, box.height() / 2));
    p.setPen(on ? AppColors::darkerGrey : QColor(Qt::white));
    p.drawText(box, Qt::AlignCenter, m_label);
}

TextControl::TextControl(Look look, const QString &text, QWidget *parent)
    : TitleControl(parent), m_look(look), m_text(text)
{
    setAccessibleName(text);
    setFont(Themes::current().textTheme.titleSmall.font);
    // The fixed size must hold the highlighted box, which grows to 96 x 60 (80 and 50 times 1.2).
    if (look == Look::Step)
        setFixedSize(100, 64); // an 80 x 50 box with room for its larger scale
}

QSize TextControl::sizeHint() const
{
    if (m_look == Look::Step)
        return {100, 64};
    return {fontMetrics().horizontalAdvance(m_text) + 32, fontMetrics().height() + 24};
}

void TextControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isHighlighted();
    if (m_look == Look::Step) {
        // The box scales to 1.2 when highlighted and to 0.9 (72 x 45) otherwise.
        const qreal s = on ? 1.2 : 0.9;
        const QSizeF size(80 * s, 50 * s);
        const QRectF box(QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? AppColors::accent : AppColors::background);
        p.drawRoundedRect(box, 5, 5);
        QFont f = font();
        // The font scales with the box; a point-sized font has no pixel size, so 14 px is the
        // base, giving 17 px when highlighted. The floor of 1 keeps the size valid.
        f.setPixelSize(qMax(1, qRound(f.pixelSize() > 0 ? f.pixelSize() * s : 14 * s)));
        p.setFont(f);
        p.setPen(on ? AppColors::darkerGrey : QColor(Qt::white));
        p.drawText(box, Qt::AlignCenter, m_text);
        return;
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = AppColors::background;
    // Unhighlighted, the Premium look draws the background colour at 10% opacity with accent text.
    if (!on)
        fill.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? AppColors::accent : fill);
    p.drawRoundedRect(box, 3, 3);
    p.setPen(on ? QColor(Qt::black) : AppColors::accent);
    // The text is inset 12 px from each side of the box.
    p.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
