/*
 * Drives the card commands of the tool from end to end: generating, printing, selling, exporting
 * and importing. Each test starts from a new temporary folder, runs commands in sequence, and
 * checks both the printed sentence and the records left in the cards box, which storedCards reads
 * back in this process. Numbers build up from one command to the next, so the expected ranges
 * depend on the order of the calls. Stores opened here are closed again before the next command,
 * which needs the same boxes.
 */
#include "evening/settings.h"
#include "models/lottocard.h"
#include "sales/salejournal.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/clirunner.h"
#include "testsupport/pdftools.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ferovine;

using ferovine::test::CliRun;
using ferovine::test::runCli;

namespace {

// Opens the real box rather than a copy, so no other process may hold it at that moment. The store
// is closed before returning, which frees the box for the next command; the shared pointers keep
// the records alive after that.
QList<std::shared_ptr<LottoCard>> storedCards(const QString &dir)
{
    BoxStore store;
    store.setDirectory(dir);
    registerRecordAdapters(store);
    auto cards = store.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>();
    store.closeAll();
    // Sorting by number lets the tests address a card by position: in a folder numbered from 1
    // without gaps, index i is card i + 1.
    std::sort(cards.begin(), cards.end(), [](auto &a, auto &b) { return a->number < b->number; });
    return cards;
}

} // namespace

