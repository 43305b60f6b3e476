/*
 * Gives typed access to a key-value store, with a default for each value that is absent. Nothing
 * is cached: a getter reads the store at each call, so a change made through the store shows at
 * once. Numbers are checked when read rather than when written, so a bad stored value falls back
 * to its default without being corrected in the store. The donation banner rests on two keys, a
 * flag and a closing time, which are written and removed together.
 */
#include "evening/settings.h"

#include "shell/colortext.h"
#include "shell/logging.h"
#include "shell/preferences.h"
#include "shell/pricetext.h"

#include <cmath>

namespace ferovine {

// Only a reference is kept, so the store must outlive this object.
Settings::Settings(Preferences &store)
    : m_store(store)
{
}

bool Settings::has(const QString &key) const
{
    return m_store.contains(key);
}

// ---- first launch -------------------------------------------------------------

bool Settings::applyFirstLaunch()
{
    // An absent marker counts as a first launch here, whereas firstLaunch() reads it as false. The
    // two defaults differ on purpose of use: this one decides whether to write the starting
    // values.
    if (!m_store.getBool(PrefKey::firstLaunch).value_or(true))
        return false;
    // Once the marker is false, later calls return early and leave the user's choices alone.
    // Setting it back to true makes the next call overwrite the values below, the logo path
    // included.
    m_store.setBool(PrefKey::firstLaunch, false);
    m_store.setBool(PrefKey::soundEffects, true);
    m_store.setBool(PrefKey::notifyWinners, false);
    m_store.setBool(PrefKey::randomButton, false);
    m_store.setBool(PrefKey::checkButton, true);
    m_store.setBool(PrefKey::darkTheme, false);
    m_store.setString(PrefKey::colorTheme, colorToText(DefaultThemeColor));
    m_store.setString(PrefKey::picturePath, QString());
    return true;
}

bool Settings::firstLaunch() const
{
    return m_store.getBool(PrefKey::firstLaunch).value_or(false);
}

void Settings::setFirstLaunch(bool on)
{
    m_store.setBool(PrefKey::firstLaunch, on);
}

// ---- the draw -------------------------------------------------------------------

bool Settings::soundEffects() const { return m_store.getBool(PrefKey::soundEffects).value_or(true); }
void Settings::setSoundEffects(bool on) { m_store.setBool(PrefKey::soundEffects, on); }
bool Settings::notifyWinners() const { return m_store.getBool(PrefKey::notifyWinners).value_or(false); }
void Settings::setNotifyWinners(bool on) { m_store.setBool(PrefKey::notifyWinners, on); }
bool Settings::showWinnerNames() const { return m_store.getBool(PrefKey::showWinnerNames).value_or(false); }
void Settings::setShowWinnerNames(bool on) { m_store.setBool(PrefKey::showWinnerNames, on); }
bool Settings::randomButton() const { return m_store.getBool(PrefKey::randomButton).value_or(false); }
void Settings::setRandomButton(bool on) { m_store.setBool(PrefKey::randomButton, on); }
// The first launch writes true, but an absent key reads as false.
bool Settings::checkButton() const { return m_store.getBool(PrefKey::checkButton).value_or(false); }
void Settings::setCheckButton(bool on) { m_store.setBool(PrefKey::checkButton, on); }
bool Settings::voiceAnnouncements() const { return m_store.getBool(PrefKey::voiceAnnouncements).value_or(false); }
void Settings::setVoiceAnnouncements(bool on) { m_store.setBool(PrefKey::voiceAnnouncements, on); }

QColor Settings::drawnColor() const
{
    // Two fallbacks are chained: an absent key becomes an empty text, and a text that does not
    // read as a colour gives the default.
    return colorFromText(m_store.getString(PrefKey::colorDrawedNumbers).value_or(QString()))
        .value_or(DefaultDrawnColor);
}

void Settings::setDrawnColor(const QColor &color)
{
    m_store.setString(PrefKey::colorDrawedNumbers, colorToText(color));
}

bool Settings::underlinedNumbers() const { return m_store.getBool(PrefKey::underlinedNumbers).value_or(false); }
void Settings::setUnderlinedNumbers(bool on) { m_store.setBool(PrefKey::underlinedNumbers, on); }
bool Settings::phoneBroadcast() const { return m_store.getBool(PrefKey::phoneBroadcast).value_or(false); }
void Settings::setPhoneBroadcast(bool on) { m_store.setBool(PrefKey::phoneBroadcast, on); }

int Settings::phoneBroadcastPort() const
{
    const double stored = m_store.getDouble(PrefKey::phoneBroadcastPort).value_or(DefaultPhonePort);
    // The range is tested on the double, before the conversion, because converting a double that
    // does not fit an int is undefined. NaN fails both comparisons and gives the default too. A
    // stored 80 gives 8090, and 9000.7 gives 9000.
    return stored >= 1024 && stored <= 65535 ? int(stored) : DefaultPhonePort;
}

void Settings::setPhoneBroadcastPort(int port)
{
    // The port is stored unchecked: after a call with 80 the store holds 80, while
    // phoneBroadcastPort() answers 8090.
    m_store.setDouble(PrefKey::phoneBroadcastPort, port);
}

// ---- the association ----------------------------------------------------------

QString Settings::companyName() const { return m_store.getString(PrefKey::companyName).value_or(QString()); }
void Settings::setCompanyName(const QString &name) { m_store.setString(PrefKey::companyName, name); }
QString Settings::picturePath() const { return m_store.getString(PrefKey::picturePath).value_or(QString()); }
void Settings::setPicturePath(const QString &path) { m_store.setString(PrefKey::picturePath, path); }

QStringList Settings::partnerLogos() const
{
    return m_store.getStringList(PrefKey::partnersLogoPathList).value_or(QStringList());
}

void Settings::setPartnerLogos(const QStringList &paths)
{
    m_store.setStringList(PrefKey::partnersLogoPathList, paths);
}

// ---- looks ----------------------------------------------------------------------

bool Settings::darkTheme() const { return m_store.getBool(PrefKey::darkTheme).value_or(false); }
void Settings::setDarkTheme(bool on) { m_store.setBool(PrefKey::darkTheme, on); }

QColor Settings::themeColor() const
{
    // Callers that must tell a stored colour from the default use chosenThemeColor() instead.
    return chosenThemeColor().value_or(DefaultThemeColor);
}

std::optional<QColor> Settings::chosenThemeColor() const
{
    return colorFromText(m_store.getString(PrefKey::colorTheme).value_or(QString()));
}

void Settings::setThemeColor(const QColor &color)
{
    m_store.setString(PrefKey::colorTheme, colorToText(color));
}

QString Settings::themeMode() const { return m_store.getString(PrefKey::themeMode).value_or(QString()); }
void Settings::setThemeMode(const QString &mode) { m_store.setString(PrefKey::themeMode, mode); }
QString Settings::language() const { return m_store.getString(PrefKey::language).value_or(QStringLiteral("fr")); }

// ---- cards ----------------------------------------------------------------------

double Settings::defaultCardPrice() const
{
    const std::optional<double> stored = m_store.getDouble(PrefKey::defaultCardPrice);
    // Zero is a valid price and is returned as such. A negative, infinite or NaN value gives
    // DefaultCardPrice, so -2 reads as 1.
    return stored && std::isfinite(*stored) && *stored >= 0 ? *stored : DefaultCardPrice;
}

void Settings::setDefaultCardPrice(double price)
{
    m_store.setDouble(PrefKey::defaultCardPrice, price);
}

QString Settings::salePriceText() const
{
    // Going through defaultCardPrice() means that the text never shows a rejected stored value.
    return priceFieldText(defaultCardPrice());
}

QList<Tariff> Settings::tariffs() const
{
    QList<Tariff> out;
    // Unreadable items are skipped but stay in the store. Saving this result with setTariffs()
    // replaces the whole list, and so drops them for good.
    for (const QString &text : m_store.getStringList(PrefKey::tariffs).value_or(QStringList()))
        if (const std::optional<Tariff> t = Tariff::fromText(text))
            out.append(*t);
    return out;
}

void Settings::setTariffs(const QList<Tariff> &tariffs)
{
    QStringList texts;
    for (const Tariff &t : tariffs)
        texts.append(t.toText());
    m_store.setStringList(PrefKey::tariffs, texts);
}

std::optional<double> Settings::cashFloat() const
{
    const std::optional<double> amount = m_store.getDouble(PrefKey::cashFloat);
    // A float of 0 is a real amount, distinct from no float at all, so callers must test the
    // optional and not the number.
    if (!amount || *amount < 0)
        return std::nullopt;
    return amount;
}

void Settings::setCashFloat(double amount)
{
    // Removing the key, rather than storing the negative amount, makes has() agree with
    // cashFloat() that none is set.
    if (amount < 0)
        m_store.remove(PrefKey::cashFloat);
    else
        m_store.setDouble(PrefKey::cashFloat, amount);
}

// ---- dashboard ------------------------------------------------------------------

bool Settings::showFinancialData() const { return m_store.getBool(PrefKey::showFinancialData).value_or(true); }
void Settings::setShowFinancialData(bool on) { m_store.setBool(PrefKey::showFinancialData, on); }
bool Settings::showDonationBanner() const { return m_store.getBool(PrefKey::showDonationBanner).value_or(true); }

void Settings::closeDonationBanner(const QDateTime &now)
{
    // The flag hides the banner and the time lets it come back. Both are needed:
    // expireDonationBannerClosing() does nothing without a time, so the flag alone would hide the
    // banner indefinitely.
    m_store.setBool(PrefKey::showDonationBanner, false);
    m_store.setString(PrefKey::lastDonationBannerClosed, now.toLocalTime().toString(Qt::ISODateWithMs));
}

// A closed donation banner stays hidden for the rest of the calendar day on
// which it was closed. A stored time that cannot be read counts as a closing
// on another day, so that it cannot keep the banner away for good.
void Settings::expireDonationBannerClosing(const QDateTime &now)
{
    const std::optional<QString> closedText = m_store.getString(PrefKey::lastDonationBannerClosed);
    // With no closing time there is nothing to expire, and the flag keeps whatever value it has.
    if (!closedText)
        return;
    const QDateTime closed = QDateTime::fromString(*closedText, Qt::ISODateWithMs);
    // Calendar days are compared in local time, not elapsed hours: a banner closed at 23:50 is due
    // again at 00:10. A closing dated in the future, as after a clock change, also counts as
    // another day.
    if (closed.isValid() && closed.toLocalTime().date() == now.toLocalTime().date())
        return;
    if (!closed.isValid())
        qCDebug(lcShell) << "Unreadable date of the last donation banner closing:" << *closedText;
    // Removing the flag is enough to show the banner, since showDonationBanner() reads an absent
    // key as true. The time goes with it, so the next call returns at once.
    m_store.remove(PrefKey::showDonationBanner);
    m_store.remove(PrefKey::lastDonationBannerClosed);
}

bool Settings::updateBannerDue(const QString &version) const
{
    // An absent key compares unequal to every version, so the banner is due until one is closed.
    // The test is for difference, not order: going back to an older version makes it due as well.
    return m_store.getString(PrefKey::lastUpdateVersion) != version;
}

void Settings::closeUpdateBanner(const QString &version)
{
    m_store.setString(PrefKey::lastUpdateVersion, version);
}

void Settings::clear()
{
    // The first-launch marker goes too, so the next applyFirstLaunch() writes the starting values
    // again. Logo paths are forgotten here, but the picture files are not touched.
    m_store.clear();
}

} // namespace ferovine
