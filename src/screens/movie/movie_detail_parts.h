#pragma once

#include "model/movie_info.h"

#include <QString>

#include <functional>

class QWidget;
class RoundBackButton;
class TitleHeader;

// The sections of the movie page, each built with what the page hands it: the current
// selection is set through SetKey, actions go back to the page through its callbacks.
// Every element that can be the selection carries its key in the property "selectionKey".
namespace MovieDetailParts {

using SetKey = std::function<void(const QString &key)>;

// Any key event selects the back button; Select or Enter writes "dpadbb" and closes, so does
// a click (without the line).
void wireBack(RoundBackButton *back, QWidget *page, SetKey setKey, std::function<void()> close);

TitleHeader *header(const MovieInfo &movie, int windowWidth, QWidget *parent);

struct ChipActions
{
    SetKey setKey;
    std::function<void()> activate;
};
// A focusable category chip: key events and the pointer entering or leaving select it,
// Select, Enter and a click open it.
QWidget *chip(const QString &name, const QString &key, QWidget *parent, ChipActions actions);

struct Actions
{
    bool watch = true;      // the Watch rule holds
    bool bookmarked = false;
    SetKey setKey;
    std::function<void()> onWatch;
    std::function<void()> onReviews;
    std::function<void()> onBookmark;
};
// Watch, Reviews and Bookmark in a box half the window wide.
QWidget *actions(const Actions &actions, int windowWidth, QWidget *parent);

// "Casts" and a row of the cast's pictures and names; a tile opens the cast listing by click,
// Select and Enter.
QWidget *casts(const RecordList<Casts> &casts, QWidget *parent, SetKey setKey,
               std::function<void(const QString &name)> open);

// The row of suggested movies (or a gap of 20 without any).
QWidget *suggestions(const QList<MovieInfo> &movies, int windowWidth, QWidget *parent, SetKey setKey,
                     std::function<void(qint64 id)> load);

QWidget *divider(QWidget *parent);
QWidget *heading(const QString &text, QWidget *parent);

// Draws every element under `root` as the selection says.
void highlight(QWidget *root, const QString &key);

} // namespace MovieDetailParts
