/*
 * Maps each side-menu position to its label and icon, and to the page that position opens. all()
 * and buildPage() share one index: position i in the array and case i in the switch must name the
 * same entry, and the header's kSearch, kHome and other constants point into both. Inserting or
 * moving an entry means changing the array, the switch, kCount and those constants together.
 */
#include "screens/dashboard/dashboard_entries.h"

#include "screens/bookmark/bookmarks.h"
#include "screens/contact/contact_us.h"
#include "screens/gener/new_collections_list.h"
#include "screens/gener/new_gener_list.h"
#include "screens/gener/new_tags_list.h"
#include "screens/home/new_home.h"
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/movie/movies.h"
#include "screens/payment_form/select_package.h"
#include "screens/profile/profile_screen.h"
#include "screens/recent/recent_history.h"
#include "screens/search/window_search.h"
#include "screens/series/new_series.h"
#include "screens/setting/setting_widget.h"

namespace DashboardEntries {

// The array is a function-local static built on the first call, so every caller gets the same
// array and the returned reference stays valid for the rest of the program.
const std::array<DashboardEntry, kCount> &all()
{
    // Icons of the icon font: solid unless the entry calls for the outline glyph.
    static const std::array<DashboardEntry, kCount> entries{{
        {QStringLiteral("Search"), 0xF002, true},      // magnifying glass
        {QStringLiteral("Home"), 0xF015, true},        // house
        {QStringLiteral("Movies"), 0xF008, true},      // film
        {QStringLiteral("Series"), 0xF1C8, true},      // video file
        {QStringLiteral("Live TV"), 0xF26C, true},     // television
        {QStringLiteral("Bookmark"), 0xF02E, false},   // bookmark, outline
        {QStringLiteral("Recent "), 0xF1DA, true},     // history; the blank is part of the label
        {QStringLiteral("Buy VIP"), 0xE528, true},     // money transfer
        {QStringLiteral("Profile"), 0xF007, false},    // user, outline
        {QStringLiteral("Setting"), 0xF013, true},     // gear
        {QStringLiteral("Genre"), 0xF61F, true},       // shapes
        {QStringLiteral("Tags"), 0xF02B, true},        // tag
        {QStringLiteral("Collections"), 0xF302, true}, // images
        {QStringLiteral("Contact"), 0xF590, true},     // headset
    }};
    return entries;
}

// Each call makes a new page. The caller owns it and must parent or delete it. An index outside 0
// to kCount - 1, such as -1 or 14, yields nullptr.
QWidget *buildPage(AppStores &stores, int index)
{
    switch (index) {
    case 0: return new WindowSearch(stores);
    case 1: return new NewHome(stores);
    case 2: return new Movies(stores);
    case 3: return new NewSeries(stores);
    // Only Live TV, Buy VIP and Setting take a second argument, and every dashboard page passes
    // false for it.
    case 4: return new NewLiveTvDashboard(stores, false);
    case 5: return new Bookmarks(stores);
    case 6: return new RecentHistory(stores);
    case 7: return new SelectPackage(stores, false);
    case 8: return new ProfileScreen(stores);
    case 9: return new SettingWidget(stores, false);
    case 10: return new NewGenerList(stores);
    case 11: return new NewTagsList(stores);
    case 12: return new NewCollectionsList(stores);
    case 13: return new ContactUs(stores);
    default: return nullptr;
    }
}

} // namespace DashboardEntries
