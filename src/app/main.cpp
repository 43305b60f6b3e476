#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "ui/app/errordialogs.h"
#include "ui/app/qmlsetup.h"
#include "shell/boxcutnotice.h"
#include "shell/documentsdir.h"
#include "shell/errordialog.h"
#include "shell/startupsequence.h"
#include "shell/windowsetup.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

int main(int argc, char *argv[])
{
    // The toolkit first, so that folders, screens and preferences can be used.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ferovine"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ferovine"));
    // Ties the window to its desktop entry (name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.ferovine.Ferovine"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ErrorDialogs::install();

    bool windowPrepared = false;
    StartupSequence::Steps steps;
    steps.documentsDir = documentsDirectory;
    steps.initStore = [](const QString &dir) {
        BoxStore &store = BoxStore::instance();
        store.setDirectory(dir);
        registerRecordAdapters(store);
        reportBoxCuts(store);
    };
    // The window exists once the root is loaded; its options are applied then.
    steps.prepareWindow = [&windowPrepared] {
        checkWindowSystem();
        windowPrepared = true;
    };
    steps.showError = showErrorDialog;
    StartupSequence(std::move(steps)).run();

    // The application root, whatever happened above.
    QQmlApplicationEngine engine;
    prepareQmlEngine(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(mainQmlUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        if (windowPrepared)
            prepareMainWindow(window);
        else
            window->show();
    }
    return app.exec();
}
