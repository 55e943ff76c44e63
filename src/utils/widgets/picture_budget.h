#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <list>

// The one memory budget for decoded pictures, shared by every view of the process.
//
// - Every decoded picture that anything on screen holds is an entry here, counted by its bytes;
//   a view holds the entry's own QImage (implicitly shared, never a copy of its pixels) and
//   registers as a holder, so the budget's cost is exactly what the views keep in memory.
// - When the cost passes the limit, the least recently shown entries go first. Their holders are
//   told at once and let go of the picture (showing it again asks the loader, which reads it
//   back from its disk cache), so no picture outlives its entry.
// - The entry added last always stays, even when it alone is over the limit: a view asked for it
//   and is about to show it.
class PictureBudget
{
public:
    // Something that shows a picture of the budget.
    class Holder
    {
    public:
        // The entry is gone: drop every reference to its picture now.
        virtual void pictureEvicted(const QString &key) = 0;

    protected:
        ~Holder() = default;
    };

    explicit PictureBudget(qint64 maxBytes);
    ~PictureBudget();
    PictureBudget(const PictureBudget &) = delete;
    PictureBudget &operator=(const PictureBudget &) = delete;

    qint64 maxBytes() const { return m_maxBytes; }
    void setMaxBytes(qint64 bytes);
    qint64 totalBytes() const { return m_total; }
    int count() const { return int(m_entries.size()); }
    bool contains(const QString &key) const { return m_entries.contains(key); }

    // Adds (or replaces) a picture as the most recently shown, then makes room.
    void insert(const QString &key, const QImage &image);
    // The picture of `key`, or a null image; does not count as shown.
    QImage find(const QString &key) const;
    // Marks `key` as just shown.
    void touch(const QString &key);

    // `holder` keeps the picture of `key` (which must be in the budget) until it releases it or
    // is told of the eviction. Returns the picture, or a null image when the entry is gone.
    QImage hold(const QString &key, Holder *holder);
    void release(const QString &key, Holder *holder);
    int holderCount(const QString &key) const;

    // Bytes a picture costs: what its pixels take.
    static qint64 costOf(const QImage &image) { return image.sizeInBytes(); }

private:
    struct Entry
    {
        QImage image;
        qint64 bytes = 0;
        std::list<QString>::iterator order;
        QList<Holder *> holders;
    };
    void evict(const QString &key);
    void makeRoom(const QString &keep);

    qint64 m_maxBytes;
    qint64 m_total = 0;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_order; // least recently shown first
};
