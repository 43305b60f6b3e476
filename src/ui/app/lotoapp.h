#pragma once

#include <QObject>
#include <Qt>
#include <memory>

class QGuiApplication;
class QQmlEngine;

namespace ferovine {

class ErrorDialogs;
class Evening;
class LotoAppState;
class ThemeManager;
class Voice;

// The application over one Evening: the routes (LotoAppState), the themes
// (ThemeManager), the start-up error dialogs and the system's voice. It is
// bound to each QML engine that shows it (prepare()): the module's
// singletons are its objects, and every page state that QML creates takes
// its Evening from it (eveningOf()). No context property, no global: an
// engine without a LotoApp has no Evening.
class LotoApp : public QObject {
    Q_OBJECT

public:
    // Runs the first-launch check on the evening's settings.
    LotoApp(Evening &evening, ErrorDialogs &errors, QObject *parent = nullptr);
    ~LotoApp() override;

    Evening &evening() const { return m_evening; }
    LotoAppState &routes() const { return *m_routes; }
    ThemeManager &theme() const { return *m_theme; }
    ErrorDialogs &errors() const { return m_errors; }
    // The system's speech engine, made the first time it is asked for.
    Voice &voice();

    // Makes the module importable from every file of `engine`, loads the
    // bundled fonts and the toolkit's French texts, and binds this
    // application to the engine.
    void prepare(QQmlEngine &engine);
    // Follows the application's state (active, hidden...): see
    // applicationStateChanged.
    void follow(QGuiApplication &application);

    // The application bound to `engine`, or to the engine that made
    // `qmlObject`; null when there is none.
    static LotoApp *of(QQmlEngine *engine);
    static LotoApp *of(const QObject *qmlObject);

signals:
    void applicationStateChanged(Qt::ApplicationState state);

private:
    Evening &m_evening;
    ErrorDialogs &m_errors;
    LotoAppState *m_routes;
    ThemeManager *m_theme;
    Voice *m_voice = nullptr;
    bool m_textsInstalled = false;
};

// The Evening of the page state `qmlObject`, made by QML in an engine that a
// LotoApp prepared. Stops the program when there is none: a page without
// its evening would lose what the user does.
Evening &eveningOf(const QObject *qmlObject);

} // namespace ferovine
