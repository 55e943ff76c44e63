/*
 * Builds a grid of card rows for dashboard tests, driven by the shared row hand-over. RowTestPage
 * owns one RowPageFocus, gives it the rows and a key lookup, and repaints every row whenever its
 * selection key changes. Each CardRow paints its cards, outlines the one whose key equals the
 * selection key, and turns arrow keys, Enter, Select and clicks into calls on that focus object.
 * Opening a card reports its key to the focus object, then pushes a title page on the navigator.
 */
#include "row_test_page.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CardRow::CardRow(RowTestPage *page, int row, int cards)
    : QWidget(page), m_page(page), m_row(row), m_cards(cards)
{
    setObjectName(QStringLiteral("row%1").arg(row));
    setFixedHeight(70);
}

QPoint CardRow::cardCentre(int column) const
{
    // Cards sit every kCardWidth + kCardGap pixels, so column 2 is centred at 2 * 100 + 45 = 245,
    // halfway down the row.
    return QPoint(column * (kCardWidth + kCardGap) + kCardWidth / 2, height() / 2);
}

void CardRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int c = 0; c < m_cards; ++c) {
        // Each card is inset 5 pixels at top and bottom, so the 70-pixel row gives 60-pixel cards.
        const QRect card(c * (kCardWidth + kCardGap), 5, kCardWidth, height() - 10);
        const bool selected = m_page->focus().selectionKey() == RowTestPage::keyOf(m_row, c);
        p.fillRect(card, AppColors::darkGrey);
        if (selected) {
            p.setPen(QPen(AppColors::accent, 3));
            p.drawRect(card.adjusted(1, 1, -2, -2));
        }
    }
}

void CardRow::keyPressEvent(QKeyEvent *event)
{
    RowPageFocus &focus = m_page->focus();
    const int column = focus.currentColumn();
    switch (event->key()) {
    case Qt::Key_Right:
        // Right on the last card changes nothing but still accepts the key.
        if (column + 1 < m_cards)
            focus.selectColumn(column + 1);
        break;
    case Qt::Key_Left:
        // Column 0 never arrives here: the hand-over takes that key.
        focus.selectColumn(column - 1);
        break;
    case Qt::Key_Down:
        focus.focusRow(m_row + 1);
        break;
    case Qt::Key_Up:
        focus.focusRow(m_row - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        m_page->open(m_row, column);
        break;
    default:
        // Keys not handled here go to the base class unaccepted, so they can travel on to the
        // parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CardRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A click at x = 150 falls in column 1; one in the gap after a card counts as that card.
    const int column = event->position().toPoint().x() / (kCardWidth + kCardGap);
    if (column >= 0 && column < m_cards) {
        m_page->focus().selectColumn(column);
        m_page->open(m_row, column);
    }
}

RowTestPage::RowTestPage(AppStores &stores, int rows, int cards, RowPageFocus::Options options)
    : m_stores(stores)
{
    setObjectName(QStringLiteral("RowTestPage"));
    auto *layout = new QVBoxLayout(this);
    for (int r = 0; r < rows; ++r) {
        auto *row = new CardRow(this, r, cards);
        m_rows.append(row);
        layout->addWidget(row);
    }
    layout->addStretch(1);

    // The caller's callback is copied before it is replaced, so the counter runs first and then
    // the caller's callback.
    auto userReturnToTop = options.returnToTop;
    options.returnToTop = [this, userReturnToTop] {
        ++returnedToTop;
        if (userReturnToTop)
            userReturnToTop();
    };
    m_focus = new RowPageFocus(this, stores.get<AppProvider>(),
                               [this](int row, int column) {
                                   // Rows outside the grid and columns past the row's last card
                                   // get an empty key.
                                   const CardRow *r = cardRow(row);
                                   return r && column < r->cards() ? keyOf(row, column) : QString();
                               },
                               options);
    QList<QWidget *> list;
    for (CardRow *row : std::as_const(m_rows))
        list << row;
    m_focus->setRows(list);
    // Every row is repainted because the old and the new highlight can lie in different rows.
    connect(m_focus, &RowPageFocus::selectionKeyChanged, this, [this] {
        for (CardRow *row : std::as_const(m_rows))
            row->update();
    });
}

CardRow *RowTestPage::cardRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

QString RowTestPage::keyOf(int row, int column)
{
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

void RowTestPage::open(int row, int column)
{
    // The focus object hears of the opened key before the title page is pushed.
    m_focus->opening(keyOf(row, column));
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("TitlePage"));
    auto *layout = new QVBoxLayout(title);
    auto *back = new QPushButton(QStringLiteral("Back"), title);
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(back);
    layout->addWidget(new QLabel(keyOf(row, column), title));
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(title);
}
