/*
 * Keeps the client's preferences as one JSON file of booleans, whole numbers and strings, with
 * "token" and "uPwd" stored only in a protected form. init loads the file and must run first: it
 * sets the path and the DataProtection that reveal and setValue use. Protected values stay in
 * m_protectedForms and are opened lazily by reveal on their first read, which moves them from
 * m_unopened into m_values. Every change rewrites the whole file through persist, which merges the
 * plain values with the protected forms.
 */
#include "utils/share_preference_util.h"

#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

SharedPreferencesUtil &SharedPreferencesUtil::instance()
{
    // A function-local static, built on first use and shared by every caller.
    static SharedPreferencesUtil prefs;
    return prefs;
}

QString SharedPreferencesUtil::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("preferences.json"));
}

bool SharedPreferencesUtil::isProtectedKey(const QString &key)
{
    return key == QLatin1String("token") || key == QLatin1String("uPwd");
}

bool SharedPreferencesUtil::moveProtectionKey(const QString &oldKeyFile, const QString &keyFile)
{
    // Nothing to do counts as success: either there is no old key file, or the old and new paths
    // are the same file.
    if (!QFileInfo(oldKeyFile).isFile() || QFileInfo(oldKeyFile).absoluteFilePath() == QFileInfo(keyFile).absoluteFilePath())
        return true;
    if (QFileInfo::exists(keyFile)) {
        // The key in the data folder is the one in use; a copy beside the preferences only
        // undoes the separation.
        QFile::remove(oldKeyFile);
        qCInfo(lcTavlion) << "Removed a stale protection key beside the preferences";
        return true;
    }
    const QString dir = QFileInfo(keyFile).absolutePath();
    QDir().mkpath(dir);
    // The folder gets owner-only rights before the key lands in it.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A rename keeps the owner-only rights; across file systems it becomes a copy, whose
    // rights are set before the old one goes.
    QFile old(oldKeyFile);
    if (!old.rename(keyFile)) {
        qCWarning(lcTavlion).noquote() << "Could not move the protection key to the data folder:" << old.errorString();
        // init ignores this result and goes on with the key folder either way.
        return false;
    }
    QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qCInfo(lcTavlion) << "Moved the protection key to the data folder";
    return true;
}

void SharedPreferencesUtil::init(const QString &filePath, const QString &keyDir)
{
    const QString file = filePath.isEmpty() ? defaultFilePath() : filePath;
    const QString keyFile = DataProtection::defaultKeyFile(keyDir);
    // The old location is the key file's name inside the preferences' folder.
    const QString oldKeyFile = QDir(QFileInfo(file).absolutePath()).filePath(QFileInfo(keyFile).fileName());
    moveProtectionKey(oldKeyFile, keyFile);
    init(file, DataProtection::createDefault(QFileInfo(keyFile).absolutePath()));
}

void SharedPreferencesUtil::init(const QString &filePath, std::unique_ptr<DataProtection> protection)
{
    if (!protection) {
        // A null protection falls back to the other overload, which builds the default protection
        // with an empty key folder.
        init(filePath, QString());
        return;
    }
    m_filePath = filePath.isEmpty() ? defaultFilePath() : filePath;
    m_protection = std::move(protection);
    // Clearing all three maps makes a second init start from the new file alone.
    m_values.clear();
    m_protectedForms.clear();
    m_unopened.clear();

    QFile file(m_filePath);
    // A file that cannot be opened is not an error: the store starts empty and the first write
    // creates the file.
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (!doc.isObject())
            qCWarning(lcTavlion) << "Preferences unreadable, starting empty:"
                                 << (error.error == QJsonParseError::NoError ? QStringLiteral("not an object")
                                                                             : error.errorString());
        // A document that is not an object yields an empty object here, so nothing is loaded.
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonValue v = it.value();
            if (isProtectedKey(it.key())) {
                if (!v.isString())
                    continue;
                // Kept in stored form only; m_unopened marks it for reveal on first read.
                // Protected entries that are not strings are dropped.
                m_protectedForms.insert(it.key(), v.toString());
                m_unopened.insert(it.key());
            } else if (v.isBool()) {
                m_values.insert(it.key(), v.toBool());
            } else if (v.isDouble()) {
                // Only whole numbers of the 64-bit range are integers; anything else (1e19, 2.5)
                // is a value of the wrong kind and reads as absent.
                const qint64 a = v.toInteger(0);
                // toInteger returns its argument when the number is not a whole qint64, so the two
                // fallbacks agree only for a real integer: 42 gives 42 twice, while 2.5 gives 0
                // and 1.
                const qint64 b = v.toInteger(1);
                if (a == b)
                    m_values.insert(it.key(), a);
                else
                    qCWarning(lcTavlion) << "Ignored the preference" << it.key() << "- not a whole number in range";
            } else if (v.isString()) {
                // Arrays, objects and nulls match no branch and are dropped.
                m_values.insert(it.key(), v.toString());
            }
        }
    }
    m_initialised = true;
}

void SharedPreferencesUtil::reveal(const QString &key) const
{
    // Runs once per key: remove succeeds only the first time, so a later read never unprotects
    // again.
    if (m_unopened.isEmpty() || !m_unopened.remove(key))
        return;
    // A value protected elsewhere or damaged reads as absent: the member signs in again. Its
    // stored form stays on disk as it was.
    if (const auto plain = m_protection->unprotect(m_protectedForms.value(key)))
        m_values.insert(key, *plain);
    else
        qCWarning(lcTavlion) << "Could not read the protected" << key << "- treated as absent";
}

