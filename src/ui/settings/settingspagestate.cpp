#include "ui/settings/settingspagestate.h"

#include "ui/draw/voice.h"

#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "shell/colortext.h"
#include "shell/documentsdir.h"
#include "shell/preferences.h"
#include "shell/pricetext.h"
#include "store/boxstore.h"
#include "ui/app/thememanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "ferovine.settings")

QString platformDocuments()
{
    try {
        return documentsDirectory();
    } catch (const Error &e) {
        qCWarning(lcSettings).noquote() << e.message();
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
}

// "name.png", then "name (2).png", "name (3).png", ... : the first name not taken in `dir`.
QString freeFileName(const QDir &dir, const QString &fileName)
{
    if (!dir.exists(fileName))
        return dir.filePath(fileName);
    const QFileInfo info(fileName);
    // "club (2).png" taken again goes on as "club (3).png".
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    QString base = info.completeBaseName();
    if (const auto match = numbered.match(base); match.hasMatch())
        base = match.captured(1);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return dir.filePath(candidate);
    }
}

} // namespace

SettingsPageState::SettingsPageState(QObject *parent)
    : SettingsPageState(Preferences::instance(), ThemeManager::instance(), BoxStore::instance(),
                        platformDocuments(), parent)
{
    setVoice(&SystemVoice::shared());
}

