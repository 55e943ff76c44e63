/*
 * Lays out the remote-control search page. A fixed-width left pane holds a read-only query field,
 * the keyboard toggle and the on-screen keyboard panel; a small gap follows, and the SearchResults
 * browser takes the rest of the width. Text reaches the query only through onKeyboardKey, which
 * edits m_queryText and starts a fresh search. showKeyboard hides the panel, or shows it with a
 * rise-and-fade driven by m_rise. handOver answers changes of AppProvider and MovieProvider by
 * placing the focus while the provider's focus type is UI, then setting that type to IDLE.
 */
#include "screens/search/search.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/search/keyboard_toggle.h"
#include "screens/search/search_results.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The rise lasts 800 ms over 100 pixels, and the opacity reaches full at 65 % of the progress.
constexpr int kRiseMs = 800;
constexpr int kRise = 100;
constexpr qreal kFadePart = 0.65;

// Writes a marker line to the log without quotes.
void console(const QString &line)
{
    qCInfo(lcTavlion).noquote() << line;
}

} // namespace

Search::Search(AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_provider(stores.get<AppProvider>())
{
    setObjectName(QStringLiteral("Search"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_pane = new QWidget(this);
    m_pane->setObjectName(QStringLiteral("searchPane"));
    auto *column = new QVBoxLayout(m_pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(8);

    // Shows the query; typed into only through the on-screen keyboard.
    m_field = new QLineEdit(m_pane);
    m_field->setObjectName(QStringLiteral("queryField"));
    m_field->setReadOnly(true);
    // The field is disabled and unfocusable, so directional focus never lands on it.
    m_field->setEnabled(false);
    m_field->setFocusPolicy(Qt::NoFocus);
    m_field->setFont(Themes::current().textTheme.bodyMedium.font);
    m_field->setMinimumHeight(44);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent;"
                                          " border: 3px solid #2196F3; border-radius: 4px; padding: 0 8px; }"));
    column->addWidget(m_field);
    column->addSpacing(8);

    m_toggle = new KeyboardToggle(m_pane);
    connect(m_toggle, &KeyboardToggle::toggled, this, &Search::toggleKeyboard);
    column->addWidget(m_toggle);
    column->addSpacing(16);

    m_panel = new QWidget(m_pane);
    m_panel->setObjectName(QStringLiteral("keyboardPanel"));
    m_panel->setAutoFillBackground(true);
    m_panel->setPalette(pal);
    m_keyboard = new VirtualKeyboardWidget(m_field, {}, m_panel);
    m_keyboard->setObjectName(QStringLiteral("keyboard"));
    m_keyboard->setKeyboardType(VirtualKeyboardWidget::KeyboardType::Alphanumeric);
    m_keyboard->setKeyCallback([this](const VirtualKeyboardWidget::KeyPress &key) { onKeyboardKey(key); });
    column->addWidget(m_panel, 0, Qt::AlignLeft);
    column->addStretch(1);
    row->addWidget(m_pane);

    m_gap = new QWidget(this);
    row->addWidget(m_gap);

    PosterRowBrowserOptions options = PosterRowBrowserOptions::searchResults();
    // Card width from the width the browser passes in. For w = 1290: (1290 - 90) * 0.6 / 4 = 180.
    options.cardWidthOf = [](qreal w) { return (w - 90) * 0.6 / 4; };
    m_results = new SearchResults(stores, std::move(options), this,
                                  [this](int r) { return leftAtFirstColumn(r); });
    row->addWidget(m_results->browser(), 1);

    m_rise = new QVariantAnimation(this);
    m_rise->setObjectName(QStringLiteral("keyboardRise"));
    m_rise->setStartValue(0.0);
    m_rise->setEndValue(1.0);
    m_rise->setDuration(kRiseMs);
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        // Eased offset from 100 down to 0. At t = 0.5 OutCubic gives 0.875, so the keyboard sits
        // 100 * 0.125 = 12.5, rounded to 13 pixels, below its place.
        m_keyboard->move(0, qRound(kRise * (1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t))));
        // Opacity t / 0.65, capped at 1. At t = 0.325 it is 0.5. The cast also skips frames where
        // no opacity effect is installed.
        if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_keyboard->graphicsEffect()))
            fade->setOpacity(qMin(1.0, t / kFadePart));
    });
    connect(m_rise, &QVariantAnimation::finished, this, [this] {
        // Ends exactly in place and drops the effect, so the settled keyboard draws without an
        // opacity layer.
        m_keyboard->move(0, 0);
        m_keyboard->setGraphicsEffect(nullptr);
    });

    DirectionalFocus::install(this);
    // Opened without a hand-over, the toggle holds the focus.
    Navigator::setDefaultFocus(this, m_toggle);

    // Changes in either store can complete a hand-over; the guards in handOver drop the calls that
    // cannot.
    connect(&m_provider, &Store::changed, this, &Search::handOver);
    connect(&stores.get<MovieProvider>(), &Store::changed, this, &Search::handOver);
    // Sizes come first so the panel is sized before it rises in, and handOver comes last so the
    // focus lands on the finished page.
    layoutPane();
    showKeyboard(true);
    handOver();
}

