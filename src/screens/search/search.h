#pragma once

#include "utils/widgets/virtual_keyboard_widget.h"

#include <QPointer>
#include <QWidget>

class AppProvider;
class AppStores;
class KeyboardToggle;
class PosterRowBrowser;
class QLineEdit;
class QVariantAnimation;
class SearchResults;

// The full-window search page for a remote control ("/search"): the query is typed on an
// on-screen keyboard in the left pane and the result rows fill the rest.
//
// - Every key of the keyboard changes the query and searches at once for the query trimmed
//   (Shift and Return included); only Backspace on an empty query does nothing. After each
//   searched key nothing is highlighted and the first row is current again.
// - The toggle above the keyboard hides and shows it; the keyboard rises into place when shown.
// - Left in a row's first column goes to the left pane: into the keyboard while it is shown,
//   to the toggle while it is hidden. Escape or Back closes the page.
class Search : public QWidget
{
    Q_OBJECT
public:
    explicit Search(AppStores &stores, QWidget *parent = nullptr);
    ~Search() override;

    QLineEdit *queryField() const { return m_field; }
    KeyboardToggle *keyboardToggle() const { return m_toggle; }
    // Null while the keyboard is hidden.
    VirtualKeyboardWidget *keyboard() const;
    PosterRowBrowser *results() const;

    const QString &queryText() const { return m_queryText; }
    bool isShiftOn() const { return m_shift; }
    bool isKeyboardHidden() const { return m_keyboardHidden; }

    // The key callback of the on-screen keyboard.
    void onKeyboardKey(const VirtualKeyboardWidget::KeyPress &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void toggleKeyboard();
    void showKeyboard(bool shown);
    void layoutPane();
    void handOver();
    bool leftAtFirstColumn(int row);

    AppStores &m_stores;
    AppProvider &m_provider;
    QWidget *m_pane = nullptr;
    QWidget *m_gap = nullptr;
    QLineEdit *m_field = nullptr;
    KeyboardToggle *m_toggle = nullptr;
    QWidget *m_panel = nullptr;
    VirtualKeyboardWidget *m_keyboard = nullptr;
    QVariantAnimation *m_rise = nullptr;
    SearchResults *m_results = nullptr;
    QString m_queryText;
    bool m_shift = false;
    bool m_keyboardHidden = false;
    bool m_handOverPending = false;
};
