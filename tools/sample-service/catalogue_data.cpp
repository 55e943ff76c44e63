/*
 * Builds, once per process, an in-memory catalogue of made-up movies, series, genres, tags,
 * collections, home-screen rows and live channels, and turns its entries into JSON objects. The
 * constructor runs the build steps in a fixed order, and each step reads what the earlier ones
 * produced. Categories, tags and collections come first, then titles that reference them by id,
 * then home rows chosen from the titles, then live groups and channels, and last a few extra names
 * appended without disturbing earlier ids. Titles and channels draw from two separately seeded
 * generators, so channel draws never shift any title. Lookups are linear scans returning pointers
 * into the catalogue's lists, and the JSON builders derive every image and media address from a
 * caller-supplied origin plus an entry's slug.
 */
#include "catalogue_data.h"

#include "test_keys.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Deterministic variety: the same catalogue at every start.
struct Lcg
{
    // Generator state; the seed given in brace initialisation fixes the whole sequence of draws.
    quint32 state;
    // One linear congruential step: the multiply and add wrap modulo 2^32 through unsigned
    // overflow, and the new state is also the returned value.
    quint32 next() { return state = state * 1664525u + 1013904223u; }
    // Returns a value in [0, n) from the bits above the lowest eight, whose low bits repeat with
    // short periods in this kind of generator; n must be positive, since a zero n divides by zero.
    int below(int n) { return int((next() >> 8) % quint32(n)); }
    // Picks an element by a drawn index, so the list must not be empty; each call advances the
    // state exactly once.
    template <typename T>
    const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }
};

const QStringList kAdjectives{"Silent", "Crimson", "Hidden", "Last", "Broken", "Golden", "Midnight", "Distant",
                              "Frozen", "Wild", "Electric", "Hollow", "Burning", "Quiet", "Northern", "Paper",
                              "Iron", "Velvet", "Restless", "Glass", "Lost", "Savage", "Bright", "Secret"};
const QStringList kNouns{"Harbor", "Orchard", "Signal", "Empire", "Witness", "Horizon", "Garden", "River", "Promise",
                         "Frontier", "Lantern", "Kingdom", "Echo", "Compass", "Voyage", "Island", "Mirror",
                         "Station", "Canyon", "Letter", "Crown", "Tide", "Summit", "Engine"};
const QStringList kPlaces{"Avalon", "Brightwater", "Kestrel Bay", "Marlow", "Eastfield", "Saltmarsh", "Highgate",
                          "Riverside", "Northgate", "Cold Spring", "Redmoor", "Larkhill"};
const QStringList kFirstNames{"Ada", "Maya", "Ben", "Lena", "Omar", "Iris", "Tom", "Nora", "Felix", "Zara", "Leo",
                              "Hana", "Jonah", "Mira", "Ravi", "Elsa", "Theo", "Amara", "Jude", "Sofia", "Kai",
                              "Clara", "Ezra", "Lucia"};
const QStringList kLastNames{"Stone", "Okafor", "Ruiz", "Halvorsen", "Nakamura", "Bell", "Moreau", "Adeyemi",
                             "Castillo", "Whitfield", "Kowalski", "Mendes", "Larsen", "Quinn", "Farouk", "Delacroix",
                             "Ashby", "Varga", "Osei", "Lindqvist"};
const QStringList kRoles{"a retired detective", "a young cartographer", "an exiled pilot", "a small-town doctor",
                         "a reluctant heir", "a night-shift nurse", "a disgraced chef", "a radio operator",
                         "a forger with one last job", "a marine biologist", "a school teacher", "a stunt driver"};
const QStringList kPlots{"uncovers a secret that could tear the town apart",
                         "must cross the country before the winter closes the roads",
                         "is pulled back into the life she swore to leave behind",
                         "finds a letter that was never meant to be delivered",
                         "races against time to bring a lost crew home",
                         "learns that the past never stays buried for long",
                         "plans the most daring heist the city has ever seen",
                         "wakes up to find that yesterday is happening again",
                         "forms an unlikely friendship with a stranger on the run",
                         "takes on a corporation that owns everything but the truth"};
const QStringList kTaglines{"Some doors should stay closed.", "Every journey has a price.", "Nothing is forgotten.",
                            "One night can change everything.", "Trust no one. Not even yourself.",
                            "The truth is closer than you think.", "Home is where the story starts."};
// HD and FHD appear twice, so each is drawn with probability 2/5 and 4K with 1/5.
const QStringList kResolutions{"HD", "FHD", "4K", "HD", "FHD"};

