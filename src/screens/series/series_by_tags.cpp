/*
 * Builds a pushed poster-row listing of the series in one tag or one series category, taken from
 * the screen's arguments. The public constructor reads the subject once and hands it to the
 * private one. The row source, the browser options and the stored subject therefore all come from
 * the same ListingSubject. Rows page through MovieProvider, using the category query or the tag
 * query depending on the subject's kind.
 */
#include "screens/series/series_by_tags.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"
#include "utils/log.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::TagOrCategory, UntitledHeader::Tag);
}

PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject, const ArgumentMap &arguments)
{
    // Logs the "tag" argument, or an empty string when there is none. Every subject that is not a
    // category also logs the second line.
    qCInfo(lcTavlion).noquote() << QStringLiteral("#keyww ")
                                       + arguments.value(QStringLiteral("tag"), std::nullopt).value_or(QString());
    if (subject.kind != ListingKind::Category)
        qCInfo(lcTavlion).noquote() << QStringLiteral("#keyww hi");
    MovieProvider &store = stores.get<MovieProvider>();
    // Any kind other than Category is paged with getSeriesByTag.
    return pagedListing(store, subject,
                        subject.kind == ListingKind::Category ? &MovieProvider::getSeriesByCategoryId
                                                              : &MovieProvider::getSeriesByTag);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    return PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Series, TitleOpener::Series);
}

} // namespace

SeriesByTags::SeriesByTags(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : SeriesByTags(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

SeriesByTags::SeriesByTags(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject, argumentMap), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("SeriesByTags"));
}
