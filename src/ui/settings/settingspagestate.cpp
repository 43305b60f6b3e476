/*
 * Keeps a cached copy of the preferences for a QML page and writes changes through to the
 * evening's settings. A preference setter updates its field, stores the value and emits the
 * matching signal, so bindings read the cache and not the store. _loadSettings refills the cache
 * from the store; the two-reference constructor, classBegin and resetSettings all end up there.
 * The evening and theme pointers stay null until that constructor or classBegin has set them, so
 * setters and loaders must come after.
 */
#include "ui/settings/settingspagestate.h"

#include "ui/draw/voice.h"

#include "evening/evening.h"
#include "shell/pricetext.h"
#include "ui/app/lotoapp.h"
#include "ui/app/thememanager.h"

#include <QFileInfo>

namespace ferovine {

SettingsPageState::SettingsPageState(QObject *parent)
    : QObject(parent), m_options(new DrawOptions(this))
{
}

// Delegating first creates m_options, which _loadSettings then reads into.
SettingsPageState::SettingsPageState(Evening &evening, ThemeManager &theme, QObject *parent)
    : SettingsPageState(parent)
{
    m_evening = &evening;
    m_theme = &theme;
    _loadSettings();
}

void SettingsPageState::classBegin()
{
    // An evening given to the constructor wins: its pointers are kept and the settings are not
    // read a second time.
    if (m_evening)
        return;
    m_evening = &eveningOf(this);
    LotoApp *app = LotoApp::of(this);
    m_theme = &app->theme();
    setVoice(&app->voice());
    _loadSettings();
}

void SettingsPageState::_loadSettings()
{
    const Settings &settings = m_evening->settings();
    m_companyName = settings.companyName();
    m_showFinancialData = settings.showFinancialData();
    m_darkTheme = settings.darkTheme();
    m_themeColor = settings.themeColor();
    m_drawnNumbersColor = settings.drawnColor();
    m_underlinedNumbers = settings.underlinedNumbers();
    m_picturePath = settings.picturePath();
    m_partnerLogos = settings.partnerLogos();
    m_options->read(m_evening->settings());
    m_defaultCardPrice = settings.defaultCardPrice();
    m_language = settings.language();

    // The signals come after the last assignment, so a handler that reads another property already
    // sees its new value. They are emitted whether or not a value differs; loadedSettings also
    // notifies language and defaultPriceText.
    emit companyNameChanged();
    emit showFinancialDataChanged();
    emit darkThemeChanged();
    emit themeColorChanged();
    emit drawnNumbersColorChanged();
    emit underlinedNumbersChanged();
    emit picturePathChanged();
    emit partnersLogoPathListChanged();
    emit defaultCardPriceChanged();
    emit loadedSettings();
}

QString SettingsPageState::defaultPriceText() const
{
    return priceFieldText(m_defaultCardPrice);
}

QString SettingsPageState::logosDirectory() const
{
    return m_evening->logos().folder();
}

bool SettingsPageState::setBoolKey(bool &field, bool value, const QString &key,
                                   void (Settings::*write)(bool), void (SettingsPageState::*changed)())
{
    Settings &settings = m_evening->settings();
    // An equal value is skipped only if the key is already stored. Setting false while the field
    // holds a fallback false still writes the key, which turns the fallback into an explicit
    // choice.
    if (field == value && settings.has(key))
        return false;
    field = value;
    (settings.*write)(value);
    emit(this->*changed)();
    return true;
}

void SettingsPageState::setCompanyName(const QString &name)
{
    m_companyName = name;
    m_evening->settings().setCompanyName(name);
    emit companyNameChanged();
}

void SettingsPageState::setShowFinancialData(bool on)
{
    setBoolKey(m_showFinancialData, on, PrefKey::showFinancialData, &Settings::setShowFinancialData,
               &SettingsPageState::showFinancialDataChanged);
}

void SettingsPageState::setDarkTheme(bool on)
{
    setBoolKey(m_darkTheme, on, PrefKey::darkTheme, &Settings::setDarkTheme,
               &SettingsPageState::darkThemeChanged);
    // The mode is applied even when setBoolKey found nothing to store, so the theme follows the
    // switch in either case.
    if (on)
        m_theme->setDarkMode();
    else
        m_theme->setLightMode();
}

void SettingsPageState::setThemeColor(const QColor &color)
{
    m_themeColor = color;
    // One colour yields both the light and the dark theme, so a later mode switch keeps it.
    const MaterialSwatch swatch = createMaterialColor(color);
    m_theme->setThemes(ThemeManager::themeFromSwatch(swatch, false),
                       ThemeManager::themeFromSwatch(swatch, true));
    m_evening->settings().setThemeColor(color);
    emit themeColorChanged();
}

void SettingsPageState::setDrawnNumbersColor(const QColor &color)
{
    m_drawnNumbersColor = color;
    m_evening->settings().setDrawnColor(color);
    emit drawnNumbersColorChanged();
}

void SettingsPageState::setUnderlinedNumbers(bool on)
{
    setBoolKey(m_underlinedNumbers, on, PrefKey::underlinedNumbers, &Settings::setUnderlinedNumbers,
               &SettingsPageState::underlinedNumbersChanged);
}

void SettingsPageState::setVoice(Voice *voice)
{
    m_options->setVoice(voice);
}

bool SettingsPageState::setDefaultPriceText(const QString &text)
{
    const std::optional<double> price = readPriceText(text);
    // An empty field is no error but stores nothing either. "2,5" gives 2.5 and no error, "abc"
    // gives the error text, and "  " clears the error and returns false.
    const QString error = price || text.trimmed().isEmpty() ? QString() : DefaultPriceInvalid;
    if (error != m_defaultPriceError) {
        m_defaultPriceError = error;
        emit defaultPriceErrorChanged();
    }
    if (!price)
        return false;
    m_defaultCardPrice = *price;
    m_evening->settings().setDefaultCardPrice(*price);
    emit defaultCardPriceChanged();
    return true;
}

QColor SettingsPageState::colorPickerInitial(const QString &target) const
{
    if (target == QLatin1String("theme"))
        return m_themeColor;
    if (target == QLatin1String("drawedNumbers"))
        return m_drawnNumbersColor;
    return Settings::DefaultDrawnColor;
}

bool SettingsPageState::_pickLogo(const QUrl &file)
{
    if (!m_evening->setAssociationLogo(file.toLocalFile()))
        return false;
    // The path is read back from the settings, so the cache holds what the evening stored and not
    // the path that was picked.
    m_picturePath = m_evening->settings().picturePath();
    emit picturePathChanged();
    return true;
}

bool SettingsPageState::_deleteLogo()
{
    if (!m_evening->removeAssociationLogo())
        return false;
    m_picturePath.clear();
    emit picturePathChanged();
    return true;
}

bool SettingsPageState::_pickPartnerLogo(const QUrl &file)
{
    if (!m_evening->addPartnerLogo(file.toLocalFile()))
        return false;
    m_partnerLogos = m_evening->settings().partnerLogos();
    emit partnersLogoPathListChanged();
    return true;
}

bool SettingsPageState::_deletePartnerLogo(bool all, int index)
{
    // The index counts only when `all` is false.
    if (!(all ? m_evening->removePartnerLogos() : m_evening->removePartnerLogo(index)))
        return false;
    m_partnerLogos = m_evening->settings().partnerLogos();
    emit partnersLogoPathListChanged();
    return true;
}

QUrl SettingsPageState::imageSource(const QString &path) const
{
    // isFile also refuses a folder, not just a missing path.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return QUrl::fromLocalFile(path);
}

bool SettingsPageState::_resetBoxes()
{
    return m_evening->resetData();
}

bool SettingsPageState::resetSettings()
{
    m_theme->reset();
    // The store must be emptied before the reload, otherwise the former values would fill the
    // cache again.
    m_evening->settings().clear();
    _loadSettings();
    return true;
}

} // namespace ferovine
