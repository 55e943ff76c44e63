#pragma once

#include <QComboBox>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class OutlinedBox;
class QLabel;
class QLineEdit;

// A drop-down chooser of the payment form. It keeps the usual drop-down behaviour for the mouse;
// for the keyboard and the remote, Select, Enter and Space open the list (and Select picks an
// item in it as Enter does), while the arrow keys move the focus between the form's controls
// instead of changing the choice behind the member's back. The wheel scrolls the form.
// The open list always shows a highlighted row: the chosen item, or the first one while nothing
// is chosen yet. The chooser is drawn focused by the outline of the box around it; focusLook
// says whether that outline is lit for it now.
class PaymentChooser : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool focusLook READ focusLook)
public:
    explicit PaymentChooser(const QString &placeholder, QWidget *parent = nullptr);

    // The item texts as they stand; the form compares them to know whether to rebuild the list.
    QStringList itemTexts() const;
    bool focusLook() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

Q_SIGNALS:
    void focusChanged(bool hasFocus);
};

// The focusable frame around the transaction entry. It counts as focused while it or the entry
// holds the focus. Its key handler sees the key presses of both (the entry passes on Enter and the
// vertical arrows); a handler that returns true has consumed the key. Characters and editing
// keys pressed on the frame itself go into the entry at once. focusLook: the frame itself holds
// the focus and its outline is lit (while the entry holds it, the entry is the focused control).
class TransactionFrame : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool focusLook READ focusLook)
public:
    using KeyHandler = std::function<bool(QKeyEvent *)>;

    explicit TransactionFrame(QWidget *parent = nullptr);

    QLineEdit *entry() const { return m_entry; }
    OutlinedBox *box() const { return m_box; }
    bool containsFocus() const;
    bool focusLook() const;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_entry = nullptr;
    OutlinedBox *m_box = nullptr;
    KeyHandler m_keyHandler;
};

// The screenshot box: the chosen picture, fitted whole into the box, or a text in its middle.
class ScreenshotBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 300;

    explicit ScreenshotBox(QWidget *parent = nullptr);

    // An empty path shows the text again. A file that cannot be read as a picture shows nothing.
    void setImagePath(const QString &path);
    QString imagePath() const { return m_path; }
    bool showsImage() const { return !m_image.isNull(); }
    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QImage m_image;
    QLabel *m_text = nullptr;
};
