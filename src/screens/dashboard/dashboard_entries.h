#pragma once

#include <QString>

#include <array>

class AppStores;
class QWidget;

// One entry of the dashboard's side menu.
struct DashboardEntry
{
    QString label;
    char32_t icon; // a code point of the icon font
    bool solidIcon; // the icon font's solid set, otherwise its outline (regular) set
};

namespace DashboardEntries {

inline constexpr int kCount = 14;
inline constexpr int kSearch = 0;
inline constexpr int kHome = 1;
inline constexpr int kLiveTv = 4;
inline constexpr int kRecent = 6;
inline constexpr int kBuyVip = 7;
inline constexpr int kContact = 13;

// The entries in menu order.
const std::array<DashboardEntry, kCount> &all();

// A new page for entry `index` as the dashboard shows it (without header where the page has one
// of its own for when it is pushed).
QWidget *buildPage(AppStores &stores, int index);

} // namespace DashboardEntries
