#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace simdjson::dom {
class object;
}

// A JSON object held as it came: members in document order, only the first of duplicate keys.
// Values become QVariant: texts QString, integers qint64 (quint64 beyond its range), reals
// double, booleans bool, null a std::nullptr_t variant, arrays QVariantList, objects JsonMap.
class JsonMap
{
public:
    using Member = std::pair<QString, QVariant>;

    static JsonMap fromJson(const simdjson::dom::object &object);

    const QList<Member> &members() const { return m_members; }
    qsizetype size() const { return m_members.size(); }
    bool isEmpty() const { return m_members.isEmpty(); }
    bool contains(const QString &key) const { return m_index.contains(key); }
    // An invalid QVariant when the key is absent.
    QVariant value(const QString &key) const;
    QStringList keys() const;

private:
    QList<Member> m_members;
    QHash<QString, qsizetype> m_index;
};

Q_DECLARE_METATYPE(JsonMap)
