#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;

// Pieces the payment form, the payment history and the payment details share.
namespace PaymentLook {

// A review status in its colour: approved green, rejected red (letter case does not matter),
// anything else, an absent status included, white.
QColor getColors(const std::optional<QString> &status);

// The font with a Myanmar-script face to fall back on: Poppins has no Burmese letters.
QFont withMyanmar(QFont font);

// A plain-text label (never read as markup) in `font` and `color`.
QLabel *label(const QString &text, const QFont &font, const QColor &color, const QString &name);

// A section title of the payment pages: white, semi-bold.
QLabel *sectionTitle(const QString &text, const QString &name);

// The style sheet of the pages' scroll areas: a see-through frame and a slim scroll bar.
QString scrollAreaStyle();

// A text entry drawn by its box: no frame or fill of its own, white text.
QString entryStyle();

// "<amount> MMK"; an absent amount leaves only the unit.
QString amountText(const std::optional<qint64> &amount);

} // namespace PaymentLook

// A box with a rounded outline around one child; the outline's colour follows the page's state.
class OutlinedBox : public QWidget
{
    Q_OBJECT
public:
    explicit OutlinedBox(QWidget *child, const QColor &outline, QWidget *parent = nullptr);

    void setOutlineColor(const QColor &color);
    QColor outlineColor() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_outline;
};

// The back control of the payment pages. Round (history and details): a left chevron, filled
// with the accent colour and drawn larger while it is the page's selection, black and smaller
// otherwise. Arrow (the payment form's header): a white left arrow with no highlight of its own.
// Every key event that reaches it while it holds the focus is reported (the page makes it its
// selection); a press of Select or Enter writes "dpadbb" and activates it, as a click does.
// Arrow keys go on to the page's traversal.
class PaymentBackButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Look { Round, Arrow };
    static constexpr int kSize = 40;

    explicit PaymentBackButton(Look look = Look::Round, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setOnKeyEvent(std::function<void()> hook) { m_onKeyEvent = std::move(hook); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    Look m_look;
    bool m_selected = false;
    std::function<void()> m_onKeyEvent;
};

// The payment form's Choose Image and Submit: a rounded box filled with the accent colour while
// it holds the focus and white otherwise. Select, Enter and a click activate it; every key event
// it receives is reported first.
class PaymentButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PaymentButton(const QString &text, QWidget *parent = nullptr);

    void setOnKeyEvent(std::function<void()> hook) { m_onKeyEvent = std::move(hook); }
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<void()> m_onKeyEvent;
};
