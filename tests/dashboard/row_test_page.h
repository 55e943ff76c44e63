#pragma once

#include "screens/focus_handover.h"

#include <QWidget>

class AppStores;
class RowTestPage;

// One row of a RowTestPage: a focusable strip of cards that moves its highlight with Left and
// Right, the focus to the next row with Up and Down, and opens the highlighted card with Enter or
// Select or a click.
class CardRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 90;
    static constexpr int kCardGap = 10;

    CardRow(RowTestPage *page, int row, int cards);

    int cards() const { return m_cards; }
    QPoint cardCentre(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    RowTestPage *m_page;
    int m_row;
    int m_cards;
};

// A dashboard page made of rows of cards, built on the shared row hand-over the way the catalogue
// pages are: the stand-in for a bookmark or live page with content, which the plain pages do not
// have yet. Opening a card pushes a "TitlePage" with a back button.
class RowTestPage : public QWidget
{
    Q_OBJECT
public:
    RowTestPage(AppStores &stores, int rows, int cards, RowPageFocus::Options options = {});

    RowPageFocus &focus() const { return *m_focus; }
    CardRow *cardRow(int row) const;
    int returnedToTop = 0;

    static QString keyOf(int row, int column);
    void open(int row, int column);

private:
    AppStores &m_stores;
    RowPageFocus *m_focus = nullptr;
    QList<CardRow *> m_rows;
};
