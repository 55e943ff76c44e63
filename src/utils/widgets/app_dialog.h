#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

// A focusable dialog button. It is drawn highlighted while it is its dialog's selected button,
// which follows the keyboard focus; Select, Enter and a click activate it (the application-wide
// activation binding handles the keys).
class DialogButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Look {
        Text,     // OK, Cancel: a filled box when selected
        Outlined, // a call to action inside the content: an outline that lights up
    };

    DialogButton(const QString &text, const QString &key, Look look, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

Q_SIGNALS:
    void focusChanged(bool hasFocus);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_key;
    Look m_look;
    bool m_selected = false;
};

// A dialog above the current screen: the screen beneath is dimmed, a click outside the card
// changes nothing (unless the dialog is dismissible), and Tab and the arrow keys move only
// between the dialog's own buttons (Up and Down scroll a content taller than the card first). The card holds an optional title, a scrollable content and
// a row of actions.
//
// It opens with its primary button focused (the first registered one unless another is named).
// Escape and the remote's Back close it as its dismiss button would (a named one, else its only
// button); a dismissible dialog closes without a result instead; a dialog without buttons (a
// waiting dialog) stays until its owner closes it.
class AppDialog : public QWidget
{
    Q_OBJECT
public:
    explicit AppDialog(QWidget *parent = nullptr);

    void setTitleWidget(QWidget *title);
    // The content scrolls inside the card when it is taller than the window allows.
    void setContentWidget(QWidget *content);
    QHBoxLayout *actionsLayout() const { return m_actionsLayout; }

    // The key names the button drawn highlighted; empty highlights none.
    QString selectionKey() const { return m_selectionKey; }
    void setSelectionKey(const QString &key);
    void registerButton(DialogButton *button);
    DialogButton *primaryButton() const { return m_primary; }
    void setPrimaryButton(DialogButton *button);
    DialogButton *dismissButton() const { return m_dismiss; }
    void setDismissButton(DialogButton *button);

    // Dismissible: a click outside the card or Escape closes it without a result (its result
    // callback gets nothing).
    bool isDismissible() const { return m_dismissible; }
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    // What Escape and Back do; true when the dialog handled the request.
    bool dismiss();

    // Removes this dialog, and only this one, from its navigator.
    void closeDialog();

    QWidget *card() const { return m_card; }
    QScrollArea *contentArea() const { return m_scroll; }
    // Up and Down read a content taller than the card: each moves it a step towards that end
    // before they move between the buttons. False when it is already there (or shows whole).
    bool scrollContent(bool down);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void relayout();
    QList<QWidget *> focusChain() const;

    QWidget *m_card = nullptr;
    QPointer<QWidget> m_title;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_actions = nullptr;
    QHBoxLayout *m_actionsLayout = nullptr;
    QString m_selectionKey;
    QList<QPointer<DialogButton>> m_buttons;
    QPointer<DialogButton> m_primary;
    QPointer<DialogButton> m_dismiss;
    bool m_dismissible = false;
    bool m_pressedOutside = false;
};