// Zero-pads to two digits, e.g. 7 gives "07", so the built dates compare as text in date order.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Built on first call as a function-local static, whose initialisation C++ runs once even under
// concurrent first calls; later calls return the same const object, so pointers the lookups hand
// out stay valid for the process lifetime.
const SampleCatalogue &SampleCatalogue::instance()
{
    static const SampleCatalogue catalogue;
    return catalogue;
}

// Titles pick from categories, tags and collections, home rows sort finished titles and look up
// tags and collections by name, and the last step assigns ids one past the highest in use, so this
// order has to hold.
SampleCatalogue::SampleCatalogue()
{
    makeCategoriesAndTags();
    makeTitles();
    makeHomeRows();
    makeLive();
    addNamesThatNeedEncoding();
}

// Lower-cases the text, turns every run of characters outside a-z and 0-9 into one dash, trims
// dashes at both ends and keeps at most 80 characters; e.g. "Cats & Dogs / Pets" becomes
// "cats-dogs-pets". Letters outside ASCII count as separators, and text with none of the kept
// characters yields an empty slug.
QString SampleCatalogue::slugOf(const QString &text)
{
    // Compiled once and shared by every call instead of being parsed again for each slug.
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString slug = text.toLower();
    slug.replace(others, QStringLiteral("-"));
    while (slug.startsWith(QLatin1Char('-')))
        slug.remove(0, 1);
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug.left(80);
}

QString SampleCatalogue::imageUrl(const QString &origin, const QString &slug, int width, int height)
{
    QString url = origin + QStringLiteral("/images/") + slug + QStringLiteral(".png");
    if (width > 0)
        url += QStringLiteral("?w=%1&h=%2").arg(width).arg(height);
    return url;
}

// Movie and series categories share one running id, so movie genres get ids 1 to 18 and series
// genres 19 to 28, and a category id alone tells which list holds it. The number paired with each
// name is stored as the genre id. Tags are numbered 1 to 14 in list order.
void SampleCatalogue::makeCategoriesAndTags()
{
    const QList<QPair<int, const char *>> movieGenres{
        {28, "Action"},    {12, "Adventure"}, {16, "Animation"}, {35, "Comedy"},  {80, "Crime"},
        {99, "Documentary"}, {18, "Drama"},  {10751, "Family"}, {14, "Fantasy"}, {36, "History"},
        {27, "Horror"},    {10402, "Music"}, {9648, "Mystery"}, {10749, "Romance"}, {878, "Science Fiction"},
        {53, "Thriller"},  {10752, "War"},   {37, "Western"}};
    int id = 1;
    for (const auto &[tmdb, name] : movieGenres)
        movieCategories.append({id++, tmdb, QString::fromLatin1(name)});
    const QList<QPair<int, const char *>> seriesGenres{
        {10759, "Action & Adventure"}, {16, "Animation"}, {35, "Comedy"},    {80, "Crime"},
        {99, "Documentary"},           {18, "Drama"},     {10762, "Kids"},   {9648, "Mystery"},
        {10765, "Sci-Fi & Fantasy"},   {10764, "Reality"}};
    for (const auto &[tmdb, name] : seriesGenres)
        seriesCategories.append({id++, tmdb, QString::fromLatin1(name)});

    const QStringList tagNames{"Time Travel", "Heist", "Based on a Book", "Award Winner", "Feel Good", "Space",
                               "Coming of Age", "Revenge", "Small Town", "Road Trip", "Twist Ending",
                               "Found Family", "True Story", "Underdog"};
    for (int i = 0; i < tagNames.size(); ++i)
        tags.append({i + 1, tagNames.at(i)});

    const QStringList movieCollections{"Heist Nights", "Into the Stars", "Family Movie Night", "Midnight Frights",
                                       "Festival Favourites", "Edge of Your Seat"};
    const QStringList seriesCollections{"Cozy Crimes", "Binge in a Weekend", "Epic Sagas", "Laugh Out Loud"};
    // Collections form their own id space, 1 to 6 for movies and 7 to 10 for series.
    id = 1;
    for (const QString &name : movieCollections)
        collections.append({id++, name, false});
    for (const QString &name : seriesCollections)
        collections.append({id++, name, true});
}

