#pragma once

#include "screens/title/title_control.h"

#include <QColor>
#include <QString>

// The round back button of the title pages and link choosers: a 50-pixel circle with a left
// chevron, drawn at 1.2 while highlighted and 0.9 otherwise. On the title pages it also turns
// to the accent fill with a dark chevron while highlighted; on the link choosers its colours
// stay. The widget leaves room around the circle for the larger scale.
class RoundBackButton : public TitleControl
{
    Q_OBJECT
public:
    enum class Look { FillsWhenHighlighted, KeepsColours };

    explicit RoundBackButton(Look look, QWidget *parent = nullptr);

    // The circle's scale as drawn now.
    qreal scale() const { return isHighlighted() ? 1.2 : 0.9; }
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

// One of the action buttons (Watch, Reviews, Bookmark): an icon, a gap and a text centred on
// a rounded box with a shadow; highlighted it takes the accent fill with black content and is
// drawn at 1.1. The box it is given is the highlighted size; at rest it is drawn smaller.
class ActionButton : public TitleControl
{
    Q_OBJECT
public:
    struct Look
    {
        char32_t icon;
        qreal iconSize;
        int gap;
        QString text;
        int restBlur = 2;
        int highlightedOffset = 4;
    };

    ActionButton(const Look &look, QWidget *parent = nullptr);

    // The icon's colour at rest (Bookmark shows red when the title is bookmarked).
    void setIconColor(const QColor &color);
    QColor iconColor() const;
    qreal scale() const { return isHighlighted() ? 1.1 : 1.0; }
    QString text() const { return m_look.text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QColor m_iconColor = Qt::white;
};

// One stream link in a link chooser: its label on a rounded bar, the accent fill with black
// text while it is the selection, a faint fill with white text otherwise.
class LinkRow : public TitleControl
{
    Q_OBJECT
public:
    LinkRow(int index, const QString &label, QWidget *parent = nullptr);

    int index() const { return m_index; }
    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QString m_label;
};
