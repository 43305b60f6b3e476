/*
 * Runs the migration on temporary folders and checks three traces it leaves: the files and their
 * contents, the exact lines of the log, and the error dialogs. The hooks point the migration at
 * the test's own folder, collect dialogs in a list and can make one chosen rename fail. Each test
 * sets the log file before it starts the migration, since the first message is written at once.
 * Another test goes through a real box store to show that a renamed box can still be read.
 */
#include "logreader.h"
#include "shell/migration.h"
#include "shell/startuplog.h"
#include "testsupport/testenv.h"

#include "models/error.h"
#include "models/lottocard.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QDir>
#include <QTemporaryDir>

using namespace ferovine;

namespace {

// The messages are written out in full here, so a change of code or wording in the migration makes
// the comparison fail.
const QString kStart = QStringLiteral("[MIGR-001] Début de la vérification de migration...");
const QString kNoCards = QStringLiteral("[MIGR-INFO] Pas de boîte de cartons à migrer");
const QString kNoGames = QStringLiteral("[MIGR-INFO] Pas de boîte de parties à migrer");
const QString kRenamingCards = QStringLiteral("[MIGR-002] Renommage de la boîte de cartons...");
const QString kCardsRenamed = QStringLiteral("[MIGR-003] Boîte de cartons renommée avec succès");
const QString kRenamingGames = QStringLiteral("[MIGR-004] Renommage de la boîte de parties...");
const QString kGamesRenamed = QStringLiteral("[MIGR-005] Boîte de parties renommée avec succès");
const QString kDone = QStringLiteral("[MIGR-006] Migration terminée");

using FileMap = QMap<QString, QString>;

// Each file holds its own original name, so that a test can tell where the
// content of every file came from.
FileMap filesIn(const QString &dir)
{
    // The map sorts by name, so the comparison does not depend on the order in which the folder is
    // listed.
    FileMap files;
    for (const QString &name : QDir(dir).entryList(QDir::Files)) {
        // The log lies in the same folder and is checked separately.
        if (name == QStringLiteral("ferovine.log"))
            continue;
        QFile file(dir + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, QString::fromUtf8(file.readAll()));
    }
    return files;
}

} // namespace

// Renaming of box files left under the names of earlier versions.
class TestMigration : public QObject {
    Q_OBJECT

    QStringList m_dialogs;

    // Starts from the platform's hooks and replaces only what the test must control. The folder
    // and the failing name are captured by value, but the dialog hook holds `this`, so the hooks
    // must not outlive the test object.
    MigrationHooks hooks(const QString &dir, const QString &failingName = {})
    {
        MigrationHooks h = MigrationHooks::platform();
        h.documentsDir = [dir] { return dir; };
        h.showError = [this](const QString &message) { m_dialogs << message; };
        if (!failingName.isEmpty()) {
            h.renameFile = [failingName](const QString &from, const QString &to) {
                // A rename hook returns an error message, or an empty string on success. Only the
                // source path is compared, and other files still go through the real rename.
                if (from.endsWith(failingName))
                    return QStringLiteral("Permission non accordée");
                return renameFileNoReplace(from, to);
            };
        }
        return h;
    }

private slots:
    // Qt Test calls this before every test function and every data row, so dialogs and the log
    // path of one row do not reach the next.
    void init()
    {
        m_dialogs.clear();
        setLogFile({});
    }

    void renamesOldFiles_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("failingName");
        QTest::addColumn<FileMap>("after"); // file name -> original name
        QTest::addColumn<QStringList>("lines");

