/*
 * Runs the start-up sequence with replaceable steps and compares the messages in its log with the
 * expected list, in order. steps() supplies recording versions of the store, window and dialog
 * steps, which note their calls in members that init() resets. A test about a failure swaps one
 * step for a throwing one before run(). The outcomes differ: a store or migration failure lets the
 * start go on and run() returns true, while a failure in the window step or in the first folder
 * lookup ends it with false and a dialog.
 */
#include "logreader.h"
#include "shell/documentsdir.h"
#include "shell/startuplog.h"
#include "shell/startupsequence.h"
#include "stdoutcapture.h"
#include "testsupport/testenv.h"

#include "models/error.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

// What the migration logs when the folder holds no boxes to convert. It stands between the store
// and window messages and appears even after the store has failed.
const QStringList kMigrationLines = {
    QStringLiteral("[MIGR-001] Vérification des données..."),
    QStringLiteral("[MIGR-001] Début de la vérification de migration..."),
    QStringLiteral("[MIGR-INFO] Pas de boîte de cartons à migrer"),
    QStringLiteral("[MIGR-INFO] Pas de boîte de parties à migrer"),
    QStringLiteral("[MIGR-006] Migration terminée"),
};

const QString kStartupErrorText = QStringLiteral(
    "Une erreur est survenue lors du démarrage (ERR-001). L'application va démarrer mais "
    "certaines fonctionnalités peuvent ne pas fonctionner correctement.");

// The ten messages of a start without failures: three for the store, five for the migration and
// two for the window. Tests of other outcomes shorten this list or build their own around
// kMigrationLines.
QStringList normalStart()
{
    return QStringList{QStringLiteral("[INIT-001] Initialisation de l'application..."),
                       QStringLiteral("[INIT-002] Initialisation de BoxStore..."),
                       QStringLiteral("[INIT-003] BoxStore initialisé avec succès")}
        + kMigrationLines
        + QStringList{QStringLiteral("[INIT-004] Configuration de la fenêtre..."),
                      QStringLiteral("[INFO] APPLICATION PRÊTE")};
}

} // namespace

// The start-up sequence against a private documents folder, with the store
// and the window replaced by recording steps.
class TestStartupSequence : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_docs;
    // Filled by the steps during run(), so the size gives the number of store initialisations as
    // well as their folders.
    QStringList m_storeDirs;
    int m_windowPreparations = 0;
    QStringList m_dialogs;

    QString logPath() const { return m_docs->path() + QStringLiteral("/ferovine.log"); }

    // The folder path is copied into its step, so that one does not depend on m_docs later. The
    // other three write to members through this, so a sequence made from them must not outlive the
    // test object.
    StartupSequence::Steps steps()
    {
        StartupSequence::Steps s;
        const QString dir = m_docs->path();
        s.documentsDir = [dir] { return dir; };
        s.initStore = [this](const QString &d) { m_storeDirs << d; };
        s.prepareWindow = [this] { ++m_windowPreparations; };
        s.showError = [this](const QString &message) { m_dialogs << message; };
        return s;
    }