Search::~Search()
{
    // Stops the animation so its lambdas no longer move the keyboard while the page is torn down.
    m_rise->stop();
    // Deleting the results now runs their destructor, which clears the store's keyword list before
    // the child widgets go. The null lets results() report none afterwards.
    delete m_results;
    m_results = nullptr;
}

VirtualKeyboardWidget *Search::keyboard() const
{
    return m_keyboardHidden ? nullptr : m_keyboard;
}

PosterRowBrowser *Search::results() const
{
    return m_results ? m_results->browser() : nullptr;
}

void Search::onKeyboardKey(const VirtualKeyboardWidget::KeyPress &key)
{
    using Action = VirtualKeyboardWidget::KeyAction;
    if (key.isText()) {
        // Shift picks the capital text and stays on until Shift is pressed again.
        m_queryText += m_shift ? key.capitalText : key.text;
        // The field shows the query trimmed while m_queryText keeps its spaces. For example, "ab "
        // shows as "ab".
        m_field->setText(m_queryText.trimmed());
    } else {
        switch (key.action) {
        case Action::Backspace:
            if (m_queryText.isEmpty()) {
                // Nothing to remove: no search, the highlight stays.
                m_field->setText(m_queryText);
                return;
            }
            // Removes the last character, a space included.
            m_queryText.chop(1);
            break;
        case Action::Space:
            m_queryText += key.text;
            break;
        case Action::Shift:
            m_shift = !m_shift;
            break;
        case Action::Return:
        // These keys leave the query unchanged, but they still reach the reset and the new search
        // below.
        case Action::Language:
        case Action::Character:
            break;
        }
        // Here the field shows the query untrimmed; the search below trims it anyway.
        m_field->setText(m_queryText);
    }
    // Every accepted key starts over: nothing highlighted, the first row current, a new search.
    if (PosterRowBrowser *rows = results())
        rows->controller().resetSelection();
    m_results->search(m_field->text().trimmed());
}

void Search::toggleKeyboard()
{
    // A hidden keyboard is shown, and a shown one is hidden.
    showKeyboard(m_keyboardHidden);
}

