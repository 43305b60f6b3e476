#include "ui/app/lotoappstate.h"

#include "shell/colortext.h"
#include "shell/preferences.h"
#include "ui/app/palette.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace ferovine {

namespace {
Q_LOGGING_CATEGORY(lcApp, "ferovine.app")
} // namespace

LotoAppState::LotoAppState(Preferences &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs)
{
    m_firstStart = checkFirstLaunch();
}

LotoAppState &LotoAppState::instance()
{
    static LotoAppState *state = new LotoAppState(Preferences::instance());
    return *state;
}

LotoAppState *LotoAppState::create(QQmlEngine *, QJSEngine *)
{
    LotoAppState *state = &instance();
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

QStringList LotoAppState::routes()
{
    return {Route::home, Route::settings, Route::cards, Route::editor, Route::draw, Route::prizes};
}

bool LotoAppState::checkFirstLaunch()
{
    if (!m_prefs.getBool(PrefKey::firstLaunch).value_or(true))
        return false;
    m_prefs.setBool(PrefKey::firstLaunch, false);
    m_prefs.setBool(PrefKey::soundEffects, true);
    m_prefs.setBool(PrefKey::notifyWinners, false);
    m_prefs.setBool(PrefKey::randomButton, false);
    m_prefs.setBool(PrefKey::checkButton, true);
    m_prefs.setBool(PrefKey::darkTheme, false);
    m_prefs.setString(PrefKey::colorTheme, colorToText(QColor::fromRgba(palette::defaultTheme)));
    m_prefs.setString(PrefKey::picturePath, QString());
    return true;
}

bool LotoAppState::push(const QString &route)
{
    if (route == Route::home || !routes().contains(route)) {
        qCWarning(lcApp) << "Route refused:" << route;
        return false;
    }
    m_stack.append(route);
    emit routeStackChanged();
    emit pushRequested(route);
    return true;
}

bool LotoAppState::pop()
{
    if (m_stack.size() <= 1)
        return false;
    const QString closed = m_stack.takeLast();
    emit routeStackChanged();
    emit popRequested();
    if (m_stack.size() == 1)
        emit returnedToDashboard(closed);
    return true;
}

} // namespace ferovine
