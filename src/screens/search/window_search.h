#pragma once

#include <QWidget>

class AppStores;
class PosterRowBrowser;
class QFrame;
class QLineEdit;
class SearchResults;

// The search page of the dashboard (side-menu entry 0): a query box typed into with the
// physical keyboard, and the answer as rows of poster cards that open the title pages.
//
// - Every change to a non-empty text searches for it at once, exactly as typed; emptying the
//   field asks for nothing and leaves the last rows on screen. Enter (or Select) searches for
//   the text trimmed, also when that is empty, and takes the focus out of the field: its
//   answer's first row takes it, or, when the answer has no rows, the field again (so a
//   control is always drawn focused).
// - Right or Select on the side menu puts the focus into the query field; Down from the field
//   reaches the first row. Apart from after Enter, no row takes the focus or shows a highlight
//   by itself.
// - Left in a row's first column drops the highlight and the focus moves on to the side menu.
class WindowSearch : public QWidget
{
    Q_OBJECT
public:
    explicit WindowSearch(AppStores &stores, QWidget *parent = nullptr);
    ~WindowSearch() override;

    QLineEdit *queryField() const { return m_field; }
    PosterRowBrowser *results() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void searchAction();
    // After Enter: where the focus goes once the answer is on screen.
    void placeFocusAfterSearch();
    // Down from the field or the page: the first row, when there are rows.
    bool focusFirstRow();
    void layoutQueryBox();
    // Frames the query box in the accent while the field holds the focus.
    void drawBoxFocused(bool focused);

    AppStores &m_stores;
    QFrame *m_box = nullptr;
    QLineEdit *m_field = nullptr;
    SearchResults *m_results = nullptr;
    bool m_focusAfterSearch = false; // Enter's answer has not arrived yet
};
