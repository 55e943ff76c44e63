/*
 * Makes one LinkRow per link, indexed from 0, and turns the rows' events into the list's signals.
 * A row's index as text is both its selection key and what setSelectionKey compares against. The
 * list also watches each row's focus-in and scrolls that row into view.
 */
#include "screens/title/link_row_list.h"

#include "screens/title/key_selection.h"
#include "screens/title/stream_links.h"
#include "screens/title/title_buttons.h"
#include "utils/scroll_behavior.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

LinkRowList::LinkRowList(const RecordList<MovieStreamingLinks> &links, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("linkRows"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    for (int i = 0; i < links.size(); ++i) {
        auto *row = new LinkRow(i, StreamLinks::label(links.at(i)), content);
        // Any key event on the row emits rowKeyed with the row's index; the key text passed in is
        // not used.
        KeySelection::follow(row, QString::number(i), [this, i](const QString &) { Q_EMIT rowKeyed(i); });
        connect(row, &LinkRow::activated, this, [this, i] { Q_EMIT rowChosen(i); });
        // A click selects before it chooses, so the highlight is already in place when the choice
        // is handled.
        connect(row, &LinkRow::clicked, this, [this, i] {
            Q_EMIT rowKeyed(i);
            Q_EMIT rowChosen(i);
        });
        row->installEventFilter(this);
        column->addWidget(row);
        m_rows << row;
    }
    setWidget(content);
    MyCustomScrollBehavior::apply(this);
}

void LinkRowList::setSelectionKey(const QString &key)
{
    for (LinkRow *row : std::as_const(m_rows))
        row->setHighlighted(QString::number(row->index()) == key);
}

QSize LinkRowList::sizeHint() const
{
    // The content's own hint, so the list asks for the full height of its rows and scrolls only
    // when its panel gives less.
    return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
}

bool LinkRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *row = qobject_cast<LinkRow *>(watched))
            ensureWidgetVisible(row, 0, 8);
    }
    // The base class's result is returned, so the row still receives its own focus-in.
    return QScrollArea::eventFilter(watched, event);
}
