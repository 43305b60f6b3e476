#pragma once

#include "ui/app/materialcolor.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace ferovine {

class Settings;

// One theme of the application: its brightness, its primary colour family
// and the colour of hints.
struct AppTheme {
    bool dark = false;
    MaterialSwatch primary;
    QColor hint;

    bool operator==(const AppTheme &) const = default;
};

// Holds the light and the dark theme, the current mode (light, dark or
// following the system) and remembers the mode in the settings ("light",
// "dark" or "system"). Every start builds the themes from the theme colour
// of the settings (stored when the user picks one), or begins with the
// blue ones.
class ThemeManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY themeChanged)
    // The colours of the theme in use.
    Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY themeChanged)
    Q_PROPERTY(QColor hint READ hint NOTIFY themeChanged)

public:
    enum class Mode { Light, Dark, System };
    Q_ENUM(Mode)

    // Reads the remembered mode from `settings` (stores light when there is none).
    explicit ThemeManager(Settings &settings, QObject *parent = nullptr);

    // For QML: the manager of the engine's application (LotoApp).
    static ThemeManager *create(QQmlEngine *engine, QJSEngine *);

    static AppTheme initialLightTheme();
    static AppTheme initialDarkTheme();
    // The light and dark themes built from a colour family (amber hints).
    static AppTheme themeFromSwatch(const MaterialSwatch &swatch, bool dark);

    Mode mode() const { return m_mode; }
    // The dark theme is used in dark mode and in the mode following the system.
    bool isDark() const { return m_mode != Mode::Light; }
    const AppTheme &lightTheme() const { return m_light; }
    const AppTheme &darkTheme() const { return m_dark; }
    const AppTheme &currentTheme() const { return isDark() ? m_dark : m_light; }

    QColor primary() const;
    QColor accent() const;
    QColor hint() const;
    // `colour` darkened or lightened until it reads against `against` with
    // `ratio` (4.5:1 for text, 3:1 for large text).
    Q_INVOKABLE QColor readable(const QColor &colour, const QColor &against, double ratio = 4.5) const;
    // White or the dark ink on `fill`, whichever reads (inkOn).
    Q_INVOKABLE QColor inkOn(const QColor &fill, double ratio = 4.5) const;
    // A shade (50 to 900) of the primary family in use.
    Q_INVOKABLE QColor shade(int key) const;

    // Switch the mode and remember it.
    Q_INVOKABLE void setDarkMode();
    Q_INVOKABLE void setLightMode();
    // Replaces both themes for the rest of the run.
    void setThemes(const AppTheme &light, const AppTheme &dark);
    // Back to the blue themes and light mode (remembered).
    Q_INVOKABLE void reset();

signals:
    void modeChanged();
    void themeChanged();

private:
    void setMode(Mode mode);
    void storeMode();

    Settings &m_settings;
    Mode m_mode = Mode::Light;
    AppTheme m_light;
    AppTheme m_dark;
};

} // namespace ferovine