// The card commands of ferovine-cli, run as real processes on a private folder.
class TestCliCards : public QObject {
    Q_OBJECT

private slots:
    void generatePrintExportImport()
    {
        QTemporaryDir dir;
        const QString d = dir.path();

        CliRun r = runCli({QStringLiteral("generate"), QStringLiteral("--count"), QStringLiteral("3"),
                        QStringLiteral("--batch"), QStringLiteral("A1"), QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("3 cartons créés (n° 1 à 3)."));
        // Also covers the --count=2 spelling beside --count 3. Numbering goes on after the highest
        // card, so with 3 stored the new ones are 4 and 5.
        r = runCli({QStringLiteral("generate"), QStringLiteral("--count=2"), QStringLiteral("--dir"), d});
        QCOMPARE(r.out.trimmed(), QStringLiteral("2 cartons créés (n° 4 à 5)."));
        QCOMPARE(storedCards(d).size(), 5);
        QCOMPARE(storedCards(d).first()->batch, QStringLiteral("A1"));

        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        r = runCli({QStringLiteral("print"), QStringLiteral("--new"), QStringLiteral("--out"), pdf,
                    QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("5 carton(s) imprimé(s)")), qPrintable(r.out));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        // The application's icon stands on each card as in the window's print
        // (the QR codes are drawn, not pictures).
        const QList<QSize> pictures = ferovine::test::imageSizes(pdf);
        // Five cards give five pictures, one icon on each, and an icon must be square.
        QCOMPARE(pictures.size(), 5);
        QCOMPARE(pictures.constFirst().width(), pictures.constFirst().height());
        for (const auto &c : storedCards(d))
            QCOMPARE(c->state, CardState::Printed);
        // Nothing new left: the page's notice, and a failure status.
        r = runCli({QStringLiteral("print"), QStringLiteral("--new"), QStringLiteral("--out"), pdf,
                    QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(QStringLiteral("Aucun nouveau carton trouvé.")));

        // The folder is given and the tool picks the file name itself; the import below relies on
        // that exact spelling.
        r = runCli({QStringLiteral("export-cards"), d, QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("5 cartons ont été exportés."));

        QTemporaryDir other;
        r = runCli({QStringLiteral("import-cards"), dir.filePath(QStringLiteral("export_cartons_fervoine.json")),
                    QStringLiteral("--dir"), other.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("5 cartons ont été importés."));
        QCOMPARE(storedCards(other.path()).size(), 5);
        // The import keeps the ids of the exported cards instead of making new ones; index 2 is
        // card 3 in both folders.
        QCOMPARE(storedCards(other.path()).at(2)->id, storedCards(d).at(2)->id);
    }

    // Sales at the door by tariff: the next cards or planche, or the cards
    // handed over; each sale in the journal, the price spread to the cent.
    void sellAtTheDoor()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        {
            // Where the tool reads the user's preferences (its organisation and name).
            Preferences prefs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Ferovine/Ferovine/preferences.json"));
            // A tariff is a name, a number of cards, a planche size (0 for loose cards) and a
            // price in cents, so 800 is shown as 8,00 €. The path above is built from the
            // environment variable because QStandardPaths is in test mode in this process, a
            // setting the child doesn't inherit.
            Settings(prefs).setTariffs({{QStringLiteral("1 carton"), 1, 0, 300},
                                        {QStringLiteral("3 cartons"), 3, 0, 800},
                                        {QStringLiteral("Planche de 6"), 6, 6, 1500}});
        }
        // Cards 1 to 4 are loose and the planche made next takes 5 to 10. The sales below rely on
        // this split.
        QCOMPARE(runCli({QStringLiteral("generate"), QStringLiteral("--count=4"), QStringLiteral("--dir"), d}).status, 0);
        QCOMPARE(runCli({QStringLiteral("generate"), QStringLiteral("--planches=6"), QStringLiteral("--count=1"),
                         QStringLiteral("--dir"), d}).status, 0);
        const auto sell = [&d](QStringList words) {
            CliRun r = runCli(QStringList{QStringLiteral("sell")} + words + QStringList{QStringLiteral("--dir"), d});
            // French typography puts no-break spaces (U+00A0, and the narrow U+202F) around quotes
            // and before the euro sign. They become plain spaces here so that the expected
            // sentences can be typed normally; r.err is left as it is.
            r.out.replace(QChar(0x00A0), QLatin1Char(' '));
            r.out.replace(QChar(0x202F), QLatin1Char(' '));
            return r;
        };
        CliRun r = sell({QStringLiteral("--tariff"), QStringLiteral("3 cartons"), QStringLiteral("--payment"),
                         QStringLiteral("chèque"), QStringLiteral("--buyer"), QStringLiteral("Marie")});
        QCOMPARE(r.status, 0);
        // Without --cards, the tool takes the lowest unsold loose cards, here 1, 2 and 3.
        QCOMPARE(r.out.trimmed(), QStringLiteral("Vente n° 1 : « 3 cartons », cartons n° 1, 2, 3, 8,00 € (Chèque)."));
        // The tariff is found although the case of its first letter differs, and a sale without
        // --payment is recorded as cash (Espèces).
        r = sell({QStringLiteral("--tariff=planche de 6")});
        QCOMPARE(r.out.trimmed(), QStringLiteral("Vente n° 2 : « Planche de 6 », cartons n° 5, 6, 7, 8, 9, 10, 15,00 € (Espèces)."));
        // Here the card is named with --cards, as when it has already been handed over, and the
        // payment word is given in capitals.
        r = sell({QStringLiteral("--tariff=1 carton"), QStringLiteral("--cards=4"), QStringLiteral("--payment=CARTE")});
        QCOMPARE(r.status, 0);

        const auto cards = storedCards(d);
        // 800 cents over 3 cards don't divide evenly: 267 + 267 + 266 = 800, so the last card
        // takes the smaller share. Card 4 costs its whole tariff, 3.00, and card 5 is the first of
        // the planche, 1500 / 6 = 250 cents.
        const QList<std::optional<double>> prices{2.67, 2.67, 2.66, 3.0, 2.5};
        for (int i = 0; i < prices.size(); ++i) {
            QCOMPARE(cards.at(i)->state, CardState::Sold);
            // Optionals are compared with plain equality, without the tolerance QCOMPARE has for
            // bare doubles, so the stored price has to be the very double that the literal gives.
            QCOMPARE(cards.at(i)->price, prices.at(i));
        }
        QCOMPARE(cards.at(0)->buyer, std::optional<QString>(QStringLiteral("Marie")));
        BoxStore store;
        store.setDirectory(d);
        registerRecordAdapters(store);
        const QList<SaleEntry> journal = SaleJournal::read(store);
        store.closeAll();
        QCOMPARE(journal.size(), 3);
        // The journal keeps the order of the sales: index 2 is the sale of card 4, index 1 the
        // planche.
        QCOMPARE(journal.at(2).payment, Payment::Card);
        QCOMPARE(journal.at(1).plancheSize, 6);

        // Refused: nothing more is sold.
        const QList<std::tuple<QStringList, int, QString>> refused{
            {{QStringLiteral("--tariff=2 cartons")}, 2, QStringLiteral("Tarif inconnu : « 2 cartons ». Tarifs : « 1 carton », « 3 cartons », « Planche de 6 ».")},
            {{QStringLiteral("--tariff=1 carton"), QStringLiteral("--payment=bon")}, 2, QStringLiteral("--payment attend espèces, chèque ou carte.")},
            {{QStringLiteral("--tariff=1 carton"), QStringLiteral("--cards=2")}, 1, QStringLiteral("Le carton n° 2 est déjà vendu.")},
            {{QStringLiteral("--tariff=1 carton"), QStringLiteral("--cards=4,x")}, 2, QStringLiteral("--cards attend des numéros")},
            {{QStringLiteral("--tariff=3 cartons")}, 1, QStringLiteral("Moins de 3 carton(s) à vendre.")},
            {{QStringLiteral("--tariff=Planche de 6")}, 1, QStringLiteral("Plus aucune planche de 6 à vendre.")},
            {{}, 2, QStringLiteral("--tariff attend le nom d'un tarif.")}};
        // Status 2 stands for arguments the command can't accept, such as an unknown tariff or
        // payment. Status 1 stands for a well-formed request that the stored cards can't meet: all
        // ten are sold by now, so neither three loose cards nor a planche is left.
        for (const auto &[words, status, error] : refused) {
            r = sell(words);
            QCOMPARE(r.status, status);
            QVERIFY2(r.err.contains(error), qPrintable(r.err));
        }
        QCOMPARE(storedCards(d).at(3)->state, CardState::Sold);
        store.setDirectory(d);
        // Still three entries after seven refusals, so a refused sale leaves no trace in the
        // journal.
        QCOMPARE(SaleJournal::read(store).size(), 3);
        store.closeAll();
    }

    // Planches continue the numbers; printed six a page, a planche of six
    // takes one page.
    void planchesGenerateAndPrint()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        CliRun r = runCli({QStringLiteral("generate"), QStringLiteral("--count=1"), QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 0);
        r = runCli({QStringLiteral("generate"), QStringLiteral("--planches"), QStringLiteral("6"),
                    QStringLiteral("--count"), QStringLiteral("2"), QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 0);
        // Card 1 exists already, so the planches take 2 to 7 and 8 to 13.
        QCOMPARE(r.out.trimmed(), QStringLiteral("2 planches de 6 créées (planches n° 1 à 2, cartons n° 2 à 13)."));
        r = runCli({QStringLiteral("generate"), QStringLiteral("--planches=3"), QStringLiteral("--count=1"),
                    QStringLiteral("--dir"), d});
        // Planches share one numbering whatever their size: this planche of 3 is number 3, after
        // the two of 6.
        QCOMPARE(r.out.trimmed(), QStringLiteral("1 planches de 3 créées (planches n° 3 à 3, cartons n° 14 à 16)."));
        const auto cards = storedCards(d);
        QCOMPARE(cards.size(), 16);
        QVERIFY(!cards.at(0)->planche);
        // A seat is the planche's number, the place within it and its size. Index 7 is card 8, the
        // first card of planche 2; index 15 below is card 16, the third and last of planche 3.
        QCOMPARE(cards.at(7)->planche, std::optional(PlancheSeat{2, 1, 6}));
        QCOMPARE(cards.at(15)->planche, std::optional(PlancheSeat{3, 3, 3}));

        const QString pdf = dir.filePath(QStringLiteral("planches.pdf"));
        r = runCli({QStringLiteral("print"), QStringLiteral("--all"), QStringLiteral("--per-page"), QStringLiteral("6"),
                    QStringLiteral("--out"), pdf, QStringLiteral("--dir"), d});
        QCOMPARE(r.status, 0);
        // The card on its own, then each planche on a page of its own.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        // Needs the pdfinfo program on the machine; if it can't be started, the wait returns false
        // and the test fails here.
        QVERIFY(info.waitForFinished());
        // 1 page for the loose card, 2 for the planches of 6 and 1 for the planche of 3 make 4.
        // Filling pages without regard to planches would put the 16 cards on 3.
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))),
                 qPrintable(pdf));
    }