// Does not call reveal, so a protected key that was never read yet gives an empty string.
QString SharedPreferencesUtil::openedSecret(const QString &key) const
{
    if (!isProtectedKey(key))
        return QString();
    const QVariant v = m_values.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QVariant SharedPreferencesUtil::getValue(const QString &key) const
{
    reveal(key);
    return m_values.value(key);
}

void SharedPreferencesUtil::setValue(const QString &key, const QVariant &value)
{
    // Integers of every width are normalised to qint64 so the getters and persist see one type;
    // doubles and all other types throw.
    QVariant stored;
    switch (value.typeId()) {
    case QMetaType::Bool:
        stored = value.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        stored = value.toLongLong();
        break;
    case QMetaType::QString:
        stored = value.toString();
        break;
    default:
        throw std::invalid_argument("Unsupported value type");
    }
    if (isProtectedKey(key)) {
        if (stored.typeId() != QMetaType::QString)
            throw std::invalid_argument("Unsupported value type");
        // Dropping the key from m_unopened first keeps a later reveal from overwriting the new
        // value with the old stored form.
        m_unopened.remove(key);
        const auto form = m_protection ? m_protection->protect(stored.toString()) : std::nullopt;
        if (!form) {
            // Never fall back to the clear text: the secret is kept for this run only.
            qCWarning(lcTavlion) << "Could not protect" << key << "- not stored on disk";
            // With its form gone, persist leaves the key out of the file, since a protected key is
            // written only from its form.
            m_protectedForms.remove(key);
        } else {
            m_protectedForms.insert(key, *form);
        }
    }
    m_values.insert(key, stored);
    persist();
}

void SharedPreferencesUtil::removeValue()
{
    // Removes only "token"; every other preference stays.
    remove(QStringLiteral("token"));
}

void SharedPreferencesUtil::remove(const QString &key)
{
    m_values.remove(key);
    m_protectedForms.remove(key);
    m_unopened.remove(key);
    persist();
}

QVariant SharedPreferencesUtil::defaultFor(const QString &key) const
{
    // An absent date key reads as the current local time in dateText's form, so each read of it
    // can differ.
    if (key == QLatin1String("savedDate") || key == QLatin1String("serverCheckDate"))
        return dateText(QDateTime::currentDateTime());
    if (key == QLatin1String("isShowCasts"))
        return qint64(0);
    if (key == QLatin1String("lugi"))
        return false;
    if (key == QLatin1String("kyiMal") || key == QLatin1String("kboard"))
        return true;
    // Every other key defaults to an empty string, which getInt turns into 0 and getBool into
    // false.
    return QString();
}

QString SharedPreferencesUtil::getString(const QString &key) const
{
    reveal(key);
    const QVariant v = m_values.value(key, defaultFor(key));
    // A stored value of another kind, or a default that is not a string, such as that of
    // "isShowCasts", reads as an empty string.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

int SharedPreferencesUtil::getInt(const QString &key) const
{
    reveal(key);
    const QVariant v = m_values.value(key);
    // Only a stored qint64 counts; a stored string or bool falls through to the key's default.
    if (v.typeId() == QMetaType::LongLong)
        return int(v.toLongLong());
    return int(defaultFor(key).toLongLong());
}

bool SharedPreferencesUtil::getBool(const QString &key) const
{
    reveal(key);
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QVariant d = defaultFor(key);
    // A default that is not a bool, such as the empty string, gives false.
    return d.typeId() == QMetaType::Bool && d.toBool();
}

void SharedPreferencesUtil::persist() const
{
    if (m_filePath.isEmpty())
        return;
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        // A protected key is written only from its stored form, never as the clear text held in
        // m_values.
        if (isProtectedKey(it.key())) {
            if (m_protectedForms.contains(it.key()))
                object.insert(it.key(), m_protectedForms.value(it.key()));
            continue;
        }
        const QVariant &v = it.value();
        if (v.typeId() == QMetaType::Bool)
            object.insert(it.key(), v.toBool());
        else if (v.typeId() == QMetaType::LongLong)
            object.insert(it.key(), v.toLongLong());
        else
            object.insert(it.key(), v.toString());
    }
    // Secrets that could not be read back (protected elsewhere) are kept as they were.
    for (auto it = m_protectedForms.cbegin(); it != m_protectedForms.cend(); ++it) {
        if (!object.contains(it.key()))
            object.insert(it.key(), it.value());
    }

    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous file whole.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcTavlion) << "Could not write preferences:" << file.errorString();
        return;
    }
    // Owner-only rights are set before any content is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit())
        qCWarning(lcTavlion) << "Could not write preferences:" << file.errorString();
}

QString SharedPreferencesUtil::dateText(const QDateTime &local)
{
    // Milliseconds are the finest this clock gives, so the microsecond digits never appear
    // when we write; stored texts from elsewhere may carry them and parse fine.
    return local.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime SharedPreferencesUtil::parseDateText(const QString &text)
{
    // Unlike getDDMMYY's pattern, this one requires seconds and allows no zone; a mismatch gives
    // an invalid QDateTime.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,6}))?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QDateTime();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString fraction = m.captured(7);
    // The fraction is padded to six digits and cut to three: ".5" gives 500 ms and ".123456" gives
    // 123 ms.
    const int ms = fraction.isEmpty() ? 0 : fraction.leftJustified(6, QLatin1Char('0')).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The result is local time, matching what dateText writes.
    return QDateTime(date, time, Qt::LocalTime);
}
