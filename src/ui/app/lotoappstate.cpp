/*
 * Keeps the list of open routes and turns page requests into signals for the window. push() and
 * pop() change the list first and emit afterwards, so a slot reads the new state. The list starts
 * with the dashboard and pop() stops at one entry, so currentRoute() has an entry to return.
 */
#include "ui/app/lotoappstate.h"

#include "evening/settings.h"
#include "ui/app/lotoapp.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace ferovine {

namespace {
Q_LOGGING_CATEGORY(lcApp, "ferovine.app")
} // namespace

LotoAppState::LotoAppState(Settings &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    m_firstStart = checkFirstLaunch();
}

LotoAppState *LotoAppState::create(QQmlEngine *engine, QJSEngine *)
{
    LotoApp *app = LotoApp::of(engine);
    if (!app)
        qFatal("LotoAppState: the engine was not prepared by LotoApp");
    LotoAppState *state = &app->routes();
    // The object is reached through LotoApp, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

QStringList LotoAppState::routes()
{
    return {Route::home, Route::settings, Route::cards, Route::editor, Route::draw, Route::prizes};
}

bool LotoAppState::checkFirstLaunch()
{
    return m_settings.applyFirstLaunch();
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
    // From ["/", "/settings"] the list becomes ["/"] and returnedToDashboard carries "/settings".
    const QString closed = m_stack.takeLast();
    emit routeStackChanged();
    emit popRequested();
    if (m_stack.size() == 1)
        emit returnedToDashboard(closed);
    return true;
}

} // namespace ferovine
