/*
 * Checks the evening report from end to end: a filled temporary store is read into an
 * EveningReport, the report is written as a PDF or as three CSV files, and the output is read back
 * and compared with figures worked out by hand. The PDF goes through pdftotext and pdfimages, the
 * CSV through a small reader defined here. The test functions share only the store and the output
 * folder, which init() replaces before each of them. A test that needs further records puts them
 * in the store first and closes it before the report is loaded.
 */
#include "cards/cardbook.h"
#include "models/error.h"
#include "report/eveningreport.h"
#include "report/reportcsv.h"
#include "report/reportpdf.h"
#include "shell/pricetext.h"
#include "stats/statistics.h"
#include "testsupport/eveningfixture.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempstore.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ferovine;
using namespace ferovine::test;

namespace {

// The PDF test looks for this date spelled out as "5 décembre 2026", so the two change together.
const QDate Evening(2026, 12, 5);
const QString Association = QStringLiteral("Comité des fêtes de Vernoux");

// A CSV file read as a spreadsheet does: the BOM, then rows of fields split at
// ";" outside quotes, lines ended by CR LF. Fails the test on a BOM missing,
// a bare LF or a quote left open.
QList<QStringList> parseCsv(const QByteArray &bytes)
{
    // qFail only records the failure and comes back, so the function has to leave by itself. An
    // empty array ends here too: readFile() gives one for a file it cannot open, so a file that
    // was not written shows up as a missing mark.
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QTest::qFail("no byte order mark", __FILE__, __LINE__);
        return {};
    }
    const QString text = QString::fromUtf8(bytes.mid(3));
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Past the end this gives a null character, equal to neither a quote nor a line feed, so the
    // last character needs no bounds check of its own.
    const auto next = [&text](qsizetype i) { return i + 1 < text.size() ? text.at(i + 1) : QChar(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes a separator or a line end is plain text, so this state is tested before
        // the others. A CR LF between quotes stays in the field and does not end the row.
        if (quoted) {
            // The doubled quote is tried before the closing one, since both begin with the same
            // character. The extra step of i passes over the second quote of the pair; without it
            // that quote would close the field.
            if (c == QLatin1Char('"') && next(i) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            // exchange hands the field over and leaves an empty one in its place, so separators in
            // a row give empty fields: 2,50;; at the end of a line reads as 2,50 and two empty
            // fields.
            row.append(std::exchange(field, {}));
        } else if (c == QLatin1Char('\r') && next(i) == QLatin1Char('\n')) {
            // The last field of a line has no separator after it, so the line end adds it before
            // the row is closed. An empty line therefore gives a row of one empty field.
            row.append(std::exchange(field, {}));
            rows.append(std::exchange(row, {}));
            ++i;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A lone line feed or carriage return inside quotes does not get here, as the quoted
            // branch has already taken it.
            QTest::qFail("a line ends without CR LF", __FILE__, __LINE__);
            return {};
        } else {
            field += c;
        }
    }
    // After a proper CR LF both the field and the row have been handed over and are empty, so
    // anything left belongs to an unfinished line. The rows returned hold finished lines only.
    if (quoted || !field.isEmpty() || !row.isEmpty())
        QTest::qFail("the last line is not ended", __FILE__, __LINE__);
    return rows;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// pdftotext's text with its no-break spaces as plain spaces, and each run of
// spaces as one: the words and their order are what the tests read.
QString plainText(const QString &pdf, const QStringList &options = {})
{
    // The "-" sends the text to standard output, from where run() returns it. Folding the runs of
    // spaces is left to the callers through simplified(), which would also swallow the form feeds
    // that longBuyersListFlowsOntoNextPages() splits the pages on.
    QString text = run(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// Every word of every page lies inside the page and overlaps no other.
void checkNoWordOverlaps(const QString &pdf)
{
    // A QVERIFY that fails in this helper marks the test as failed but returns from the helper
    // only; the calling test goes on.
    const int pages = pageCount(pdf);
    QVERIFY(pages >= 1);
    for (int page = 1; page <= pages; ++page) {
        const QList<Word> words = pageWords(pdf, page);
        // With an empty list the loops below would check nothing and pass, so a page without words
        // fails here.
        QVERIFY(!words.isEmpty());
        // An A4 sheet in points, 72 to the inch: 210 mm / 25.4 × 72 = 595.28 and 297 mm / 25.4 ×
        // 72 = 841.89.
        const QRectF sheet(0, 0, 595.28, 841.89);
        for (qsizetype i = 0; i < words.size(); ++i) {
            QVERIFY2(sheet.contains(words.at(i).box), qPrintable(words.at(i).text));
            // Starting after i compares each pair once and no word with itself.
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                const QRectF common = words.at(i).box.intersected(words.at(j).box);
                // Words that touch or share a sliver pass: less than half a point in one direction
                // is enough. Boxes sharing 0.3 by 10 points are accepted, 2 by 10 fail. Boxes
                // apart give an empty rectangle of width 0.
                QVERIFY2(common.width() < 0.5 || common.height() < 0.5,
                         qPrintable(QStringLiteral("page %1: \"%2\" over \"%3\"")
                                        .arg(page).arg(words.at(i).text, words.at(j).text)));
            }
        }
    }
}

} // namespace

// Each test works on the evening written by fillReportEvening(). Its five sold cards cost 2.50,
// 2.50, 1234.50, 2.00 and 3.00, which makes receipts of 1244.50; its two prizes cost 45.90 and
// 1000.00, which makes expenses of 1045.90. Many expected values below are derived from these, so
// a change of the fixture has to be carried into them.
class TestEveningReport : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> m_data;
    // The folder and the files written in it are deleted when the object is replaced or destroyed.
    std::unique_ptr<QTemporaryDir> m_out;

    // Closes the store as soon as the report is read. The tests use the report after that, so it
    // has to hold its own data and not lean on an open box.
    EveningReport load(const QString &logo = {})
    {
        const EveningReport report = loadEveningReport(m_data->store(), Evening, Association, logo);
        m_data->store().closeAll();
        return report;
    }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // records added or files written by one test are gone for the next. When a check fails here,
    // the test function is not run.
    void init()
    {
        m_data = std::make_unique<TempStore>();
        m_out = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid() && m_out->isValid());
        fillReportEvening(m_data->store());
    }

    void amountsInFrenchForm_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("cell");
        // The no-break space stands between groups of three digits and before the euro sign. The
        // cell form has the same rounding and decimal comma, but neither grouping nor sign of
        // currency.
        const QString nb(QChar(0x00A0));
        QTest::newRow("zero") << 0.0 << QStringLiteral("0,00") + nb + "€" << QStringLiteral("0,00");
        QTest::newRow("cents") << 2.5 << QStringLiteral("2,50") + nb + "€" << QStringLiteral("2,50");
        QTest::newRow("three digits") << 999.0 << QStringLiteral("999,00") + nb + "€" << QStringLiteral("999,00");
        QTest::newRow("thousands") << 1234.5 << "1" + nb + "234,50" + nb + "€" << QStringLiteral("1234,50");
        QTest::newRow("millions") << 1234567.891 << "1" + nb + "234" + nb + "567,89" + nb + "€"
                                  << QStringLiteral("1234567,89");
        // Rounding has to come before grouping: 999.999 first becomes 1000.00, and only then has a
        // fourth digit that calls for a separator.
        QTest::newRow("rounded up to a group") << 999.999 << "1" + nb + "000,00" + nb + "€" << QStringLiteral("1000,00");
        // The minus sign stays outside the groups of digits, directly before the first one.
        QTest::newRow("negative") << -1045.9 << "-1" + nb + "045,90" + nb + "€" << QStringLiteral("-1045,90");
        // The amount rounds to zero and must lose its sign with it, so that no "-0,00" is printed.
        QTest::newRow("tiny negative") << -0.001 << QStringLiteral("0,00") + nb + "€" << QStringLiteral("0,00");
        // 0.1 + 0.2 is 0.30000000000000004: still thirty cents.
        QTest::newRow("binary sum") << 0.1 + 0.2 << QStringLiteral("0,30") + nb + "€" << QStringLiteral("0,30");
    }

