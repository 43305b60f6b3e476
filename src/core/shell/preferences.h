#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferovine {

// The keys of the preferences store.
namespace PrefKey {
inline const QString firstLaunch = QStringLiteral("firstLaunch");
inline const QString soundEffects = QStringLiteral("soundEffects");
inline const QString notifyWinners = QStringLiteral("notifyWinners");
inline const QString showWinnerNames = QStringLiteral("showWinnerNames");
inline const QString randomButton = QStringLiteral("randomButton");
inline const QString checkButton = QStringLiteral("checkButton");
inline const QString voiceAnnouncements = QStringLiteral("voiceAnnouncements");
inline const QString darkTheme = QStringLiteral("darkTheme");
inline const QString colorTheme = QStringLiteral("colorTheme");
inline const QString picturePath = QStringLiteral("picturePath");
inline const QString companyName = QStringLiteral("companyName");
inline const QString colorDrawedNumbers = QStringLiteral("colorDrawedNumbers");
inline const QString underlinedNumbers = QStringLiteral("underlinedNumbers");
inline const QString partnersLogoPathList = QStringLiteral("partnersLogoPathList");
inline const QString defaultCardPrice = QStringLiteral("defaultCardPrice");
inline const QString language = QStringLiteral("language");
inline const QString showFinancialData = QStringLiteral("showFinancialData");
inline const QString showDonationBanner = QStringLiteral("showDonationBanner");
inline const QString lastDonationBannerClosed = QStringLiteral("lastDonationBannerClosed");
inline const QString lastUpdateVersion = QStringLiteral("lastUpdateVersion");
// The theme-mode manager's own key ("light" or "dark").
inline const QString themeMode = QStringLiteral("themeMode");
} // namespace PrefKey

// The user's settings: named values (true/false, text, real number, list of
// texts) kept in memory and saved as one JSON object in the application
// configuration folder. A write changes memory at once, then saves the whole
// set atomically (temporary file + rename). Safe to use from any thread.
class Preferences : public QObject {
    Q_OBJECT

public:
    // The one shared instance; the first call loads the file.
    static Preferences &instance();

    // A store on a file of its own (tests, tools).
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
