#pragma once

#include "model/account_models.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class AppStores;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;
struct MovieInfo;

// What the two home pages share besides their openers: the premium-days label, the clearing of
// the movie detail before a movie page opens, and the page a title card leads to.
namespace HomeCommon {

struct PremiumText
{
    QString text;
    QColor color;
};

// "Premium - N Days" in green while the member has premium days, "Premium - 0 Day" in red
// otherwise (also before the profile has arrived).
PremiumText premiumText(const std::optional<ProfileData> &profile);
// A strip's window onto wider content: no frame, no scroll bars, no focus, see-through. The
// strip scrolls only when told to (or by dragging, where the page adds that).
QScrollArea *bareScrollArea(QWidget *parent, const QString &name);

// The frame of a home page: the page on its background colour, filled by one vertically scrolling
// column of sections.
struct PageFrame
{
    QScrollArea *scroll = nullptr;
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
};
PageFrame buildPage(QWidget *page, const QString &scrollName, const QColor &background, int topMargin);

// Adds the premium label to the page's column, right-aligned in a box at least 135 wide.
QLabel *addPremiumLabel(QWidget *content, QVBoxLayout *column);
// Sets the label's text and colour; its font stays the page's.
void showPremium(QLabel *label, const std::optional<ProfileData> &profile);

// Clears the movie detail so that the movie page opens in its loading state, never with an
// earlier movie. A hook, when set, does the clearing instead (tests count the calls).
void clearMovieDetail(AppStores &stores);
void setClearMovieDetail(std::function<void()> clear);

// The page a title card opens: a movie's page (after clearing the movie detail) when the
// item's type is "movie", the series page otherwise. The caller pushes it.
QWidget *titlePage(AppStores &stores, const MovieInfo &item);

// An id as the selection keys write it: the number, or "null" when absent.
QString idText(const std::optional<qint64> &id);

} // namespace HomeCommon