    void amountsInFrenchForm()
    {
        QFETCH(double, amount);
        QFETCH(QString, money);
        QFETCH(QString, cell);
        QCOMPARE(frenchMoneyText(amount), money);
        QCOMPARE(frenchAmountText(amount), cell);
    }

    // The figures are the dashboard's; sales, games and prizes are read in
    // order with the winners' buyers.
    void reportReadsTheEvening()
    {
        const EveningReport r = load();
        // Opens the store again after load() has closed it, hence the second closeAll() below.
        const Statistics dashboard = loadStatistics(m_data->store());
        m_data->store().closeAll();
        QCOMPARE(r.figures, dashboard);
        QCOMPARE(r.figures.soldCards, 5);
        QCOMPARE(r.figures.receipts, 1244.5);
        QCOMPARE(r.figures.expenses, 1045.9);
        // QCOMPARE allows doubles a small relative difference, so sums of cents held in binary
        // need not agree to the last bit.
        QCOMPARE(r.figures.averagePrice(), 1244.5 / 5);

        QCOMPARE(r.sales.size(), 5);
        QCOMPARE(r.sales.at(1).buyer, QuotedBuyer); // trimmed
        // A null QString and an empty one compare equal, so this asks only that the unnamed sale
        // has no text for a buyer.
        QCOMPARE(r.sales.at(4).buyer, QString());

        QCOMPARE(r.games.size(), 3);
        QCOMPARE(r.games.at(0).number, 1);
        QCOMPARE(r.games.at(0).type, GameType::Quine);
        QCOMPARE(r.games.at(0).prize, QStringLiteral("Jambon"));
        // Each winner is the card's number followed by its buyer in brackets: cards 1 and 3 won
        // this game.
        QCOMPARE(winnersText(r.games.at(0).winners), QStringLiteral("1 (%1), 3 (%2)").arg(QuotedBuyer, AccentBuyer));
        QCOMPARE(r.games.at(1).type, QStringLiteral("Ligne du milieu"));
        QCOMPARE(r.games.at(1).prize, QStringLiteral("Panier garni"));
        QCOMPARE(drawnText(r.games.at(1).drawn), QStringLiteral("62 71"));
        QVERIFY(r.games.at(2).winners.isEmpty());

        QCOMPARE(r.prizes.size(), 2);
        QCOMPARE(r.prizes.at(0).name, QStringLiteral("Panier garni"));
        QCOMPARE(r.prizes.at(0).status, QStringLiteral("Validé"));
        QCOMPARE(r.prizes.at(1).status, QStringLiteral("En attente"));
    }

