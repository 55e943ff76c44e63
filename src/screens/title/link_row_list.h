#pragma once

#include "model/movie_info.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class LinkRow;

// The link rows of a link chooser, one per stream link in the answer's order, in a column that
// is as tall as its rows and scrolls when the panel is shorter; the row that takes the focus is
// brought into view. Every key event a row receives makes it the selection (rowKeyed), and
// Select, Enter or a click on it chooses it (rowChosen, after the selection for a click).
class LinkRowList : public QScrollArea
{
    Q_OBJECT
public:
    explicit LinkRowList(const RecordList<MovieStreamingLinks> &links, QWidget *parent = nullptr);

    QList<LinkRow *> rows() const { return m_rows; }
    // Highlights row `key` ("0", "1", ...); any other key highlights none.
    void setSelectionKey(const QString &key);

    QSize sizeHint() const override;

Q_SIGNALS:
    void rowKeyed(int index);
    void rowChosen(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<LinkRow *> m_rows;
};
