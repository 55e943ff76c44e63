#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// A labelled text field of the sign-in forms: an outline with rounded corners (radius 10), an
// icon in front, the label inside the outline while the field is empty and unfocused and on the
// outline's top edge otherwise, and a validator's message under it. The text itself is a plain
// QLineEdit (lineEdit()), the field's own focus handle; the screen decides when the outline is
// drawn highlighted.
class FormTextField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOutlineHeight = 52;
    static constexpr qreal kRadius = 10.0;

    FormTextField(const QString &label, char32_t iconGlyph, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString label() const { return m_label; }
    QString text() const { return m_edit->text(); }

    // Hidden text shows as dots; the text is never changed by this.
    void setObscured(bool obscured);
    bool isObscured() const { return m_edit->echoMode() != QLineEdit::Normal; }

    // The outline in the accent colour (true) or white.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // A validator's message under the outline; empty removes it.
    void setErrorText(const QString &message);
    QString errorText() const { return m_error; }

    // The outline's colour as drawn now.
    QColor outlineColor() const;
    QRect outlineRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool labelFloats() const;
    void layoutEdit();
    int errorHeight() const;

    QLineEdit *m_edit = nullptr;
    QString m_label;
    QString m_icon;
    QString m_error;
    bool m_highlighted = false;
};