    void pdfReadBack()
    {
        const EveningReport r = load();
        const QString pdf = m_out->filePath(QStringLiteral("bilan.pdf"));
        writeReportPdf(pdf, r);
        // The statement of receipts and expenses goes on to a second page.
        QCOMPARE(pageCount(pdf), 2);
        // With -layout the cells of a table row stay on one line; simplified() then folds the gaps
        // and line ends into single spaces. A row can so be looked for as the string of its cells.
        const QString text = plainText(pdf, {QStringLiteral("-layout")}).simplified();
        // Logs the whole text when a part is missing, since QVERIFY alone would show only the
        // expression that failed.
        const auto has = [&](const QString &part) {
            if (!text.contains(part))
                qWarning().noquote() << "Missing:" << part << "\nin:" << text;
            return text.contains(part);
        };
        QVERIFY(has(QStringLiteral("Bilan de la soirée")));
        QVERIFY(has(Association));
        QVERIFY(has(QStringLiteral("5 décembre 2026")));
        QVERIFY(has(QStringLiteral("Cartons vendus : 5")));
        QVERIFY(has(QStringLiteral("Recettes : 1 244,50 €")));
        // 1244.50 of receipts over 5 cards: 248.90.
        QVERIFY(has(QStringLiteral("Prix moyen d'un carton : 248,90 €")));
        // Buyers in alphabetical order with their cards and amount; the
        // unnamed sale last, under its own label.
        QVERIFY(has(QStringLiteral("Acheteur Cartons Montant")));
        // Cards 1 and 2 have the same buyer, so they make one line: 2 cards, 2.50 + 2.50 = 5.00.
        QVERIFY(has(QStringLiteral("%1 2 5,00 €").arg(QuotedBuyer)));
        QVERIFY(has(QStringLiteral("%1 1 1 234,50 €").arg(AccentBuyer)));
        QVERIFY(has(QStringLiteral("Martin 1 2,00 €")));
        QVERIFY(has(QStringLiteral("Sans nom 1 3,00 €")));
        QVERIFY(text.indexOf(QuotedBuyer) < text.indexOf(AccentBuyer));
        // The sort has to place É with E. By code point É (U+00C9) comes after M (U+004D), and
        // this buyer would follow Martin.
        QVERIFY(text.indexOf(AccentBuyer) < text.indexOf(QStringLiteral("Martin")));
        QVERIFY(text.indexOf(QStringLiteral("Martin")) < text.indexOf(QStringLiteral("Sans nom")));
        // Each game with its type, prize, numbers and winners.
        QVERIFY(has(QStringLiteral("1 Quine Jambon 5 12 33 14 31")));
        QVERIFY(has(QStringLiteral("2 Ligne du milieu Panier garni 62 71 4 (Martin)")));
        QVERIFY(has(QStringLiteral("3 Carton plein Vélo")));
        QVERIFY(!text.contains(CarriedLegend)); // every game clears the board
        QVERIFY(has(QStringLiteral("Panier garni Épicerie Roux 45,90 € Validé")));
        QVERIFY(has(QStringLiteral("Bon d'achat Mairie 1 000,00 € En attente")));
        QVERIFY(has(QStringLiteral("Dépenses 1 045,90 €")));
        // Receipts less expenses: 1244.50 − 1045.90 = 198.60.
        QVERIFY(has(QStringLiteral("Profit 198,60 €")));
        // The winners of game 1 wrap in their narrow column: read them from the raw text.
        const QString raw = plainText(pdf).simplified();
        QVERIFY2(raw.contains(QStringLiteral("(Élodie")), qPrintable(raw));
        checkNoWordOverlaps(pdf);
    }

