/*
 * Keeps settings in a JSON object in memory and mirrors it to one file. The typed setters go
 * through set(), which changes m_values, saves the whole object and then emits changed(); the
 * typed getters go through value(), which copies one entry out under the lock. m_mutex guards the
 * values for short moments, while m_saveMutex covers whole file operations. Where both are needed,
 * m_saveMutex is taken first; the reverse order could deadlock.
 */
#include "preferences.h"

#include "logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace ferovine {

namespace {

// Moves a damaged preferences file out of the way, keeping it so that it can be looked at.
void moveAside(const QString &path, const QString &reason)
{
    const QString base = path + QStringLiteral(".corrompu-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // Two damaged files within the same second would share a name, so the later ones get "-1",
    // "-2" and so on.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    QFile file(path);
    if (file.rename(target)) {
        qCWarning(lcShell).noquote()
            << "Preferences file" << path << "is not a JSON object (" + reason
                   + "); kept as" << target << "and starting with empty preferences";
    } else {
        qCWarning(lcShell).noquote()
            << "Preferences file" << path << "is not a JSON object (" + reason
                   + ") and could not be moved aside (" + file.errorString()
                   + "); starting with empty preferences";
    }
}

} // namespace

Preferences::Preferences(QString filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath))
{
    reload();
}

QString Preferences::filePath() const
{
    return m_filePath;
}

void Preferences::reload()
{
    // Keeps save() from replacing the file between the reading here and the assignment of m_values
    // at the end.
    QMutexLocker saveLock(&m_saveMutex);
    QJsonObject loaded;
    QFile file(m_filePath);
    if (file.exists()) {
        // An unreadable file is not moved aside, as nothing shows that it is damaged; the store
        // just becomes empty.
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcShell).noquote() << "Cannot read preferences file" << m_filePath << ":"
                                         << file.errorString();
        } else {
            const QByteArray data = file.readAll();
            // Closed before moveAside() renames the same path, since Windows refuses to rename a
            // file that is still open this way.
            file.close();
            // A file of nothing but white space counts as empty, not as damaged.
            if (!data.trimmed().isEmpty()) {
                QJsonParseError error;
                const QJsonDocument document = QJsonDocument::fromJson(data, &error);
                if (error.error != QJsonParseError::NoError)
                    moveAside(m_filePath, error.errorString());
                else if (!document.isObject())
                    moveAside(m_filePath, QStringLiteral("not an object"));
                else
                    loaded = document.object();
            }
        }
    }
    // Taken only for the swap, so readers are not held up while the file is read and parsed.
    QMutexLocker lock(&m_mutex);
    m_values = loaded;
}

// A missing key gives an undefined value, which fails every type test in the getters and so reads
// as absent.
QJsonValue Preferences::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    // Fetched once, so that the test and the conversion see the same value even if another thread
    // writes in between.
    const QJsonValue v = value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList list;
    // One item that is not a text rejects the whole list; an empty array gives an empty list, not
    // an absent one.
    for (const QJsonValue item : v.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

bool Preferences::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QStringList Preferences::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

void Preferences::setBool(const QString &key, bool value)
{
    set(key, QJsonValue(value));
}

void Preferences::setString(const QString &key, const QString &value)
{
    set(key, QJsonValue(value));
}

void Preferences::setDouble(const QString &key, double value)
{
    set(key, QJsonValue(value));
}

void Preferences::setStringList(const QString &key, const QStringList &value)
{
    set(key, QJsonArray::fromStringList(value));
}

void Preferences::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        // Removing an absent key neither saves nor emits.
        if (!m_values.contains(key))
            return;
        m_values.remove(key);
    }
    // m_mutex must be released by now: save() locks it again and a QMutex is not recursive.
    save();
    emit changed(key);
}

// Saves and emits even when the store was already empty.
void Preferences::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_values = QJsonObject();
    }
    save();
    emit changed(QString());
}

void Preferences::set(const QString &key, const QJsonValue &value)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
    }
    save();
    // Emitted with no lock held, so a connected slot may read or write the store. It comes even
    // when the save failed, and also when the new value equals the old.
    emit changed(key);
}

void Preferences::save()
{
    // Taken before the snapshot, not after: a thread that waited here then writes the newest
    // values and cannot put older ones back over them.
    QMutexLocker saveLock(&m_saveMutex);
    QJsonObject snapshot;
    {
        QMutexLocker lock(&m_mutex);
        snapshot = m_values;
    }
    const QString dir = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(dir)) {
        qCWarning(lcShell).noquote() << "Cannot create the preferences folder" << dir;
        return;
    }
    // The data goes to a temporary file that replaces the real one in commit(), so a failure
    // before that leaves the previous file intact.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcShell).noquote() << "Cannot save preferences to" << m_filePath << ":"
                                     << file.errorString();
        return;
    }
    file.write(QJsonDocument(snapshot).toJson(QJsonDocument::Indented));
    // An error during write() also makes commit() fail, so this one test covers both.
    if (!file.commit())
        qCWarning(lcShell).noquote() << "Cannot save preferences to" << m_filePath << ":"
                                     << file.errorString();
}

} // namespace ferovine