void Search::showKeyboard(bool shown)
{
    // The flag is set first, so keyboard() reports null as soon as the hiding begins.
    m_keyboardHidden = !shown;
    m_toggle->setKeyboardShown(shown);
    if (!shown) {
        // The focus is read before hide(), because hiding the panel moves the focus away from its
        // key.
        QWidget *focus = QApplication::focusWidget();
        const bool hadFocus = focus && m_panel->isAncestorOf(focus);
        m_rise->stop();
        m_panel->hide();
        // The keyboard's key held the focus: the toggle takes it, never nothing.
        if (hadFocus)
            m_toggle->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_panel->show();
    // Rises from 100 pixels below into its place, fading in over the first 65 %.
    auto *fade = new QGraphicsOpacityEffect(m_keyboard);
    fade->setOpacity(0.0);
    m_keyboard->setGraphicsEffect(fade);
    m_keyboard->move(0, kRise);
    // stop() followed by start() restarts from 0, even when a rise is already running.
    m_rise->stop();
    m_rise->start();
}

void Search::handOver()
{
    // Runs only while the provider asks for UI focus, with rows present and no deferred step
    // waiting.
    if (m_handOverPending || m_provider.focusType() != FocusSelectType::UI || !results())
        return;
    PosterRowController &rules = results()->controller();
    m_handOverPending = true;
    if (rules.rememberedKey().isEmpty()) {
        // Deferred to the next event-loop turn. The focus type is checked again there, since it
        // may have changed meanwhile.
        QTimer::singleShot(0, this, [this] {
            m_handOverPending = false;
            if (m_provider.focusType() != FocusSelectType::UI)
                return;
            m_toggle->setFocus(Qt::OtherFocusReason);
            m_provider.updateFocus(FocusSelectType::IDLE);
            console(QStringLiteral("#main"));
        });
        return;
    }
    // A remembered selection is restored and the first row takes the focus at once. The type goes
    // to IDLE on the next turn, if it is still UI then.
    rules.restoreRemembered();
    console(QStringLiteral("#previous ") + QString::number(m_provider.leftIndex()));
    results()->focusRowAt(0);
    QTimer::singleShot(0, this, [this] {
        m_handOverPending = false;
        if (m_provider.focusType() == FocusSelectType::UI)
            m_provider.updateFocus(FocusSelectType::IDLE);
        console(QStringLiteral("#znk"));
    });
}

bool Search::leftAtFirstColumn(int row)
{
    Q_UNUSED(row);
    // With the keyboard shown the key travels on into the left pane.
    if (!m_keyboardHidden)
        return false;
    // While the keyboard is hidden the toggle takes the focus, and true tells the browser the key
    // is handled.
    m_toggle->setFocus(Qt::OtherFocusReason);
    return true;
}

void Search::keyPressEvent(QKeyEvent *event)
{
    // Keys the keyboard's own scope could not place (Right from its last column, Up from its
    // first row) move across the page.
    DirectionalFocus::Direction direction;
    QWidget *focus = QApplication::focusWidget();
    // Acts only for an arrow key while the focus is inside this page. Other keys take the base
    // handler, which ignores them so they propagate.
    if (DirectionalFocus::directionOf(event, &direction) && focus && isAncestorOf(focus)
        && DirectionalFocus::move(this, focus, direction)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Search::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPane();
}

void Search::layoutPane()
{
    const QWidget *top = window();
    // Measures against the window when there is one, otherwise against the page itself.
    const qreal w = top ? top->width() : width();
    const qreal h = top ? top->height() : height();
    // For a 1920 by 1080 window the pane is 614 wide and the gap 19. The keyboard gets min(768,
    // 614) = 614 by 432.
    const int paneWidth = qMax(1, qRound(0.32 * w));
    m_pane->setFixedWidth(paneWidth);
    m_gap->setFixedWidth(qMax(0, qRound(0.01 * w)));
    // Asked for 0.4 w by 0.4 h; the pane is narrower and limits the width.
    const qreal keyboardWidth = qMin(0.4 * w, qreal(paneWidth));
    const qreal keyboardHeight = 0.4 * h;
    // The keyboard takes its height first, then its width.
    m_keyboard->setKeyboardSize(keyboardHeight, keyboardWidth);
    m_panel->setFixedSize(QSizeF(keyboardWidth, keyboardHeight).toSize());
}
