/*
 * Drives a CardGeneratorPageState without any window, over a box file in a temporary evening, and
 * compares what the page shows, what it signals and what the file holds. A test usually writes
 * cards with seed(), opens a page with openPage(), acts on it and, where durability matters, reads
 * the file again with stored(). Rows are positions in the shown list counted from 0 while cards
 * are numbered from 1, so after seedNumbers(1, 4) row 2 is card 3. Generating and printing end in
 * the event loop, so generate() and print() wait for the page's signals. The pages are locals of
 * the test functions, so they are gone before cleanup() drops the evening.
 */
#include "models/error.h"
#include "models/jsonforms.h"
#include "models/qrcode.h"
#include "ui/cards/cardgeneratorpagestate.h"
#include "evening/evening.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/failingdisk.h"
#include "testsupport/modeltester.h"
#include "testsupport/tempevening.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

using test::makeCard;
using test::numbersOf;

// Gives an empty array when the file cannot be opened, so a missing PDF or export fails the
// startsWith() checks of the callers rather than stopping here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper only: the failure is recorded, but the calling test
// goes on to its next line. The file is closed when `file` goes out of scope, so the content is on
// disk before the caller imports it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// 27 cells from three rows written as "a b c ..." with "." for a blank.
QStringList cells(const QString &rows)
{
    // Each word gives one cell, so a blank has to be written as "." to keep the later cells in
    // their columns: "1 . 23" gives "1", an empty string and "23". Extra spaces are skipped and
    // shift nothing.
    QStringList out;
    for (const QString &word : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.append(word == QLatin1String(".") ? QString() : word);
    return out;
}

// A grid the page accepts: nine cells and five numbers in each row. The first two pieces end with
// a space because the literals are joined, and without it "89" and "." would become one word. The
// last column reads 89, 85, 90 from top to bottom, so its numbers need not be in rising order.
const QString ValidGrid = QStringLiteral(
    "1 . 23 . 45 . 67 . 89 "
    ". 12 . 34 . 56 . 78 85 "
    "3 . 25 . 47 . . 79 90");

} // namespace

// The cards page state: search, marks, numbering, manual entry, sale,
// printing, exchange and deletion, on a private box store per test.
class TestCardGenerator : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempEvening> m_temp;
    // Borrowed from m_temp, as is m_store: set in init(), valid until cleanup(), never deleted
    // here.
    Preferences *m_prefs = nullptr;
    BoxStore *m_store = nullptr;
    // What the page asked the desktop to open, and whether the desktop could.
    QList<QUrl> m_opened;
    // The answer the URL opener gives the page. The URL is recorded in m_opened whatever this
    // says, so a refused opening can be checked too.
    bool m_canOpen = true;

    QString documents() const { return m_temp->dir(); }

    // Stores `cards` in the cards box, then closes it as another page would.
    void seed(const QList<CardPtr> &cards) { m_temp->seed(CardsBoxName, cards); }

    // Both bounds are included, so (1, 4) stores four cards. They come from makeCard() with its
    // defaults; the tests below rely on these being new cards of batch "L1".
    void seedNumbers(int from, int to)
    {
        QList<CardPtr> cards;
        for (int n = from; n <= to; ++n)
            cards.append(makeCard(n));
        seed(cards);
    }

    // The opener is replaced before anything else, so that a print in a test reaches m_opened and
    // not the desktop. The caller owns the page. To open a second one, reset the first beforehand:
    // in a plain assignment the new page would be built while the old one still exists.
    std::unique_ptr<CardGeneratorPageState> openPage()
    {
        auto page = std::make_unique<CardGeneratorPageState>(m_temp->evening());
        page->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return m_canOpen;
        });
        // Comes before start(), so the model is handed to the check while the page has not yet
        // loaded its cards.
        test::checkModel(page->model());
        page->start();
        return page;
    }

    // The cards the box holds, read afresh from the file.
    QList<CardPtr> stored()
    {
        // Closing first makes the read below come from the file and not from a box already open in
        // memory. This closes the boxes under a page that is still in use, and the tests go on
        // using such a page afterwards.
        m_store->closeAll();
        QList<CardPtr> cards = m_temp->onDisk<LottoCard>(CardsBoxName);
        // Sorted by number so that tests can index the result: with cards 1 to n, at(2) is card 3
        // whatever the order in the file.
        std::sort(cards.begin(), cards.end(), [](auto &a, auto &b) { return a->number < b->number; });
        return cards;
    }

    // Runs a whole batch and returns once it has ended. The spy is created before the start so
    // that the signal cannot be missed. The page must be busy as soon as generateCards() returns,
    // and free again when generationFinished arrives with true as its first value.
    static void generate(CardGeneratorPageState &page, const QString &batch, int count)
    {
        QSignalSpy done(&page, &CardGeneratorPageState::generationFinished);
        page.generateCards(batch, count);
        QVERIFY(page.busy());
        QVERIFY(done.wait(30000));
        QVERIFY(done.first().first().toBool());
        QVERIFY(!page.busy());
    }

    // Takes the print action as a member pointer, so the three print commands share one way of
    // waiting. True means that printFinished came with true; a refusal, a timeout of 30 seconds
    // and a failed print all give false, and callers tell them apart by the notice.
    static bool print(CardGeneratorPageState &page, void (CardGeneratorPageState::*action)())
    {
        QSignalSpy done(&page, &CardGeneratorPageState::printFinished);
        (page.*action)();
        // An accepted print leaves the page busy on return. Without this test a refusal could hold
        // the run for the full timeout, waiting for a signal.
        if (!page.busy())
            return false; // refused at once
        if (!done.wait(30000))
            return false;
        return done.first().first().toBool();
    }