    // Each row gives a command line and a fragment its error text must contain. The words @bad and
    // @missing stand for paths that don't exist yet when the rows are built; failures() replaces
    // them once it has its temporary folder.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("count missing") << QStringList{QStringLiteral("generate")} << QStringLiteral("--count");
        QTest::newRow("count too large") << QStringList{QStringLiteral("generate"), QStringLiteral("--count"), QStringLiteral("10001")}
                                         << QStringLiteral("1 à 10000");
        QTest::newRow("planches of 4") << QStringList{QStringLiteral("generate"), QStringLiteral("--planches=4"),
                                                      QStringLiteral("--count=1")}
                                       << QStringLiteral("--planches attend 6 (les 90 numéros) ou 3");
        // The limit of 10000 applies to cards, not planches: 1666 x 6 = 9996 fits, 1667 x 6 =
        // 10002 doesn't.
        QTest::newRow("too many planches") << QStringList{QStringLiteral("generate"), QStringLiteral("--planches=6"),
                                                          QStringLiteral("--count=1667")}
                                           << QStringLiteral("--count attend un nombre de 1 à 1666.");
        QTest::newRow("print 3 a page") << QStringList{QStringLiteral("print"), QStringLiteral("--all"),
                                                       QStringLiteral("--per-page=3")}
                                        << QStringLiteral("--per-page attend 2 ou 6");
        QTest::newRow("print needs a choice") << QStringList{QStringLiteral("print")} << QStringLiteral("--all ou --new");
        QTest::newRow("print of nothing") << QStringList{QStringLiteral("print"), QStringLiteral("--all")}
                                          << QStringLiteral("Aucun carton sélectionné.");
        QTest::newRow("bad import") << QStringList{QStringLiteral("import-cards"), QStringLiteral("@bad")}
                                    << QStringLiteral("Erreur lors de l'import: format de fichier invalide");
        QTest::newRow("export to missing folder")
            << QStringList{QStringLiteral("export-cards"), QStringLiteral("@missing")} << QStringLiteral("Impossible d'écrire");
    }

    // An import counts what it stores: refused elements are named, the
    // status says some were, and the box opens afterwards.
    void importRefusesWhatTheBoxCannotHold()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("in.json"));
        QFile json(file);
        QVERIFY(json.open(QIODevice::WriteOnly));
        // Element 1 has an id of 300 bytes, over the 255 allowed. Element 3 has the largest 64-bit
        // integer, far above 9007199254740992 (2^53), up to which a double holds every integer
        // exactly. Elements 2 and 4 have no id and are still accepted.
        json.write("[{\"id\":\"" + QByteArray(300, 'a') + "\",\"number\":1},{\"number\":2},"
                   "{\"number\":9223372036854775807},{\"number\":3}]");
        json.close();

        CliRun r = runCli({QStringLiteral("import-cards"), file, QStringLiteral("--dir"), dir.path()});
        // A partial import ends with status 1 although two cards were stored, so a script notices
        // the refusals.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out.trimmed(),
                 QStringLiteral("2 cartons ont été importés ; 2 refusés : "
                                "élément 1 (\"id\" doit être un texte d'au plus 255 octets) ; "
                                "élément 3 (\"number\" doit être un entier entre 0 et 9007199254740992)."));
        QCOMPARE(storedCards(dir.path()).size(), 2);

        // The next command opens the cards box as usual.
        r = runCli({QStringLiteral("export-cards"), dir.path(), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("2 cartons ont été exportés."));
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile bad(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Valid JSON, but an object where the import expects an array, so it is the format check
        // that refuses it and not the parser.
        bad.write("{\"not\":\"an array\"}");
        bad.close();
        args.replaceInStrings(QStringLiteral("@bad"), bad.fileName());
        args.replaceInStrings(QStringLiteral("@missing"), dir.filePath(QStringLiteral("no/such")));
        // The folder holds no box, so "print --all" finds no card to print, as its row expects.
        args << QStringLiteral("--dir") << dir.path();
        const CliRun r = runCli(args);
        QVERIFY(r.status > 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // A child with a small file-size limit: the batch's writes are refused by
    // the system (EFBIG), the command says so and fails, the box stays
    // openable and holds the chunks written before.
    void batchOnAFullDisk()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        QCOMPARE(runCli({QStringLiteral("generate"), QStringLiteral("--count=500"), QStringLiteral("--dir"), d}).status, 0);
        // The first 500 cards make up one chunk, and the size of the box after them serves as the
        // measure for the limit below.
        const qint64 chunk = QFileInfo(QDir(d).filePath(QStringLiteral("ferovine_cards.box"))).size();
        // Two and a half chunks. The box already holds one, so with chunks of about equal size a
        // second one fits and the third is refused midway, which leaves about 1000 cards.
        const auto limit = rlim_t(chunk * 5 / 2);
        const CliRun r = runCli({QStringLiteral("generate"), QStringLiteral("--count=2000"), QStringLiteral("--dir"), d},
                                [limit] {
                                    // By default SIGXFSZ kills the process that passes the limit.
                                    // Ignored, it lets the write fail with EFBIG instead, and the
                                    // ignored state survives exec into the tool.
                                    std::signal(SIGXFSZ, SIG_IGN);
                                    rlimit l{limit, limit};
                                    // The limit belongs to the child and holds for each file it
                                    // writes; this process can go on reading and writing normally.
                                    setrlimit(RLIMIT_FSIZE, &l);
                                });
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("disque plein")), qPrintable(r.err));
        const int stored = storedCards(d).size();
        // More than 500 shows that the second command stored something, less than the full 500 +
        // 2000 that it was stopped.
        QVERIFY2(stored > 500 && stored < 2500, qPrintable(QString::number(stored)));
        QCOMPARE(stored % 500, 0); // whole chunks only
        // storedCards has already opened the box by now, so check judges the file as that opening
        // left it.
        QCOMPARE(runCli({QStringLiteral("check"), QStringLiteral("--dir"), d}).status, 0);
    }
};

// A core application is enough here, since the PDF is painted by the child process.
FEROVINE_TEST_MAIN(TestCliCards)
#include "tst_cli_cards.moc"