SettingsPageState::SettingsPageState(Preferences &prefs, ThemeManager &theme, BoxStore &store,
                                     QString documentsDirectory, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_theme(theme), m_store(store),
      m_documents(std::move(documentsDirectory))
{
    _loadSettings();
}

void SettingsPageState::_loadSettings()
{
    const auto color = [this](const QString &key, const QColor &fallback) {
        return colorFromText(m_prefs.getString(key).value_or(QString())).value_or(fallback);
    };
    m_companyName = m_prefs.getString(PrefKey::companyName).value_or(QString());
    m_soundEffects = m_prefs.getBool(PrefKey::soundEffects).value_or(true);
    m_showFinancialData = m_prefs.getBool(PrefKey::showFinancialData).value_or(true);
    m_darkTheme = m_prefs.getBool(PrefKey::darkTheme).value_or(false);
    m_themeColor = color(PrefKey::colorTheme, defaultThemeColor);
    m_drawnNumbersColor = color(PrefKey::colorDrawedNumbers, defaultDrawnNumbersColor);
    m_underlinedNumbers = m_prefs.getBool(PrefKey::underlinedNumbers).value_or(false);
    m_picturePath = m_prefs.getString(PrefKey::picturePath).value_or(QString());
    m_partnerLogos = m_prefs.getStringList(PrefKey::partnersLogoPathList).value_or(QStringList());
    m_notifyWinners = m_prefs.getBool(PrefKey::notifyWinners).value_or(false);
    m_showWinnerNames = m_prefs.getBool(PrefKey::showWinnerNames).value_or(false);
    m_randomButton = m_prefs.getBool(PrefKey::randomButton).value_or(false);
    m_checkButton = m_prefs.getBool(PrefKey::checkButton).value_or(false);
    m_voiceAnnouncements = m_prefs.getBool(PrefKey::voiceAnnouncements).value_or(false);
    m_defaultCardPrice = m_prefs.getDouble(PrefKey::defaultCardPrice).value_or(1.0);
    m_language = m_prefs.getString(PrefKey::language).value_or(QStringLiteral("fr"));

    emit companyNameChanged();
    emit soundEffectsChanged();
    emit showFinancialDataChanged();
    emit darkThemeChanged();
    emit themeColorChanged();
    emit drawnNumbersColorChanged();
    emit underlinedNumbersChanged();
    emit picturePathChanged();
    emit partnersLogoPathListChanged();
    emit notifyWinnersChanged();
    emit showWinnerNamesChanged();
    emit randomButtonChanged();
    emit checkButtonChanged();
    emit voiceAnnouncementsChanged();
    emit defaultCardPriceChanged();
    emit loadedSettings();
}

QString SettingsPageState::defaultPriceText() const
{
    return priceText(m_defaultCardPrice);
}

QString SettingsPageState::logosDirectory() const
{
    return QDir(m_documents).filePath(logosFolderName);
}

bool SettingsPageState::setBoolKey(bool &field, bool value, const QString &key,
                                   void (SettingsPageState::*changed)())
{
    if (field == value && m_prefs.contains(key))
        return false;
    field = value;
    m_prefs.setBool(key, value);
    emit(this->*changed)();
    return true;
}

void SettingsPageState::setCompanyName(const QString &name)
{
    m_companyName = name;
    m_prefs.setString(PrefKey::companyName, name);
    emit companyNameChanged();
}

void SettingsPageState::setSoundEffects(bool on)
{
    setBoolKey(m_soundEffects, on, PrefKey::soundEffects, &SettingsPageState::soundEffectsChanged);
}

void SettingsPageState::setShowFinancialData(bool on)
{
    setBoolKey(m_showFinancialData, on, PrefKey::showFinancialData,
               &SettingsPageState::showFinancialDataChanged);
}

void SettingsPageState::setDarkTheme(bool on)
{
    setBoolKey(m_darkTheme, on, PrefKey::darkTheme, &SettingsPageState::darkThemeChanged);
    if (on)
        m_theme.setDarkMode();
    else
        m_theme.setLightMode();
}

void SettingsPageState::setThemeColor(const QColor &color)
{
    m_themeColor = color;
    const MaterialSwatch swatch = createMaterialColor(color);
    m_theme.setThemes(ThemeManager::themeFromSwatch(swatch, false),
                      ThemeManager::themeFromSwatch(swatch, true));
    m_prefs.setString(PrefKey::colorTheme, colorToText(color));
    emit themeColorChanged();
}

void SettingsPageState::setDrawnNumbersColor(const QColor &color)
{
    m_drawnNumbersColor = color;
    m_prefs.setString(PrefKey::colorDrawedNumbers, colorToText(color));
    emit drawnNumbersColorChanged();
}

void SettingsPageState::setUnderlinedNumbers(bool on)
{
    setBoolKey(m_underlinedNumbers, on, PrefKey::underlinedNumbers,
               &SettingsPageState::underlinedNumbersChanged);
}

void SettingsPageState::setNotifyWinners(bool on)
{
    setBoolKey(m_notifyWinners, on, PrefKey::notifyWinners, &SettingsPageState::notifyWinnersChanged);
}

void SettingsPageState::setShowWinnerNames(bool on)
{
    setBoolKey(m_showWinnerNames, on, PrefKey::showWinnerNames, &SettingsPageState::showWinnerNamesChanged);
}

void SettingsPageState::setRandomButton(bool on)
{
    setBoolKey(m_randomButton, on, PrefKey::randomButton, &SettingsPageState::randomButtonChanged);
}

void SettingsPageState::setCheckButton(bool on)
{
    setBoolKey(m_checkButton, on, PrefKey::checkButton, &SettingsPageState::checkButtonChanged);
}

void SettingsPageState::setVoice(Voice *voice)
{
    if (m_voice)
        disconnect(m_voice, nullptr, this, nullptr);
    m_voice = voice;
    if (voice)
        connect(voice, &Voice::availabilityChanged, this, &SettingsPageState::voiceAnnouncementsChanged);
    emit voiceAnnouncementsChanged();
}

bool SettingsPageState::voiceAvailable() const
{
    return voiceUnavailableReason().isEmpty();
}

QString SettingsPageState::voiceUnavailableReason() const
{
    return ferovine::voiceUnavailableReason(m_voice);
}

void SettingsPageState::setVoiceAnnouncements(bool on)
{
    if (on && !voiceAvailable()) {
        emit voiceAnnouncementsChanged(); // the switch goes back to off
        return;
    }
    setBoolKey(m_voiceAnnouncements, on, PrefKey::voiceAnnouncements,
               &SettingsPageState::voiceAnnouncementsChanged);
}

std::optional<double> SettingsPageState::parsePrice(const QString &text)
{
    // Digits with at most one decimal point or comma: "2", "2.", "2.5", ".5", "2,5".
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    QString digits = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString SettingsPageState::priceText(double price)
{
    return priceFieldText(price);
}

bool SettingsPageState::setDefaultPriceText(const QString &text)
{
    const auto price = parsePrice(text);
    const QString error = price || text.trimmed().isEmpty() ? QString() : DefaultPriceInvalid;
    if (error != m_defaultPriceError) {
        m_defaultPriceError = error;
        emit defaultPriceErrorChanged();
    }
    if (!price)
        return false;
    m_defaultCardPrice = *price;
    m_prefs.setDouble(PrefKey::defaultCardPrice, *price);
    emit defaultCardPriceChanged();
    return true;
}

QColor SettingsPageState::colorPickerInitial(const QString &target) const
{
    if (target == QLatin1String("theme"))
        return m_themeColor;
    if (target == QLatin1String("drawedNumbers"))
        return m_drawnNumbersColor;
    return defaultDrawnNumbersColor;
}

std::optional<QString> SettingsPageState::copyIntoLogos(const QUrl &file) const
{
    const QString source = file.toLocalFile();
    if (source.isEmpty()) // the file dialog was cancelled
        return std::nullopt;
    const QFileInfo info(source);
    if (!info.isFile()) {
        qCWarning(lcSettings) << "Not a picture file:" << source;
        return std::nullopt;
    }
    QDir dir(logosDirectory());
    if (!dir.mkpath(QStringLiteral("."))) {
        qCWarning(lcSettings) << "Cannot create the logos folder" << dir.path();
        return std::nullopt;
    }
    // A free name: the copy never replaces a file, the source included.
    const QString target = freeFileName(dir, info.fileName());
    if (!QFile::copy(source, target)) {
        qCWarning(lcSettings) << "Cannot copy" << source << "to" << target;
        return std::nullopt;
    }
    return target;
}

void SettingsPageState::deleteLogoFile(const QString &path) const
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return;
    // Only our own copies are deleted, never a file elsewhere on the computer.
    if (info.absoluteDir().canonicalPath() != QDir(logosDirectory()).canonicalPath())
        return;
    if (path == m_picturePath || m_partnerLogos.contains(path))
        return;
    if (!QFile::remove(path))
        qCWarning(lcSettings) << "Cannot delete the logo" << path;
}

bool SettingsPageState::_pickLogo(const QUrl &file)
{
    const auto copy = copyIntoLogos(file);
    if (!copy)
        return false;
    m_picturePath = *copy;
    m_prefs.setString(PrefKey::picturePath, m_picturePath);
    emit picturePathChanged();
    return true;
}

bool SettingsPageState::_deleteLogo()
{
    if (m_picturePath.isEmpty())
        return false;
    const QString old = m_picturePath;
    m_picturePath.clear();
    deleteLogoFile(old);
    m_prefs.setString(PrefKey::picturePath, m_picturePath);
    emit picturePathChanged();
    return true;
}

bool SettingsPageState::_pickPartnerLogo(const QUrl &file)
{
    const auto copy = copyIntoLogos(file);
    if (!copy)
        return false;
    m_partnerLogos.append(*copy);
    m_prefs.setStringList(PrefKey::partnersLogoPathList, m_partnerLogos);
    emit partnersLogoPathListChanged();
    return true;
}

bool SettingsPageState::_deletePartnerLogo(bool all, int index)
{
    if (m_partnerLogos.isEmpty())
        return false;
    if (all) {
        const QStringList old = m_partnerLogos;
        m_partnerLogos.clear();
        for (const QString &path : old)
            deleteLogoFile(path);
    } else {
        if (index < 0 || index >= m_partnerLogos.size())
            return false;
        deleteLogoFile(m_partnerLogos.takeAt(index));
    }
    m_prefs.setStringList(PrefKey::partnersLogoPathList, m_partnerLogos);
    emit partnersLogoPathListChanged();
    return true;
}

QUrl SettingsPageState::imageSource(const QString &path) const
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return QUrl::fromLocalFile(path);
}

bool SettingsPageState::_resetBoxes()
{
    try {
        m_store.deleteFiles(QString::fromLatin1(GamesBoxName));
        m_store.deleteFiles(QString::fromLatin1(CardsBoxName));
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcSettings) << "Data reset stopped:" << e.what();
        return false;
    }
}

bool SettingsPageState::resetSettings()
{
    m_theme.reset();
    m_prefs.clear();
    _loadSettings();
    return true;
}

} // namespace ferovine
