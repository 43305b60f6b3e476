// ferovine-bench-window: the application's window on the documents folder of
// HOME, timed to its first frames. With --empty, the floor instead: an empty
// Qt Quick Controls window in the same style, started the same way, timed to
// its first frame ("start to empty window frame: <ms>"). With --label, the
// floor of a window that shows text: the same window with the application's
// fonts and one label in them ("start to label window frame: <ms>").
// Otherwise prints, in milliseconds:
//   "start to dashboard frame: <ms>"  engine start to the first frame that
//                                      shows the dashboard's figures;
//   "route to cards frame: <ms>"       the cards route pushed to the first
//                                      frame that shows the cards page's list;
//   "engine ready", "window loaded",  the QML engine made, Main.qml loaded,
//   "first frame"                      the first frame shown (the steps of
//                                      the start, for profiles).
// With --dashboard, stops after the dashboard's frame (for profiles of the start).
// Started by ferovine-bench with a throw-away HOME that holds the boxes.
#include "evening/evening.h"
#include "platform/memory.h"
#include "shell/documentsdir.h"
#include "ui/app/errordialogs.h"
#include "ui/app/fonts.h"
#include "ui/app/lotoapp.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/qmlsetup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

namespace {

QObject *findState(QObject *root, const char *className)
{
    for (QObject *child : root->findChildren<QObject *>())
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            return child;
    return nullptr;
}

// Runs events until `ready` holds and a frame has been shown after that,
// or 60 s have passed. Returns the elapsed time of `clock` at that frame, or -1.
double untilFrameAfter(QQuickWindow *window, const QElapsedTimer &clock, const std::function<bool()> &ready)
{
    double at = -1;
    QEventLoop loop;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (ready()) {
            at = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QTimer poke; // asks for frames while waiting for the data
    QObject::connect(&poke, &QTimer::timeout, window, &QQuickWindow::update);
    poke.start(2);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return at;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    platform::growHeapsInLargeSteps(); // as the application does, for every window below
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ferovine"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ferovine"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    const bool label = app.arguments().contains(QStringLiteral("--label"));
    if (label || app.arguments().contains(QStringLiteral("--empty"))) {
        QQmlApplicationEngine engine;
        if (label)
            loadBundledFonts();
        engine.loadData(QByteArray("import QtQuick\nimport QtQuick.Controls\n"
                                   "ApplicationWindow { width: 1280; height: 800\n")
                        + (label ? "font.family: \"Roboto\"\n"
                                   "Label { text: \"Tableau de bord\"; font.pixelSize: 22; font.bold: true }\n"
                                 : "")
                        + "}");
        auto *window = engine.rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        window->setGeometry(0, 0, 1280, 800);
        window->show();
        const double frame = untilFrameAfter(window, clock, [] { return true; });
        std::printf("start to %s window frame: %.3f\n", label ? "label" : "empty", frame);
        return frame < 0 ? 1 : 0;
    }

    Evening evening(documentsDirectory(), Evening::defaultPreferencesFile());
    evening.readStatisticsAhead(); // as the application does
    ErrorDialogs errors(nullptr);
    LotoApp lotoApp(evening, errors);
    lotoApp.follow(app);

    QQmlApplicationEngine engine;
    lotoApp.prepare(engine);
    const double engineReady = clock.nsecsElapsed() / 1e6;
    engine.load(mainQmlUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    const double windowLoaded = clock.nsecsElapsed() / 1e6;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    window->setGeometry(0, 0, 1280, 800);
    window->show();

    QObject *home = findState(window, "ferovine::HomePageState");
    double firstFrame = -1;
    const double dashboard = untilFrameAfter(window, clock, [&] {
        if (firstFrame < 0)
            firstFrame = clock.nsecsElapsed() / 1e6;
        return home && home->property("cards").toInt() > 0;
    });

    if (app.arguments().contains(QStringLiteral("--dashboard"))) {
        std::printf("start to dashboard frame: %.3f\nengine ready: %.3f\nwindow loaded: %.3f\n", dashboard,
                    engineReady, windowLoaded);
        return dashboard < 0 ? 1 : 0;
    }
    QElapsedTimer route;
    route.start();
    lotoApp.routes().push(Route::cards);
    const double cards = untilFrameAfter(window, route, [&] {
        QObject *state = findState(window, "ferovine::CardGeneratorPageState");
        return state && state->property("initialized").toBool();
    });
    std::printf("start to dashboard frame: %.3f\nroute to cards frame: %.3f\n"
                "engine ready: %.3f\nwindow loaded: %.3f\nfirst frame: %.3f\n",
                dashboard, cards, engineReady, windowLoaded, firstFrame);
    return dashboard < 0 || cards < 0 ? 1 : 0;
}