    // 150 buyers go on over the following pages, each page of the table under
    // its header; nothing overlaps, and the last buyer is there.
    void longBuyersListFlowsOntoNextPages()
    {
        {
            // The added cards are numbered 100 to 249, clear of the evening's own, which stop at
            // 6, so none replaces another.
            auto cards = m_data->store().open(QString::fromLatin1(CardsBoxName));
            for (int i = 0; i < 150; ++i) {
                // The number is padded to three digits, 007 before 010 before 149, so alphabetical
                // order is the order of i and buyer 149 is the last of the 150.
                auto c = eveningCard(100 + i, CardState::Sold, QStringLiteral("Zoé Acheteuse %1").arg(i, 3, 10, QLatin1Char('0')),
                                     1.5);
                cards->put(BoxKey(c->id), Value(c));
            }
            m_data->store().closeAll();
        }
        const QString pdf = m_out->filePath(QStringLiteral("long.pdf"));
        writeReportPdf(pdf, load());
        const int pages = pageCount(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QStringList texts = plainText(pdf, {QStringLiteral("-layout")}).split(QLatin1Char('\f'));
        // pdftotext ends a page with a form feed, so the split can leave one more piece after the
        // last page: at least as many pieces as pages, not exactly as many.
        QVERIFY(texts.size() >= pages);
        // Page index 0 opens with the report's own heading and the last page may open with
        // something else, so only the pages between are held to the table's header. The footer
        // counts from 1, hence p + 1.
        for (int p = 1; p < pages - 1; ++p) {
            const QString page = texts.at(p).simplified();
            // A page in the middle of the table begins with its header.
            QVERIFY2(page.startsWith(QStringLiteral("Acheteur Cartons Montant")), qPrintable(page.left(200)));
            QVERIFY(page.contains(QStringLiteral("page %1 / %2").arg(p + 1).arg(pages)));
        }
        QVERIFY(texts.join(QString()).simplified().contains(QStringLiteral("Zoé Acheteuse 149 1 1,50")));
        checkNoWordOverlaps(pdf);
    }

    // A logo is drawn once in the header; one that cannot be read leaves the
    // report without it, not failed.
    void logoInTheHeader()
    {
        const QString pdf = m_out->filePath(QStringLiteral("logo.pdf"));
        writeReportPdf(pdf, load(QStringLiteral(FEROVINE_ICON)));
        // pdfimages -list prints a line for each image with "image" in its type column. Its
        // headings do not contain that word between spaces, so a PDF without pictures gives no
        // match.
        QVERIFY(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).contains(QStringLiteral(" image ")));
        checkNoWordOverlaps(pdf);

        // The file exists and has the extension of a picture, so it is its content that cannot be
        // read. It is closed before the report is written, so that its bytes are on disk by then.
        const QString junk = m_out->filePath(QStringLiteral("logo.png"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        // Written over the first PDF, so the picture found there a moment ago must be gone.
        writeReportPdf(pdf, load(junk));
        QVERIFY(!run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).contains(QStringLiteral(" image ")));
        QVERIFY(plainText(pdf).contains(QStringLiteral("Bilan de la soirée")));
    }

    void csvFilesReadBack()
    {
        const EveningReport r = load();
        // The folder does not exist yet and is made by the call. The paths come back as sales,
        // prizes, games, and the indexes below rely on that order.
        const QStringList paths = writeReportCsv(r, m_out->filePath(QStringLiteral("csv")));
        QCOMPARE(paths.size(), 3);

        const QList<QStringList> sales = parseCsv(readFile(paths.at(0)));
        QCOMPARE(QFileInfo(paths.at(0)).fileName(), SalesCsvName);
        // The header and the five sold cards; card 6, still on sale, has no row.
        QCOMPARE(sales.size(), 6);
        // The tariff and the payment come last, empty for cards not sold at the door.
        QCOMPARE(sales.at(0), QStringList({"Carton", "Acheteur", "Prix", "Tarif", "Paiement"}));
        QCOMPARE(sales.at(1), QStringList({"1", QuotedBuyer, "2,50", "", ""}));
        QCOMPARE(sales.at(3), QStringList({"3", AccentBuyer, "1234,50", "", ""}));
        // The missing buyer stays an empty field here, whereas the PDF names the line "Sans nom".
        QCOMPARE(sales.at(5), QStringList({"5", "", "3,00", "", ""}));
        // The quoted field as written: quotes doubled inside quotes.
        QVERIFY(readFile(paths.at(0)).contains("1;\"Dupont; \"\"Jo\"\"\";2,50;;\r\n"));

        const QList<QStringList> prizes = parseCsv(readFile(paths.at(1)));
        QCOMPARE(QFileInfo(paths.at(1)).fileName(), PrizesCsvName);
        QCOMPARE(prizes, (QList<QStringList>{{"Lot", "Fournisseur", "Coût", "Statut"},
                                             {"Panier garni", "Épicerie Roux", "45,90", "Validé"},
                                             {"Bon d'achat", "Mairie", "1000,00", "En attente"}}));

        const QList<QStringList> games = parseCsv(readFile(paths.at(2)));
        QCOMPARE(QFileInfo(paths.at(2)).fileName(), GamesCsvName);
        QCOMPARE(games.size(), 4);
        QCOMPARE(games.at(0), QStringList({"Partie", "Type", "Lot", "Numéros tirés", "Cartons gagnants",
                                           "Numéros conservés de la partie précédente"}));
        // The numbers keep the order in which they were drawn, 14 after 33, and are not sorted.
        QCOMPARE(games.at(1), QStringList({"1", "Quine", "Jambon", "5 12 33 14 31",
                                           QStringLiteral("1 (%1), 3 (%2)").arg(QuotedBuyer, AccentBuyer), ""}));
        // A game not begun still has its row, with the columns for numbers and winners left empty.
        QCOMPARE(games.at(3), QStringList({"3", "Carton plein", "Vélo", "", "", ""}));
    }

    // A game that keeps the board of the game before counts that game's
    // numbers too, its own kept ones included: the report lists them first,
    // marked, and parties.csv in its last column. A game that clears the
    // board, or one not begun, carries nothing.
    void numbersKeptFromTheGameBefore()
    {
        {
            auto games = m_data->store().open(QString::fromLatin1(GamesBoxName));
            for (const Value &value : games->values()) {
                // Works on a copy, so the record handed out by the box stays as it was until put()
                // replaces it.
                auto game = std::make_shared<Game>(*value.record<Game>());
                game->resetGame = game->number == 1; // games 2 and 3 keep the board
                games->put(BoxKey(game->id), Value(game));
            }
            // Game 4 is done and keeps the board; game 5 below is started and clears it. Between
            // them they cover a long carry and its end.
            auto g4 = std::make_shared<Game>(4, QStringLiteral("Partie 4"), GameType::Quine, QString(), true, true,
                                             GameState::Done, QList<qint64>{7, 8}, QString(), false);
            auto g5 = std::make_shared<Game>(5, QStringLiteral("Partie 5"), GameType::Quine, QString(), true, false,
                                             GameState::Started, QList<qint64>{9}, QString(), true);
            games->put(BoxKey(g4->id), Value(g4));
            games->put(BoxKey(g5->id), Value(g5));
            m_data->store().closeAll();
        }
        const EveningReport r = load();
        QCOMPARE(r.games.size(), 5);
        const QList<qint64> first{5, 12, 33, 14, 31};
        QCOMPARE(r.games.at(0).carried, QList<qint64>{});
        QCOMPARE(r.games.at(1).carried, first);
        QCOMPARE(r.games.at(1).drawn, (QList<qint64>{62, 71}));
        QCOMPARE(countedText(r.games.at(1)), QStringLiteral("5* 12* 33* 14* 31* 62 71"));
        QCOMPARE(r.games.at(2).carried, QList<qint64>{}); // not begun: nothing counted yet
        // Game 4 keeps what game 3 (not begun) left: games 1 and 2's numbers.
        QCOMPARE(r.games.at(3).carried, first + QList<qint64>({62, 71}));
        QCOMPARE(countedText(r.games.at(3)), QStringLiteral("5* 12* 33* 14* 31* 62* 71* 7 8"));
        // The nine numbers counted in game 4 stop here, as game 5 clears the board: only its own 9
        // is left.
        QCOMPARE(r.games.at(4).carried, QList<qint64>{});
        QCOMPARE(countedText(r.games.at(4)), QStringLiteral("9"));

        // Row 0 is the header, so game n is at row n.
        const QList<QStringList> games = parseCsv(readFile(writeReportCsv(r, m_out->filePath(QStringLiteral("csv"))).at(2)));
        // mid(3) skips the number, type and prize, leaving the drawn numbers, the winning cards
        // and the kept numbers. The kept ones carry no asterisk here, since they have a column of
        // their own.
        QCOMPARE(games.at(2).mid(3), QStringList({"62 71", "4 (Martin)", "5 12 33 14 31"}));
        QCOMPARE(games.at(4).mid(3), QStringList({"7 8", "", "5 12 33 14 31 62 71"}));
        QCOMPARE(games.at(5).mid(3), QStringList({"9", "", ""}));

        const QString pdf = m_out->filePath(QStringLiteral("kept.pdf"));
        writeReportPdf(pdf, r);
        const QString text = plainText(pdf, {QStringLiteral("-layout")}).simplified();
        QVERIFY2(text.contains(QStringLiteral("5* 12* 33* 14* 31* 62 71")), qPrintable(text));
        // The legend for the mark appears because some games carry numbers; pdfReadBack() checks
        // that it is absent when none does.
        QVERIFY2(text.contains(CarriedLegend), qPrintable(text));
        checkNoWordOverlaps(pdf);
    }

    // Sales at the door: the till by tariff and payment, the cash expected
    // with a float, the tariff and payment of each card in ventes.csv, and
    // the statement of receipts and expenses at the end of the report.
    void doorSalesInTheReport()
    {
        {
            auto cards = m_data->store().open(QString::fromLatin1(CardsBoxName));
            // Cards 10 to 15 take seats 1 to 6 of planche 1; cards 16 to 21 belong to no planche.
            for (int n = 10; n <= 21; ++n) {
                auto c = eveningCard(n, CardState::Printed, std::nullopt, std::nullopt);
                if (n <= 15)
                    c->planche = PlancheSeat{1, n - 9, 6};
                cards->put(BoxKey(c->id), Value(c));
            }
            m_data->store().closeAll();
        }
        CardBook book(m_data->store());
        QVERIFY(book.open().ok());
        // Proposes the cards and sells them in one step, so each call depends on what the calls
        // before it have sold. A planche size of 0 asks for single cards, and the amount is in
        // cents.
        const auto sell = [&book](const QString &tariff, int count, int planche, qint64 cents, const QString &payment) {
            const DoorSale sale{tariff, planche, cents, payment, {}, book.proposeCards(count, planche), {}};
            return book.sellAtDoor(sale).outcome.ok();
        };
        // Card 6 of the evening is on sale: the three cards are 6, 16 and 17.
        QVERIFY(sell(QStringLiteral("Planche de 6"), 6, 6, 1500, Payment::Card));
        // The planche sold just before took cards 10 to 15, which is why 16 follows 6 here. The
        // 800 cents are shared as 267, 267 and 266.
        QVERIFY(sell(QStringLiteral("3 cartons"), 3, 0, 800, Payment::Cash));
        QVERIFY(sell(QStringLiteral("1 carton"), 1, 0, 300, Payment::Cash));
        QVERIFY(sell(QStringLiteral("1 carton"), 1, 0, 300, Payment::Cheque));
        // Makes sure of the index before it is used: cards 1 to 6 are at 0 to 5, cards 10 to 15 at
        // 6 to 11, card 16 at 12, card 17 at 13.
        QCOMPARE(book.cards().at(13)->number, 17);
        // With false only this card is paid back and not the rest of its sale: 266 cents, the last
        // share of the 800.
        QVERIFY(book.refund({book.cards().at(13)}, false).ok());
        // Taken before the book is closed, as tillOf() is tried on these entries further down.
        const QList<SaleEntry> journal = book.journal().entries();
        book.close();
        m_data->store().closeAll();

        // The float is given in euros while the till counts in cents: 50.0 becomes 5000.
        const EveningReport r = loadEveningReport(m_data->store(), Evening, Association, {}, 50.0);
        m_data->store().closeAll();
        const Till &t = r.till;
        const auto line = [](const TillLine &l) { return std::tuple(l.name, l.sales, l.cards, l.cents); };
        QCOMPARE(t.byTariff.size(), 3);
        QCOMPARE(line(t.byTariff.at(0)), std::tuple(QStringLiteral("Planche de 6"), 1, 6, qint64(1500)));
        // A refund takes the card and its share off the tariff but leaves the sale counted: still
        // 1 sale, 2 cards, 800 − 266 = 534.
        QCOMPARE(line(t.byTariff.at(1)), std::tuple(QStringLiteral("3 cartons"), 1, 2, qint64(534)));
        QCOMPARE(line(t.byTariff.at(2)), std::tuple(QStringLiteral("1 carton"), 2, 2, qint64(600)));
        QCOMPARE(t.byPayment.size(), 3);
        // Cash comes from two sales: 534 left of the first and 300 of the second make 834. The
        // lines run cash, cheque, card, although the sale paid by card was the first made.
        QCOMPARE(line(t.byPayment.at(0)), std::tuple(Payment::Cash, 2, 3, qint64(834)));
        QCOMPARE(line(t.byPayment.at(1)), std::tuple(Payment::Cheque, 1, 1, qint64(300)));
        QCOMPARE(line(t.byPayment.at(2)), std::tuple(Payment::Card, 1, 6, qint64(1500)));
        QCOMPARE(t.cardsSold, 10);
        QCOMPARE(t.planchesSold, 1);
        QCOMPARE(t.refundedCents, 266);
        // 834 of cash taken plus the float of 5000; cheques and cards do not count.
        QCOMPARE(t.cashExpectedCents(), std::optional<qint64>(5834));
        // The evening's five cards, then the planche, what is left of the three cards, and two
        // single cards at 3.00: 1270.84.
        QCOMPARE(r.figures.receipts, 1244.5 + 15 + 5.34 + 6);
        // A planche with a card paid back is no longer a planche sold; no float, no cash expected.
        QVERIFY(!tillOf(journal).cashExpectedCents());
        QList<SaleEntry> more = journal;
        // A refund made by hand and added to a copy of the journal, leaving the book alone. It
        // pays back the first card of sale 1, the planche, at 1500 / 6 = 250. Ids, numbers and
        // shares go by position, so all three lists are cut to the same length.
        SaleEntry back = journal.at(0);
        back.seq = 6;
        back.refund = true;
        back.refundOf = 1;
        back.cardIds = back.cardIds.mid(0, 1);
        back.cardNumbers = back.cardNumbers.mid(0, 1);
        back.shares = back.shares.mid(0, 1);
        back.totalCents = 250;
        more.append(back);
        QCOMPARE(tillOf(more).planchesSold, 0);
        QCOMPARE(tillOf(more).cardsSold, 9);

        const QStringList paths = writeReportCsv(r, m_out->filePath(QStringLiteral("csv")));
        const QList<QStringList> sales = parseCsv(readFile(paths.at(0)));
        QCOMPARE(sales.size(), 1 + 5 + 10);
        // Rows go by card number: card 6 follows the evening's five although it was sold after the
        // planche of 10 to 15.
        QCOMPARE(sales.at(6), QStringList({"6", "", "2,67", "3 cartons", "Espèces"}));
        QCOMPARE(sales.at(7), QStringList({"10", "", "2,50", "Planche de 6", "Carte"}));
        QCOMPARE(sales.at(13), QStringList({"16", "", "2,67", "3 cartons", "Espèces"}));
        // Card 17, paid back, has no row: 16 is at row 13, 18 at row 14 and 19 at row 15.
        QCOMPARE(sales.at(15), QStringList({"19", "", "3,00", "1 carton", "Chèque"}));

        const QString pdf = m_out->filePath(QStringLiteral("caisse.pdf"));
        writeReportPdf(pdf, r);
        const QString text = plainText(pdf, {QStringLiteral("-layout")}).simplified();
        // The statement adds up: 1 244,50 + 15,00 + 5,34 + 6,00 = 1 270,84 of receipts, less 1
        // 045,90 for the prizes, leaves 224,94. The cards sold without a tariff share one line.
        for (const QString &part :
             {QStringLiteral("Caisse de l'entrée"), QStringLiteral("Tarif Ventes Cartons Recettes"),
              QStringLiteral("Planche de 6 1 6 15,00 €"), QStringLiteral("3 cartons 1 2 5,34 €"),
              QStringLiteral("Espèces 2 3 8,34 €"), QStringLiteral("Carte 1 6 15,00 €"),
              QStringLiteral("Cartons vendus à l'entrée : 10, dont 1 planche(s) entière(s)"),
              QStringLiteral("Remboursé : 2,66 €"), QStringLiteral("Fond de caisse : 50,00 €"),
              QStringLiteral("Espèces attendues dans la caisse : 58,34 €"),
              QStringLiteral("État détaillé des recettes et des dépenses"),
              QStringLiteral("Code de la sécurité intérieure, art. L322-4"),
              QStringLiteral("Recette : cartons « 1 carton » (2) 6,00 €"),
              QStringLiteral("Recette : cartons vendus hors tarif 1 244,50 €"),
              QStringLiteral("Total des recettes 1 270,84 €"),
              QStringLiteral("Dépense : lot « Bon d'achat » (Mairie) 1 000,00 €"),
              QStringLiteral("Total des dépenses 1 045,90 €"),
              QStringLiteral("Excédent (recettes moins dépenses) 224,94 €")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\nin: ") + text));
        // The statement ends the report.
        QVERIFY(text.indexOf(QStringLiteral("État détaillé")) > text.indexOf(QStringLiteral("Profit")));
        checkNoWordOverlaps(pdf);
    }

    void csvFieldQuoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Martin" << "Martin";
        QTest::newRow("semicolon") << "a;b" << "\"a;b\"";
        QTest::newRow("quote") << "le \"roi\"" << "\"le \"\"roi\"\"\"";
        QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
        // A lone carriage return needs quotes as much as a line feed does: outside them parseCsv()
        // would take it for a broken line end.
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
        // The separator is the semicolon, so the decimal comma of an amount calls for no quotes.
        QTest::newRow("comma stays") << "1,5" << "1,5";
    }

    void csvFieldQuoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvField(text), field);
    }