private slots:
    void init()
    {
        // The log file is a process-wide setting; clearing it makes a later logFile() check show
        // what this run did and not the one before.
        setLogFile({});
        m_docs = std::make_unique<QTemporaryDir>(test::documentsDir() + QStringLiteral("/run-XXXXXX"));
        QVERIFY(m_docs->isValid());
        // One test object serves all the test functions, so the records have to be emptied by
        // hand.
        m_storeDirs.clear();
        m_windowPreparations = 0;
        m_dialogs.clear();
    }

    void firstStartCreatesLogSecondStartAppends()
    {
        QVERIFY(!QFile::exists(logPath()));
        QVERIFY(StartupSequence(steps()).run());
        // run() itself points the log at the documents folder; the test did not call setLogFile()
        // with a path.
        QCOMPARE(logFile(), logPath());
        QCOMPARE(logMessages(logPath()), normalStart());
        QCOMPARE(m_storeDirs, QStringList{m_docs->path()});
        QCOMPARE(m_windowPreparations, 1);
        QVERIFY(m_dialogs.isEmpty());
        // The migration of a fresh installation creates no file.
        QCOMPARE(QDir(m_docs->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ferovine.log")});

        // A second sequence on the same folder stands for the next launch of the program. The log
        // then holds 10 + 10 = 20 messages, so the first ten were kept.
        QVERIFY(StartupSequence(steps()).run());
        QCOMPARE(logMessages(logPath()), normalStart() + normalStart());
        QVERIFY(m_dialogs.isEmpty());
    }

    void storeFailureIsLoggedAndStartGoesOn()
    {
        auto s = steps();
        // Just this step is replaced; the window and dialog steps still record, which shows below
        // that the window was prepared and no dialog appeared.
        s.initStore = [](const QString &) {
            throw Error(QStringLiteral("la boîte est verrouillée par un autre programme"));
        };
        QVERIFY(StartupSequence(s).run());

        const QStringList expected =
            QStringList{QStringLiteral("[INIT-001] Initialisation de l'application..."),
                        QStringLiteral("[INIT-002] Initialisation de BoxStore..."),
                        QStringLiteral("[ERR-001] Erreur lors de l'initialisation de BoxStore: "
                                       "la boîte est verrouillée par un autre programme")}
            + kMigrationLines
            + QStringList{QStringLiteral("[INIT-004] Configuration de la fenêtre..."),
                          QStringLiteral("[INFO] APPLICATION PRÊTE")};
        QCOMPARE(logMessages(logPath()), expected);
        QCOMPARE(m_windowPreparations, 1);
        QVERIFY(m_dialogs.isEmpty());
    }

    void windowFailureSkipsTheRestAndShowsTheDialog()
    {
        auto s = steps();
        // Throws a standard exception and not Error, so the sequence must handle both kinds; the
        // what() text ends up in the log line.
        s.prepareWindow = [] { throw std::runtime_error("no screen"); };
        QVERIFY(!StartupSequence(s).run());

        QStringList expected = normalStart();
        expected.removeLast(); // "[INFO]" is never reached
        expected << QStringLiteral("[ERR-001] Erreur lors du démarrage: no screen");
        QCOMPARE(logMessages(logPath()), expected);
        QCOMPARE(m_dialogs, QStringList{kStartupErrorText});
    }

    void missingDocumentsFolderLeavesLogUnset()
    {
        auto s = steps();
        // The folder is the first thing the sequence needs, and without it there is no place for a
        // log file either.
        s.documentsDir = []() -> QString { throw Error(QStringLiteral("dossier des documents introuvable")); };

        StdoutCapture capture;
        const bool ok = StartupSequence(s).run();
        // Taken before the checks, so the console text is complete when they look at it.
        const QString console = capture.take();

        QVERIFY(!ok);
        QCOMPARE(logFile(), QString());
        QVERIFY(!QFile::exists(logPath()));
        // The "[ERR-001]" line could not be written and went to the console.
        QCOMPARE(console.count(QStringLiteral("Erreur d'écriture du log: ")), 1);
        QCOMPARE(m_dialogs, QStringList{kStartupErrorText});
        // The store and window steps must not run after this failure, but the user is still told
        // through the dialog.
        QVERIFY(m_storeDirs.isEmpty());
        QCOMPARE(m_windowPreparations, 0);
    }

    void migrationFailureDoesNotStopTheStart()
    {
        // The sequence's own call succeeds; the migration's call fails.
        auto s = steps();
        const QString dir = m_docs->path();
        // The counter is shared by pointer because the step is copied into the sequence; a counter
        // held by value would be separate in each copy.
        auto calls = std::make_shared<int>(0);
        s.documentsDir = [dir, calls]() -> QString {
            // The first call counts to 1 and returns the folder, so the log and store are set up;
            // the second, made by the migration, counts to 2 and throws.
            if (++*calls > 1)
                throw Error(QStringLiteral("dossier disparu"));
            return dir;
        };
        QVERIFY(StartupSequence(s).run());

        const QStringList messages = logMessages(logPath());
        const int failure = messages.indexOf(
            QStringLiteral("[ERR-005] Erreur lors de la migration: dossier disparu"));
        // indexOf() returns -1 when the line is missing, and index 0 is refused too, since the
        // messages before the migration must come first.
        QVERIFY2(failure > 0, qPrintable(messages.join(QLatin1Char('\n'))));
        QVERIFY(messages.at(failure + 1).startsWith(QStringLiteral("[ERR-005] Stack trace: ")));
        QVERIFY(!messages.contains(QStringLiteral("[MIGR-006] Migration terminée")));
        // The last two messages are checked alone: after the failed migration the start still
        // reaches the window and the ready message.
        QCOMPARE(messages.mid(messages.size() - 2),
                 (QStringList{QStringLiteral("[INIT-004] Configuration de la fenêtre..."),
                              QStringLiteral("[INFO] APPLICATION PRÊTE")}));
        // Unlike a store failure, a migration failure does bring up a dialog, with its own code,
        // even though run() succeeds.
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY(m_dialogs[0].contains(QStringLiteral("(ERR-005)")));
        QCOMPARE(m_windowPreparations, 1);
    }

    void documentsFolderIsCreatedWhenMissing()
    {
        const QString docs = test::documentsDir();
        // The folder of this run lies inside the documents folder, so it is released before its
        // parent is deleted.
        m_docs.reset();
        QVERIFY(QDir(docs).removeRecursively());
        // The call does two things: it returns the path and creates the folder that was just
        // removed, which the next check confirms.
        QCOMPARE(documentsDirectory(), docs);
        QVERIFY(QFileInfo(docs).isDir());
    }
};

FEROVINE_TEST_MAIN(TestStartupSequence)
#include "tst_startupsequence.moc"
