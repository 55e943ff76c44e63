/*
 * Keeps decoded pictures in a hash of entries, each with its byte cost, its holders and its place
 * in a recency list whose front is the least recently shown. insert, hold and touch move a key to
 * the back of that list; insert and setMaxBytes then call makeRoom, which evicts from the front
 * until the total fits. Eviction removes the entry first and only then tells each holder, so a
 * holder that calls release or hold from pictureEvicted finds nothing left.
 */
#include "utils/widgets/picture_budget.h"

// A negative limit is clamped to 0, which leaves room for nothing but the newest entry.
PictureBudget::PictureBudget(qint64 maxBytes) : m_maxBytes(qMax<qint64>(0, maxBytes)) {}

PictureBudget::~PictureBudget()
{
    // Views may outlive the loader that owns the budget; they must not keep pictures it no
    // longer counts.
    while (!m_order.empty())
        evict(m_order.front());
}

void PictureBudget::setMaxBytes(qint64 bytes)
{
    m_maxBytes = qMax<qint64>(0, bytes);
    // The newest key is passed as the one to keep, so lowering the limit never evicts the most
    // recently shown picture.
    makeRoom(m_order.empty() ? QString() : m_order.back());
}

void PictureBudget::insert(const QString &key, const QImage &image)
{
    if (image.isNull())
        return;
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // A new decode of the same address and size: the holders keep the old pixels until they
        // ask again, so they are told now.
        evict(key);
    }
    Entry entry;
    entry.image = image;
    entry.bytes = costOf(image);
    // The list node's iterator is stored in the entry so that touch, hold and evict reach its
    // place in constant time.
    m_order.push_back(key);
    entry.order = std::prev(m_order.end());
    m_total += entry.bytes;
    m_entries.insert(key, std::move(entry));
    // makeRoom runs after the entry is counted, so even a picture larger than the whole limit
    // stays as the only entry.
    makeRoom(key);
}

QImage PictureBudget::find(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? QImage() : it->image;
}

void PictureBudget::touch(const QString &key)
{
    const auto it = m_entries.find(key);
    // An unknown key or a key that is already newest leaves the order as it is.
    if (it == m_entries.end() || std::next(it->order) == m_order.end())
        return;
    m_order.splice(m_order.end(), m_order, it->order);
}

QImage PictureBudget::hold(const QString &key, Holder *holder)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return {};
    // A holder is listed at most once, so one release removes it however often it called hold.
    if (!it->holders.contains(holder))
        it->holders.append(holder);
    m_order.splice(m_order.end(), m_order, it->order);
    return it->image;
}

void PictureBudget::release(const QString &key, Holder *holder)
{
    const auto it = m_entries.find(key);
    if (it != m_entries.end())
        it->holders.removeAll(holder);
}

int PictureBudget::holderCount(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? 0 : int(it->holders.size());
}

void PictureBudget::evict(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    // The holder list is copied because the entry is erased before the callbacks run.
    const QList<Holder *> holders = it->holders;
    m_total -= it->bytes;
    m_order.erase(it->order);
    m_entries.erase(it);
    for (Holder *holder : holders)
        holder->pictureEvicted(key);
}

void PictureBudget::makeRoom(const QString &keep)
{
    // The loop stops when the total fits or when only the kept key is left.
    while (m_total > m_maxBytes && !m_order.empty()) {
        const QString oldest = m_order.front();
        if (oldest == keep) {
            if (m_order.size() == 1)
                return;
            // The newest stays; the next oldest goes instead.
            evict(*std::next(m_order.begin()));
            continue;
        }
        evict(oldest);
    }
}
