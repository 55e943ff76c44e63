/*
 * Builds the specs of the three chip pages and gives each section the two conversions a chip needs
 * from its entry. Each builder fills one ChipPageSpec with the provider loads to run, then section
 * 0 for movies and section 1 for series. Each section gets an entries getter, a key suffix, a
 * look, the listing it opens and its argument fields. The two look helpers differ in layout,
 * colours, compactness and scale factors, so a section's whole look is one call. For each entry,
 * chipKey names the chip and argumentMap fills the arguments of the listing the chip opens.
 */
#include "screens/gener/chip_page_table.h"

#include "provider/movie_provider.h"

namespace {

using Field = ChipSectionSpec::Field;
using Layout = ChipLook::Layout;

const QString kMovies = QStringLiteral("Movies");
const QString kSeries = QStringLiteral("Series");

// A grid look that only varies in the unhighlighted scale: a highlighted tile keeps its full width
// and gives up a little height.
ChipLook blueGrid(QSizeF otherwise)
{
    ChipLook look;
    look.layout = Layout::Grid;
    look.baseColor = Qt::black;
    look.gradientColors = {QColor(0x21, 0x93, 0xB0), QColor(0x6D, 0xD5, 0xED)};
    look.compact = false;
    look.scaleHighlighted = {1.0, 0.98};
    look.scaleOtherwise = otherwise;
    return look;
}

// Both sections of a page start their lines at the left edge, under their headings: chips of one
// page share one alignment.
ChipLook tealWrap(QSizeF highlighted, QSizeF otherwise)
{
    ChipLook look;
    look.layout = Layout::WrapFromLeft;
    look.baseColor = QColor(0x1B, 0x64, 0x72);
    look.gradientColors = {QColor(0x1B, 0x64, 0x72), QColor(0x12, 0x5A, 0x69)};
    look.compact = true;
    look.scaleHighlighted = highlighted;
    look.scaleOtherwise = otherwise;
    return look;
}

} // namespace

// An entry with id 42 in a section with suffix "ser" gets "42ser". Without an id the key is the
// suffix alone, and with an empty suffix it is the id alone.
QString ChipSectionSpec::chipKey(const MovieCategory &entry) const
{
    const QString id = entry.id ? QString::number(*entry.id) : QString();
    return id + keySuffix;
}

ArgumentMap ChipSectionSpec::argumentMap(const MovieCategory &entry) const
{
    ArgumentMap map;
    // One map entry per argument pair, in table order. A Name field passes the optional name as it
    // is. An Id field passes the id as decimal text, so 7 becomes "7", or a null value when there
    // is no id.
    for (const auto &[key, field] : arguments) {
        if (field == Field::Name)
            map.insert(key, entry.name);
        else
            map.insert(key, entry.id ? std::optional<QString>(QString::number(*entry.id)) : std::nullopt);
    }
    return map;
}

namespace ChipPageTable {

ChipPageSpec genre()
{
    ChipPageSpec page;
    page.objectName = QStringLiteral("NewGenerList");
    page.hideEmptySections = true;
    // Both lists are requested here; each section then reads only its own.
    page.loads = {&MovieProvider::getCategories, &MovieProvider::getSeriesCategories};

    ChipSectionSpec &movies = page.sections[0];
    movies.heading = kMovies;
    movies.entries = &MovieProvider::movieCategories;
    movies.look = blueGrid({0.88, 0.87});
    movies.opens = ChipListing::MoviesByTags;
    movies.arguments = {{QStringLiteral("title"), Field::Name}, {QStringLiteral("category"), Field::Id}};

    ChipSectionSpec &series = page.sections[1];
    series.heading = kSeries;
    series.entries = &MovieProvider::seriesCategories;
    // Movie chips key on the bare id, so this suffix is what keeps series 7 ("7ser") apart from
    // movie 7 ("7").
    series.keySuffix = QStringLiteral("ser");
    series.look = blueGrid({0.88, 0.87});
    series.opens = ChipListing::SeriesByTags;
    series.arguments = {{QStringLiteral("tag"), Field::Name}, {QStringLiteral("category"), Field::Id}};
    return page;
}

ChipPageSpec tags()
{
    ChipPageSpec page;
    page.objectName = QStringLiteral("NewTagsList");
    page.divider = true;
    // This single load fills both sections, which read the same list.
    page.loads = {&MovieProvider::getAllTags};

    // Every tag twice: once leading to its movies, once to its series.
    ChipSectionSpec &movies = page.sections[0];
    movies.heading = kMovies;
    movies.entries = &MovieProvider::tags;
    movies.keySuffix = QStringLiteral("mov");
    movies.look = blueGrid({0.89, 0.88});
    movies.opens = ChipListing::MoviesByTags;
    movies.arguments = {{QStringLiteral("tag"), Field::Name}};
    movies.selectsOnClick = true;
    movies.selectsOnActivate = true;

    ChipSectionSpec &series = page.sections[1];
    series.heading = kSeries;
    // Same list as the movie section, so the "mov" and "ser" suffixes are all that keep a tag's
    // two chips apart by key.
    series.entries = &MovieProvider::tags;
    series.keySuffix = QStringLiteral("ser");
    series.look = blueGrid({0.89, 0.88});
    series.opens = ChipListing::SeriesByTags;
    series.arguments = {{QStringLiteral("tag"), Field::Name}};
    // Unlike the movie section, a click here opens the listing without selecting the chip first.
    series.selectsOnActivate = true;
    return page;
}

ChipPageSpec collections()
{
    ChipPageSpec page;
    page.objectName = QStringLiteral("NewCollectionsList");
    page.divider = true;
    page.loads = {&MovieProvider::getMovieCollections, &MovieProvider::getSeriesCollections};

    ChipSectionSpec &movies = page.sections[0];
    movies.heading = kMovies;
    movies.entries = &MovieProvider::movieCollections;
    movies.keySuffix = QStringLiteral("tag");
    movies.look = tealWrap({1.0, 0.99}, {0.88, 0.87});
    movies.opens = ChipListing::MoviesByCollections;
    // The collection's name fills both the tag and the title argument; the id is not passed.
    movies.arguments = {{QStringLiteral("tag"), Field::Name}, {QStringLiteral("title"), Field::Name}};
    movies.selectsOnClick = true;
    movies.selectsOnActivate = true;

    ChipSectionSpec &series = page.sections[1];
    series.heading = kSeries;
    series.entries = &MovieProvider::seriesCollections;
    series.keySuffix = QStringLiteral("tagSer");
    series.look = tealWrap({1.0, 0.98}, {0.89, 0.88});
    series.opens = ChipListing::SeriesByCollections;
    series.arguments = {{QStringLiteral("tag"), Field::Name}, {QStringLiteral("title"), Field::Name}};
    return page;
}

} // namespace ChipPageTable
