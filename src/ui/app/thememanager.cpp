/*
 * Holds a light and a dark theme and hands QML the colours of the one selected by the mode. The
 * constructor restores the mode and the chosen colour from the settings; later changes pass
 * through setMode(), setThemes() or reset(). The colour getters read currentTheme() at each call,
 * so bindings depend on themeChanged being emitted after the fields have changed.
 */
#include "ui/app/thememanager.h"

#include "evening/settings.h"
#include "ui/app/lotoapp.h"
#include "ui/app/palette.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace ferovine {

namespace {

const QColor greyHint = QColor::fromRgba(palette::standardHint);
const QColor amberHint = QColor::fromRgba(palette::chosenThemeHint);

QString modeText(ThemeManager::Mode mode)
{
    switch (mode) {
    case ThemeManager::Mode::Dark:
        return QStringLiteral("dark");
    case ThemeManager::Mode::System:
        return QStringLiteral("system");
    case ThemeManager::Mode::Light:
        break;
    }
    return QStringLiteral("light");
}

std::optional<ThemeManager::Mode> modeFromText(const QString &text)
{
    if (text == QLatin1String("light"))
        return ThemeManager::Mode::Light;
    if (text == QLatin1String("dark"))
        return ThemeManager::Mode::Dark;
    if (text == QLatin1String("system"))
        return ThemeManager::Mode::System;
    return std::nullopt;
}

} // namespace

ThemeManager::ThemeManager(Settings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_light(initialLightTheme()), m_dark(initialDarkTheme())
{
    // A text other than the three known ones counts as no mode: m_mode keeps its default, Light,
    // and that is written back.
    const auto remembered = modeFromText(m_settings.themeMode());
    if (remembered)
        m_mode = *remembered;
    else
        storeMode();
    // The colour the user chose in the settings colours every page from the
    // start, as it does once chosen.
    const auto chosen = m_settings.chosenThemeColor();
    if (chosen) {
        const MaterialSwatch swatch = createMaterialColor(*chosen);
        m_light = themeFromSwatch(swatch, false);
        m_dark = themeFromSwatch(swatch, true);
    }
}

ThemeManager *ThemeManager::create(QQmlEngine *engine, QJSEngine *)
{
    LotoApp *app = LotoApp::of(engine);
    if (!app)
        qFatal("ThemeManager: the engine was not prepared by LotoApp");
    ThemeManager *manager = &app->theme();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

AppTheme ThemeManager::initialLightTheme()
{
    return AppTheme{false, standardBlueSwatch(), greyHint};
}

AppTheme ThemeManager::initialDarkTheme()
{
    return AppTheme{true, standardBlueSwatch(), greyHint};
}

AppTheme ThemeManager::themeFromSwatch(const MaterialSwatch &swatch, bool dark)
{
    return AppTheme{dark, swatch, amberHint};
}

QColor ThemeManager::primary() const
{
    // Bars and buttons use the opaque shade: a translucent title bar is unreadable.
    return QColor::fromRgba(currentTheme().primary.shade(500));
}

// With the standard blue family this gives ff90caf9 (shade 200) in the dark theme and ff2196f3
// (shade 500) in the light one.
QColor ThemeManager::accent() const
{
    // Switches and fields need a lighter tone to stand out on a dark background.
    return QColor::fromRgba(currentTheme().primary.shade(isDark() ? 200 : 500));
}

QColor ThemeManager::hint() const
{
    return currentTheme().hint;
}

QColor ThemeManager::inkOn(const QColor &fill, double ratio) const
{
    return ferovine::inkOn(fill, ratio);
}

QColor ThemeManager::readable(const QColor &colour, const QColor &against, double ratio) const
{
    return readableShade(colour, against, ratio);
}

// A key that is not a shade gives the family's primary value, which keeps the alpha of the chosen
// colour, while the shades are opaque.
QColor ThemeManager::shade(int key) const
{
    return QColor::fromRgba(currentTheme().primary.shade(key));
}

void ThemeManager::setDarkMode()
{
    setMode(Mode::Dark);
}

void ThemeManager::setLightMode()
{
    setMode(Mode::Light);
}

void ThemeManager::setThemes(const AppTheme &light, const AppTheme &dark)
{
    // Equal themes emit nothing; a difference in either one emits, even in the theme not in use.
    if (light == m_light && dark == m_dark)
        return;
    m_light = light;
    m_dark = dark;
    emit themeChanged();
}

void ThemeManager::reset()
{
    // Compared before the fields are overwritten, otherwise no difference would be left to see.
    const bool themesChanged = m_light != initialLightTheme() || m_dark != initialDarkTheme();
    m_light = initialLightTheme();
    m_dark = initialDarkTheme();
    const bool modeChangedNow = m_mode != Mode::Light;
    m_mode = Mode::Light;
    storeMode();
    if (modeChangedNow)
        emit modeChanged();
    if (themesChanged || modeChangedNow)
        emit themeChanged();
}

void ThemeManager::setMode(Mode mode)
{
    // Read before m_mode changes. Going from System to Dark emits modeChanged but not
    // themeChanged, since both modes use the dark theme and no colour moves.
    const bool wasDark = isDark();
    const bool changed = mode != m_mode;
    m_mode = mode;
    storeMode();
    if (changed)
        emit modeChanged();
    if (wasDark != isDark())
        emit themeChanged();
}

void ThemeManager::storeMode()
{
    m_settings.setThemeMode(modeText(m_mode));
}

} // namespace ferovine