        using Files = FileMap;
        QTest::newRow("fresh installation") << QStringList() << QString() << Files()
                                            << QStringList{kStart, kNoCards, kNoGames, kDone};
        QTest::newRow("only the old cards file")
            << QStringList{"cardBox_v1.01.box"} << QString()
            << Files{{"ferovine_cards.box", "cardBox_v1.01.box"}}
            << QStringList{kStart, kRenamingCards, kCardsRenamed, kNoGames, kDone};
        // Only the box files are renamed; the old lock file keeps its name and content.
        QTest::newRow("both old files, old lock file kept")
            << QStringList{"cardBox_v1.01.box", "gameBox_v1.00.box", "cardBox_v1.01.lock"} << QString()
            << Files{{"ferovine_cards.box", "cardBox_v1.01.box"},
                     {"ferovine_games.box", "gameBox_v1.00.box"},
                     {"cardBox_v1.01.lock", "cardBox_v1.01.lock"}}
            << QStringList{kStart, kRenamingCards, kCardsRenamed, kRenamingGames, kGamesRenamed, kDone};
        // When the current file already exists the old one stays where it is, and the log has the
        // same line as when there is no old file.
        QTest::newRow("old and current games files")
            << QStringList{"gameBox_v1.00.box", "ferovine_games.box"} << QString()
            << Files{{"gameBox_v1.00.box", "gameBox_v1.00.box"},
                     {"ferovine_games.box", "ferovine_games.box"}}
            << QStringList{kStart, kNoCards, kNoGames, kDone};
        // A failed rename replaces only its own success line: the games are still handled and the
        // closing line is still written.
        QTest::newRow("cards rename fails, games still renamed")
            << QStringList{"cardBox_v1.01.box", "gameBox_v1.00.box"} << QStringLiteral("cardBox_v1.01.box")
            << Files{{"cardBox_v1.01.box", "cardBox_v1.01.box"},
                     {"ferovine_games.box", "gameBox_v1.00.box"}}
            << QStringList{kStart, kRenamingCards,
                           "[ERR-002] Erreur lors du renommage de la boîte de cartons: Permission non accordée",
                           kRenamingGames, kGamesRenamed, kDone};
        QTest::newRow("games rename fails")
            << QStringList{"gameBox_v1.00.box"} << QStringLiteral("gameBox_v1.00.box")
            << Files{{"gameBox_v1.00.box", "gameBox_v1.00.box"}}
            << QStringList{kStart, kNoCards, kRenamingGames,
                           "[ERR-004] Erreur lors du renommage de la boîte de parties: Permission non accordée",
                           kDone};
    }

    void renamesOldFiles()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, failingName);
        QFETCH(FileMap, after);
        QFETCH(QStringList, lines);

        // The X's are replaced by unique characters, so each row starts in an empty folder that is
        // removed when the function returns.
        QTemporaryDir docs(test::documentsDir() + QStringLiteral("/migr-XXXXXX"));
        for (const QString &name : present) {
            QFile file(docs.path() + QLatin1Char('/') + name);
            // The file is closed at the end of each turn of the loop, so its content is on disk
            // before the migration runs.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
        // No separator is added here, so the constant has to begin with one.
        setLogFile(docs.path() + kLogFileName);

        _handleMigration(hooks(docs.path(), failingName));

        QCOMPARE(filesIn(docs.path()), after);
        QCOMPARE(logMessages(docs.path() + kLogFileName), lines);
        // This holds for the failing rows as well: a rename that fails is logged but shows no
        // dialog.
        QVERIFY(m_dialogs.isEmpty());
    }

    void oldCardsAreReadUnderTheCurrentName()
    {
        // An old cards box as the store writes it (its file name in lower case).
        QTemporaryDir docs(test::documentsDir() + QStringLiteral("/migr-XXXXXX"));
        {
            BoxStore store;
            store.setDirectory(docs.path());
            // The adapters turn records into stored bytes and back, so both stores register them
            // before opening a box.
            registerRecordAdapters(store);
            auto card = std::make_shared<LottoCard>(17, QStringLiteral("Série A"), QString(),
                                                    CardState::Sold, QStringLiteral("Loto du club"),
                                                    QStringLiteral("Mme Martin"), false);
            store.open(kOldCardsBoxName)->put(card->id, card);
            // The box is closed before its file is renamed, and a second store reads it, so the
            // card found below comes from the renamed file and not from memory.
            store.closeAll();
        }
        setLogFile(docs.path() + kLogFileName);

        _handleMigration(hooks(docs.path()));

        QVERIFY(logMessages(docs.path() + kLogFileName).contains(kCardsRenamed));
        BoxStore store;
        store.setDirectory(docs.path());
        registerRecordAdapters(store);
        const auto cards = store.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0]->number, qint64(17));
        QCOMPARE(cards[0]->buyer, std::optional<QString>(QStringLiteral("Mme Martin")));
        store.closeAll();
    }

    void missingDocumentsFolderIsReportedNotThrown()
    {
        QTemporaryDir docs(test::documentsDir() + QStringLiteral("/migr-XXXXXX"));
        setLogFile(docs.path() + kLogFileName);
        MigrationHooks h = hooks(docs.path());
        // The exception is thrown while the migration asks for its folder. It must be caught
        // inside the migration, as one that escaped would end the test here.
        h.documentsDir = []() -> QString { throw Error(QStringLiteral("dossier des documents introuvable")); };

        _handleMigration(h);

        const QStringList messages = logMessages(docs.path() + kLogFileName);
        // A minimum and not an exact count, because a stack trace may span several lines and each
        // becomes a message. The check also protects the indexed reads that follow.
        QVERIFY(messages.size() >= 3);
        QCOMPARE(messages[0], kStart);
        QCOMPARE(messages[1],
                 QStringLiteral("[ERR-005] Erreur lors de la migration: dossier des documents introuvable"));
        QVERIFY(messages[2].startsWith(QStringLiteral("[ERR-005] Stack trace: ")));
        // An aborted migration must not claim to have finished.
        QVERIFY(!messages.contains(kDone));
        // Comparing the whole list also proves that exactly one dialog was shown.
        QCOMPARE(m_dialogs,
                 QStringList{QStringLiteral("Une erreur est survenue lors de la migration des données "
                                            "(ERR-005). Certaines données pourraient ne pas être "
                                            "disponibles.")});
    }

    void renamingNeverReplacesAFile()
    {
        QTemporaryDir docs(test::documentsDir() + QStringLiteral("/migr-XXXXXX"));
        const QString from = docs.path() + QStringLiteral("/a.box");
        const QString to = docs.path() + QStringLiteral("/b.box");
        for (const QString &path : {from, to}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QFileInfo(path).fileName().toUtf8());
        }
        // A plain POSIX rename silently replaces an existing target. Here a message must come back
        // instead, and both files must keep their own content.
        QVERIFY(!renameFileNoReplace(from, to).isEmpty());
        // The parentheses are needed: the preprocessor would otherwise split the macro's arguments
        // at the commas inside the braces.
        QCOMPARE(filesIn(docs.path()),
                 (FileMap{{"a.box", "a.box"}, {"b.box", "b.box"}}));
    }
};

// The .moc file is included after the class because a Q_OBJECT class defined in a source file
// needs its generated code in the same translation unit.
FEROVINE_TEST_MAIN(TestMigration)
#include "tst_migration.moc"
