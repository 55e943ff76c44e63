#pragma once

// What the title detail stores keep about their requests on the way: which detail reply may
// still land, and which bookmark changes have not finished yet.

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>

// One kind of detail (a movie, a series, an episode, a title's suggestions). A page shows one
// at a time, so only a reply for the id asked for last may land; of the replies for that id,
// none older than one already applied lands, so a slow first answer cannot undo a newer one
// (the reload after a bookmark change, say).
class DetailRequests
{
public:
    struct Ticket
    {
        QString id;
        quint64 serial = 0;
    };

    Ticket ask(const QString &id)
    {
        m_askedId = id;
        return {id, ++m_serial};
    }

    // True, and the ticket counts as applied, when its reply may land.
    bool accept(const Ticket &ticket)
    {
        if (ticket.id != m_askedId || ticket.serial < m_applied)
            return false;
        m_applied = ticket.serial;
        return true;
    }

    const QString &askedId() const { return m_askedId; }

    // Forgets the id asked for; no ticket handed out so far may land any more.
    void reset()
    {
        m_askedId.clear();
        m_applied = ++m_serial;
    }

private:
    QString m_askedId;
    quint64 m_serial = 0;
    quint64 m_applied = 0;
};

// Bookmark changes on their way, by title. A change counts until the detail reloaded after it
// has landed, or until one of its requests ended without a reply to apply: until then the page
// still shows the old state, and a second press would send the same change again.
class PendingBookmarks
{
    struct Mark
    {
        std::weak_ptr<QSet<QString>> keys;
        QString key;
        ~Mark()
        {
            if (const auto set = keys.lock())
                set->remove(key);
        }
    };

public:
    // Held by every callback of one change; the title is free again once the last one is gone.
    using Hold = std::shared_ptr<const void>;

    // A hold on `key`, or null while another change of it is still on its way.
    Hold take(const QString &key)
    {
        if (m_keys->contains(key))
            return nullptr;
        m_keys->insert(key);
        auto mark = std::make_shared<Mark>();
        mark->keys = m_keys;
        mark->key = key;
        return mark;
    }

    bool contains(const QString &key) const { return m_keys->contains(key); }
    bool isEmpty() const { return m_keys->isEmpty(); }

private:
    std::shared_ptr<QSet<QString>> m_keys = std::make_shared<QSet<QString>>();
};
