/*
 * Starts the real QML application in a test process, shows its main window and collects the
 * warnings the engine emits until the navigator and the first page are there.
 */
#include "pages/qmlsetup.h"
#include "testsupport/testenv.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is registered only if its plugin is imported by name.
Q_IMPORT_QML_PLUGIN(FerovinePlugin)

// Loads the whole window and fails on any QML warning.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The style has to be chosen before any Qt Quick Controls are loaded.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void loadsWithoutWarnings()
    {
        QQmlApplicationEngine engine;
        ferovine::prepareQmlEngine(engine);
        QList<QQmlError> warnings;
        // Connected before load(), since warnings raised while loading would otherwise be missed.
        connect(&engine, &QQmlEngine::warnings, this,
                [&](const QList<QQmlError> &list) { warnings += list; });
        engine.load(ferovine::mainQmlUrl());
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Ferovine"));
        QCOMPARE(window->minimumSize(), QSize(1280, 800));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->findChild<QObject *>(QStringLiteral("navigator")));
        // Retries for a while, as the page may appear only after some event loop turns.
        QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("placeholderPage")));
        for (const QQmlError &w : warnings)
            qWarning() << w.toString();
        QVERIFY(warnings.isEmpty());
    }
};

FEROVINE_TEST_GUI_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
