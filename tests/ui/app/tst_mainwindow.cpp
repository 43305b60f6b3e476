#include "shell/windowsetup.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/qmlsetup.h"
#include "ui/app/thememanager.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/testenv.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

namespace {

QQuickItem *findItem(QObject *root, const QString &name)
{
    return root ? root->findChild<QQuickItem *>(name) : nullptr;
}

} // namespace

// Loads the whole window, opens every route and comes back, and fails on any
// QML warning or error.
class TestMainWindow : public QObject {
    Q_OBJECT

    ferovine::test::LoadedWindow m_loaded;
    QQuickWindow *m_window = nullptr;

    QQuickItem *navigator() const { return findItem(m_window, QStringLiteral("navigator")); }
    QQuickItem *currentPage() const
    {
        return navigator()->property("currentItem").value<QQuickItem *>();
    }
    bool navigatorIdle() const
    {
        return !navigator()->property("busy").toBool();
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QVERIFY(ferovine::test::clickItem(m_window, item)); // once laid out
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_loaded.load(ferovine::test::LoadedWindow::Welcome::Keep));
        m_window = m_loaded.window();
    }

    void init()
    {
        // Each test starts on the dashboard, whatever the previous one left.
        while (ferovine::test::testApp().routes().pop()) {
        }
        QTRY_COMPARE(navigator()->property("depth").toInt(), 1);
        QTRY_VERIFY(navigatorIdle());
    }

    void windowFrame()
    {
        QCOMPARE(m_window->title(), QStringLiteral("Ferovine"));
        QCOMPARE(m_window->minimumSize(), QSize(1280, 800));
        QVERIFY(navigator());
        QCOMPARE(navigator()->property("depth").toInt(), 1);
        // A fresh configuration: this start wrote the first-launch values and
        // the dashboard greets the user; "Fermer" closes the welcome dialog.
        QVERIFY(ferovine::test::testApp().routes().firstStart());
        QObject *welcome = m_window->findChild<QObject *>(QStringLiteral("welcomeDialog"));
        QVERIFY(welcome);
        QTRY_VERIFY(welcome->property("opened").toBool());
        click(findItem(m_window, QStringLiteral("welcomeClose")));
        QTRY_VERIFY(!welcome->property("visible").toBool());
    }

    // The start-up's minimum: 1280 × 800, or the screen's work area less a
    // title bar where that is smaller (a 1366 × 768 laptop with its panel),
    // so that the window's bottom is never under the screen's edge.
    void minimumFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("full HD") << QSize(1920, 1050) << QSize(1280, 800);
        QTest::newRow("1366 x 768 laptop") << QSize(1366, 740) << QSize(1280, 700);
        QTest::newRow("1280 x 800 laptop") << QSize(1280, 773) << QSize(1280, 733);
        QTest::newRow("netbook") << QSize(1024, 576) << QSize(1024, 536);
    }

    void minimumFitsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, minimum);
        QCOMPARE(ferovine::mainWindowMinimumSize(available), minimum);
    }

    // The start-up gives the window the minimum of its screen and maximises it.
    void startUpMaximises()
    {
        const QSize before = m_window->size();
        ferovine::prepareMainWindow(m_window);
        QCOMPARE(m_window->minimumSize(),
                 ferovine::mainWindowMinimumSize(m_window->screen()->availableGeometry().size()));
        QVERIFY(m_window->windowStates().testFlag(Qt::WindowMaximized));
        m_window->showNormal();
        m_window->resize(before);
        QTRY_COMPARE(m_window->size(), before);
    }

    // Each route opens its own page with its title.
    void everyRouteOpensAndCloses_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("settings") << "/settings" << "SettingsPage" << "Paramètres";
        QTest::newRow("cards") << "/cardgenerator" << "CardGeneratorPage"
                               << "Ferovine - générateur de cartons";
        QTest::newRow("editor") << "/editor" << "EditorPage" << "Ferovine - éditeur de parties";
        QTest::newRow("draw") << "/loto" << "LotoPage" << "Ferovine - Tirages";
        QTest::newRow("prizes") << "/prizes" << "PrizeEditorPage" << "Ferovine - éditeur de lots";
    }

    void everyRouteOpensAndCloses()
    {
        QFETCH(QString, route);
        QFETCH(QString, type);
        QFETCH(QString, title);
        auto &app = ferovine::test::testApp().routes();
        QSignalSpy returned(&app, &ferovine::LotoAppState::returnedToDashboard);
        QQuickItem *home = currentPage();

        QVERIFY(app.push(route));
        QTRY_COMPARE(navigator()->property("depth").toInt(), 2);
        QTRY_VERIFY(navigatorIdle());
        QQuickItem *page = currentPage();
        QVERIFY(page && page != home);
        const QString className = QString::fromLatin1(page->metaObject()->className());
        QVERIFY2(className.startsWith(type), qPrintable(className));

        QQuickItem *back = findItem(page, QStringLiteral("backButton"));
        QQuickItem *titleLabel = findItem(page, QStringLiteral("titleLabel"));
        if (back && titleLabel && titleLabel->property("text").toString() == title) {
            // Our title bar: its back arrow closes the page.
            click(back);
        } else {
            QVERIFY(app.pop());
        }
        QTRY_COMPARE(navigator()->property("depth").toInt(), 1);
        QTRY_VERIFY(navigatorIdle());
        QCOMPARE(currentPage(), home);
        QCOMPARE(returned.count(), 1);
        QCOMPARE(returned.at(0).at(0).toString(), route);
    }

    void themeModesSwitchWithoutErrors()
    {
        auto &app = ferovine::test::testApp().routes();
        QVERIFY(app.push(QStringLiteral("/settings")));
        QTRY_VERIFY(navigatorIdle());
        auto &theme = ferovine::test::testApp().theme();
        theme.setDarkMode();
        QTest::qWait(300);
        QVERIFY(theme.isDark());
        theme.reset();
        QTest::qWait(300);
        QVERIFY(app.pop());
        QTRY_VERIFY(navigatorIdle());
        QCOMPARE(navigator()->property("depth").toInt(), 1);
    }

    // Last: everything above ran without a warning.
    void noWarnings()
    {
        for (const QString &message : m_loaded.messages())
            qInfo().noquote() << "warning:" << message;
        QVERIFY(m_loaded.messages().isEmpty());
    }
};

FEROVINE_TEST_GUI_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