// Draws everything from one generator in a fixed order: 64 distinct cast names, 24 distinct
// director names not shared with the cast, then 264 movies (ids 1001 to 1264), 118 series (5001 to
// 5118) and 40 more movies (1265 to 1304). Any added, removed or reordered draw changes everything
// generated after it.
void SampleCatalogue::makeTitles()
{
    Lcg rng{20260105};
    QStringList castPool;
    // Name pairs repeat, so the loops redraw until enough distinct names exist; 24 first names by
    // 20 last names give 480 pairs, ample for both pools.
    while (castPool.size() < 64) {
        const QString name = rng.pick(kFirstNames) + QLatin1Char(' ') + rng.pick(kLastNames);
        if (!castPool.contains(name))
            castPool << name;
    }
    QStringList directorPool;
    while (directorPool.size() < 24) {
        const QString name = rng.pick(kFirstNames) + QLatin1Char(' ') + rng.pick(kLastNames);
        if (!directorPool.contains(name) && !castPool.contains(name))
            directorPool << name;
    }

    QSet<QString> used;
    // Redraws until a title not yet handed out appears, checked across movies and series together,
    // so no two titles share a name.
    auto uniqueTitle = [&](bool series) {
        for (;;) {
            QString t;
            // Movies draw one of four patterns and series one of three, so only movies reach the
            // colon pattern in the default branch.
            switch (rng.below(series ? 3 : 4)) {
            case 0: t = QStringLiteral("The %1 %2").arg(rng.pick(kAdjectives), rng.pick(kNouns)); break;
            case 1: t = series ? QStringLiteral("%1 %2s").arg(rng.pick(kPlaces), rng.pick(kNouns))
                               : QStringLiteral("%1 of %2").arg(rng.pick(kNouns), rng.pick(kPlaces));
                break;
            case 2: t = series ? QStringLiteral("The %1 Files").arg(rng.pick(kPlaces))
                               : QStringLiteral("%1 %2").arg(rng.pick(kAdjectives), rng.pick(kNouns));
                break;
            default: t = QStringLiteral("%1: %2 %3").arg(rng.pick(kPlaces), rng.pick(kAdjectives), rng.pick(kNouns)); break;
            }
            if (!used.contains(t)) {
                used.insert(t);
                return t;
            }
        }
    };

    // The id is passed in rather than drawn, so the calling loops alone decide the ids.
    auto make = [&](qint64 id, bool series) {
        SampleTitle t;
        t.id = id;
        t.series = series;
        t.title = uniqueTitle(series);
        t.slug = slugOf(t.title);
        // Years run from 1988 to 2025, since below(38) yields 0 to 37.
        t.year = 1988 + rng.below(38);
        // Days stop at 28 so every month gives a real date; e.g. year 1999, month draw 1 and day
        // draw 14 give "1999-02-15".
        t.releaseDate = QStringLiteral("%1-%2-%3").arg(t.year).arg(two(1 + rng.below(12))).arg(two(1 + rng.below(28)));
        // Series runtimes fall in 22 to 61 and movie runtimes in 84 to 168.
        t.runtime = series ? 22 + rng.below(40) : 84 + rng.below(85);
        // Ratings are text from "5.0" to "8.9", with the whole part drawn before the fraction.
        t.rating = QStringLiteral("%1.%2").arg(5 + rng.below(4)).arg(rng.below(10));
        t.votes = 120 + rng.below(24000);
        t.resolution = rng.pick(kResolutions);
        // Each title only takes genres of its own kind, so movie and series titles keep to their
        // separate id ranges.
        const QList<SampleCategory> &cats = series ? seriesCategories : movieCategories;
        // The target of one to three categories is drawn once in the initialiser; duplicates are
        // redrawn until it is reached.
        for (int n = 1 + rng.below(3); t.categoryIds.size() < n;) {
            const int c = rng.pick(cats).id;
            if (!t.categoryIds.contains(c))
                t.categoryIds << c;
        }
        // A target of zero tags skips the loop without any draw.
        for (int n = rng.below(3); t.tagIds.size() < n;) {
            const int tag = rng.pick(tags).id;
            if (!t.tagIds.contains(tag))
                t.tagIds << tag;
        }
        // The first of these three to five cast members becomes the name in the overview sentence.
        for (int n = 3 + rng.below(3); t.casts.size() < n;) {
            const QString c = rng.pick(castPool);
            if (!t.casts.contains(c))
                t.casts << c;
        }
        t.directors << rng.pick(directorPool);
        // One title in six draws a second director, which is dropped when it repeats the first, so
        // the list holds one or two names.
        if (rng.below(6) == 0) {
            const QString second = rng.pick(directorPool);
            if (!t.directors.contains(second))
                t.directors << second;
        }
        t.overview = QStringLiteral("%1 plays %2 who %3.").arg(t.casts.first(), rng.pick(kRoles), rng.pick(kPlots));
        t.tagline = rng.pick(kTaglines);
        t.collectionId = 0;
        // One title in five joins a collection of its own kind; the filtered list is never empty
        // because both kinds of collection exist.
        if (rng.below(5) == 0) {
            QList<int> fitting;
            for (const SampleCollection &c : collections) {
                if (c.series == series)
                    fitting << c.id;
            }
            t.collectionId = rng.pick(fitting);
        }
        // About one title in 29 is adult; adult titles are left out of home rows and of the
        // padding in makeLongListings.
        t.adult = rng.below(29) == 0;
        t.views = rng.below(90000);
        // The first pages of each listing show every state of a card: titles without a
        // resolution or a rating, adult ones and titles too long for one line.
        if (const qint64 p = id - (series ? 5001 : 1001); p < 40) {
            if (p % 7 == 3)
                t.resolution.clear();
            if (p % 9 == 4)
                t.rating.clear();
            if (p % 13 == 2)
                t.adult = true;
            if (p % 11 == 5) {
                t.title += QStringLiteral(": The Long Road Home Through the Northern Valleys");
                // Image addresses come from the slug, so it is rebuilt from the lengthened title
                // and capped at 80 characters by slugOf.
                t.slug = slugOf(t.title);
            }
        }
        titles.append(t);
    };
    for (int i = 0; i < 264; ++i)
        make(1001 + i, false);
    for (int i = 0; i < 118; ++i)
        make(5001 + i, true);
    // Later additions come after the series, so the titles above keep their ids and contents;
    // with them the catalogue has more than 400 posters to browse.
    for (int i = 0; i < 40; ++i)
        make(1265 + i, false);
    // Runs once all titles exist and makes no draws; the first cast name drawn is the one given
    // extra titles.
    makeLongListings(castPool.first());
}

