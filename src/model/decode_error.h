#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>
#include <string_view>

// A failed decoding. `record()` and `key()` name the innermost place whose value was of the
// wrong kind (the key is empty when the record's own value was wrong, e.g. not an object);
// `path()` says how the enclosing records led there. Carries no values from the answer, so it
// can be logged and reported without leaking stream addresses or keys.
class DecodeError : public std::exception
{
public:
    DecodeError(std::string_view record, std::string_view key, QString problem);

    const QString &record() const { return m_record; }
    const QString &key() const { return m_key; }
    const QString &problem() const { return m_problem; }
    // Enclosing places, outermost first: "SeriesModel.data > Data.seasons[0] > Seasons.episodes[2]".
    QString path() const;
    const char *what() const noexcept override { return m_what.c_str(); }

    // Used by the reader of an enclosing record or list while the error passes through it.
    void addContext(std::string_view record, std::string_view key, qsizetype index = -1);

private:
    void rebuildWhat();

    QString m_record;
    QString m_key;
    QString m_problem;
    QStringList m_path;
    std::string m_what;
};
