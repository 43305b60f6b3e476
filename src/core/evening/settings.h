#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "sales/tariff.h"

namespace ferovine {

class Preferences;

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
// The theme-mode manager's own key ("light", "dark" or "system").
inline const QString themeMode = QStringLiteral("themeMode");
// The phones' live page of the draw: its switch and its port.
inline const QString phoneBroadcast = QStringLiteral("phoneBroadcast");
inline const QString phoneBroadcastPort = QStringLiteral("phoneBroadcastPort");
// The door's tariffs and the till's float.
inline const QString tariffs = QStringLiteral("tariffs");
inline const QString cashFloat = QStringLiteral("cashFloat");
} // namespace PrefKey

// The preference table in one place: every key with its type, the value the
// first launch writes, the value its readers take when it is absent, and who
// reads it. Each reader asks here; nobody reads the store by key.
//
//  key                     type    first launch  when absent             read by
//  firstLaunch             bool    false         root: true; home: false root, dashboard
//  soundEffects            bool    true          true                    draw page, settings
//  notifyWinners           bool    false         false                   draw page, settings
//  showWinnerNames         bool    -             false                   draw page (hall), settings
//  randomButton            bool    false         false                   draw page, settings
//  checkButton             bool    true          false                   draw page, settings
//  voiceAnnouncements      bool    -             false                   draw page, settings
//  darkTheme               bool    false         false                   settings
//  colorTheme              colour  ff2196f3      blue                    dashboard, settings, themes
//  picturePath             text    ""            ""                      draw page, cards, report, settings
//  companyName             text    -             ""                      cards, draw page, report, settings
//  colorDrawedNumbers      colour  -             green                   draw page, settings
//  underlinedNumbers       bool    -             false                   settings
//  partnersLogoPathList    texts   -             empty                   draw page, settings
//  defaultCardPrice        real    -             1 (also when negative)  settings, sale dialog
//  language                text    -             "fr"                    settings
//  showFinancialData       bool    -             true                    dashboard, settings
//  showDonationBanner      bool    -             true                    dashboard
//  lastDonationBannerClosed date   -             (banner flag alone)     dashboard
//  lastUpdateVersion       text    -             (banner shown)          dashboard
//  themeMode               text    (light)       light                   theme-mode manager
//  phoneBroadcast          bool    -             false                   draw page (phones)
//  phoneBroadcastPort      real    -             8090                    draw page (phones)
//  tariffs                 texts   -             none                    settings, quick sale, cli
//  cashFloat               real    -             none                    dashboard, report, settings
//
// Each tariff is one JSON object as text ({"label", "cards", "planche",
// "cents"}); an item that does not read as a tariff is skipped.
//
// A write changes the store at once and saves it; thread-safe as the store is.
class Settings {
public:
    static constexpr QRgb DefaultThemeRgb = 0xff2196f3;
    static constexpr QRgb DefaultDrawnRgb = 0xff4caf50;
    static inline const QColor DefaultThemeColor = QColor::fromRgba(DefaultThemeRgb);
    static inline const QColor DefaultDrawnColor = QColor::fromRgba(DefaultDrawnRgb);
    static constexpr double DefaultCardPrice = 1.0;
    static constexpr int DefaultPhonePort = 8090;

    explicit Settings(Preferences &store);
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // The raw store under the table (its file, its keys).
    Preferences &store() const { return m_store; }
    // Whether `key` holds a value.
    bool has(const QString &key) const;

    // ---- first launch ----
    // Writes the first-launch values when "firstLaunch" is absent or true;
    // returns whether it wrote them.
    bool applyFirstLaunch();
    // The dashboard's reading: an absent marker is not a first launch.
    bool firstLaunch() const;
    void setFirstLaunch(bool on);

    // ---- the draw ----
    bool soundEffects() const;
    void setSoundEffects(bool on);
    bool notifyWinners() const;
    void setNotifyWinners(bool on);
    bool showWinnerNames() const;
    void setShowWinnerNames(bool on);
    bool randomButton() const;
    void setRandomButton(bool on);
    bool checkButton() const;
    void setCheckButton(bool on);
    bool voiceAnnouncements() const;
    void setVoiceAnnouncements(bool on);
    QColor drawnColor() const;
    void setDrawnColor(const QColor &color);
    bool underlinedNumbers() const;
    void setUnderlinedNumbers(bool on);
    bool phoneBroadcast() const;
    void setPhoneBroadcast(bool on);
    // The stored port when it lies in 1024..65535, else DefaultPhonePort.
    int phoneBroadcastPort() const;
    void setPhoneBroadcastPort(int port);

    // ---- the association ----
    QString companyName() const;
    void setCompanyName(const QString &name);
    QString picturePath() const;
    void setPicturePath(const QString &path);
    QStringList partnerLogos() const;
    void setPartnerLogos(const QStringList &paths);

    // ---- looks ----
    bool darkTheme() const;
    void setDarkTheme(bool on);
    QColor themeColor() const;
    // The colour the user chose, absent when none is stored (or unreadable).
    std::optional<QColor> chosenThemeColor() const;
    void setThemeColor(const QColor &color);
    QString themeMode() const;
    void setThemeMode(const QString &mode);
    QString language() const;

    // ---- cards ----
    // The usual price of a card, shown by the settings page and offered by
    // the sale dialog: DefaultCardPrice when none (or a negative one) is stored.
    double defaultCardPrice() const;
    void setDefaultCardPrice(double price);
    // The same price as the sale dialog's field text ("1.0", "2.5").
    QString salePriceText() const;
    // The door's tariffs in their order.
    QList<Tariff> tariffs() const;
    void setTariffs(const QList<Tariff> &tariffs);
    // The till's float (« fond de caisse »), nothing when none is set.
    std::optional<double> cashFloat() const;
    // A negative amount removes the float.
    void setCashFloat(double amount);

    // ---- dashboard ----
    bool showFinancialData() const;
    void setShowFinancialData(bool on);
    bool showDonationBanner() const;
    // The donation banner was closed at `now` (local time): hidden for the
    // rest of that day.
    void closeDonationBanner(const QDateTime &now);
    // A closing of another day (or one that cannot be read) is forgotten, so
    // the banner comes back.
    void expireDonationBannerClosing(const QDateTime &now);
    // The news of `version` are still to be shown.
    bool updateBannerDue(const QString &version) const;
    void closeUpdateBanner(const QString &version);

    // Every key removed, the theme-mode manager's included.
    void clear();

private:
    Preferences &m_store;
};

} // namespace ferovine