// Runs inside makeTitles, before makeHomeRows, so the padded tag and collection also feed the home
// rows built from them.
void SampleCatalogue::makeLongListings(const QString &castName)
{
    // One tag, one category and one collection of each kind, and one cast member, hold enough
    // titles for three pages and more, so the listings page in front of the user. Titles are
    // taken in id order without touching the generator, so everything else stays as it was.
    constexpr int kLong = 70; // pages hold 32 titles
    // Counts titles of the kind that already qualify, then walks the list in order adding the
    // property to non-adult titles lacking it until the count reaches kLong. add may refuse a
    // title by returning false, and if the list runs out first the listing stays shorter. Adult
    // titles are neither counted nor changed.
    auto lengthen = [this](bool series, auto has, auto add) {
        int count = 0;
        for (const SampleTitle &t : titles)
            count += t.series == series && !t.adult && has(t);
        for (SampleTitle &t : titles) {
            if (count >= kLong)
                break;
            if (t.series == series && !t.adult && !has(t) && add(t))
                ++count;
        }
    };
    // Both passes edit the same titles list, each touching only titles of its own kind.
    for (const bool series : {false, true}) {
        const int tagId = tag(series ? QStringLiteral("Feel Good") : QStringLiteral("Time Travel"))->id;
        lengthen(series, [=](const SampleTitle &t) { return t.tagIds.contains(tagId); },
                 [=](SampleTitle &t) {
                     t.tagIds << tagId;
                     return true;
                 });
        // Reordering the genre lists in makeCategoriesAndTags changes which category these indexes
        // select.
        const int categoryId = series ? seriesCategories.at(3).id : movieCategories.at(6).id; // Crime, Drama
        lengthen(series, [=](const SampleTitle &t) { return t.categoryIds.contains(categoryId); },
                 [=](SampleTitle &t) {
                     t.categoryIds << categoryId;
                     return true;
                 });
        // The lookup is limited to the matching kind, and both names exist among collections of
        // that kind.
        const int collectionId = collection(series ? QStringLiteral("Cozy Crimes") : QStringLiteral("Heist Nights"), series)->id;
        lengthen(series, [=](const SampleTitle &t) { return t.collectionId == collectionId; },
                 [=](SampleTitle &t) {
                     // A title already in another collection is skipped without counting, and the
                     // walk moves on to later titles.
                     if (t.collectionId != 0)
                         return false; // a title belongs to one collection
                     t.collectionId = collectionId;
                     return true;
                 });
        // The name is appended after the drawn cast, so it never becomes the lead named in an
        // overview.
        lengthen(series, [=](const SampleTitle &t) { return t.casts.contains(castName); },
                 [=](SampleTitle &t) {
                     t.casts << castName;
                     return true;
                 });
    }
}

