#include "screens/search/window_search.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"
#include "screens/search/search_results.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/focus_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 16;
constexpr int kBoxHeight = 50;
constexpr int kBoxRadius = 10;
constexpr int kBoxBorder = 2;
const QColor kHint(0xF6, 0xF8, 0xFC, 204); // 0xFFF6F8FC at 80 %

} // namespace

WindowSearch::WindowSearch(AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("WindowSearch"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);
    // The page keeps the keyboard itself after Enter has taken it out of the field. What shows
    // the focus is the query box, for the field and for the page alike.
    setFocusPolicy(Qt::ClickFocus);
    FocusLook::set(this, false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kGap);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("queryBox"));
    m_box->setFixedHeight(kBoxHeight);
    drawBoxFocused(false);
    auto *boxRow = new QHBoxLayout(m_box);
    boxRow->setContentsMargins(8, 0, 8, 0);

    const TextStyle body = Themes::current().textTheme.bodyMedium;
    m_field = new QLineEdit(m_box);
    m_field->setObjectName(QStringLiteral("queryField"));
    m_field->setFrame(false);
    m_field->setFont(body.font);
    m_field->setPlaceholderText(QStringLiteral("  Type here to search"));
    m_field->setEchoMode(QLineEdit::Normal);
    m_field->setFocusPolicy(Qt::StrongFocus);
    FocusLook::set(m_field, false);
    // Enter is read here (the field's "search" action), never by the application's activation.
    ActivationKeys::markHandled(m_field);
    QPalette fieldPal = m_field->palette();
    fieldPal.setColor(QPalette::Base, Qt::transparent);
    fieldPal.setColor(QPalette::Text, Qt::white); // the cursor is drawn in the text colour
    fieldPal.setColor(QPalette::PlaceholderText, kHint);
    m_field->setPalette(fieldPal);
    // No text colour in the style sheet: one there would also draw the hint, in that colour at half
    // strength, instead of the palette's hint colour.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_field->installEventFilter(this);
    boxRow->addWidget(m_field);
    column->addWidget(m_box, 0, Qt::AlignHCenter);

    // Start: an empty query, the store's keyword rows emptied.
    m_field->clear();
    m_results = new SearchResults(stores, PosterRowBrowserOptions::searchResults(), this);
    column->addWidget(m_results->browser(), 1);

    connect(m_field, &QLineEdit::textChanged, this, &WindowSearch::onTextChanged);
    connect(m_results->browser(), &PosterRowBrowser::rowsSynced, this, &WindowSearch::placeFocusAfterSearch);

    // Right or Select on the side menu: the query field takes the focus.
    new ControlPageFocus(this, stores.get<AppProvider>(), ControlPageFocus::Follows::FocusEnterAndFocus,
                         [this]() -> QWidget * { return m_field; });
    layoutQueryBox();
}

WindowSearch::~WindowSearch()
{
    // The rows are emptied before anything of the page goes.
    delete m_results;
    m_results = nullptr;
}

PosterRowBrowser *WindowSearch::results() const
{
    return m_results ? m_results->browser() : nullptr;
}

void WindowSearch::onTextChanged(const QString &text)
{
    qCInfo(lcTavlion).noquote() << text;
    // No delay and no minimum length: each change searches for the text exactly as typed.
    if (!text.isEmpty())
        m_results->search(text);
}

void WindowSearch::searchAction()
{
    // The field gives up the keyboard (the page holds it, so Down still reaches the rows).
    setFocus(Qt::OtherFocusReason);
    m_focusAfterSearch = true;
    m_results->search(m_field->text().trimmed());
}

void WindowSearch::placeFocusAfterSearch()
{
    if (!m_focusAfterSearch)
        return;
    // A member who moved on (Up to the field, a click, the side menu) keeps where they went.
    if (!hasFocus()) {
        m_focusAfterSearch = false;
        return;
    }
    PosterRowBrowser *rows = results();
    if (!rows)
        return;
    if (rows->rowCount() > 0) {
        m_focusAfterSearch = false;
        focusFirstRow();
    } else if (rows->items().pagesLoaded() > 0) {
        // Nothing found: the field again, to type another word.
        m_focusAfterSearch = false;
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

bool WindowSearch::focusFirstRow()
{
    PosterRowBrowser *rows = results();
    if (!rows || rows->rowCount() == 0)
        return false;
    rows->focusRowAt(0);
    return true;
}

void WindowSearch::drawBoxFocused(bool focused)
{
    // The field's own look shows no focus: the box around it is framed in the accent while the
    // keys go into the field. The frame is there in the box colour otherwise, so the text never
    // moves.
    m_box->setStyleSheet(QStringLiteral("QFrame#queryBox { background: %1; border: %2px solid %3; border-radius: %4px; }")
                             .arg(AppColors::darkGrey.name())
                             .arg(kBoxBorder)
                             .arg(focused ? AppColors::accent.name() : AppColors::darkGrey.name())
                             .arg(kBoxRadius));
    FocusLook::set(m_box, focused);
}

bool WindowSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        drawBoxFocused(event->type() == QEvent::FocusIn);
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if (ActivationKeys::isActivation(key)) {
            if (!key->isAutoRepeat())
                searchAction();
            return true;
        }
        if (plain && key->key() == Qt::Key_Down) {
            focusFirstRow();
            return true;
        }
        if (plain && key->key() == Qt::Key_Left && m_field->cursorPosition() == 0 && !m_field->hasSelectedText()) {
            // At the start of the text Left leaves the field, towards the side menu.
            key->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowSearch::keyPressEvent(QKeyEvent *event)
{
    // Only the page's own keys: it holds the focus after Enter.
    if (hasFocus() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (event->key() == Qt::Key_Down) {
            focusFirstRow();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Up) {
            m_field->setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void WindowSearch::focusInEvent(QFocusEvent *event)
{
    // The page holds the keys between Enter and the answer (Up goes back to the field, Down to
    // the rows): the box stays drawn focused meanwhile, so a control is always shown holding them.
    QWidget::focusInEvent(event);
    drawBoxFocused(true);
}

void WindowSearch::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    drawBoxFocused(m_field->hasFocus());
}

void WindowSearch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutQueryBox();
}

void WindowSearch::layoutQueryBox()
{
    // 0.8 of the window's width (side menu included), as the cards measure it too.
    const QWidget *top = window();
    const int w = top ? top->width() : width();
    m_box->setFixedWidth(qMax(1, qMin(qRound(w * 0.8), qMax(1, width()))));
}
