/*
 * Checks that games survive a trip through the export and import commands, and that bad input is
 * reported without losing the good part. Games are written straight into the box, a separate
 * ferovine-cli process works on the folder, and the box is opened again to compare. The box must
 * be closed whenever a command runs, which is why access goes through one helper that opens and
 * closes it around a callback.
 */
#include "models/game.h"
#include "models/jsonforms.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/clirunner.h"
#include "testsupport/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <memory>

using namespace ferovine;

using ferovine::test::CliRun;
using ferovine::test::runCli;

namespace {

using GamePtr = std::shared_ptr<Game>;

// Runs `action` on the games box of `dir`, then closes it.
template <class Action>
void withGames(const QString &dir, Action action)
{
    // The store lives for this one call. The box handed to the action must not be kept, as it is
    // closed right after.
    BoxStore store;
    store.setDirectory(dir);
    registerRecordAdapters(store);
    action(*store.open(QString::fromLatin1(GamesBoxName)));
    store.closeAll();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failed QVERIFY leaves this helper but not the test that called it. The file is closed when
    // it goes out of scope, so the content is complete before a command reads it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// The game commands of ferovine-cli, run as real processes on a private folder.
class TestCliGames : public QObject {
    Q_OBJECT

private slots:
    void exportThenImport()
    {
        QTemporaryDir data;
        QTemporaryDir out;
        withGames(data.path(), [](Box &box) {
            // Written as 2 then 1, each with its own number and 90, the highest allowed. The
            // numbers let the later check tie each list to its game.
            for (qint64 n : {2, 1}) {
                auto game = std::make_shared<Game>(n, QStringLiteral("Partie %1").arg(n),
                                                   GameType::Quine, QString(), true, false,
                                                   GameState::Started, QList<qint64>{n, 90},
                                                   QString());
                box.put(BoxKey(game->id), Value(game));
            }
        });

        // The argument is a folder; the command chooses the file name, which is checked below.
        CliRun r = runCli({QStringLiteral("export-games"), out.path(), QStringLiteral("--dir"), data.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("2 tirages ont été exportés."));
        const QString file = out.path() + QStringLiteral("/export_tirages_fervoine.json");
        QVERIFY(QFile::exists(file));

        r = runCli({QStringLiteral("import-games"), file, QStringLiteral("--dir"), data.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("2 parties ont été importées"));
        withGames(data.path(), [](Box &box) {
            const auto games = box.valuesOf<Game>();
            // Importing into the folder the games came from adds to it: 2 stored plus 2 imported
            // make 4. Four different ids show that the imported games got new ones instead of
            // replacing the originals.
            QCOMPARE(games.size(), 4);
            QSet<QString> ids;
            int withNumbers = 0;
            for (const GamePtr &g : games) {
                ids.insert(g->id);
                // The comparison counts as 1 or 0, so a total of 4 means that every game, stored
                // or imported, has its full list.
                withNumbers += g->drawnNumbersList == QList<qint64>{g->number, 90};
            }
            QCOMPARE(ids.size(), 4);
            QCOMPARE(withNumbers, 4);
        });
    }

    void importFailures()
    {
        QTemporaryDir data;
        const QString file = data.path() + QStringLiteral("/draws.json");
        auto game = std::make_shared<Game>(1, QStringLiteral("Partie 1"), GameType::Quine, QString(),
                                           false, false, GameState::Draft, QList<qint64>(), QString());

        // One element without "title", one with a drawn number the box could
        // not give back: reported on the standard output, named and skipped.
        auto broken = game->toJson();
        broken.erase("title");
        auto huge = game->toJson();
        // The 7 alone would be fine; one number above 90 is enough to refuse the whole element.
        huge["drawnNumbersList"] = {7, std::numeric_limits<qint64>::max()};
        writeFile(file, "[" + toCompactJson(game->toJson()) + "," + toCompactJson(broken) + ","
                            + toCompactJson(huge) + "]");
        CliRun r = runCli({QStringLiteral("import-games"), file, QStringLiteral("--dir"), data.path()});
        // Status 1 although one game was imported: a partial import counts as a failure. Elements
        // are numbered from 1 in the message, so the two bad ones are 2 and 3.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Erreur lors de l'import d'une partie: ")), qPrintable(r.out));
        QVERIFY2(r.out.trimmed().endsWith(QStringLiteral(
                     "1 partie a été importée ; 2 refusées : élément 2 (\"title\" manque : il doit être un texte) ; "
                     "élément 3 (\"drawnNumbersList\" doit être une liste d'entiers entre 1 et 90)")),
                 qPrintable(r.out));

        // An empty list is valid input with nothing to do, hence status 0.
        writeFile(file, "[]");
        r = runCli({QStringLiteral("import-games"), file, QStringLiteral("--dir"), data.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("Le fichier ne contient aucune partie"));

        // A single game outside a list is refused as a whole file, and this time the reason goes
        // to the error output.
        writeFile(file, toCompactJson(game->toJson()));
        r = runCli({QStringLiteral("import-games"), file, QStringLiteral("--dir"), data.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("format de fichier invalide")), qPrintable(r.err));

        r = runCli({QStringLiteral("import-games"), QStringLiteral("--dir"), data.path()});
        QCOMPARE(r.status, 2);
        // Just the good element of the first import is there; the three later runs added nothing.
        withGames(data.path(), [](Box &box) { QCOMPARE(box.count(), 1); });
    }
};

FEROVINE_TEST_MAIN(TestCliGames)
#include "tst_cli_games.moc"