// Runs after makeHomeRows, so the new tag and collection reach titles but no home row.
void SampleCatalogue::addNamesThatNeedEncoding()
{
    // A tag and a collection whose names hold a slash and an ampersand, so a chip's listing
    // shows the name travelling encoded in the request path. Added last, so every other title,
    // tag and collection keeps what it had.
    const int tagId = int(tags.size()) + 1;
    // The new tag id is the count plus one, 15, valid because tags are numbered from 1 without
    // gaps; collections are scanned for their highest id instead, giving 11.
    tags.append({tagId, QStringLiteral("Cats & Dogs / Pets")});
    int collectionId = 0;
    for (const SampleCollection &c : collections)
        collectionId = qMax(collectionId, c.id);
    ++collectionId;
    collections.append({collectionId, QStringLiteral("Rock & Roll / Blues"), false});
    // Spreads both by id alone, with no draws: e.g. movie 1003 leaves remainder 2 by 7 and 1 by 6,
    // so it gets the tag if it has fewer than three tags and joins the collection if it has none.
    // Adult titles are included here.
    for (SampleTitle &t : titles) {
        if (t.id % 7 == 2 && t.tagIds.size() < 3)
            t.tagIds << tagId;
        if (!t.series && t.collectionId == 0 && t.id % 6 == 1)
            t.collectionId = collectionId;
    }
}

// Each row holds a heading, a listing kind, the tag or collection name behind it (empty for plain
// rows) and up to 14 or 16 title ids.
void SampleCatalogue::makeHomeRows()
{
    // Keeps non-adult titles passing keep, stable-sorts them by better so ties stay in list order,
    // and returns the ids of the first count, or fewer when fewer qualify. The pointers into
    // titles live only inside this call.
    auto pick = [this](auto keep, auto better, int count) {
        QList<const SampleTitle *> chosen;
        for (const SampleTitle &t : titles) {
            if (!t.adult && keep(t))
                chosen << &t;
        }
        std::stable_sort(chosen.begin(), chosen.end(), [&](const SampleTitle *a, const SampleTitle *b) { return better(*a, *b); });
        QList<qint64> ids;
        for (const SampleTitle *t : chosen.mid(0, count))
            ids << t->id;
        return ids;
    };
    auto byViews = [](const SampleTitle &a, const SampleTitle &b) { return a.views > b.views; };
    // Release dates are zero-padded "yyyy-MM-dd" text, so comparing strings orders them by date,
    // newest first.
    auto byYear = [](const SampleTitle &a, const SampleTitle &b) { return a.releaseDate > b.releaseDate; };
    // Ratings are parsed on every comparison; an emptied rating parses as 0 and so sorts after
    // every rated title.
    auto byRating = [](const SampleTitle &a, const SampleTitle &b) { return a.rating.toDouble() > b.rating.toDouble(); };
    auto movie = [](const SampleTitle &t) { return !t.series; };
    auto serie = [](const SampleTitle &t) { return t.series; };
    // Resolves the tag id once and returns a filter holding it by value, so the filter stays
    // usable after this lambda returns.
    auto withTag = [this](bool series, const QString &name) {
        const int id = tag(name)->id;
        return [=](const SampleTitle &t) { return t.series == series && t.tagIds.contains(id); };
    };
    auto inCollection = [this](bool series, const QString &name) {
        const int id = collection(name, series)->id;
        return [=](const SampleTitle &t) { return t.collectionId == id; };
    };

    homeRows.append({QStringLiteral("Trending Movies"), QStringLiteral("movie"), QString(), pick(movie, byViews, 16)});
    homeRows.append({QStringLiteral("New Series"), QStringLiteral("serie"), QString(), pick(serie, byYear, 16)});
    homeRows.append({QStringLiteral("Heist Nights"), QStringLiteral("movie-collection"), QStringLiteral("Heist Nights"),
                     pick(inCollection(false, QStringLiteral("Heist Nights")), byViews, 14)});
    homeRows.append({QStringLiteral("Time Travel"), QStringLiteral("movie-tag"), QStringLiteral("Time Travel"),
                     pick(withTag(false, QStringLiteral("Time Travel")), byRating, 14)});
    homeRows.append({QStringLiteral("Cozy Crimes"), QStringLiteral("serie-collection"), QStringLiteral("Cozy Crimes"),
                     pick(inCollection(true, QStringLiteral("Cozy Crimes")), byViews, 14)});
    homeRows.append({QStringLiteral("Feel Good Series"), QStringLiteral("serie-tag"), QStringLiteral("Feel Good"),
                     pick(withTag(true, QStringLiteral("Feel Good")), byViews, 14)});
    homeRows.append({QStringLiteral("Top Rated"), QStringLiteral("movie"), QString(), pick(movie, byRating, 16)});
    homeRows.append({QStringLiteral("Award Winners"), QStringLiteral("movie-tag"), QStringLiteral("Award Winner"),
                     pick(withTag(false, QStringLiteral("Award Winner")), byYear, 14)});
}

