#pragma once

#include "catalogue_data.h"
#include "sample_routes.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// The member's bookmarks and watch history. They live in memory while the service runs, so
// what the client adds or deletes shows up in the next answer.

struct Bookmark
{
    qint64 id;
    QString memberId;
    qint64 titleId;
};

struct HistoryEntry
{
    qint64 id;
    qint64 titleId;
};

struct MemberLibrary
{
    QList<Bookmark> bookmarks; // newest first
    qint64 nextBookmarkId = 1;
    QList<HistoryEntry> history; // most recently watched first
    qint64 nextHistoryId = 1;
    QHash<qint64, qint64> lastPlayedEpisode; // series id -> episode id

    const Bookmark *bookmarkOf(qint64 titleId) const
    {
        for (const Bookmark &b : bookmarks) {
            if (b.titleId == titleId)
                return &b;
        }
        return nullptr;
    }

    void watched(qint64 titleId)
    {
        qint64 id = 0;
        for (qsizetype i = 0; i < history.size(); ++i) {
            if (history.at(i).titleId == titleId) {
                id = history.takeAt(i).id;
                break;
            }
        }
        history.prepend({id ? id : nextHistoryId++, titleId});
    }
};

// A library as a first visit finds it: a few popular titles bookmarked and watched.
std::shared_ptr<MemberLibrary> seededMemberLibrary();

// A listing title as the member sees it: with their bookmark of it.
QJsonObject titleFor(const SampleTitle &t, const MemberLibrary &library, const QString &origin);

// Adding, deleting and listing bookmarks; listing and deleting the watch history.
void installMemberLibraryRoutes(SampleContext &ctx, const std::shared_ptr<MemberLibrary> &library);