    // A file that cannot be written fails with a French message naming it;
    // no file is left half written, no draft is left behind, and the files
    // not reached keep their former content.
    void csvFailureLeavesFormerFiles()
    {
        const QDir dir(m_out->filePath(QStringLiteral("csv")));
        // mkpath also makes the csv folder itself, which the prizes file created next needs.
        QVERIFY(dir.mkpath(SalesCsvName)); // a folder where the first file should go
        QFile former(dir.filePath(PrizesCsvName));
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("ancien");
        former.close();
        try {
            // The sales file is the first to be written, so the error comes before the prizes and
            // games files are reached.
            writeReportCsv(load(), dir.path());
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Impossible d'écrire le fichier")), qPrintable(e.message()));
            QVERIFY(e.message().contains(SalesCsvName));
        }
        QCOMPARE(readFile(dir.filePath(PrizesCsvName)), QByteArray("ancien"));
        QVERIFY(!QFile::exists(dir.filePath(GamesCsvName)));
        // Hidden files are listed as well, so a draft whose name begins with a dot would show. The
        // folder standing in for the sales file does not appear, as only files are asked for.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{PrizesCsvName});

        // A folder that cannot be made.
        try {
            // The path runs through the prizes file, and no folder can be made beneath a regular
            // file.
            writeReportCsv(load(), dir.filePath(PrizesCsvName) + QStringLiteral("/sous-dossier"));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Impossible de créer le dossier")), qPrintable(e.message()));
        }
    }
};

// The moc output is included after this because a class with Q_OBJECT is defined in a source file
// and not in a header.
FEROVINE_TEST_MAIN(TestEveningReport)
#include "tst_eveningreport.moc"