// Only the match times depend on the clock, so they differ between starts while names, teams and
// ids do not.
void SampleCatalogue::makeLive()
{
    Lcg rng{777};
    const QDateTime now = QDateTime::currentDateTime();

    // Matches of the sports group, the first few airing now.
    const QList<QPair<QString, QStringList>> leagues{
        {QStringLiteral("Premier Cup"), {"Harbor City FC", "Northgate United", "Redmoor Rovers", "Avalon Athletic",
                                         "Saltmarsh Town", "Kestrel Bay FC"}},
        {QStringLiteral("Continental League"), {"Eastfield Lions", "Highgate Wanderers", "Marlow Albion",
                                                "Larkhill Rangers"}},
        {QStringLiteral("Metro Basketball"), {"Brightwater Comets", "Cold Spring Hawks", "Riverside Giants",
                                              "Northgate Storm"}}};
    // Sports channels take ids 501 to 516, clear of the 1 to 112 used by the other groups.
    SampleLiveGroup sports{QStringLiteral("Sports"), QStringLiteral("sport"), {}};
    qint64 id = 501;
    // Leagues rotate by index, so matches 0, 3, 6 and so on go to the first league.
    for (int i = 0; i < 16; ++i) {
        const auto &[league, teams] = leagues.at(i % leagues.size());
        const int home = rng.below(int(teams.size()));
        int away = rng.below(int(teams.size()));
        // A clash moves the away side to the next team, wrapping at the end of the list, so the
        // two teams always differ.
        if (away == home)
            away = (home + 1) % int(teams.size());
        SampleChannel c;
        c.id = id++;
        c.type = QStringLiteral("sport");
        c.group = sports.title;
        c.leagueTitle = league;
        c.homeTitle = teams.at(home);
        c.awayTitle = teams.at(away);
        c.title = c.homeTitle + QStringLiteral(" vs ") + c.awayTitle;
        c.slug = slugOf(c.title);
        // Matches are 5400 seconds (90 minutes) apart, starting 4.5 hours before now: i 0 to 2 lie
        // in the past, i 3 falls at now and later ones ahead; seconds print as 00.
        c.matchDate = now.addSecs(qint64(i - 3) * 5400).toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
        c.description = QStringLiteral("%1: %2 host %3.").arg(league, c.homeTitle, c.awayTitle);
        // The three matches that started before now carry the LIVE banner.
        c.bannerText = i < 3 ? QStringLiteral("LIVE") : QString();
        // Every fourth match, i 3, 7, 11 and 15, is premium.
        c.premium = i % 4 == 3;
        channels.append(c);
        sports.channelIds << c.id;
    }
    liveGroups.append(sports);

    // Each entry is group title, channel type, name suffixes and the number of channels to make;
    // the counts add up to 112.
    const QList<std::tuple<QString, QString, QStringList, int>> groups{
        {QStringLiteral("News"), QStringLiteral("news"), {"News", "24", "World", "Today", "Report", "Live"}, 40},
        {QStringLiteral("Movies & Series"), QStringLiteral("entertainment"), {"Cinema", "Drama", "Prime", "Classics", "Max", "Plus"}, 26},
        {QStringLiteral("Kids"), QStringLiteral("kids"), {"Kids", "Junior", "Toons", "Play"}, 14},
        {QStringLiteral("Music"), QStringLiteral("music"), {"Hits", "Beats", "Radio", "Vibes"}, 12},
        {QStringLiteral("Documentary"), QStringLiteral("docs"), {"Planet", "Discovery", "History", "Nature", "Science"}, 20}};
    // Ids restart at 1 and run on across these groups.
    id = 1;
    for (const auto &[title, type, suffixes, count] : groups) {
        SampleLiveGroup group{title, type, {}};
        // The set is rebuilt for each group, so names are unique within a group only.
        QSet<QString> names;
        // Terminates because each group has more place and suffix pairs than channels asked for,
        // e.g. 12 places by 6 suffixes give 72 pairs for 40 news channels.
        while (group.channelIds.size() < count) {
            const QString name = QStringLiteral("%1 %2").arg(rng.pick(kPlaces), rng.pick(suffixes));
            if (names.contains(name))
                continue;
            names.insert(name);
            SampleChannel c;
            c.id = id++;
            c.title = name;
            c.slug = slugOf(name);
            c.type = type;
            c.group = title;
            c.description = QStringLiteral("%1 around the clock on %2.").arg(title, name);
            c.premium = rng.below(5) == 0;
            channels.append(c);
            group.channelIds << c.id;
        }
        liveGroups.append(group);
    }

    // Its id comes from test_keys.h and it makes no draws, and it is appended after the groups so
    // their channels keep their ids.
    SampleChannel secure;
    secure.id = kClearKeyChannelId;
    secure.title = QStringLiteral("Tavlion Premiere");
    secure.slug = slugOf(secure.title);
    secure.type = QStringLiteral("entertainment");
    secure.group = QStringLiteral("Movies & Series");
    secure.description = QStringLiteral("Premieres around the clock, protected with clear-key encryption.");
    secure.premium = false;
    channels.append(secure);
    // Prepended so it opens the group whose title matches its group.
    for (SampleLiveGroup &g : liveGroups) {
        if (g.title == secure.group)
            g.channelIds.prepend(secure.id);
    }
}

