#pragma once

#include "screens/movie/movie_detail_parts.h"

#include <QHash>
#include <QString>

#include <functional>

class BlurredBackdrop;
class QColor;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class RoundBackButton;

// How the movie and the series page build their body, put it away on a rebuild and open the
// pages their elements lead to.
namespace TitlePage {

// The page itself: its background, scroll bars and arrow-key focus moves.
void dress(QWidget *page, const QColor &background);
// As dress(), with a column without margins for the page's body.
void dressWithColumn(QWidget *page, const QColor &background);

// The content body of `page` and what it holds.
struct Frame
{
    // The title's blurred poster under a transparent page scroll ("pageScroll") that fills it.
    QWidget *body = nullptr;
    BlurredBackdrop *backdrop = nullptr;
    QScrollArea *scroll = nullptr;
    // The column the scroll is to show (finish() puts it there), starting with the back button,
    // which selects through `setKey` and closes through `close`.
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
    RoundBackButton *back = nullptr;
};
Frame frame(QWidget *page, const QColor &fill, const QString &poster, const MovieDetailParts::SetKey &setKey,
            const std::function<void()> &close);

// Ends the column with the divider, "You may also like" and the suggestion row, and puts it in
// the page scroll.
void finish(const Frame &frame, QWidget *suggestions);

// The horizontal offsets of the body's rows by object name. The body then goes (out of sight
// at once, deleted later) and `body` is null.
QHash<QString, int> discardBody(QWidget *&body);

// Once the new body is laid out: the page scroll and the rows of the same names back where
// they were, then the element that holds the focus brought into view.
void restoreScrolls(QWidget *page, QScrollArea *scroll, int pageScroll, const QHash<QString, int> &rowScrolls);

// When `page` stands on a navigator: pushes the page `make` builds; once that page is closed,
// `whenBack` runs if `page` still exists.
void pushAbove(QWidget *page, const std::function<QWidget *()> &make, const std::function<void()> &whenBack);

} // namespace TitlePage
