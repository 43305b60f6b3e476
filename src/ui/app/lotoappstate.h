#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace ferovine {

class Settings;

// The routes of the application's pages.
namespace Route {
inline const QString home = QStringLiteral("/");
inline const QString settings = QStringLiteral("/settings");
inline const QString cards = QStringLiteral("/cardgenerator");
inline const QString editor = QStringLiteral("/editor");
inline const QString draw = QStringLiteral("/loto");
inline const QString prizes = QStringLiteral("/prizes");
} // namespace Route

// State of the application root: the first-launch check and the stack of
// named routes. Pages ask it to open or close a route; the window (Main.qml)
// carries out each request on its StackView. The dashboard ("/") stays at the
// bottom of the stack for the whole run.
class LotoAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // True when this start wrote the first-launch values.
    Q_PROPERTY(bool firstStart READ firstStart CONSTANT)
    Q_PROPERTY(QStringList routes READ routes CONSTANT)
    Q_PROPERTY(QStringList routeStack READ routeStack NOTIFY routeStackChanged)
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routeStackChanged)

public:
    // Runs checkFirstLaunch() on `settings`.
    explicit LotoAppState(Settings &settings, QObject *parent = nullptr);

    // For QML: the routes of the engine's application (LotoApp).
    static LotoAppState *create(QQmlEngine *engine, QJSEngine *);

    bool firstStart() const { return m_firstStart; }
    static QStringList routes();
    QStringList routeStack() const { return m_stack; }
    QString currentRoute() const { return m_stack.constLast(); }

    // Writes the first-launch values when "firstLaunch" is absent or true;
    // returns whether it wrote them (Settings::applyFirstLaunch).
    bool checkFirstLaunch();

    // Opens the page of `route` on top of the current one. Refuses an unknown
    // route and the dashboard itself (it is always underneath).
    Q_INVOKABLE bool push(const QString &route);
    // Closes the page on top; refused on the dashboard.
    Q_INVOKABLE bool pop();

signals:
    // For the window: carry out the request on the navigator.
    void pushRequested(const QString &route);
    void popRequested();
    void routeStackChanged();
    // The page of `fromRoute` was closed and the dashboard is on top again.
    void returnedToDashboard(const QString &fromRoute);

private:
    Settings &m_settings;
    bool m_firstStart = false;
    QStringList m_stack{Route::home};
};

} // namespace ferovine
