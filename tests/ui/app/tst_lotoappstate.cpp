#include "ui/app/lotoappstate.h"
#include "shell/preferences.h"
#include "testsupport/testenv.h"
#include "ui/app/thememanager.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ferovine;

// The application root: first-launch values and the stack of routes.
class TestLotoApp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.json")); }

private slots:
    void cleanup() { QFile::remove(prefsPath()); }

    void firstStartWritesTheDefaultsOnce()
    {
        {
            Preferences prefs(prefsPath());
            ThemeManager theme(prefs);
            LotoAppState app(prefs);
            QVERIFY(app.firstStart());
        }
        // A later start reads the file again.
        Preferences prefs(prefsPath());
        QStringList keys = prefs.keys();
        keys.sort();
        QCOMPARE(keys, QStringList({"checkButton", "colorTheme", "darkTheme", "firstLaunch",
                                    "notifyWinners", "picturePath", "randomButton",
                                    "soundEffects", "themeMode"}));
        QCOMPARE(prefs.getBool(PrefKey::firstLaunch), false);
        QCOMPARE(prefs.getBool(PrefKey::soundEffects), true);
        QCOMPARE(prefs.getBool(PrefKey::notifyWinners), false);
        QCOMPARE(prefs.getBool(PrefKey::randomButton), false);
        QCOMPARE(prefs.getBool(PrefKey::checkButton), true);
        QCOMPARE(prefs.getBool(PrefKey::darkTheme), false);
        QCOMPARE(prefs.getString(PrefKey::colorTheme), QStringLiteral("ff2196f3"));
        QCOMPARE(prefs.getString(PrefKey::picturePath), QString());
        QCOMPARE(prefs.getString(PrefKey::themeMode), QStringLiteral("light"));

        QSignalSpy writes(&prefs, &Preferences::changed);
        ThemeManager theme(prefs);
        LotoAppState second(prefs);
        QVERIFY(!second.firstStart());
        QCOMPARE(writes.count(), 0);
    }

    void storedTrueMarkerWritesTheDefaultsAgain()
    {
        Preferences prefs(prefsPath());
        prefs.setBool(PrefKey::firstLaunch, true);
        prefs.setBool(PrefKey::soundEffects, false);
        prefs.setBool(PrefKey::checkButton, false);
        prefs.setBool(PrefKey::darkTheme, true);
        prefs.setString(PrefKey::colorTheme, QStringLiteral("ffe91e63"));
        prefs.setString(PrefKey::picturePath, QStringLiteral("/tmp/logo.png"));
        prefs.setString(PrefKey::companyName, QStringLiteral("Comité des fêtes"));

        LotoAppState app(prefs);
        QVERIFY(app.firstStart());
        QCOMPARE(prefs.getBool(PrefKey::firstLaunch), false);
        QCOMPARE(prefs.getBool(PrefKey::soundEffects), true);
        QCOMPARE(prefs.getBool(PrefKey::checkButton), true);
        QCOMPARE(prefs.getBool(PrefKey::darkTheme), false);
        QCOMPARE(prefs.getString(PrefKey::colorTheme), QStringLiteral("ff2196f3"));
        QCOMPARE(prefs.getString(PrefKey::picturePath), QString());
        // Keys outside the first-launch set are left alone.
        QCOMPARE(prefs.getString(PrefKey::companyName), QStringLiteral("Comité des fêtes"));
    }

    void routesOpenAndCloseOverTheDashboard()
    {
        Preferences prefs(prefsPath());
        LotoAppState app(prefs);
        QSignalSpy pushes(&app, &LotoAppState::pushRequested);
        QSignalSpy pops(&app, &LotoAppState::popRequested);
        QSignalSpy returns(&app, &LotoAppState::returnedToDashboard);

        QCOMPARE(app.currentRoute(), QStringLiteral("/"));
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
