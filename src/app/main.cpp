#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "evening/evening.h"
#include "platform/memory.h"
#include "shell/boxcutnotice.h"
#include "shell/documentsdir.h"
#include "shell/errordialog.h"
#include "shell/startupsequence.h"
#include "shell/windowsetup.h"
#include "ui/app/errordialogs.h"
#include "ui/app/lotoapp.h"
#include "ui/app/qmlsetup.h"

#include <memory>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

int main(int argc, char *argv[])
{
    // Before any allocation of note: the figures are read on a worker while
    // the window loads (see growHeapsInLargeSteps).
    platform::growHeapsInLargeSteps();
    // The toolkit first, so that folders, screens and preferences can be used.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ferovine"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ferovine"));
    // Ties the window to its desktop entry (name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.ferovine.Ferovine"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ErrorDialogs errors(nullptr);
    errors.install();

    // The evening of the documents folder, made by the start-up sequence.
    std::unique_ptr<Evening> evening;
    bool windowPrepared = false;
    StartupSequence::Steps steps;
    steps.documentsDir = documentsDirectory;
    steps.initStore = [&evening](const QString &dir) {
        evening = std::make_unique<Evening>(dir, Evening::defaultPreferencesFile());
        reportBoxCuts(evening->store());
    };
    // The window exists once the root is loaded; its options are applied then.
    steps.prepareWindow = [&windowPrepared] {
        checkWindowSystem();
        windowPrepared = true;
    };
    steps.showError = showErrorDialog;
    StartupSequence(std::move(steps)).run();
    // Without a documents folder the application still starts; every box
    // then refuses to open.
    if (!evening)
        evening = std::make_unique<Evening>(QString(), Evening::defaultPreferencesFile());

    // The dashboard's figures are read while the window loads.
    evening->readStatisticsAhead();

    // The application root, whatever happened above.
    LotoApp lotoApp(*evening, errors);
    lotoApp.follow(app);
    QQmlApplicationEngine engine;
    lotoApp.prepare(engine);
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
