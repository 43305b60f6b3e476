/*
 * Checks what the application writes on its very first start and how its stack of routes behaves,
 * without loading any window. The preferences file is the state that links one start to the next:
 * its absence makes a first start, its presence a later one. The route tests drive the state
 * object directly and watch its signals.
 */
#include "evening/evening.h"
#include "shell/preferences.h"
#include "testsupport/testenv.h"
#include "ui/app/errordialogs.h"
#include "ui/app/lotoapp.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/thememanager.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ferovine;

// The application root: the first start over an evening, and the stack of routes.
class TestLotoApp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.json")); }

private slots:
    // The folder is shared by the tests, so the file is removed after each one; otherwise the next
    // test would not begin as a first start.
    void cleanup() { QFile::remove(prefsPath()); }

    void firstStartWritesTheDefaultsOnce()
    {
        ErrorDialogs errors(nullptr);
        {
            // The inner scope ends the first run completely before the file is read again by new
            // objects.
            Evening evening(m_dir.path(), prefsPath());
            LotoApp app(evening, errors);
            QVERIFY(app.routes().firstStart());
        }
        // A later start reads the file again: the first-launch values and the theme's mode.
        Evening evening(m_dir.path(), prefsPath());
        Preferences &prefs = evening.preferences();
        QStringList keys = prefs.keys();
        keys.sort();
        QCOMPARE(keys, QStringList({"checkButton", "colorTheme", "darkTheme", "firstLaunch",
                                    "notifyWinners", "picturePath", "randomButton",
                                    "soundEffects", "themeMode"}));
        QCOMPARE(prefs.getString(PrefKey::themeMode), QStringLiteral("light"));

        // The spy is set before the second application is built, so a write made by its
        // constructor would be counted.
        QSignalSpy writes(&prefs, &Preferences::changed);
        LotoApp second(evening, errors);
        QVERIFY(!second.routes().firstStart());
        QCOMPARE(writes.count(), 0);
    }

    void routesOpenAndCloseOverTheDashboard()
    {
        Evening evening(m_dir.path(), prefsPath());
        LotoAppState app(evening.settings());
        QSignalSpy pushes(&app, &LotoAppState::pushRequested);
        QSignalSpy pops(&app, &LotoAppState::popRequested);
        QSignalSpy returns(&app, &LotoAppState::returnedToDashboard);

        QCOMPARE(app.currentRoute(), QStringLiteral("/"));
        // The three refusals: the dashboard cannot be closed, cannot be opened over itself, and an
        // unknown route is not accepted. None of them may ask the window for a page.
        QVERIFY(!app.pop());
        QVERIFY(!app.push(QStringLiteral("/")));
        QVERIFY(!app.push(QStringLiteral("/nowhere")));
        QCOMPARE(pushes.count(), 0);

        QVERIFY(app.push(QStringLiteral("/loto")));
        QVERIFY(app.push(QStringLiteral("/settings")));
        QCOMPARE(app.routeStack(), QStringList({"/", "/loto", "/settings"}));
        QCOMPARE(pushes.count(), 2);
        QCOMPARE(pushes.at(1).at(0).toString(), QStringLiteral("/settings"));

        QVERIFY(app.pop());
        QCOMPARE(app.currentRoute(), QStringLiteral("/loto"));
        // Closing /settings uncovers /loto, not the dashboard, so no return is signalled yet. The
        // next pop reaches "/" and reports the route just left.
        QCOMPARE(returns.count(), 0);
        QVERIFY(app.pop());
        QCOMPARE(pops.count(), 2);
        QCOMPARE(returns.count(), 1);
        QCOMPARE(returns.at(0).at(0).toString(), QStringLiteral("/loto"));
        QVERIFY(!app.pop());
        QCOMPARE(pops.count(), 2);
    }
};

FEROVINE_TEST_MAIN(TestLotoApp)
#include "tst_lotoappstate.moc"