private slots:
    // Qt Test calls this before each test function and again for each row of a data table, so no
    // row sees the cards or preferences left by another.
    void init()
    {
        m_temp = std::make_unique<test::TempEvening>();
        QVERIFY(m_temp->isValid());
        m_prefs = &m_temp->prefs();
        m_store = &m_temp->store();
        // These two belong to the test object, which is shared by all the tests, so unlike the
        // evening they must be put back by hand.
        m_opened.clear();
        m_canOpen = true;
    }

    // Runs after a failed test too. The borrowed pointers are cleared before their owner goes, so
    // none is left dangling between two tests.
    void cleanup()
    {
        m_store = nullptr;
        m_prefs = nullptr;
        m_temp.reset();
    }

    // The cards are seeded as 3, 1, 2 so that the sorted order must come from the page. The name
    // is in the preferences before the page opens, which is when the page is expected to have it.
    void opensSortedWithCompanyName()
    {
        m_prefs->setString(PrefKey::companyName, QStringLiteral("Comité des fêtes"));
        seed({makeCard(3), makeCard(1), makeCard(2)});
        auto page = openPage();
        QVERIFY(page->initialized());
        QCOMPARE(numbersOf(page->cardList()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(page->companyName(), QStringLiteral("Comité des fêtes"));
        QCOMPARE(page->shownCount(), 3);
    }

    // Each row gives a typed text and the numbers of the cards that must remain, out of the four
    // that search() seeds: 1 (new), 7 (printed), 12 (sold) and 21 (new).
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("empty shows all") << QString() << QList<qint64>{1, 7, 12, 21};
        // Digits are looked for inside the number: "1" is in 1, 12 and 21 but not in 7.
        QTest::newRow("number digit") << QStringLiteral("1") << QList<qint64>{1, 12, 21};
        QTest::newRow("batch any case") << QStringLiteral("a-20") << QList<qint64>{1};
        // Folding the case has to work on accented letters too: "LÉA" must find "Léa Martin".
        QTest::newRow("buyer accented upper") << QStringLiteral("LÉA") << QList<qint64>{12};
        QTest::newRow("phone") << QStringLiteral("55 4") << QList<qint64>{12};
        QTest::newRow("email") << QStringLiteral("@asso.fr") << QList<qint64>{12};
        QTest::newRow("state word") << QStringLiteral("VENDU") << QList<qint64>{12};
        // The state is searched by its French word, so card 7 is found although none of its other
        // fields holds this text.
        QTest::newRow("state accented") << QStringLiteral("imprimé") << QList<qint64>{7};
        QTest::newRow("no match") << QStringLiteral("zzz") << QList<qint64>{};
        // "2024" ends the batch of card 1 and "b" is the batch of card 7. No single field holds
        // "2024b", so nothing may match.
        QTest::newRow("not across fields") << QStringLiteral("2024b") << QList<qint64>{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, shown);
        // The only card with buyer details, which is why the phone, e-mail and buyer rows all
        // expect 12.
        CardPtr sold = makeCard(12, CardState::Sold, QStringLiteral("B"));
        sold->buyer = QStringLiteral("Léa Martin");
        sold->phone = QStringLiteral("06 55 44");
        sold->email = QStringLiteral("lea@asso.fr");
        seed({makeCard(1, CardState::New, QStringLiteral("A-2024")), makeCard(7, CardState::Printed, QStringLiteral("b")),
              sold, makeCard(21, CardState::New, QStringLiteral("C"))});
        auto page = openPage();
        page->setSearchText(text);
        // The rows, the page's count and the model's row count must tell the same result, since
        // each could be brought up to date separately.
        QCOMPARE(numbersOf(page->model()->rows()), shown);
        QCOMPARE(page->shownCount(), shown.size());
        QCOMPARE(page->model()->rowCount(), shown.size());
    }

    // Follows two things that change separately: the set of marked cards and the single current
    // card. toggleMark() acts on both, selectRow() on the current card alone, and tapSelectAll()
    // compares the number of marked cards with the number shown.
    void marksAndSelectAll()
    {
        seedNumbers(1, 6);
        auto page = openPage();
        CardListModel *model = page->model();

        // The check box marks and makes current; a second tap unmarks, still current.
        page->toggleMark(2);
        // Rows 2 and 4 are cards 3 and 5. The last one touched becomes current, hence 5.
        page->toggleMark(4);
        QCOMPARE(numbersOf(page->markedCards()), (QList<qint64>{3, 5}));
        QCOMPARE(page->current()->number, 5);
        QVERIFY(model->data(model->index(2), CardListModel::MarkedRole).toBool());
        // Unmarking card 3 still makes it current, so a current card need not be a marked one.
        page->toggleMark(2);
        QCOMPARE(numbersOf(page->markedCards()), (QList<qint64>{5}));
        QCOMPARE(page->current()->number, 3);
        // A tap on the row elsewhere only changes the current card.
        page->selectRow(0);
        QCOMPARE(page->current()->number, 1);
        QCOMPARE(page->markedCount(), 1);

        // Select all replaces the marks by the shown cards.
        page->tapSelectAll();
        // One card was marked and six are shown. The counts differ, so the tap marks the shown
        // cards, and card 1 stays current.
        QCOMPARE(page->markedCount(), 6);
        QCOMPARE(page->current()->number, 1);

        // Only the counts are compared: 3 marked, 3 others shown -> clears all.
        page->tapSelectAll();
        // The tap just above met 6 marked and 6 shown, the equal counts that clear the marks. The
        // loop then toggles the first three rows, cards 1 to 3.
        page->setSearchText(QString());
        for (int row : {0, 1, 2})
            page->toggleMark(row);
        // Of the six cards only number 5 contains this digit, so one is shown.
        page->setSearchText(QStringLiteral("5"));
        QCOMPARE(page->shownCount(), 1);
        // "L1" is the batch of the seeded cards, so the search hides none: 3 marked against 6
        // shown.
        page->setSearchText(QStringLiteral("L1")); // all 6 shown
        QVERIFY(page->markedCount() != page->shownCount());
        page->setSearchText(QStringLiteral("zzz"));
        QCOMPARE(page->shownCount(), 0);
        // Hidden cards stay marked and the current card stays.
        QCOMPARE(page->markedCount(), 3);
        QVERIFY(page->hasCurrent());
        page->tapSelectAll(); // 3 != 0: marks the 0 shown cards
        // Marking the shown cards replaces the former marks, and with nothing shown that leaves
        // none. The current card goes with them, unlike in the search above, which kept it.
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());
        page->tapSelectAll(); // 0 / 0: clears, nothing current
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());
    }

    // A batch large enough to report its progress in several steps. The values must rise to the
    // full count, and the cards must be both in the list and in the file.
    void largeBatchReportsProgress()
    {
        auto page = openPage();
        QSignalSpy progress(page.get(), &CardGeneratorPageState::progressChanged);
        QList<int> seen;
        // Values are kept only while a total is set. The end of the batch puts the total back to
        // 0, and a value recorded then would upset the checks on the last value and on the order.
        connect(page.get(), &CardGeneratorPageState::progressChanged, this,
                [&] { if (page->progressTotal() > 0) seen.append(page->progressValue()); });
        generate(*page, QStringLiteral("big"), 1200);
        QCOMPARE(page->cardCount(), 1200);
        // At least three reports, so the bar moves during the work and not just at its two ends.
        QVERIFY(seen.size() >= 3);
        QCOMPARE(seen.last(), 1200);
        // The same value may be reported twice, but the progress must never go back.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(page->progressTotal(), 0);
        // Numbering starts at 1 in an empty box, so the last of 1200 cards is number 1200.
        QCOMPARE(numbersOf(page->cardList()).last(), 1200);
        QCOMPARE(stored().size(), 1200);
    }

    // Pairs of what is typed and what the field keeps, for a limit of 10000 cards.
    void countField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << QStringLiteral("250") << QStringLiteral("250");
        QTest::newRow("limit") << QStringLiteral("10000") << QStringLiteral("10000");
        QTest::newRow("above") << QStringLiteral("12000") << QStringLiteral("10000");
        // Twenty nines are more than a 64-bit integer can hold. The field must still fall back to
        // the limit and not be emptied or wrap around.
        QTest::newRow("huge") << QStringLiteral("99999999999999999999") << QStringLiteral("10000");
        QTest::newRow("letters dropped") << QStringLiteral("1a2-") << QStringLiteral("12");
        // Dropping leading zeros must leave one digit: "0" stays "0" and does not become an empty
        // field.
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("leading zeros") << QStringLiteral("000005") << QStringLiteral("5");
        // The zeros go first and the limit applies to what remains: 0000012000 is 12000, which
        // becomes 10000.
        QTest::newRow("leading zeros, above") << QStringLiteral("0000012000") << QStringLiteral("10000");
        QTest::newRow("empty") << QString() << QString();
    }

    // clampCount() is static, so the rule is tested without a page or a box.
    void countField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(CardGeneratorPageState::clampCount(typed), kept);
    }

    // The result of generateFromDialog() says whether the dialog may close, not whether cards were
    // made: false for an empty count, true for 0 even though no batch starts.
    void batchDialogFields()
    {
        auto page = openPage();
        QVERIFY(!page->generateFromDialog()); // empty count: dialog stays
        page->setCountField(QStringLiteral("0"));
        QVERIFY(page->generateFromDialog()); // 0: closes, creates nothing
        QVERIFY(!page->busy());
        QCOMPARE(page->cardCount(), 0);
    }

    // The batch dialog makes planches: its count field counts planches (a
    // full batch of cards at most); the rows, the pane and the search show
    // each card's planche; printed six a page, a planche takes one page.
    void planchesFromTheBatchDialog()
    {
        // One card outside any planche comes first. It takes number 1, so the planches start at
        // card 2, and it shows what a row without a planche looks like.
        seedNumbers(1, 1);
        auto page = openPage();
        QCOMPARE(page->batchKinds().size(), 3);
        QCOMPARE(page->countLabel(), QStringLiteral("Nombre de cartons :"));
        QCOMPARE(page->countHint(), QStringLiteral("Entrez un nombre (1 à 10.000)"));
        // Typed while the dialog counts cards. Changing to planches of six must bring the field
        // down again at once: 10000 / 6 gives 1666 whole planches.
        page->setCountField(QStringLiteral("5000"));
        page->setBatchPlanche(6);
        QCOMPARE(page->countField(), QStringLiteral("1666"));
        QCOMPARE(page->countLabel(), QStringLiteral("Nombre de planches :"));
        QCOMPARE(page->countHint(), QStringLiteral("Entrez un nombre de planches (1 à 1.666)"));
        page->setBatchPlanche(3);
        // The same limit for planches of three: 10000 / 3 gives 3333.
        page->setCountField(QStringLiteral("99999"));
        QCOMPARE(page->countField(), QStringLiteral("3333"));
        page->setBatchPlanche(4); // not a planche: cards
        // Zero stands for single cards. An unknown size falls back to it and does not keep the
        // former size of 3.
        QCOMPARE(page->batchPlanche(), 0);

        page->setBatchPlanche(6);
        page->setCountField(QStringLiteral("2"));
        page->setBatchField(QStringLiteral("P"));
        QSignalSpy done(page.get(), &CardGeneratorPageState::generationFinished);
        QVERIFY(page->generateFromDialog());
        QVERIFY(done.wait(30000));
        // Two planches of six are 12 cards, and the single card makes 13.
        QCOMPARE(page->cardCount(), 13);
        // Row 1 is card 2, the first card of the first planche. Row 12 further down is card 13,
        // the sixth card of the second.
        const QModelIndex first = page->model()->index(1, 0);
        QCOMPARE(first.data(CardListModel::NumberRole).toLongLong(), 2);
        QCOMPARE(first.data(CardListModel::PlancheRole).toString(), QStringLiteral("Planche 1 · 1/6"));
        QCOMPARE(page->model()->index(0, 0).data(CardListModel::PlancheRole).toString(), QString());
        page->selectRow(12);
        QCOMPARE(page->currentPlanche(), QStringLiteral("Planche 2 · 6/6"));
        // The planche label is searched like the other fields and in any case, so the six cards of
        // planche 2 remain.
        page->setSearchText(QStringLiteral("planche 2 "));
        QCOMPARE(page->shownCount(), 6);
        page->setSearchText(QString());

        QSignalSpy layout(page.get(), &CardGeneratorPageState::printLayoutChanged);
        page->setSixPerPage(true);
        // One change of the setting gives one signal.
        QCOMPARE(layout.size(), 1);
        QCOMPARE(page->printLayoutText(), QStringLiteral("Mise en page : 6 cartons par page"));
        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        // The page count is read with the pdfinfo command, which must be installed on the machine
        // running the tests. If it cannot be started, waitForFinished() returns false and the test
        // fails there.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {page->pdfPath()});
        QVERIFY(info.waitForFinished());
        // The card on its own, then a page for each planche.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    }

    // Goes through the refusals in the order the page checks them, then creates one card.
    // takeFirst() removes each notice as it is read, so the next check cannot pass on an older
    // one.
    void manualEntry()
    {
        seedNumbers(1, 3);
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        // The next number follows the highest one in the list, here 3.
        QCOMPARE(page->nextCardNumber(), 4);

        // The grid is tested first, then the number.
        QVERIFY(!page->createManualCard(QStringLiteral("2"), QStringLiteral("P"),
                                        cells(QString(ValidGrid).replace(0, 1, QStringLiteral("."))))) ;
        // Blanking the first cell leaves four numbers in the first row. Number 2 is taken as well,
        // yet the notice is about the grid, which shows which check comes first.
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::GridError);
        QVERIFY(!page->createManualCard(QStringLiteral("2"), QStringLiteral("P"), cells(ValidGrid)));
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::NumberTaken);
        // Text that is not a number is refused without a notice, as is 1e400 below, which is
        // beyond the range of a double.
        QVERIFY(!page->createManualCard(QStringLiteral("douze"), QStringLiteral("P"), cells(ValidGrid)));
        QVERIFY(!page->createManualCard(QStringLiteral("1e400"), QStringLiteral("P"), cells(ValidGrid)));
        QCOMPARE(notices.size(), 0);
        // A whole number the box could not give back exactly is refused by name.
        for (const char *text : {"9007199254740993", "9223372036854775807", "99999999999999999999", "-1"}) {
            // 9007199254740992 is 2^53, the end of the range in which a double holds each whole
            // number exactly. The first text is one above it, the second is the largest signed
            // 64-bit integer, the third does not even fit in 64 bits, and the last is below 0.
            QVERIFY(!page->createManualCard(QString::fromLatin1(text), QStringLiteral("P"), cells(ValidGrid)));
            QCOMPARE(notices.takeFirst().first().toString(),
                     QStringLiteral("\"Numéro du carton\" doit être un entier entre 0 et 9007199254740992"));
        }
        QCOMPARE(page->cardCount(), 3);

        // Spaces around the number are ignored, and a number may leave a gap: 40 is accepted after
        // 3.
        QVERIFY(page->createManualCard(QStringLiteral(" 40 "), CardTexts::ManualBatch, cells(ValidGrid)));
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::CardCreated);
        QCOMPARE(page->cardList().last()->number, 40);
        QCOMPARE(page->shownCount(), 4);
        // The gap from 4 to 39 is not filled: the proposal goes on from 40.
        QCOMPARE(page->nextCardNumber(), 41);
        // The grid check the cells' colours use.
        QVERIFY(page->isValidNumber(8, QStringLiteral("90")));
        // The first argument is the column, from 0. The last column takes 90 along with the
        // eighties, while 10 belongs to the second column and not the first.
        QVERIFY(!page->isValidNumber(0, QStringLiteral("10")));
    }

    // A price of -1 is a marker of this table: it means that the preference is not written at all,
    // so the page has to find its own default.
    void defaultPrice_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << QStringLiteral("2,0");
        QTest::newRow("decimal") << 1.5 << QStringLiteral("1,5");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0,0");
        QTest::newRow("absent: the settings page's 1") << -1.0 << QStringLiteral("1,0");
    }

    void defaultPrice()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        // Zero is a real price and must be stored. Only the negative marker leaves the preference
        // absent.
        if (price >= 0)
            m_prefs->setDouble(PrefKey::defaultCardPrice, price);
        auto page = openPage();
        // The text has a decimal comma and at least one decimal: 2.0 gives "2,0".
        QCOMPARE(page->defaultPriceText(), text);
    }

    // Both checks return the message to show under the field, or an empty string when the value is
    // accepted. The second argument of priceError() tells a sale from an edit of the buyer.
    void saleFieldChecks()
    {
        QCOMPARE(CardGeneratorPageState::nameError(QString()), CardTexts::NameRequired);
        QCOMPARE(CardGeneratorPageState::nameError(QStringLiteral("Jean")), QString());
        // A sale asks for a price; a buyer edit may leave it empty to keep the former one.
        QCOMPARE(CardGeneratorPageState::priceError(QString(), true), CardTexts::PriceRequired);
        QCOMPARE(CardGeneratorPageState::priceError(QStringLiteral(" "), true), CardTexts::PriceRequired);
        QCOMPARE(CardGeneratorPageState::priceError(QString(), false), QString());
        // Once something is typed, a sale and an edit judge it alike: a comma is accepted, and so
        // is a price of 0.
        for (bool sale : {true, false}) {
            QCOMPARE(CardGeneratorPageState::priceError(QStringLiteral("2,50"), sale), QString());
            QCOMPARE(CardGeneratorPageState::priceError(QStringLiteral("0"), sale), QString());
            QCOMPARE(CardGeneratorPageState::priceError(QStringLiteral("deux"), sale), CardTexts::PriceInvalid);
            QCOMPARE(CardGeneratorPageState::priceError(QStringLiteral("inf"), sale), CardTexts::PriceInvalid);
        }
    }

    // Takes cards through their whole life on one box: a sale given up, a sale made, an edit of
    // the buyer, a cancellation, and a sale without the form.
    void saleAndCancellation()
    {
        seedNumbers(1, 4);
        auto page = openPage();
        page->toggleMark(0);
        page->toggleMark(2);
        QCOMPARE(page->saleTitle(), QStringLiteral("Vente de 2 cartons"));

        // Abandoned: nothing changes, marks emptied, current stays.
        page->startSale();
        // The page is busy from startSale() until finishSale(), the time the form is open, so each
        // accepted startSale() needs a finishSale().
        QVERIFY(page->busy());
        // An invalid QVariant stands for a form closed without an answer. A filled map, as further
        // down, records the sale.
        page->finishSale(QVariant());
        QVERIFY(!page->busy());
        QCOMPARE(page->markedCount(), 0);
        QCOMPARE(page->current()->number, 3);
        QCOMPARE(page->cardList().at(0)->state, CardState::New);

        // The abandoned sale emptied the marks, so cards 1 and 3 have to be marked again.
        page->toggleMark(0);
        page->toggleMark(2);
        page->startSale();
        page->finishSale(QVariantMap{{QStringLiteral("name"), QStringLiteral("Jean Dupont")},
                                     {QStringLiteral("phone"), QStringLiteral("0123456789")},
                                     {QStringLiteral("email"), QString()},
                                     {QStringLiteral("notes"), QStringLiteral("table 4")},
                                     {QStringLiteral("price"), QStringLiteral("2,50")}});
        QCOMPARE(page->markedCount(), 0);
        // Read from the file, so the sale must have been written and not just shown. Cards 2 and 4
        // must not have changed state.
        for (const CardPtr &c : stored()) {
            const bool sold = c->number == 1 || c->number == 3;
            QCOMPARE(c->state, sold ? CardState::Sold : CardState::New);
            if (sold) {
                QCOMPARE(c->buyer, std::optional<QString>(QStringLiteral("Jean Dupont")));
                // An e-mail left empty in the form is stored as an empty text, which is not the
                // same as an optional without a value.
                QCOMPARE(c->email, std::optional<QString>(QString()));
                QCOMPARE(c->price, std::optional<double>(2.5));
            }
        }
        page.reset(); // leaving closes the boxes
        page = openPage();
        page->selectRow(2);
        // The pane shows two decimals and the euro sign after a non-breaking space. The edit form
        // below gets the bare "2,5".
        QCOMPARE(page->currentCard().value(QStringLiteral("priceText")).toString(), QStringLiteral("2,50\u00a0€"));
        // The page shows the buyer of a sold card only: "sold" follows the state word.
        QVERIFY(page->currentCard().value(QStringLiteral("sold")).toBool());
        for (int row = 0; row < 4; ++row)
            QCOMPARE(page->model()->data(page->model()->index(row), CardListModel::SoldRole).toBool(),
                     row == 0 || row == 2);

        // Buyer edit: an empty price keeps the former price.
        QCOMPARE(page->buyerFields().value(QStringLiteral("price")).toString(), QStringLiteral("2,5"));
        page->editBuyer({{QStringLiteral("name"), QStringLiteral("Marie")},
                         {QStringLiteral("price"), QString()},
                         {QStringLiteral("notes"), QStringLiteral("n")}});
        // An empty price field means no change: the 2.5 of the sale is kept, while the name is
        // replaced and the card stays sold.
        QCOMPARE(page->current()->price, std::optional<double>(2.5));
        QCOMPARE(page->current()->buyer, std::optional<QString>(QStringLiteral("Marie")));
        QCOMPARE(page->current()->state, CardState::Sold);

        // Cancelling keeps price and notes; a "Nouveau" card becomes "Imprimé".
        page->toggleMark(2);
        // Row 2 is the sold card 3 and row 1 is card 2, which is still new. One cancellation
        // handles both.
        page->toggleMark(1);
        page->cancelSale();
        QCOMPARE(page->markedCount(), 0);
        const QList<CardPtr> after = stored();
        QCOMPARE(after.at(2)->state, CardState::Printed);
        // The buyer becomes an empty text, not an absent value, while the price and the notes
        // remain as they were.
        QCOMPARE(after.at(2)->buyer, std::optional<QString>(QString()));
        QCOMPARE(after.at(2)->price, std::optional<double>(2.5));
        QCOMPARE(after.at(2)->notes, std::optional<QString>(QStringLiteral("n")));
        QCOMPARE(after.at(1)->state, CardState::Printed);
        QVERIFY(!page->currentCard().value(QStringLiteral("sold")).toBool());
        QVERIFY(!page->model()->data(page->model()->index(2), CardListModel::SoldRole).toBool());

        // The current card follows its sale.
        page->selectRow(3);
        // Sells without marks or form, straight from a list of cards. The first value of
        // SaleResult is the buyer's name, read back just below.
        QVERIFY(page->sellCards({page->current()}, SaleResult{QStringLiteral("X"), {}, {}, {}, QStringLiteral("1")}));
        QCOMPARE(page->current()->state, CardState::Sold);
        QCOMPARE(page->currentCard().value(QStringLiteral("buyer")).toString(), QStringLiteral("X"));
    }

    // The quick sale's state: the proposal with the spread price, typed
    // numbers checked, the sale recorded with its payment, and cancelling a
    // card of it asks whether the whole sale goes.
    void quickSaleAndItsCancellation()
    {
        // Five cards allow one sale of three and leave two, too few for another at the same
        // tariff.
        seedNumbers(1, 5);
        // The values used here are the label, the number of cards (3) and the price in cents (800,
        // so 8 euros for the three).
        m_temp->evening().settings().setTariffs({{QStringLiteral("3 cartons"), 3, 0, 800}});
        m_temp->evening().settings().setDefaultCardPrice(2.5);
        auto page = openPage();
        QCOMPARE(page->doorTariffs().size(), 1);
        // The arguments are the index of the tariff, the typed number of cards and the typed card
        // numbers. An index of -1 means no tariff, and the second argument then gives the count.
        // With no numbers typed, the page proposes cards itself.
        QVariantMap proposal = page->doorProposal(0, QString(), QString());
        QCOMPARE(proposal.value(QStringLiteral("numbers")).toString(), QStringLiteral("1, 2, 3"));
        // 800 cents do not divide by 3. The shares differ by a cent at most and add up exactly:
        // 267 + 267 + 266 = 800.
        QCOMPARE(proposal.value(QStringLiteral("shares")).toString(), QStringLiteral("2,67 + 2,67 + 2,66"));
        // A number of cards at the default price; typed numbers must match the count.
        proposal = page->doorProposal(-1, QStringLiteral("2"), QStringLiteral("5 4"));
        // Typed numbers may be separated by a space and keep the order in which they were typed.
        QCOMPARE(proposal.value(QStringLiteral("numbers")).toString(), QStringLiteral("5, 4"));
        QCOMPARE(proposal.value(QStringLiteral("shares")).toString(), QStringLiteral("2,50 + 2,50"));
        // Two numbers for a tariff of three: the proposal carries an error text that names both
        // counts.
        QCOMPARE(page->doorProposal(0, QString(), QStringLiteral("1, 2")).value(QStringLiteral("error")).toString(),
                 QStringLiteral("Ce tarif vend 3 carton(s) : 2 numéro(s) tapé(s)."));
        QCOMPARE(page->doorProposal(-1, QStringLiteral("x"), QString()).value(QStringLiteral("error")).toString(),
                 QStringLiteral("Choisissez un tarif ou tapez un nombre de cartons (1 à 100)."));

        // A card handed over and scanned: its number when it is a card of this box.
        const CardPtr fifth = page->cardList().at(4);
        // The payload is built from the number and the grid of card 5, so it describes a card the
        // box really holds.
        const QVariantMap scanned = page->doorScannedCode(QString::fromUtf8(qrPayloadText(5, fifth->numbersList)));
        QCOMPARE(scanned.value(QStringLiteral("status")).toString(), QStringLiteral("card"));
        QCOMPARE(scanned.value(QStringLiteral("value")).toString(), QStringLiteral("5"));
        // The same grid under number 9, which no card has: the answer is a message and not a
        // number to add.
        QCOMPARE(page->doorScannedCode(QString::fromUtf8(qrPayloadText(9, fifth->numbersList)))
                     .value(QStringLiteral("message")).toString(),
                 QStringLiteral("Le carton n° 9 n'est pas dans la boîte de cartons"));

        QVERIFY(page->recordDoorSale(0, QString(), QStringLiteral("2,3,5"), QStringLiteral("Carte"), QStringLiteral("Luc")));
        QCOMPARE(page->cardList().at(4)->state, CardState::Sold);
        // The shares follow the order of the cards: 2 and 3 get 2.67, and card 5, the last, gets
        // 2.66.
        QCOMPARE(page->cardList().at(4)->price, std::optional<double>(2.66));
        // Cards 1 and 4 are left and the tariff needs three, so the sale is refused and the
        // journal must not grow.
        QVERIFY(!page->recordDoorSale(0, QString(), QString(), QStringLiteral("Carte"), QString())); // 2 left
        QCOMPARE(page->book().journal().entries().size(), 1);

        page->toggleMark(0); // card 1, never sold: nothing to ask
        QVERIFY(!page->cancelAsksWholeSale());
        page->toggleMark(1); // card 2, of the sale of three
        QVERIFY(page->cancelAsksWholeSale());
        // True cancels the whole sale. Cards 3 and 5 were not marked but were sold with card 2, so
        // they return as well; the loop below checks rows 1, 2 and 4, which are cards 2, 3 and 5.
        page->cancelDoorSale(true);
        const QList<CardPtr> after = stored();
        for (int i : {1, 2, 4})
            QCOMPARE(after.at(i)->state, CardState::Printed);
        // The cancellation is the last entry of the journal. Its total is the full 800 cents as a
        // positive amount, and the refund flag gives its direction.
        QCOMPARE(page->book().journal().entries().last().totalCents, 800);
        QVERIFY(page->book().journal().entries().last().refund);
    }

    // Compares the three print commands: which cards they take, which state these have afterwards,
    // and the notice when there is nothing to print.
    void printSelections()
    {
        CardPtr sold = makeCard(2, CardState::Sold);
        seed({makeCard(1), sold, makeCard(3, QStringLiteral("L1"), CardState::Printed)});
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        const QString pdf = page->pdfPath();

        // Nothing marked: a notice and no file.
        QVERIFY(!print(*page, &CardGeneratorPageState::printSelected));
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::NoMarkedCard);
        // A refusal must come before the file is touched, since no PDF exists yet at this point.
        QVERIFY(!QFile::exists(pdf));

        // New only: card 1 printed, and only it.
        QSignalSpy ready(page.get(), &CardGeneratorPageState::pdfReady);
        QVERIFY(print(*page, &CardGeneratorPageState::printNew));
        QCOMPARE(ready.first().first().toUrl(), QUrl::fromLocalFile(pdf));
        QVERIFY(readFile(pdf).startsWith("%PDF"));
        // Printing turns a new card into a printed one, and this is already in the file when the
        // print ends.
        QCOMPARE(stored().at(0)->state, CardState::Printed);
        QVERIFY(notices.takeFirst().first().toString().startsWith(QStringLiteral("PDF enregistré : ")));
        // The same command again finds no new card left, because the first print changed the state
        // of card 1.
        QVERIFY(!print(*page, &CardGeneratorPageState::printNew));
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::NoNewCard);

        // All: sold cards are printed and stay sold.
        const QByteArray before = readFile(pdf);
        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        QVERIFY(readFile(pdf) != before);
        QCOMPARE(stored().at(1)->state, CardState::Sold);

        // Selected: marks emptied afterwards.
        page->toggleMark(0);
        QVERIFY(print(*page, &CardGeneratorPageState::printSelected));
        QCOMPARE(page->markedCount(), 0);
    }

    // An action without cards must end in a notice, with no dialog, no file, and a page that is
    // not left busy.
    void nothingToActOnSaysSo()
    {
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        QSignalSpy saleDialog(page.get(), &CardGeneratorPageState::saleDialogRequested);
        // No card at all: « Tous les cartons » has nothing to print.
        QVERIFY(!print(*page, &CardGeneratorPageState::printAll));
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::NoCardToPrint);

        // Cards, none ticked (a current card is not a ticked one): no sale dialog.
        page.reset();
        // The first page is gone before the box is seeded, so the cards are there when the next
        // page loads.
        seedNumbers(1, 2);
        page = openPage();
        // A spy stays bound to the object it was made for, so the new page needs its own.
        QSignalSpy again(page.get(), &CardGeneratorPageState::notify);
        QSignalSpy dialog(page.get(), &CardGeneratorPageState::saleDialogRequested);
        page->selectRow(0);
        page->startSale();
        QCOMPARE(dialog.size(), 0);
        // The refused sale never reaches finishSale(), so startSale() must not have set the page
        // busy.
        QVERIFY(!page->busy());
        QCOMPARE(again.takeFirst().first().toString(), CardTexts::NoMarkedCard);
        page->toggleMark(1);
        page->startSale();
        QCOMPARE(dialog.size(), 1);
        // One card gives the singular, where two gave "cartons" in the sale test.
        QCOMPARE(page->saleTitle(), QStringLiteral("Vente de 1 carton"));
        QVERIFY(again.isEmpty());
    }

    // Follows the notice that ends a print. Its values are the text, the duration, the icon and
    // the label of its action button.
    void printedPdfIsOpenedAndItsPlaceShown()
    {
        seedNumbers(1, 2);
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        const QString pdf = page->pdfPath();
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(pdf).absolutePath());

        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QCOMPARE(notices.size(), 1);
        QList<QVariant> notice = notices.takeFirst();
        QCOMPARE(notice.at(0).toString(), QStringLiteral("PDF enregistré : ") + QDir::toNativeSeparators(pdf));
        QCOMPARE(notice.at(2).toString(), QStringLiteral("picture_as_pdf"));
        QCOMPARE(notice.at(3).toString(), QStringLiteral("Ouvrir le dossier"));
        // The action opens the folder, once.
        page->undoShownDeletion();
        // undoShownDeletion() runs the action of the notice being shown, whatever it is. After a
        // print that means opening the folder, so m_opened holds the PDF and then the folder.
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened.last(), folder);
        // The action is used up by its first call, so a second click opens nothing more.
        page->undoShownDeletion();
        QCOMPARE(m_opened.size(), 2);

        // No application for a PDF: the notice says so, and the folder is still offered.
        m_canOpen = false;
        // The print counts as done although the viewer did not open: the PDF exists, and only the
        // notice changes.
        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        notice = notices.takeFirst();
        QCOMPARE(notice.at(0).toString(), QStringLiteral("PDF enregistré : ") + QDir::toNativeSeparators(pdf)
                                              + QLatin1Char('\n') + CardTexts::PdfNotOpened);
        QCOMPARE(notice.at(2).toString(), QStringLiteral("warning"));
        QCOMPARE(notice.at(3).toString(), QStringLiteral("Ouvrir le dossier"));
        page->undoShownDeletion();
        // The opener recorded the folder before answering that it could not open it, so the
        // attempt is seen here and the failure in the notice below.
        QCOMPARE(m_opened.last(), folder);
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::FolderNotOpened);

        // A notice that has gone takes its action with it.
        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        // Counted after the print, which has itself asked for the PDF to be opened.
        const qsizetype opened = m_opened.size();
        page->noticeClosed();
        page->undoShownDeletion();
        QCOMPARE(m_opened.size(), opened);

        // A failed print opens nothing.
        page->setPdfPath(documents() + QStringLiteral("/blocked"));
        // A folder now stands at the path of the PDF, so the file cannot be created and the print
        // fails.
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("blocked")));
        QVERIFY(!print(*page, &CardGeneratorPageState::printAll));
        QCOMPARE(m_opened.size(), opened);
    }

    // The association's logo of the settings goes on the printed cards; one
    // that cannot be read leaves the icon and the notice says so, the print
    // itself done.
    void printWithTheAssociationLogo()
    {
        seedNumbers(1, 2);
        const QString logo = QDir(documents()).filePath(QStringLiteral("logo.png"));
        QImage picture(300, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(logo));
        // The logo is a path in the preferences, not an image kept by the page.
        m_prefs->setString(PrefKey::picturePath, logo);
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        QCOMPARE(notices.takeFirst().at(2).toString(), QStringLiteral("picture_as_pdf"));

        // The file is replaced while the page stays open, and the next print warns about it, so
        // the logo is read again for each print.
        QFile broken(logo);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("pas une image");
        // Closed here so that the bytes are on disk before the print reads them.
        broken.close();
        QVERIFY(print(*page, &CardGeneratorPageState::printAll));
        const QList<QVariant> notice = notices.takeFirst();
        // The warning comes first and the place of the PDF on the next line, because the print
        // itself succeeded.
        QCOMPARE(notice.at(0).toString(), LogoNotReadable + QLatin1Char('\n') + QStringLiteral("PDF enregistré : ")
                                              + QDir::toNativeSeparators(page->pdfPath()));
        QCOMPARE(notice.at(2).toString(), QStringLiteral("warning"));
        QCOMPARE(notice.at(3).toString(), QStringLiteral("Ouvrir le dossier"));
    }

    // The search text stays in place while the cards change, so each change must filter the list
    // again without another call to setSearchText().
    void searchRunsAgainAfterEveryChange()
    {
        seedNumbers(1, 4);
        auto page = openPage();
        // Reads the rows afresh at each call, so it always compares what is shown at that moment.
        const auto shown = [&page] { return numbersOf(page->model()->rows()); };
        page->setSearchText(QStringLiteral("nouveau"));
        QCOMPARE(shown(), (QList<qint64>{1, 2, 3, 4}));

        // A print: printed cards are no longer "Nouveau".
        page->toggleMark(0);
        // Card 1 is printed and leaves the list of new cards. printNew() then takes the other
        // three, and nothing is left to show.
        QVERIFY(print(*page, &CardGeneratorPageState::printSelected));
        QCOMPARE(shown(), (QList<qint64>{2, 3, 4}));
        QVERIFY(print(*page, &CardGeneratorPageState::printNew));
        QCOMPARE(shown(), QList<qint64>{});
        QCOMPARE(page->shownCount(), 0);

        // A sale and its cancellation.
        page->setSearchText(QStringLiteral("imprimé"));
        QCOMPARE(shown(), (QList<qint64>{1, 2, 3, 4}));
        // The four cards are shown, so row 1 is card 2.
        page->toggleMark(1);
        page->startSale();
        page->finishSale(QVariantMap{{QStringLiteral("name"), QStringLiteral("Marie")},
                                     {QStringLiteral("price"), QStringLiteral("1")}});
        QCOMPARE(shown(), (QList<qint64>{1, 3, 4}));
        page->setSearchText(QStringLiteral("marie"));
        QCOMPARE(shown(), QList<qint64>{2});
        // A buyer edit: the card no longer holds the searched name.
        page->selectRow(0);
        // Row 0 is card 2 here, the one card that "marie" found. Renaming the buyer takes it out
        // of the very list in which it was selected.
        page->editBuyer({{QStringLiteral("name"), QStringLiteral("Paul")}});
        QCOMPARE(shown(), QList<qint64>{});
        page->setSearchText(QStringLiteral("vendu"));
        QCOMPARE(shown(), QList<qint64>{2});
        // Once more row 0 is card 2. When its sale is cancelled it no longer matches "vendu", and
        // the list becomes empty.
        page->toggleMark(0);
        page->cancelSale();
        QCOMPARE(shown(), QList<qint64>{});
    }

    void printFailureChangesNothing()
    {
        seedNumbers(1, 2);
        auto page = openPage();
        // A folder where the PDF should be: the file cannot be written.
        page->setPdfPath(documents() + QStringLiteral("/blocked"));
        QVERIFY(QDir(documents()).mkdir(QStringLiteral("blocked")));
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        QVERIFY(!print(*page, &CardGeneratorPageState::printAll));
        // A failure must free the page as well, or its next action would find it still busy.
        QVERIFY(!page->busy());
        QCOMPARE(notices.takeFirst().first().toString(),
                 QStringLiteral("Impossible d'écrire le fichier PDF. Fermez-le s'il est ouvert, puis réessayez."));
        // A card may become printed only once its PDF has been written, so both must still be new
        // in the file.
        for (const CardPtr &c : stored())
            QCOMPARE(c->state, CardState::New);
    }

    // Sends two cards through the export file twice: into a second evening, where they are new,
    // and back into the page they came from, where they already exist.
    void exportImportRoundTrip()
    {
        CardPtr sold = makeCard(5, CardState::Sold);
        sold->buyer = QStringLiteral("Jean");
        sold->price = 2.0;
        sold->generateAndStoreQrCodeImage();
        seed({makeCard(4), sold});
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        const QString out = documents() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(out));
        // The page is given a folder and chooses the file name itself, which is why the path is
        // rebuilt from ExportFileName below.
        page->exportCards(QUrl::fromLocalFile(out));
        QCOMPARE(notices.takeFirst().first().toString(), QStringLiteral("2 cartons ont été exportés."));
        const QString file = out + QLatin1Char('/') + CardTexts::ExportFileName;
        QVERIFY(readFile(file).startsWith("[{\"id\":"));

        // Into an empty page of another computer: same ids, states, buyers.
        const QString otherDir = documents() + QStringLiteral("/other");
        QVERIFY(QDir().mkpath(otherDir));
        // Its boxes are in a folder of their own, but it uses the same preferences file as the
        // first evening.
        Evening otherEvening(otherDir, m_prefs->filePath());
        {
            CardGeneratorPageState other(otherEvening);
            // openPage() works on m_temp only, so this page needs its own opener to keep the print
            // below away from the desktop.
            other.setUrlOpener([this](const QUrl &url) {
                m_opened.append(url);
                return true;
            });
            other.start();
            other.importCards(QUrl::fromLocalFile(file));
            QCOMPARE(other.cardCount(), 2);
            // The cards are 4 and 5 in order of number, so row 1 is the sold one.
            const CardPtr back = other.cardList().at(1);
            QCOMPARE(back->id, sold->id);
            QCOMPARE(back->buyer, sold->buyer);
            QCOMPARE(back->state, CardState::Sold);
            QVERIFY(print(other, &CardGeneratorPageState::printAll));
            QVERIFY(other.cardList().at(1)->qrcodeImageBytes.has_value());
        }

        // The same file into the same page replaces, never doubles.
        page->selectRow(1);
        // Card 5 is marked and current before the import, so that the checks below can see whether
        // both survive its replacement.
        page->toggleMark(1);
        page->importCards(QUrl::fromLocalFile(file));
        QCOMPARE(notices.takeFirst().first().toString(), QStringLiteral("2 cartons ont été importés."));
        QCOMPARE(page->cardCount(), 2);
        QCOMPARE(page->markedCount(), 1);
        // Compares pointers: the marks and the current card must be the very objects that the list
        // holds after the import, not former ones with the same content.
        QCOMPARE(page->markedCards().first(), page->cardList().at(1));
        QCOMPARE(page->current(), page->cardList().at(1));
        QCOMPARE(stored().size(), 2);
    }

    // Each row gives the content of the file, the number of cards that must be added, and the
    // exact notice.
    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("notice");
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << 0 << CardTexts::ImportInvalid;
        QTest::newRow("not an array") << QByteArray("{\"number\":1}") << 0 << CardTexts::ImportInvalid;
        // Elements are counted from 1. The first and third are accepted, the second is a bare 7
        // and not an object, and the fourth has a number above 2^53. One bad element therefore
        // does not stop the others.
        QTest::newRow("bad elements among good ones")
            << QByteArray("[{\"number\":8,\"numbersList\":[[1,2],[3,4,5,6,7,8,9,10,11,12]]},7,{\"number\":9},"
                          "{\"number\":9223372036854775807}]")
            << 2
            << QStringLiteral("2 cartons ont été importés ; 2 refusés : élément 2 (Un carton doit être un objet JSON) ; "
                              "élément 4 (\"number\" doit être un entier entre 0 et 9007199254740992).");
        QTest::newRow("missing file") << QByteArray() << 0 << CardTexts::ImportInvalid;
    }

    void importFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kept);
        QFETCH(QString, notice);
        seedNumbers(1, 1);
        auto page = openPage();
        const QString file = documents() + QStringLiteral("/in.json");
        // Empty content writes no file at all, so the last row tests an absent file and not an
        // empty one.
        if (!content.isEmpty())
            writeFile(file, content);
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        page->importCards(QUrl::fromLocalFile(file));
        // A single notice sums up the whole import, however many elements were refused.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), notice);
        // The seeded card is always kept, so a failed import leaves exactly 1 card.
        QCOMPARE(page->cardCount(), 1 + kept);
        QCOMPARE(stored().size(), 1 + kept);
    }

    // A deletion takes two steps: the request only emits the question, and confirmDelete() removes
    // the cards and offers the undo.
    void deleteAndUndo()
    {
        QList<CardPtr> cards;
        for (int n = 1; n <= 10; ++n)
            cards.append(makeCard(n, n == 3 ? CardState::Sold : CardState::New));
        cards[2]->buyer = QStringLiteral("Jean");
        seed(cards);
        auto page = openPage();
        // Rows 2 and 6 are cards 3 and 7. Card 3 is sold and has a buyer, which shows later
        // whether the undo brings back whole cards.
        page->toggleMark(2);
        page->toggleMark(6);
        QSignalSpy asked(page.get(), &CardGeneratorPageState::deleteConfirmationRequested);
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        page->requestDeleteMarked();
        QCOMPARE(asked.first().first().toString(),
                 QStringLiteral("Êtes-vous sûr de vouloir supprimer 2 carton(s) ?"));
        page->confirmDelete();
        const QList<QVariant> notice = notices.takeFirst();
        QCOMPARE(notice.at(0).toString(), QStringLiteral("2 carton(s) supprimé(s)"));
        QCOMPARE(notice.at(1).toInt(), 5000);
        QCOMPARE(notice.at(2).toString(), QStringLiteral("delete_outline"));
        // This value is the label of the action, and a QVariant holding ordinary text converts to
        // true. An empty label, that is no action, gives false.
        QVERIFY(notice.at(3).toBool());
        QCOMPARE(page->markedCount(), 0);
        // Card 7 was the last one toggled and so the current one. It has been deleted, so no card
        // is current.
        QVERIFY(!page->hasCurrent());
        // The deletion is in the file at once; it does not wait for the notice to go.
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2, 4, 5, 6, 8, 9, 10}));
        // The list is loaded again between the deletion and its undo, so the undo cannot depend on
        // the list as it was.
        page->reload();

        page->undoShownDeletion();
        QCOMPARE(notices.takeFirst().first().toString(), CardTexts::DeleteUndone);
        // The two cards return to their places by number and are not added at the end. Their marks
        // do not come back.
        QCOMPARE(numbersOf(page->cardList()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(page->markedCount(), 0);
        QCOMPARE(stored().at(2)->buyer, std::optional<QString>(QStringLiteral("Jean")));
        QVERIFY(stored().at(2)->qrcodeImageBytes == page->cardList().at(2)->qrcodeImageBytes);

        // Nothing marked but a current card: asks about 0 cards, deletes none.
        page->selectRow(0);
        page->requestDeleteMarked();
        QCOMPARE(asked.last().first().toString(),
                 QStringLiteral("Êtes-vous sûr de vouloir supprimer 0 carton(s) ?"));
        page->confirmDelete();
        QCOMPARE(notices.takeFirst().first().toString(), QStringLiteral("0 carton(s) supprimé(s)"));
        QCOMPARE(page->cardCount(), 10);
    }

    // The undo lasts as long as the notice, not as long as the page: leaving the page keeps it,
    // while closing the notice ends it.
    void undoAfterLeavingAndAfterNotice()
    {
        seedNumbers(1, 4);
        auto page = openPage();
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        page->requestDeleteAll();
        page->confirmDelete();
        QCOMPARE(notices.first().first().toString(), QStringLiteral("Tous les cartons ont été supprimés"));
        QCOMPARE(stored().size(), 0);

        // The page is left; "Annuler" still restores every card, durably.
        page->leave();
        QVERIFY(!m_store->isOpen(QString::fromLatin1(CardsBoxName)));
        page->undoShownDeletion();
        // The undo wrote to the box after the page had left it, and must not leave it open behind.
        QVERIFY(!m_store->isOpen(QString::fromLatin1(CardsBoxName)));
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2, 3, 4}));

        // Once the notice has gone, the deletion is final.
        auto again = openPage();
        QSignalSpy later(again.get(), &CardGeneratorPageState::notify);
        // The result is the token of the undo, 0 or more. A deletion that could not be saved gives
        // -1, as the failing disk test shows.
        QVERIFY(again->_handleDelete({again->cardList().first()}) >= 0);
        again->noticeClosed();
        again->undoShownDeletion();
        // The one notice is that of the deletion itself. The late undo does nothing and says
        // nothing.
        QCOMPARE(later.size(), 1);
        QCOMPARE(numbersOf(stored()), (QList<qint64>{2, 3, 4}));
    }

    void batchDuringUndoNoticeKeepsNumbersUnique()
    {
        seedNumbers(1, 2);
        auto page = openPage();
        page->requestDeleteAll();
        page->confirmDelete();
        QVERIFY(page->shownUndoToken() >= 0);
        // The box is empty, but cards 1 and 2 can still come back, so the batch has to start at 3.
        // Starting again at 1 would give two cards the same number after the undo.
        generate(*page, QStringLiteral("B"), 2);
        page->undoShownDeletion();
        QCOMPARE(numbersOf(page->cardList()), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2, 3, 4}));
    }

    // The page changes its cards and then fails to write them. It must put them back as they were,
    // say what was lost, and stay ready for use.
    void failedWritesShowTheirNotice()
    {
        seedNumbers(1, 3);
        auto page = openPage();
        page->toggleMark(0);
        QSignalSpy notices(page.get(), &CardGeneratorPageState::notify);
        {
            // The fault lasts as long as this object. The inner braces end it before stored()
            // opens the box again.
            test::FailingDisk disk;
            page->startSale();
            page->finishSale(QVariantMap{{QStringLiteral("name"), QStringLiteral("Jean")},
                                         {QStringLiteral("price"), QStringLiteral("2")}});
        }
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(),
                 QStringLiteral("La vente n'a pas pu être enregistrée : disque plein."));
        // Shown as a failure: longer, with the warning icon, without "Annuler".
        QCOMPARE(notices.first().at(1).toInt(), NoticeSource::FailureNoticeDuration);
        QCOMPARE(notices.first().at(2).toString(), QStringLiteral("warning"));
        // No label, so there is nothing to undo in this notice.
        QCOMPARE(notices.first().at(3).toBool(), false);
        QVERIFY(!page->busy());
        QCOMPARE(page->markedCount(), 0);
        // The card shows its former state, and so does the list.
        QCOMPARE(page->current()->state, CardState::New);
        QCOMPARE(page->model()->data(page->model()->index(0), CardListModel::StateRole).toString(),
                 CardState::New);
        QCOMPARE(stored().first()->state, CardState::New);

        // A deletion that cannot be written keeps the cards and offers no undo.
        page.reset();
        page = openPage();
        QSignalSpy again(page.get(), &CardGeneratorPageState::notify);
        {
            // A different fault from the full disk above, with its own ending in the message:
            // "erreur du disque".
            test::FailingDisk disk(test::FailingDisk::Fault::FailedFlush);
            QCOMPARE(page->_handleDelete({page->cardList().first()}), -1);
        }
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first().first().toString(),
                 QStringLiteral("La suppression des cartons n'a pas pu être enregistrée : erreur du disque."));
        QVERIFY(!again.first().at(3).toBool());
        // Both the full list and the shown one still have the card whose deletion failed.
        QCOMPARE(page->cardCount(), 3);
        QCOMPARE(page->shownCount(), 3);
    }

    void unreadableBoxKeepsPageUsable()
    {
        // A box held by another store (another process in real life) cannot be opened.
        BoxStore holder;
        // The same folder as the page's own store, so both want the same box file and this one has
        // it first.
        holder.setDirectory(documents());
        registerRecordAdapters(holder);
        auto held = holder.open(QString::fromLatin1(CardsBoxName));
        // The box cannot be opened, yet the page must finish its start and report that it has no
        // box.
        auto page = openPage();
        QVERIFY(page->initialized());
        QVERIFY(!page->hasBox());
        // Without a box the card is still accepted and joins the page's list, here as its only
        // card.
        QVERIFY(page->createManualCard(QStringLiteral("1"), QStringLiteral("P"), cells(ValidGrid)));
        QCOMPARE(page->cardCount(), 1);
        // Lets go of the box file before cleanup() drops the temporary evening.
        holder.closeAll();
    }
};

// The class has Q_OBJECT and is defined in this source file, not in a header, so its generated moc
// code has to be included here, after the class.
FEROVINE_TEST_MAIN(TestCardGenerator)
#include "tst_cardgeneratorpagestate.moc"
