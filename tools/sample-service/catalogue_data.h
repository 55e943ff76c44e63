#pragma once

// The sample service's catalogue: a few hundred movies and series with categories, tags,
// collections and casts, the home rows, and the live groups with their channels and matches.
// Generated the same way at every start, so ids stay put between runs. Pictures point at the
// service's generated images; stream addresses are encrypted as the API sends them.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct SampleCategory
{
    int id;
    int tmdbGenreId;
    QString name;
};

struct SampleTag
{
    int id;
    QString name;
};

struct SampleCollection
{
    int id;
    QString name;
    bool series;
};

struct SampleTitle
{
    qint64 id;
    bool series;
    QString title;
    QString slug;
    int year;
    QString releaseDate;
    QString overview;
    QString tagline;
    int runtime; // minutes (movies) or minutes per episode (series)
    QString rating;
    int votes;
    QString resolution;
    QList<int> categoryIds;
    QList<int> tagIds;
    QStringList casts;
    QStringList directors;
    int collectionId; // 0: none
    bool adult;
    int views;
};

struct SampleChannel
{
    qint64 id;
    QString title;
    QString slug;
    QString type; // "sport" for a match, the group's kind otherwise
    QString group;
    // Matches only.
    QString leagueTitle;
    QString homeTitle;
    QString awayTitle;
    QString matchDate;
    QString description;
    QString bannerText; // "LIVE" on the ones airing now
    bool premium;
};

struct SampleLiveGroup
{
    QString title;
    QString type;
    QList<qint64> channelIds;
};

// A home row: its title, the See More kind and keyword, and its titles.
struct SampleHomeRow
{
    QString title;
    QString type;
    QString keyword;
    QList<qint64> titleIds;
};

class SampleCatalogue
{
public:
    static const SampleCatalogue &instance();

    // The channel whose link is clear-key protected (first in "Movies & Series"); its detail
    // answer comes from routes_clear_key.cpp.
    static constexpr qint64 kClearKeyChannelId = 700;

    QList<SampleTitle> titles; // movies first, then series, then the later movies
    QList<SampleCategory> movieCategories;
    QList<SampleCategory> seriesCategories;
    QList<SampleTag> tags;
    QList<SampleCollection> collections;
    QList<SampleHomeRow> homeRows;
    QList<SampleChannel> channels;
    QList<SampleLiveGroup> liveGroups;

    const SampleTitle *title(qint64 id) const;
    const SampleChannel *channel(qint64 id) const;
    const SampleLiveGroup *liveGroup(const QString &title) const;
    const SampleTag *tag(const QString &name) const;
    const SampleCollection *collection(const QString &name, bool series) const;

    // A title as the listings send it (no links: the detail answers carry those).
    static QJsonObject titleJson(const SampleTitle &title, const QString &origin);
    static QJsonObject categoryJson(const SampleCategory &category);
    // A channel or match; with its stream links, their addresses encrypted with the service's key.
    static QJsonObject channelJson(const SampleChannel &channel, const QString &origin, bool withLinks = false,
                                   const QString &aesKey = {}, const QString &aesIv = {});

    // An image of the service: `<origin>/images/<slug>.png`, sized when `width` is given.
    static QString imageUrl(const QString &origin, const QString &slug, int width = 0, int height = 0);
    static QString slugOf(const QString &text);

private:
    SampleCatalogue();
    void makeCategoriesAndTags();
    void makeTitles();
    void makeLongListings(const QString &castName);
    void makeHomeRows();
    void makeLive();
    void addNamesThatNeedEncoding();
};
