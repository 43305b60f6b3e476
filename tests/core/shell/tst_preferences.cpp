/*
 * Checks the preferences store by setting values through one Preferences object and reading them
 * back through a second one built on the same path, so a value that stayed in memory alone would
 * be noticed. init() gives a test its own folder and path() names the JSON file in it, which
 * several tests write by hand to present odd or damaged content. Such content has to be on disk
 * before the store under test is constructed. The setters save before they return, so a second
 * store can be opened right after them without a flush or a wait.
 */
#include "evening/settings.h"
#include "shell/preferences.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <thread>
#include <vector>

using namespace ferovine;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file and an empty one look
// the same here; tests that care about the difference use QFile::exists().
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncation drops earlier content, and the local QFile closes on return, so the bytes are written
// out before the caller builds a store on them. QVERIFY returns from this helper alone: after a
// failed open the failure is recorded, but the calling test carries on.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

} // namespace

// The preferences store: typed values, the JSON file behind them, damaged
// files, and the shared instance.
class TestPreferences : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Needs the folder made by init(); the file itself does not exist until a test or a store
    // writes it.
    QString path() const { return m_dir->path() + QStringLiteral("/preferences.json"); }

private slots:
    // Qt Test runs this before each test function and again for each data row, so files left by
    // one row cannot reach the next. Assigning the new QTemporaryDir destroys the previous one,
    // which deletes its folder.
    void init()
    {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // QTemporaryDir creates just the last folder of its template, so the parent has to exist
        // first.
        QVERIFY(QDir().mkpath(config));
        m_dir = std::make_unique<QTemporaryDir>(config + QStringLiteral("/p-XXXXXX"));
        QVERIFY(m_dir->isValid());
    }

    void everyTypeRoundTripsThroughTheFile()
    {
        QVERIFY(!QFile::exists(path()));
        Preferences prefs(path());
        QVERIFY(prefs.keys().isEmpty());

        prefs.setBool(PrefKey::soundEffects, false);
        prefs.setString(PrefKey::colorTheme, QStringLiteral("ff2196f3"));
        // An empty string is a stored value, not a removal: the getter must return an optional
        // that holds an empty string.
        prefs.setString(PrefKey::picturePath, QString());
        prefs.setDouble(PrefKey::defaultCardPrice, 2.5);
        prefs.setStringList(PrefKey::partnersLogoPathList, {QStringLiteral("/a.png"), QStringLiteral("/é b.png")});
        // An empty list must likewise stay distinct from a missing key. The key is a plain string,
        // which shows that the store takes names outside PrefKey.
        prefs.setStringList(QStringLiteral("emptyList"), {});

        // Memory first, then a fresh store reading the file.
        Preferences reread(path());
        // The same checks run on the store that did the writing and on the one that loaded the
        // file, so a failure on the second pass alone points to saving or loading.
        for (const Preferences *p : {&prefs, &reread}) {
            QCOMPARE(p->getBool(PrefKey::soundEffects), std::optional<bool>(false));
            QCOMPARE(p->getString(PrefKey::colorTheme), std::optional<QString>(QStringLiteral("ff2196f3")));
            QCOMPARE(p->getString(PrefKey::picturePath), std::optional<QString>(QString()));
            QCOMPARE(p->getDouble(PrefKey::defaultCardPrice), std::optional<double>(2.5));
            QCOMPARE(p->getStringList(PrefKey::partnersLogoPathList),
                     std::optional<QStringList>({QStringLiteral("/a.png"), QStringLiteral("/é b.png")}));
            QCOMPARE(p->getStringList(QStringLiteral("emptyList")), std::optional<QStringList>(QStringList()));
            // This key was not set, so the getter has to return no value, not a default such as
            // false.
            QVERIFY(!p->getBool(PrefKey::firstLaunch).has_value());
            QVERIFY(!p->contains(PrefKey::firstLaunch));
        }

        // On disk: one JSON object with native JSON types.
        const QJsonDocument doc = QJsonDocument::fromJson(readAll(path()));
        QVERIFY(doc.isObject());
        const QJsonObject o = doc.object();
        // Six setters ran above with six different keys, and the empty string and empty list count
        // as entries too.
        QCOMPARE(o.size(), 6);
        QVERIFY(o.value(PrefKey::soundEffects).isBool());
        QVERIFY(o.value(PrefKey::colorTheme).isString());
        QVERIFY(o.value(PrefKey::defaultCardPrice).isDouble());
        QVERIFY(o.value(PrefKey::partnersLogoPathList).isArray());
    }

    void wrongTypesReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("json"); // the value stored under "k"
        QTest::addColumn<QString>("readsAs"); // the one getter that sees it, or "none"
        QTest::newRow("true") << QByteArray("true") << "bool";
        QTest::newRow("bool as text") << QByteArray("\"true\"") << "string";
        // JSON has one number type, so 7 is read by getDouble() as 7.0; there is no separate
        // integer reading.
        QTest::newRow("integer") << QByteArray("7") << "double";
        QTest::newRow("number as text") << QByteArray("\"1.5\"") << "string";
        QTest::newRow("list of texts") << QByteArray("[\"a\"]") << "list";
        // One element of another type makes the whole list unreadable; the getter does not return
        // the texts that remain.
        QTest::newRow("list with a number") << QByteArray("[\"a\", 2]") << "none";
        QTest::newRow("null") << QByteArray("null") << "none";
        QTest::newRow("object") << QByteArray("{\"a\": 1}") << "none";
    }

    void wrongTypesReadAsAbsent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, readsAs);
        // The row's bytes are pasted in unquoted, so the "integer" row gives {"k": 7} and the
        // "bool as text" row gives {"k": "true"}.
        writeAll(path(), "{\"k\": " + json + "}");
        const Preferences prefs(path());
        const QString k = QStringLiteral("k");
        // The four comparisons together require that the named getter has a value and the other
        // three have none. For "none" each right-hand side is false, so all four must come back
        // empty.
        QCOMPARE(prefs.getBool(k).has_value(), readsAs == "bool");
        QCOMPARE(prefs.getString(k).has_value(), readsAs == "string");
        QCOMPARE(prefs.getDouble(k).has_value(), readsAs == "double");
        QCOMPARE(prefs.getStringList(k).has_value(), readsAs == "list");
        if (readsAs == "double")
            QCOMPARE(*prefs.getDouble(k), 7.0);
    }

    void emptyFileGivesEmptyStore()
    {
        // Blank content is not valid JSON either, yet it counts as an empty store: no warning is
        // expected and the folder listing below shows that no copy was set aside.
        writeAll(path(), "  \n");
        const Preferences prefs(path());
        QVERIFY(prefs.keys().isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"preferences.json"});
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"firstLaunch\": fal");
        // This row is well-formed JSON; it is refused because its top level is an array, not an
        // object. The row above breaks off in the middle of a literal.
        QTest::newRow("array") << QByteArray("[true]");
        QTest::newRow("text") << QByteArray("\"firstLaunch\"");
    }

    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        writeAll(path(), content);
        // Must come before the constructor, which reads the file and warns. Qt Test also fails the
        // test if the expected message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a JSON object")));
        Preferences prefs(path());
        QVERIFY(prefs.keys().isEmpty());

        // The pattern leaves the end of the name open, so the test relies on the prefix alone and
        // takes the real name from the listing.
        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("preferences.json.corrompu-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(m_dir->path() + QLatin1Char('/') + aside[0]), content);
        // The damaged file was moved, not copied, which leaves the normal name free for the next
        // save.
        QVERIFY(!QFile::exists(path()));

        // The store works on a new file; the damaged one stays untouched.
        prefs.setBool(PrefKey::firstLaunch, false);
        QCOMPARE(Preferences(path()).getBool(PrefKey::firstLaunch), std::optional<bool>(false));
        QCOMPARE(readAll(m_dir->path() + QLatin1Char('/') + aside[0]), content);
    }

    void saveReplacesTheFileWhole()
    {
        // A reader that opened the file before a save still reads the whole
        // earlier file: the save never rewrites the file in place.
        Preferences prefs(path());
        prefs.setString(PrefKey::companyName, QStringLiteral("Comité des fêtes"));
        const QByteArray before = readAll(path());
        QFile reader(path());
        // Opened between the two saves and read after the second one, so the handle shows whether
        // the save touched the file it already had open.
        QVERIFY(reader.open(QIODevice::ReadOnly));

        // Much longer than the first value: had the save written into the same file, the reader
        // would return other bytes than before.
        prefs.setString(PrefKey::companyName, QString(5000, QLatin1Char('x')));

        QCOMPARE(reader.readAll(), before);
        // Hidden files are listed as well, so a temporary file left behind by the save would show
        // up here.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});
        QCOMPARE(Preferences(path()).getString(PrefKey::companyName)->size(), 5000);
    }

    void failedSaveKeepsValueInMemory()
    {
        // A regular file stands where the parent folder should be, so no file can be created below
        // it. Unlike permission bits, this also holds when the tests run as an administrator.
        const QString blocker = m_dir->path() + QStringLiteral("/blocker");
        writeAll(blocker, "a file where a folder should be");
        Preferences prefs(blocker + QStringLiteral("/preferences.json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("preferences")));
        prefs.setBool(PrefKey::darkTheme, true);
        QCOMPARE(prefs.getBool(PrefKey::darkTheme), std::optional<bool>(true));
    }

    void removeAndClear()
    {
        Preferences prefs(path());
        // Connected before the first setter, so the positions in the spy match the order of the
        // calls below.
        QSignalSpy changed(&prefs, &Preferences::changed);
        prefs.setBool(PrefKey::checkButton, true);
        prefs.setString(PrefKey::themeMode, QStringLiteral("dark"));
        prefs.setString(PrefKey::language, QStringLiteral("fr"));

        prefs.remove(PrefKey::checkButton);
        QVERIFY(!prefs.getBool(PrefKey::checkButton).has_value());
        QVERIFY(!Preferences(path()).contains(PrefKey::checkButton));
        QVERIFY(Preferences(path()).contains(PrefKey::language));

        prefs.clear();
        QVERIFY(prefs.keys().isEmpty());
        QVERIFY(Preferences(path()).keys().isEmpty());

        // Three setters, one remove() and one clear() make five signals, at positions 0 to 4. Two
        // keys were still stored when clear() ran, so it signals once for the whole store, with an
        // empty key, and not once for each key.
        QCOMPARE(changed.size(), 5);
        QCOMPARE(changed.at(3).at(0).toString(), PrefKey::checkButton);
        QCOMPARE(changed.at(4).at(0).toString(), QString());
    }

    void concurrentWritersLoseNothing()
    {
        Preferences prefs(path());
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            // The store is shared by reference, while t is copied: the loop changes t while the
            // threads are running. With t in the key, no two threads write the same one.
            writers.emplace_back([&prefs, t] {
                for (int i = 0; i < 25; ++i)
                    prefs.setDouble(QStringLiteral("t%1-%2").arg(t).arg(i), t * 100 + i);
            });
        }
        // Joining comes before the checks because the threads use prefs, and destroying a
        // std::thread that is still joinable ends the program.
        for (auto &w : writers)
            w.join();
        // Four threads with 25 keys give 100. The reread below asks the same of the file, so an
        // older snapshot must not be saved over a newer one.
        QCOMPARE(prefs.keys().size(), 100);
        const Preferences reread(path());
        QCOMPARE(reread.keys().size(), 100);
        // The last key of the last thread: t = 3 and i = 24 give 3 * 100 + 24 = 324.
        QCOMPARE(reread.getDouble(QStringLiteral("t3-24")), std::optional<double>(324));
    }
};

FEROVINE_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
