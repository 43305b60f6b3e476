// The evening's workflows on a temporary data folder: the report, from game
// to game, the logo library and the data reset.
#include "evening/evening.h"
#include "shell/preferences.h"
#include "testsupport/eveningfixture.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempevening.h"
#include "testsupport/files.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace ferovine;
using ferovine::test::GameSetup;

namespace {

using ferovine::test::readFile;
using ferovine::test::writeFile;

// Fixed, so the dated folder name expected below, bilan_ferovine_2026-12-05, does not depend on
// the clock.
const QDate Day(2026, 12, 5);

} // namespace

// Each test runs on its own TempEvening, which supplies the data folder, the box store, the
// preferences and the Evening under test. The tests drive the Evening and then check the outcome
// on a second path: the files on the disk, the raw preferences or the stored games. A value that
// was changed in memory alone therefore does not pass.
class TestEvening : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempEvening> m_temp;
    // Where the tests put the pictures a user would choose. It is kept apart from logos() so that
    // an original and its library copy can be told apart by path.
    QString pictures() const { return m_temp->dir() + QStringLiteral("/Pictures"); }
    // The library folder is spelled out here rather than asked of the Evening, so a change of its
    // name or place makes the logo tests fail.
    QString logos() const { return m_temp->dir() + QStringLiteral("/Ferovine logos"); }

