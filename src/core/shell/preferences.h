#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferovine {

// The user's settings: named values (true/false, text, real number, list of
// texts) kept in memory and saved as one JSON object in the application
// configuration folder. A write changes memory at once, then saves the whole
// set atomically (temporary file + rename). Safe to use from any thread.
class Preferences : public QObject {
    Q_OBJECT

public:
    // The store of `filePath`; loads the file. An Evening holds the store of
    // the application (Evening::defaultPreferencesFile()).
    explicit Preferences(QString filePath, QObject *parent = nullptr);

    QString filePath() const;

    // Reads: absent when the key has no value or holds another type.
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    void setBool(const QString &key, bool value);
    void setString(const QString &key, const QString &value);
    void setDouble(const QString &key, double value);
    void setStringList(const QString &key, const QStringList &value);
    void remove(const QString &key);
    // Removes every key, the theme-mode manager's included.
    void clear();

    // Reads the file again (a missing or empty file gives an empty store; a
    // file that is not a JSON object is moved aside and the store starts empty).
    void reload();

signals:
    // Emitted after a key was written or removed ("" after clear()).
    void changed(const QString &key);

private:
    QJsonValue value(const QString &key) const;
    void set(const QString &key, const QJsonValue &value);
    // Writes the latest values; a failure is only reported on the console.
    void save();

    QString m_filePath;
    mutable QMutex m_mutex;  // guards m_values
    QMutex m_saveMutex;      // one save at a time, each of the latest values
    QJsonObject m_values;
};

} // namespace ferovine
