#include "screens/series/series_tag_by_cate.h"

#include "provider/app_stores.h"
#include "provider/movie_genre_provider.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::TagOrCategory, UntitledHeader::Tag);
}

PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    MovieGenreProvider &store = stores.get<MovieGenreProvider>();
    return pagedListing(store, subject,
                        subject.kind == ListingKind::Category ? &MovieGenreProvider::getSeriesByCategoryId
                                                              : &MovieGenreProvider::getSeriesByTag);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Series, TitleOpener::Series);
    o.clickSelection = ClickSelection::Full;
    return o;
}

} // namespace

SeriesTagByCate::SeriesTagByCate(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : SeriesTagByCate(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

SeriesTagByCate::SeriesTagByCate(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("SeriesTagByCate"));
}
