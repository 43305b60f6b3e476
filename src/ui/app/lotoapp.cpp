/*
 * Ties one evening to the QML engines that show it. prepare() sets up an engine and attaches an
 * EngineBinding to it, of() looks up the application through that binding, and eveningOf() takes
 * the evening from there. An engine must therefore be prepared before its QML creates objects that
 * need the evening.
 */
#include "ui/app/lotoapp.h"

#include "evening/evening.h"
#include "ui/app/errordialogs.h"
#include "ui/app/fonts.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/thememanager.h"
#include "ui/app/toolkittexts.h"
#include "ui/draw/voice.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>

namespace ferovine {

namespace {

// The tie between an engine and its application: a child of the engine.
class EngineBinding : public QObject {
public:
    EngineBinding(QQmlEngine &engine, LotoApp &bound) : QObject(&engine), app(&bound) {}
    // Does not keep the application alive: it reads null once the application is gone, even if the
    // engine lives on.
    QPointer<LotoApp> app;
};

} // namespace

// The routes and the theme are children, deleted with this object. The evening and the error
// dialogs are held by reference and must outlive it.
LotoApp::LotoApp(Evening &evening, ErrorDialogs &errors, QObject *parent)
    : QObject(parent),
      m_evening(evening),
      m_errors(errors),
      m_routes(new LotoAppState(evening.settings(), this)),
      m_theme(new ThemeManager(evening.settings(), this))
{
}

LotoApp::~LotoApp() = default;

Voice &LotoApp::voice()
{
    if (!m_voice)
        m_voice = new SystemVoice(this);
    return *m_voice;
}

void LotoApp::prepare(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    loadBundledFonts();
    // The texts are installed once for the application, however many engines are prepared.
    if (!m_textsInstalled) {
        m_textsInstalled = true;
        installToolkitTexts(this);
    }
    for (auto *old : engine.findChildren<EngineBinding *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    new EngineBinding(engine, *this);
}

void LotoApp::follow(QGuiApplication &application)
{
    connect(&application, &QGuiApplication::applicationStateChanged, this,
            &LotoApp::applicationStateChanged);
}

LotoApp *LotoApp::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    auto *binding = engine->findChild<EngineBinding *>(QString(), Qt::FindDirectChildrenOnly);
    return binding ? binding->app.data() : nullptr;
}

LotoApp *LotoApp::of(const QObject *qmlObject)
{
    return of(qmlEngine(qmlObject));
}

Evening &eveningOf(const QObject *qmlObject)
{
    LotoApp *app = LotoApp::of(qmlObject);
    // qFatal() does not return, so `app` is not null below.
    if (!app)
        qFatal("%s was made by QML outside an engine prepared by LotoApp: it has no evening",
               qmlObject ? qmlObject->metaObject()->className() : "an object");
    return app->evening();
}

} // namespace ferovine
