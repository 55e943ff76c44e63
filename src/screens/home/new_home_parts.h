/*
 * Inline helpers for the home page, in an anonymous namespace so each including file gets its own
 * copy. They turn optional ids into key text, recognise "see more" placeholder entries, build and
 * restyle the "See More >" pills and row header labels, and test a key press while ignoring the
 * keypad flag.
 */
#pragma once

// Small helpers the files of the home page (new_home*.cpp) share.

#include "model/live_tv_model.h"
#include "model/movie_info.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <optional>

namespace {

inline QString idText(const std::optional<qint64> &id)
{
    // An absent id gives the literal text "null" rather than an empty string, so it still shows up
    // in a key.
    return id ? QString::number(*id) : QStringLiteral("null");
}

inline bool isSeeMore(const MovieInfo &item)
{
    // An entry with neither an id nor a title is the "see more" placeholder; either field being
    // present makes it a regular item.
    return !item.id && !item.title;
}

inline bool isSeeMore(const LiveTvModel &entry)
{
    return !entry.id && !entry.title;
}

inline QString pillStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:#FEF102;color:black;border-radius:10px;"
                                     "padding:2px 12px;font-size:16px;}")
                    : QStringLiteral("QPushButton{background:#262730;color:white;border-radius:10px;"
                                     "padding:2px 12px;font-size:16px;}"
                                     "QPushButton:hover{color:#FEF102;}");
}

// Restyles a pill only when its highlight changes: a style sheet change re-polishes the widget.
inline void setPillSelected(QPushButton *pill, bool selected)
{
    const QVariant current = pill->property("pillSelected");
    // The property is invalid before the first call, so the first call always sets the sheet.
    if (current.isValid() && current.toBool() == selected)
        return;
    pill->setProperty("pillSelected", selected);
    pill->setStyleSheet(pillStyle(selected));
}

inline QPushButton *makePill(QWidget *parent)
{
    auto *pill = new QPushButton(QStringLiteral("See More >"), parent);
    pill->setFocusPolicy(Qt::NoFocus);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setAttribute(Qt::WA_Hover);
    setPillSelected(pill, false);
    return pill;
}

inline QLabel *makeHeaderLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
    return label;
}

inline bool isKey(const QKeyEvent *e, int key)
{
    // Matches only when no modifier other than the keypad one is held: an arrow from the keypad
    // counts, Shift with an arrow does not.
    return e->key() == key && !(e->modifiers() & ~Qt::KeypadModifier);
}

} // namespace