private slots:
    // Qt Test calls init() before each test function, and a failed QVERIFY here skips that
    // function, so no test runs on a folder that could not be made.
    void init()
    {
        m_temp = std::make_unique<test::TempEvening>();
        QVERIFY(m_temp->isValid());
    }
    void cleanup() { m_temp.reset(); }

    // The application's evening keeps its preferences in the user's
    // configuration folder: a write is read back by a later start.
    void applicationPreferences()
    {
        // This test passes the real default path, unlike the tests that go through m_temp, because
        // the path itself is what is checked.
        const QString file = Evening::defaultPreferencesFile();
        QCOMPARE(file, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                           + QStringLiteral("/preferences.json"));
        {
            // The inner scope destroys this Evening before the next one is built, so the name read
            // back below has to come from the file and not from a live object.
            Evening evening(m_temp->dir(), file);
            evening.settings().setCompanyName(QStringLiteral("Amicale"));
        }
        Evening later(m_temp->dir(), file);
        QCOMPARE(later.settings().companyName(), QStringLiteral("Amicale"));
        // The path does not come from m_temp, so the test empties these preferences itself instead
        // of leaving the company name to a later run.
        later.settings().clear();
    }

    // ---- the report ----------------------------------------------------------

    void reportIntoItsDatedFolder()
    {
        // The store is filled and the company name set before the request, since the report is
        // built from both.
        test::fillReportEvening(m_temp->store());
        m_temp->settings().setCompanyName(QStringLiteral("Comité des fêtes"));
        Evening &evening = m_temp->evening();
        // The request carries the proposed paths: the date gives the folder name, and the PDF and
        // the CSV files share that folder. A caller may change them before writing, as
        // reportFailures() does.
        const ReportRequest request = evening.reportRequest(Day);
        const QString folder = QDir(m_temp->dir()).filePath(QStringLiteral("bilan_ferovine_2026-12-05"));
        QCOMPARE(request.pdfPath, QDir(folder).filePath(QStringLiteral("bilan_soiree.pdf")));
        QCOMPARE(request.csvFolder, folder);

        const ReportWriting writing = evening.writeReport(request);
        QVERIFY2(writing.ok(), qPrintable(writing.failure));
        // The PDF first, then the three CSV files.
        QCOMPARE(writing.files.size(), 4);
        // The order is part of the contract: the first entry of files is the PDF.
        QCOMPARE(writing.files.first(), request.pdfPath);
        for (const QString &file : writing.files)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        // The final "-" makes pdftotext print to its standard output, which the test searches.
        // Finding the accented name shows that the PDF holds real, extractable text and not just
        // drawn shapes.
        QString text = test::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), request.pdfPath,
                                                               QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Comité des fêtes")), qPrintable(text));
    }

    void reportFailures()
    {
        Evening &evening = m_temp->evening();
        // A file where the dated folder would be made.
        writeFile(QDir(m_temp->dir()).filePath(QStringLiteral("bilan_ferovine_2026-12-05")), "x");
        // The request asks for the dated folder to be made, and a plain file of that name stands
        // in the way, so the writing stops before any report file exists.
        ReportWriting writing = evening.writeReport(evening.reportRequest(Day));
        QVERIFY(writing.failure.startsWith(QStringLiteral("Impossible de créer le dossier")));
        // The unreadable flag separates data that could not be read from files that could not be
        // written; both cases also fill failure.
        QVERIFY(!writing.unreadable);
        QVERIFY(writing.files.isEmpty());

        // A folder that is not made on request.
        ReportRequest request = evening.reportRequest(Day);
        // With makeFolder off, the missing parent folder is not created, so the failure moves from
        // making the folder to opening the PDF and the message changes with it.
        request.pdfPath = m_temp->dir() + QStringLiteral("/missing/bilan.pdf");
        request.makeFolder = false;
        writing = evening.writeReport(request);
        QVERIFY2(writing.failure.startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")),
                 qPrintable(writing.failure));

        // Data that cannot be read: nothing is written.
        Evening noFolder(QString(), m_temp->dir() + QStringLiteral("/other.json"));
        // This path lies in an existing folder, so the request could be written if the data were
        // readable. The Evening above was given no data folder, which makes the reading fail.
        request.pdfPath = m_temp->dir() + QStringLiteral("/bilan.pdf");
        writing = noFolder.writeReport(request);
        QVERIFY(writing.unreadable);
        QVERIFY(writing.failure.startsWith(QStringLiteral("Lecture des données impossible : ")));
        // As the path was writable, the missing file shows that the data is read before anything
        // is written.
        QVERIFY(!QFile::exists(request.pdfPath));
    }

    // ---- from game to game -----------------------------------------------------

    void nextGameBeginsTheNextUnfinishedOne()
    {
        // Game 1 is in play with 5 and 12 drawn. Game 2 is to be passed over, so the step must
        // lead from game 1 to game 3, not just to the next number.
        const auto first = m_temp->addGame(GameSetup(1, GameType::Quine, false, true, {5, 12}));
        m_temp->addGame(GameSetup(2, GameType::FullCard, true));
        const auto third = m_temp->addGame(GameSetup(3, GameType::DoubleQuine, false, false, {}, false));
        // Closing the boxes makes the draw session open them again from their files, as it would
        // at a start.
        m_temp->store().closeAll();
        Evening &evening = m_temp->evening();
        DrawSession &draw = evening.draw();
        QCOMPARE(draw.open(), QString());

        // One call does two things: it finishes the current game and begins the next. freeDraw
        // tells whether a game was found or the evening goes on without one.
        const NextGameStep step = evening.nextGame();
        QVERIFY(step.outcome);
        QVERIFY(!step.freeDraw);
        // The id and the type are both checked, so landing on game 2 would fail twice.
        QCOMPARE(draw.currentGame()->id, third->id);
        QCOMPARE(draw.currentType(), GameType::DoubleQuine);
        // The next game keeps the board; the finished one is stored done.
        QCOMPARE(draw.drawnNumbers(), (QList<int>{5, 12}));
        QVERIFY(m_temp->storedGame(first->id)->done);
    }

    void nextGameAfterTheLastGoesOnInFreeDraw()
    {
        // The game is numbered 4 and not 1 so that the free draw's number, 5, can be seen to
        // follow the last game's number rather than a count of games.
        const auto only = m_temp->addGame(GameSetup(4, GameType::Quine, false, true, {7}));
        m_temp->store().closeAll();
        Evening &evening = m_temp->evening();
        DrawSession &draw = evening.draw();
        QCOMPARE(draw.open(), QString());

        // "Partie suivante" alone: the dialog's contents, the game marked done.
        const GameFinishing finishing = evening.finishGame();
        QVERIFY(finishing.outcome);
        QVERIFY(finishing.progress.summary);
        QVERIFY(m_temp->writtenGame(only->id)->done);
        // "Annuler" puts it back in play.
        QVERIFY(evening.resumeGame());
        QVERIFY(!m_temp->writtenGame(only->id)->done);

        // The game was put back in play above, so nextGame() has to finish it again by itself
        // before it finds that no unfinished game is left.
        const NextGameStep step = evening.nextGame();
        QVERIFY(step.outcome);
        QVERIFY(step.freeDraw);
        QVERIFY(draw.freeDraw());
        QCOMPARE(draw.displayedGameNumber(), 5);
        // The 7 drawn in game 4 is not carried over: the free draw starts on an empty board.
        QVERIFY(draw.drawnNumbers().isEmpty());
        QVERIFY(m_temp->storedGame(only->id)->done);
    }

    // ---- logos -------------------------------------------------------------------

    void logoIsCopiedIntoTheLibrary()
    {
        Evening &evening = m_temp->evening();
        const QString original = pictures() + QStringLiteral("/club.png");
        // The two club.png files hold different bytes, "first" and "second", so the checks below
        // can tell which picture a copy came from.
        writeFile(original, "first");
        QVERIFY(!evening.setAssociationLogo(QString())); // nothing chosen
        QVERIFY(evening.setAssociationLogo(original));
        QCOMPARE(evening.settings().picturePath(), logos() + QStringLiteral("/club.png"));
        QCOMPARE(readFile(evening.settings().picturePath()), QByteArray("first"));

        // Another club.png gets a free name; the first copy is left as it was.
        const QString other = pictures() + QStringLiteral("/other/club.png");
        writeFile(other, "second");
        // Same file name, other folder: the library adds a number in brackets, giving "club
        // (2).png", and the preference moves to the new copy.
        QVERIFY(evening.setAssociationLogo(other));
        QCOMPARE(evening.settings().picturePath(), logos() + QStringLiteral("/club (2).png"));
        QCOMPARE(readFile(logos() + QStringLiteral("/club.png")), QByteArray("first"));

        // Choosing the current copy itself copies it again instead of
        // overwriting it, so removing the logo cannot lose the picture.
        const QString current = evening.settings().picturePath();
        // The chosen file is already in the library as "club (2).png". It is copied to "club
        // (3).png", and "club (2).png" stays as a file that the preference no longer names.
        QVERIFY(evening.setAssociationLogo(current));
        QCOMPARE(evening.settings().picturePath(), logos() + QStringLiteral("/club (3).png"));
        QCOMPARE(readFile(current), QByteArray("second"));

        // Removal deletes the one copy the preference names, "club (3).png". The earlier copy and
        // the user's original both stay.
        QVERIFY(evening.removeAssociationLogo());
        QCOMPARE(evening.settings().picturePath(), QString());
        QVERIFY(!QFile::exists(logos() + QStringLiteral("/club (3).png")));
        QVERIFY(QFile::exists(current));
        QVERIFY(QFile::exists(original));
        // With no logo recorded any more, a second removal returns false.
        QVERIFY(!evening.removeAssociationLogo());
    }

    void failedCopyRecordsNothing()
    {
        Evening &evening = m_temp->evening();
        QVERIFY(!evening.setAssociationLogo(pictures() + QStringLiteral("/missing.png")));
        QVERIFY(!evening.addPartnerLogo(pictures() + QStringLiteral("/missing.png")));
        // Neither preference key exists, so no path is recorded for a picture that was never
        // copied.
        QVERIFY(m_temp->prefs().keys().isEmpty());
    }

    // Only our own copies are deleted, never a file elsewhere on the computer.
    void filesOutsideTheLibraryAreNeverDeleted()
    {
        Evening &evening = m_temp->evening();
        const QString own = m_temp->dir() + QStringLiteral("/club.png");
        writeFile(own, "mine");
        // Set directly in the preferences, which skips the copying step and leaves a recorded path
        // that lies outside logos().
        evening.settings().setPicturePath(own);
        evening.settings().setPartnerLogos({own});
        // Removal still succeeds for such a path: the entry is forgotten while the file is left
        // alone.
        QVERIFY(evening.removeAssociationLogo());
        QVERIFY(evening.removePartnerLogos());
        QCOMPARE(readFile(own), QByteArray("mine"));
        QVERIFY(evening.settings().partnerLogos().isEmpty());
    }

    void logoDeletedOutsideTheProgramIsForgotten()
    {
        Evening &evening = m_temp->evening();
        const QString original = pictures() + QStringLiteral("/club.png");
        writeFile(original, "x");
        QVERIFY(evening.setAssociationLogo(original));
        QVERIFY(evening.addPartnerLogo(original));
        // Both copies are deleted behind the Evening's back, so the preferences now name files
        // that do not exist.
        QVERIFY(QFile::remove(evening.settings().picturePath()));
        QVERIFY(QFile::remove(evening.settings().partnerLogos().constFirst()));
        // A file that is already gone does not count as a failure; otherwise the user could never
        // get rid of the entry.
        QVERIFY(evening.removeAssociationLogo());
        QVERIFY(evening.removePartnerLogo(0));
        // Read from the raw preferences rather than through partnerLogos(), to check the stored
        // list itself.
        QCOMPARE(m_temp->prefs().getStringList(PrefKey::partnersLogoPathList), QStringList());
    }

    void partnerLogos()
    {
        Evening &evening = m_temp->evening();
        const QString original = pictures() + QStringLiteral("/sponsor.jpg");
        writeFile(original, "s");
        QVERIFY(!evening.removePartnerLogos()); // nothing to remove
        QVERIFY(evening.addPartnerLogo(original));
        // The same original added twice makes two entries with two files, unlike a list that would
        // merge duplicates.
        QVERIFY(evening.addPartnerLogo(original));
        const QStringList twice{logos() + QStringLiteral("/sponsor.jpg"),
                                logos() + QStringLiteral("/sponsor (2).jpg")};
        QCOMPARE(evening.settings().partnerLogos(), twice);

        // Each entry has its own copy: removing one leaves the other picture.
        QVERIFY(!evening.removePartnerLogo(2));
        // With two entries the valid indexes are 0 and 1, so both 2, one past the end, and -1
        // return false and leave the list as it is.
        QVERIFY(!evening.removePartnerLogo(-1));
        QVERIFY(evening.removePartnerLogo(0));
        QVERIFY(!QFile::exists(twice.at(0)));
        QVERIFY(QFile::exists(twice.at(1)));
        QCOMPARE(evening.settings().partnerLogos(), QStringList{twice.at(1)});

        QVERIFY(evening.addPartnerLogo(original));
        QVERIFY(evening.removePartnerLogos());
        QVERIFY(evening.settings().partnerLogos().isEmpty());
        // An empty library shows that removing the list also deleted its copies; the original in
        // pictures() is checked next.
        QVERIFY(QDir(logos()).entryList(QDir::Files).isEmpty());
        QVERIFY(QFile::exists(original));
    }

    void sharedPathIsDeletedOnlyWithItsLastEntry()
    {
        Evening &evening = m_temp->evening();
        // Lists written before each entry had its own copy may name a file twice.
        const QString shared = logos() + QStringLiteral("/sponsor.jpg");
        writeFile(shared, "s");
        // addPartnerLogo() would make a second copy, so the doubled entry is written straight into
        // the settings.
        evening.settings().setPartnerLogos({shared, shared});
        evening.settings().setPicturePath(QString());
        // One entry still names the file after this removal, so it stays. Removing index 0 takes
        // away the last mention, and the file goes with it.
        QVERIFY(evening.removePartnerLogo(1));
        QVERIFY(QFile::exists(shared));
        QVERIFY(evening.removePartnerLogo(0));
        QVERIFY(!QFile::exists(shared));
    }

    // ---- the data reset ------------------------------------------------------------

    void dataResetDeletesCardsAndGamesOnly()
    {
        BoxStore &store = m_temp->store();
        // One record in each box makes its file exist, so a deleted box and a kept one can be told
        // apart afterwards.
        for (const char *name : {CardsBoxName, GamesBoxName, PrizesBoxName})
            store.open(QString::fromLatin1(name))->put("k", Value(QStringLiteral("v")));
        const QString logo = logos() + QStringLiteral("/club.png");
        writeFile(logo, "x");
        m_temp->settings().setCompanyName(QStringLiteral("Comité"));

        QVERIFY(m_temp->evening().resetData());
        QVERIFY(!QFile::exists(store.boxFilePath(QString::fromLatin1(CardsBoxName))));
        QVERIFY(!QFile::exists(store.boxFilePath(QString::fromLatin1(GamesBoxName))));
        // The prizes box is opened again after the reset and must still hold its one record.
        QCOMPARE(store.open(QString::fromLatin1(PrizesBoxName))->count(), 1);
        QVERIFY(QFile::exists(logo));
        QCOMPARE(m_temp->settings().companyName(), QStringLiteral("Comité"));

        Evening noFolder(QString(), m_temp->dir() + QStringLiteral("/other.json"));
        // Without a data folder the reset reports failure instead of claiming success.
        QVERIFY(!noFolder.resetData());
    }
};

// Q_OBJECT in a .cpp file needs the matching .moc file, which is included after the class it
// belongs to.
FEROVINE_TEST_MAIN(TestEvening)
#include "tst_evening.moc"