// The first entry with the id wins; null when none matches.
const SampleTitle *SampleCatalogue::title(qint64 id) const
{
    for (const SampleTitle &t : titles) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

const SampleChannel *SampleCatalogue::channel(qint64 id) const
{
    for (const SampleChannel &c : channels) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

const SampleLiveGroup *SampleCatalogue::liveGroup(const QString &title) const
{
    for (const SampleLiveGroup &g : liveGroups) {
        if (g.title == title)
            return &g;
    }
    return nullptr;
}

// Names compare without regard to case, so "time travel" finds the "Time Travel" tag.
const SampleTag *SampleCatalogue::tag(const QString &name) const
{
    for (const SampleTag &t : tags) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Only collections of the requested kind match, so a movie and a series collection could share a
// name.
const SampleCollection *SampleCatalogue::collection(const QString &name, bool series) const
{
    for (const SampleCollection &c : collections) {
        if (c.series == series && c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The timestamps are fixed strings, identical for every category, and the genre key is left out
// when the genre id is 0.
QJsonObject SampleCatalogue::categoryJson(const SampleCategory &category)
{
    QJsonObject o{{QStringLiteral("id"), category.id},
                  {QStringLiteral("name"), category.name},
                  {QStringLiteral("created_at"), QStringLiteral("2024-03-11T09:20:00.000000Z")},
                  {QStringLiteral("updated_at"), QStringLiteral("2025-10-02T16:45:00.000000Z")}};
    // Tags and collections have no genre behind them.
    if (category.tmdbGenreId)
        o.insert(QStringLiteral("tmdb_genre_id"), category.tmdbGenreId);
    return o;
}

// Names come from the single instance; ids with no match are dropped silently, and since category
// ids are distinct across both lists each id adds at most one entry.
QJsonObject SampleCatalogue::titleJson(const SampleTitle &t, const QString &origin)
{
    const SampleCatalogue &catalogue = instance();
    QJsonArray categories;
    for (int id : t.categoryIds) {
        for (const QList<SampleCategory> *list : {&catalogue.movieCategories, &catalogue.seriesCategories}) {
            for (const SampleCategory &c : *list) {
                if (c.id == id)
                    categories.append(QJsonObject{{QStringLiteral("id"), c.id},
                                                  {QStringLiteral("tmdb_genre_id"), c.tmdbGenreId},
                                                  {QStringLiteral("name"), c.name}});
            }
        }
    }
    QJsonArray tagList;
    for (int id : t.tagIds) {
        for (const SampleTag &tag : catalogue.tags) {
            if (tag.id == id)
                tagList.append(QJsonObject{{QStringLiteral("id"), tag.id}, {QStringLiteral("name"), tag.name}});
        }
    }
    // Portraits use the slug of the person's name, e.g. "Ada Stone" gives
    // ".../images/ada-stone.png?w=300&h=450".
    QJsonArray casts;
    for (const QString &name : t.casts)
        casts.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("profile_path"), imageUrl(origin, slugOf(name), 300, 450)}});

    // Year, runtime, vote count and both external ids go out as strings, while id and views are
    // numbers. For id 1001, tmdb_id is 1001*37+11 = "37048" and imdb_id is "tt" plus 131138 padded
    // to seven digits, "tt0131138". An Undefined value makes QJsonObject drop the key, so a
    // cleared rating or resolution is absent rather than empty.
    return {{QStringLiteral("id"), t.id},
            {QStringLiteral("title"), t.title},
            {QStringLiteral("year"), QString::number(t.year)},
            {QStringLiteral("poster_path"), QStringLiteral("/%1.png").arg(t.slug)},
            {QStringLiteral("poster"), imageUrl(origin, t.slug)},
            {QStringLiteral("overview"), t.overview},
            {QStringLiteral("original_title"), t.title},
            {QStringLiteral("tmdb_id"), QString::number(t.id * 37 + 11)},
            {QStringLiteral("imdb_id"), QStringLiteral("tt%1").arg(t.id * 131 + 7, 7, 10, QLatin1Char('0'))},
            {QStringLiteral("release_date"), t.releaseDate},
            {QStringLiteral("runtime"), QString::number(t.runtime)},
            {QStringLiteral("rating"), t.rating.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(t.rating)},
            {QStringLiteral("vote_count"), QString::number(t.votes)},
            {QStringLiteral("resolution"),
             t.resolution.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(t.resolution)},
            {QStringLiteral("backdrop_path"), imageUrl(origin, t.slug, 1280, 720)},
            {QStringLiteral("directors"), QJsonArray::fromStringList(t.directors)},
            {QStringLiteral("tagline"), t.tagline},
            {QStringLiteral("type"), t.series ? QStringLiteral("tv-show") : QStringLiteral("movie")},
            {QStringLiteral("is_bookmark"), 0},
            {QStringLiteral("categories"), categories},
            {QStringLiteral("tags"), tagList},
            {QStringLiteral("casts"), casts},
            {QStringLiteral("views"), t.views},
            {QStringLiteral("is_adult"), t.adult ? 1 : 0}};
}

// Links are added only on request, each address encrypted with the caller's key and iv.
QJsonObject SampleCatalogue::channelJson(const SampleChannel &c, const QString &origin, bool withLinks,
                                         const QString &aesKey, const QString &aesIv)
{
    QJsonObject o{{QStringLiteral("id"), c.id},
                  {QStringLiteral("title"), c.title},
                  {QStringLiteral("logo"), imageUrl(origin, c.slug, 256, 256)},
                  {QStringLiteral("type"), c.type},
                  {QStringLiteral("is_show_premium_btn"), c.premium ? 1 : 0},
                  {QStringLiteral("is_show_player_logo"), 1},
                  {QStringLiteral("is_show_default_link"), 1},
                  {QStringLiteral("description"), c.description},
                  {QStringLiteral("banner_text"), c.bannerText},
                  {QStringLiteral("freeable_text"), c.premium ? QString() : QStringLiteral("Free to watch")}};
    // Only channels typed "sport" carry league, team and match fields; the clear-key channel and
    // other types leave them out.
    if (c.type == QLatin1String("sport")) {
        o.insert(QStringLiteral("league_title"), c.leagueTitle);
        o.insert(QStringLiteral("home_title"), c.homeTitle);
        o.insert(QStringLiteral("away_title"), c.awayTitle);
        o.insert(QStringLiteral("home_logo"), imageUrl(origin, slugOf(c.homeTitle), 256, 256));
        o.insert(QStringLiteral("away_logo"), imageUrl(origin, slugOf(c.awayTitle), 256, 256));
        o.insert(QStringLiteral("match_date"), c.matchDate);
    }
    if (withLinks) {
        QJsonArray links;
        const QList<QPair<QString, QString>> servers{{QStringLiteral("Server 1"), QStringLiteral("1080p")},
                                                     {QStringLiteral("Server 2"), QStringLiteral("720p")}};
        for (int i = 0; i < servers.size(); ++i) {
            const QString address = QStringLiteral("%1/media/%2%3.mp4")
                                        .arg(origin, c.slug, i == 0 ? QString() : QStringLiteral("-sd"));
            // Link ids are the channel id times ten plus the server index, so channel 501 gives
            // 5010 and 5011 and links of different channels never share an id.
            links.append(QJsonObject{
                {QStringLiteral("id"), c.id * 10 + i},
                {QStringLiteral("server_id"), i + 1},
                {QStringLiteral("server_name"), servers.at(i).first},
                {QStringLiteral("url"), TestKeys::aesEncrypt(aesKey, aesIv, address.toUtf8())},
                {QStringLiteral("viewable"), QStringLiteral("1")},
                {QStringLiteral("resolution"), servers.at(i).second},
                {QStringLiteral("referer"), origin + QLatin1Char('/')},
                {QStringLiteral("user-agent"), QStringLiteral("Tavlion/1.5")},
                {QStringLiteral("type"), QStringLiteral("default")}});
        }
        o.insert(QStringLiteral("streaming_links"), links);
    }
    return o;
}
