/*
 * Exercises CardBook against real box files in a temporary folder. For each test, init makes a
 * fresh folder and store; openWith or openNumbers then seeds the cards box and opens the book over
 * it. A test drives the book and compares its list in memory with stored(), which reads the file
 * through a second store. That helper closes the book and the store first and reopens the book
 * afterwards, so each call is also a close and reopen in the middle of a test. The last test
 * repeats the write paths on a disk made to fail.
 */
#include "cards/cardbook.h"
#include "games/gamebook.h"
#include "models/error.h"
#include "models/integerrange.h"
#include "models/jsonforms.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/records.h"
#include "testsupport/failingdisk.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <memory>

using namespace ferovine;

namespace {

using test::makeCard;
using test::numbersOf;



// Every field a write path may change, one line per card in number order.
QStringList describe(QList<CardPtr> cards)
{
    // The list is taken by value, so sorting leaves the caller's order alone.
    std::stable_sort(cards.begin(), cards.end(), [](auto &a, auto &b) { return a->number < b->number; });
    QStringList out;
    // An absent text is written "-" and an absent price -1, so absent and empty do not look alike.
    // The QR picture and the grid are not part of the line; tests that care about them compare
    // them apart.
    for (const CardPtr &c : cards)
        out.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(c->number)
                       .arg(c->id, c->state, c->buyer.value_or(QStringLiteral("-")),
                            c->phone.value_or(QStringLiteral("-")), c->notes.value_or(QStringLiteral("-")))
                       .arg(c->price.value_or(-1))
                       .arg(c->batch));
    return out;
}

// 27 cells from three rows written as "a b c ..." with "." for a blank.
QStringList cells(const QString &rows)
{
    QStringList out;
    // Skipping empty parts lets the row strings end in a space without adding a cell. A "."
    // becomes an empty text, the form the grid checks take for a blank.
    for (const QString &word : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.append(word == QLatin1String(".") ? QString() : word);
    return out;
}

// Three rows of nine cells with five numbers each, 15 in all. Tests edit it by character position:
// position 0 is the "1" of the first cell and position 2 the "." of the second, so the start of
// the text must keep this layout.
const QString ValidGrid = QStringLiteral(
    "1 . 23 . 45 . 67 . 89 "
    ". 12 . 34 . 56 . 78 85 "
    "3 . 25 . 47 . . 79 90");

// One value for each write that failedWrite runs on a failing disk. The data table carries it as
// an int, and the test casts it back.
enum class WritePath { Sale, CancelSale, BuyerEdit, PrintMarks, Batch, ManualCard, Import, Deletion, Undo };

} // namespace

// The cards of the evening: numbering, creation, sale, printing, exchange,
// deletion and undo, and what every write leaves when the disk fails.
class TestCardBook : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before the book, which is built on this store, so that the book is destroyed first.
    std::unique_ptr<BoxStore> m_store;
    std::unique_ptr<CardBook> m_book;

    QString dir() const { return m_dir->path(); }

    // Stores `cards` in the cards box, then opens the book over it.
    void openWith(const QList<CardPtr> &cards)
    {
        {
            // The inner scope drops the box handle before closeAll, so the book below has to open
            // the box itself.
            auto box = m_store->open(QString::fromLatin1(CardsBoxName));
            for (const CardPtr &c : cards)
                box->put(BoxKey(c->id), Value(c));
        }
        m_store->closeAll();
        m_book = std::make_unique<CardBook>(*m_store);
        m_book->setTitle(QStringLiteral("Comité"));
        // A failed QVERIFY returns from this helper only; the calling test goes on, already marked
        // as failed.
        QVERIFY(m_book->open());
    }

    void openNumbers(int from, int to)
    {
        // A range such as 1 to 0 runs no turn and opens an empty book, which several tests rely
        // on.
        QList<CardPtr> cards;
        for (int n = from; n <= to; ++n)
            cards.append(makeCard(n));
        openWith(cards);
    }

    // The cards the box file holds, read by another store.
    QList<CardPtr> stored()
    {
        // A box held by one store cannot be opened by another, so the book and the store let go of
        // it before the second store reads the file. The book is reopened afterwards; a test that
        // has already reset it gets just the file's content.
        if (m_book)
            m_book->close();
        m_store->closeAll();
        BoxStore other;
        other.setDirectory(dir());
        registerRecordAdapters(other);
        QList<CardPtr> cards = other.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>();
        other.closeAll();
        std::sort(cards.begin(), cards.end(), [](auto &a, auto &b) { return a->number < b->number; });
        if (m_book)
            m_book->open();
        return cards;
    }

    CardPtr card(qint64 number) const
    {
        // The card returned is the book's own object, not a copy. Tests look it up again after a
        // write, so they see the current one even if the write put a new object in its place. An
        // unknown number gives null.
        for (const CardPtr &c : m_book->cards())
            if (c->number == number)
                return c;
        return nullptr;
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(dir()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<BoxStore>();
        m_store->setDirectory(dir());
        // Each store needs the record adapters before it opens a box of cards; stored() does the
        // same for its own store.
        registerRecordAdapters(*m_store);
    }

    void cleanup()
    {
        // The order matters: the book goes before the store it was built on, and the folder goes
        // last, since QTemporaryDir deletes its files and some systems refuse to delete an open
        // one.
        m_book.reset();
        m_store->closeAll();
        m_store.reset();
        m_dir.reset();
    }

    // ---- numbering ----

    void batchContinuesAfterHighestNumber()
    {
        openNumbers(1, 10);
        QCOMPARE(m_book->generate(QStringLiteral("2024-001"), 3).made, 3);
        // Ten cards are there already, so mid(10) keeps just the three new ones.
        QCOMPARE(numbersOf(m_book->cards()).mid(10), (QList<qint64>{11, 12, 13}));

        // After a final deletion, the highest number still leads.
        const DeletionResult deleted = m_book->remove({card(5)});
        QVERIFY(deleted.outcome);
        m_book->forget(deleted.token);
        // Twelve cards remain but the highest number is 13, so the next is 14; numbering by count
        // would give 13 again.
        QCOMPARE(m_book->nextCardNumber(), 14);
        QVERIFY(m_book->generate(QString(), 1).outcome);
        const CardPtr last = m_book->cards().last();
        QCOMPARE(last->number, 14);
        QCOMPARE(last->batch, QString());
        QCOMPARE(last->state, CardState::New);
        QCOMPARE(last->title, QStringLiteral("Comité"));
        // A generated card has an empty buyer, not an absent one.
        QCOMPARE(last->buyer, std::optional<QString>(QString()));
        // The flat list holds the 3 rows of 9 cells, blanks included.
        QVERIFY(last->flatNumbersList && last->flatNumbersList->size() == 27);
        QVERIFY(last->qrcodeImageBytes && !last->qrcodeImageBytes->isEmpty());

        const QList<CardPtr> onDisk = stored();
        // The gap left by card 5 is not filled.
        QCOMPARE(numbersOf(onDisk), (QList<qint64>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
        QCOMPARE(onDisk.last()->numbersList, card(14)->numbersList);
        QCOMPARE(onDisk.last()->qrcodeImageBytes, card(14)->qrcodeImageBytes);
    }

    void numbersNeverRepeatWhileUndoIsPossible()
    {
        openNumbers(1, 4);
        const DeletionResult deleted = m_book->remove(m_book->cards());
        QVERIFY(deleted.outcome);
        QCOMPARE(m_book->count(), 0);
        // The list is empty, yet cards 1 to 4 could still come back, so numbering goes on at 5.
        // Starting again at 1 would make the undo below produce duplicates.
        QCOMPARE(m_book->nextCardNumber(), 5);
        QVERIFY(m_book->generate(QStringLiteral("B"), 2).outcome);
        QCOMPARE(numbersOf(m_book->cards()), (QList<qint64>{5, 6}));
        // A deleted card's number is still taken for a manual card.
        QCOMPARE(m_book->createManualCard(2, QStringLiteral("M"), cells(ValidGrid)).outcome.error,
                 CardTexts::NumberTaken);

        QVERIFY(m_book->undo(deleted.token));
        // The restored cards go back to their place by number, ahead of the two made in the
        // meantime.
        QCOMPARE(numbersOf(m_book->cards()), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        // A token serves once: after the undo it is spent.
        QVERIFY(!m_book->canUndo(deleted.token));
        QCOMPARE(m_book->nextCardNumber(), 7);
    }

    void numberingIsNormalOnceTheUndoWindowClosed()
    {
        openNumbers(1, 4);
        const DeletionResult deleted = m_book->remove(m_book->cards());
        m_book->forget(deleted.token);
        QVERIFY(!m_book->canUndo(deleted.token));
        // Undoing a forgotten token counts as a success, but it brings nothing back.
        QVERIFY(m_book->undo(deleted.token)); // nothing left to undo
        QCOMPARE(m_book->count(), 0);
        // With the deletion final, no card holds a number any more and numbering starts over.
        // Number 3, once a deleted card's, can be taken by the manual card below.
        QCOMPARE(m_book->nextCardNumber(), 1);
        QVERIFY(m_book->generate(QStringLiteral("B"), 2).outcome);
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2}));
        QVERIFY(m_book->createManualCard(3, QStringLiteral("M"), cells(ValidGrid)).outcome);
    }

    void pendingDeletionsCountInTheListSize()
    {
        // Numbers 1, 2 and 40: the list size (3) counts the deleted 40 too.
        QList<CardPtr> cards{makeCard(1), makeCard(2), makeCard(40)};
        openWith(cards);
        const DeletionResult deleted = m_book->remove({card(40)});
        // Card 40 can still return, so the next number is 40 + 1. Once the deletion is forgotten
        // the highest card left is 2, and the next number is 3.
        QCOMPARE(m_book->nextCardNumber(), 41);
        m_book->forget(deleted.token);
        QCOMPARE(m_book->nextCardNumber(), 3);
    }

    void batchInChunksReportsProgress()
    {
        openNumbers(1, 0);
        QList<int> seen;
        const BatchResult result = m_book->generate(QStringLiteral("big"), 1200,
                                                    [&](const QList<CardPtr> &made, int done, int total) {
                                                        // The checks sit in a lambda, so a failing one
                                                        // leaves that callback and not the test; the batch
                                                        // itself runs on.
                                                        QCOMPARE(total, 1200);
                                                        QVERIFY(made.size() <= CardBook::BatchChunk);
                                                        seen.append(done);
                                                    });
        QVERIFY(result.outcome);
        QCOMPARE(result.made, 1200);
        // `done` is a running total and not the size of a chunk: two chunks of 500, then the
        // remaining 200.
        QCOMPARE(seen, (QList<int>{500, 1000, 1200}));
        QCOMPARE(numbersOf(m_book->cards()).last(), 1200);
        QCOMPARE(stored().size(), 1200);
    }

    // ---- planches ----

    // Planches continue the card numbers and the planche numbers; chunks
    // hold whole planches; each card's planche, grid and number reach the box.
    void planchesAreNumberedAndStored()
    {
        openNumbers(1, 4);
        QCOMPARE(m_book->nextPlancheNumber(), 1);
        QList<int> chunks;
        // 90 planches of 6 make 540 cards. A chunk of 500 would cut a planche, so the first one
        // stops at 83 whole planches, 83 x 6 = 498, and the second holds the other 42 cards.
        const BatchResult six = m_book->generatePlanches(QStringLiteral("P"), 90, 6,
                                                         [&](const QList<CardPtr> &made, int done, int) {
                                                             QCOMPARE(made.size() % 6, 0);
                                                             chunks.append(done);
                                                         });
        QVERIFY(six.outcome);
        QCOMPARE(six.made, 540);
        QCOMPARE(chunks, (QList<int>{498, 540}));
        QVERIFY(m_book->generatePlanches(QStringLiteral("T"), 2, 3).outcome);
        // Planches 1 to 90 have six cards, 91 and 92 have three, so 93 comes next.
        QCOMPARE(m_book->nextPlancheNumber(), 93);

        const QList<CardPtr> onDisk = stored();
        QCOMPARE(onDisk.size(), 4 + 540 + 6);
        for (int i = 0; i < onDisk.size(); ++i) {
            const CardPtr &c = onDisk.at(i);
            QCOMPARE(c->number, qint64(i + 1));
            if (i < 4) {
                QVERIFY(!c->planche);
                continue;
            }
            const int k = i - 4;
            // The seat is the planche's number, the card's place in it and its size. k = 0 gives
            // planche 1, seat 1 of 6; k = 539 gives 539 / 6 + 1 = 90, seat 6; k = 540 starts
            // planche 91, seat 1 of 3; k = 545 gives 5 / 3 + 91 = 92, seat 3.
            const PlancheSeat seat = k < 540 ? PlancheSeat{k / 6 + 1, k % 6 + 1, 6}
                                             : PlancheSeat{(k - 540) / 3 + 91, (k - 540) % 3 + 1, 3};
            QCOMPARE(c->planche, std::optional(seat));
            QVERIFY(c->flatNumbersList && c->qrcodeImageBytes);
        }
        // The six cards of a planche hold every number once.
        QList<qint64> numbers;
        for (int i = 4; i < 10; ++i)
            numbers += LottoCard::flattenNumbersList(onDisk.at(i)->numbersList);
        // Zeros are the blanks of the grids. Six grids of 15 numbers leave 90 values; 90 values
        // running from 1 to 90 without a repeat must be each number once.
        numbers.removeAll(0);
        std::sort(numbers.begin(), numbers.end());
        QCOMPARE(numbers.size(), 90);
        QCOMPARE(numbers.first(), 1);
        QCOMPARE(numbers.last(), 90);
        // adjacent_find returns the end when no two neighbours are equal, and in a sorted list
        // equal values are neighbours.
        QCOMPARE(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());

        // Planche numbers are not given again while their deletion can be undone.
        const DeletionResult deleted = m_book->remove(m_book->cards().mid(544));
        // The cards removed start at index 544 = 4 + 540, which is planches 91 and 92. The next
        // number stays 93 while they can return and falls back to 91 once they are forgotten.
        QCOMPARE(m_book->nextPlancheNumber(), 93);
        m_book->forget(deleted.token);
        QCOMPARE(m_book->nextPlancheNumber(), 91);
        // At most a full batch of cards.
        QCOMPARE(m_book->planPlanches(QString(), 5000, 3).count, 9999);
        // A size of 4 plans no card at all. In the case above, 5000 planches of 3 would be 15000
        // cards, so the plan is cut to 9999, still a whole 3333 planches.
        QCOMPARE(m_book->planPlanches(QString(), 5, 4).count, 0);
    }

    // The cards of a planche print together and in order, where the first of
    // them stands; other cards keep their place.
    void planchesPrintTogether()
    {
        QList<CardPtr> cards;
        for (int n = 1; n <= 8; ++n)
            cards.append(makeCard(n));
        // Cards 2, 3 and 4 form planche 4. Cards 6 and 8 below are the first two seats of planche
        // 5, whose third card does not exist.
        for (int k = 0; k < 3; ++k)
            cards[k + 1]->planche = PlancheSeat{4, k + 1, 3};
        cards[5]->planche = PlancheSeat{5, 1, 3};
        cards[7]->planche = PlancheSeat{5, 2, 3};
        // By number the marked cards are 8, 1, 4, 7, 2, 6, 3. Card 8 brings 6 along and stands
        // after it by seat; 1 stays; 4 brings 2 and 3 before it; 7 stays. Cards 2, 6 and 3 are by
        // then already placed, so they are not repeated.
        const QList<CardPtr> marked = {cards[7], cards[0], cards[3], cards[6], cards[1], cards[5], cards[2]};
        QCOMPARE(numbersOf(CardBook::printOrder(marked)), (QList<qint64>{6, 8, 1, 2, 3, 4, 7}));

        openWith(cards);
        // The job gets the cards in the marked order and has to apply the print order by itself.
        const CardPrintJob job = m_book->printJob(marked, QDir(dir()).filePath(CardsPdfFileName), {},
                                                  PrintLayout::SixPerPage);
        QCOMPARE(job.options.layout, PrintLayout::SixPerPage);
        QStringList labels;
        for (const PrintedCard &p : job.printed)
            labels.append(QStringLiteral("%1 %2").arg(p.number).arg(p.planche ? p.planche->label() : QString()));
        // A planche with a card missing keeps its size in the label, "1/3" and "2/3". Cards
        // without a planche have an empty label, hence the space at the end of "1 " and "7 ".
        QCOMPARE(labels, (QStringList{"6 Planche 5 · 1/3", "8 Planche 5 · 2/3", "1 ", "2 Planche 4 · 1/3",
                                      "3 Planche 4 · 2/3", "4 Planche 4 · 3/3", "7 "}));
    }

    // ---- manual card ----

    void isValidNumber_data()
    {
        // Columns count from 0. Column 0 takes 1 to 9, column 1 starts at 10, column 7 still takes
        // 79, and column 8 takes 90 but not 79. An empty text is valid anywhere in the grid
        // because it is a blank.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << 3 << QString() << true;
        QTest::newRow("first column 9") << 0 << QStringLiteral("9") << true;
        QTest::newRow("first column 10") << 0 << QStringLiteral("10") << false;
        QTest::newRow("first column 0") << 0 << QStringLiteral("0") << false;
        QTest::newRow("second column 10") << 1 << QStringLiteral("10") << true;
        QTest::newRow("seventh column 79") << 7 << QStringLiteral("79") << true;
        QTest::newRow("last column 90") << 8 << QStringLiteral("90") << true;
        QTest::newRow("last column 79") << 8 << QStringLiteral("79") << false;
        QTest::newRow("plus sign") << 0 << QStringLiteral("+5") << true;
        QTest::newRow("minus sign") << 0 << QStringLiteral("-5") << false;
        QTest::newRow("not a number") << 0 << QStringLiteral("5a") << false;
        // 85 would fit column 8, so it is the column that is refused here and not the number.
        QTest::newRow("no tenth column") << 9 << QStringLiteral("85") << false;
    }

    void isValidNumber()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CardBook::isValidNumber(column, text), valid);
    }

    void validateGrid_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("valid");
        QTest::newRow("15 valid") << ValidGrid << true;
        // Nine numbers in the first row and six in the second make 15. The check looks at the
        // total and at the column ranges, so neither uneven rows nor the 1 given twice makes the
        // grid invalid.
        QTest::newRow("rows 1 and 2 only, repeated number") << QStringLiteral(
            "1 12 23 34 45 56 67 78 89 "
            "1 13 24 35 46 57 . . . "
            ". . . . . . . . .") << true;
        QTest::newRow("plus sign counts") << QString(ValidGrid).replace(0, 1, QStringLiteral("+5")) << true;
        QTest::newRow("minus refused") << QString(ValidGrid).replace(0, 1, QStringLiteral("-5")) << false;
        QTest::newRow("letters refused") << QString(ValidGrid).replace(0, 1, QStringLiteral("5a")) << false;
        QTest::newRow("14 cells") << QString(ValidGrid).replace(0, 1, QStringLiteral(".")) << false;
        // Position 2 is the blank second cell. 15 suits that column, so the grid fails on its
        // sixteenth number alone.
        QTest::newRow("16 cells") << QString(ValidGrid).replace(2, 1, QStringLiteral("15")) << false;
        QTest::newRow("wrong column") << QString(ValidGrid).replace(0, 1, QStringLiteral("11")) << false;
    }

    void validateGrid()
    {
        QFETCH(QString, grid);
        QFETCH(bool, valid);
        // Checks the test's own data first: a miswritten grid fails here and not as a puzzling
        // validation result.
        QCOMPARE(cells(grid).size(), 27);
        QCOMPARE(CardBook::validateGridNumbers(cells(grid)), valid);
    }

    void generatedGridsKeepTheColumnRanges()
    {
        // The grids are made anew on each turn, so the check is repeated over many of them. A 0 in
        // a grid is a blank and must become an empty text, since "0" itself is not valid in the
        // first column.
        for (int i = 0; i < 50; ++i) {
            const Grid grid = LottoCard::generateCardNumbers();
            QStringList texts;
            for (const QList<qint64> &row : grid)
                for (qint64 v : row)
                    texts.append(v == 0 ? QString() : QString::number(v));
            QVERIFY(CardBook::validateGridNumbers(texts));
        }
    }

    void manualCard()
    {
        openNumbers(1, 3);
        // The grid is valid here, so the number is the one thing left to refuse.
        QCOMPARE(m_book->createManualCard(2, QStringLiteral("P"), cells(ValidGrid)).outcome.error,
                 CardTexts::NumberTaken);
        // The grid is checked before the number.
        QCOMPARE(m_book->createManualCard(2, QStringLiteral("P"),
                                          cells(QString(ValidGrid).replace(0, 1, QStringLiteral("."))))
                     .outcome.error,
                 CardTexts::GridError);
        QCOMPARE(m_book->count(), 3);

        const ManualCardResult made = m_book->createManualCard(40, CardTexts::ManualBatch, cells(ValidGrid));
        QVERIFY(made.outcome);
        // The result hands out the very object the book keeps, at the end of the list because 40
        // is the highest number.
        QCOMPARE(made.card, m_book->cards().last());
        QCOMPARE(made.card->numbersList.at(2), (QList<qint64>{3, 0, 25, 0, 47, 0, 0, 79, 90}));
        QCOMPARE(made.card->title, QStringLiteral("Comité"));
        // Unlike a generated card, a manual one has no flat list, and the box must give it back
        // absent and not empty.
        QVERIFY(!made.card->flatNumbersList.has_value());
        QVERIFY(made.card->qrcodeImageBytes.has_value());
        QCOMPARE(m_book->nextCardNumber(), 41);
        QCOMPARE(stored().last()->number, 40);
        QVERIFY(!stored().last()->flatNumbersList.has_value());
    }

    // A number the box could not give back exactly is refused before the
    // card is made; the box stays readable.
    void manualCardNumberRange_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("taken");
        // 2^53 is 9007199254740992. Up to there a double holds each whole number exactly; 2^53 + 1
        // has no double of its own and would turn into a neighbour.
        QTest::newRow("2^53") << MaxStoredInteger << true;
        QTest::newRow("0") << qint64(0) << true;
        QTest::newRow("2^53 + 1") << MaxStoredInteger + 1 << false;
        QTest::newRow("2^63 - 1") << std::numeric_limits<qint64>::max() << false;
        QTest::newRow("-1") << qint64(-1) << false;
    }
    void manualCardNumberRange()
    {
        QFETCH(qint64, number);
        QFETCH(bool, taken);
        openNumbers(1, 2);
        const ManualCardResult made = m_book->createManualCard(number, QStringLiteral("P"), cells(ValidGrid));
        // An empty error text is how an outcome reports success, so one comparison covers both
        // cases.
        QCOMPARE(made.outcome.error, taken ? QString() : CardTexts::numberOutOfRangeText());
        QCOMPARE(m_book->count(), taken ? 3 : 2);
        const QList<CardPtr> back = stored();
        QCOMPARE(back.size(), taken ? 3 : 2);
        if (taken)
            QVERIFY(std::any_of(back.begin(), back.end(), [&](const CardPtr &c) { return c->number == number; }));
    }

    // A batch never numbers a card beyond what the box reads back.
    void batchStopsAtTheHighestNumber_data()
    {
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("made");
        // From 2^53 - 2, two cards take 2^53 - 1 and 2^53, the last number allowed. A third would
        // need 2^53 + 1, and then the whole batch is refused instead of being cut short.
        QTest::newRow("ends on 2^53") << MaxStoredInteger - 2 << 2 << true;
        QTest::newRow("one past 2^53") << MaxStoredInteger - 2 << 3 << false;
        QTest::newRow("after 2^53") << MaxStoredInteger << 1 << false;
    }
    void batchStopsAtTheHighestNumber()
    {
        QFETCH(qint64, highest);
        QFETCH(int, count);
        QFETCH(bool, made);
        openNumbers(1, 2);
        // A manual card is the quick way to a high number: the batch continues from it.
        QVERIFY(m_book->createManualCard(highest, QStringLiteral("P"), cells(ValidGrid)).outcome);
        const BatchResult batch = m_book->generate(QStringLiteral("fin"), count);
        QCOMPARE(batch.outcome.error, made ? QString() : CardTexts::numbersExhaustedText());
        QCOMPARE(batch.made, made ? count : 0);
        const QList<CardPtr> back = stored();
        // Three cards exist before the batch, the two opened ones and the manual one.
        QCOMPARE(back.size(), 3 + batch.made);
        QCOMPARE(back.last()->number, made ? MaxStoredInteger : highest);
    }

    // ---- sale ----

    void saleCancellationAndBuyerEdit()
    {
        openNumbers(1, 4);
        // The last text is the price: "2.50" is stored as the number 2.5. The empty third text
        // reaches the card as an empty email, not as an absent one.
        QVERIFY(m_book->sell({card(1), card(3)}, SaleResult{QStringLiteral("Jean Dupont"),
                                                            QStringLiteral("0123456789"), QString(),
                                                            QStringLiteral("table 4"), QStringLiteral("2.50")}));
        for (const CardPtr &c : stored()) {
            const bool sold = c->number == 1 || c->number == 3;
            QCOMPARE(c->state, sold ? CardState::Sold : CardState::New);
            if (sold) {
                QCOMPARE(c->buyer, std::optional<QString>(QStringLiteral("Jean Dupont")));
                QCOMPARE(c->email, std::optional<QString>(QString()));
                QCOMPARE(c->price, std::optional<double>(2.5));
            }
        }
        QCOMPARE(card(3)->state, CardState::Sold);

        // Buyer edit: an empty price keeps the former price.
        QVERIFY(m_book->editBuyer(card(3), {QStringLiteral("Marie"), {}, {}, QStringLiteral("n"), {}}));
        // The edit left the price text empty, so 2.5 from the sale stays.
        QCOMPARE(card(3)->price, std::optional<double>(2.5));
        QCOMPARE(card(3)->buyer, std::optional<QString>(QStringLiteral("Marie")));
        QCOMPARE(stored().at(2)->buyer, std::optional<QString>(QStringLiteral("Marie")));

        // Cancelling keeps price and notes; a "Nouveau" card becomes "Imprimé".
        QVERIFY(m_book->cancelSale({card(3), card(2)}));
        // Cards 1 to 4 are all there in number order, so index 2 is card 3 and index 1 is card 2.
        const QList<CardPtr> after = stored();
        QCOMPARE(after.at(2)->state, CardState::Printed);
        QCOMPARE(after.at(2)->buyer, std::optional<QString>(QString()));
        QCOMPARE(after.at(2)->price, std::optional<double>(2.5));
        QCOMPARE(after.at(2)->notes, std::optional<QString>(QStringLiteral("n")));
        QCOMPARE(after.at(1)->state, CardState::Printed);
        // The list in memory is compared with the file, so a change made on one side only would
        // show.
        QCOMPARE(describe(m_book->cards()), describe(after));

        // A sale with an empty or unreadable price is refused and changes nothing;
        // a price of 0 typed on purpose is a sale.
        const QStringList before = describe(stored());
        // Spaces alone count as no price, which gives another message than a text that is not a
        // number.
        const Outcome empty = m_book->sell({card(4)}, SaleResult{QStringLiteral("X"), {}, {}, {}, QStringLiteral("  ")});
        QVERIFY(!empty);
        QCOMPARE(empty.error, CardTexts::PriceRequired);
        const Outcome unreadable = m_book->sell({card(2)}, SaleResult{QStringLiteral("Y"), {}, {}, {}, QStringLiteral("deux")});
        QVERIFY(!unreadable);
        QCOMPARE(unreadable.error, CardTexts::PriceInvalid);
        QCOMPARE(describe(stored()), before);
        QVERIFY(m_book->sell({card(4)}, SaleResult{QStringLiteral("X"), {}, {}, {}, QStringLiteral("0")}));
        // A free card has a price of 0, which is not the same as having no price.
        QCOMPARE(stored().at(3)->price, std::optional<double>(0.0));
        QCOMPARE(stored().at(3)->state, CardState::Sold);
    }

    // ---- printing ----

    void printMarksNewCardsOnly()
    {
        openWith({makeCard(1), makeCard(2, CardState::Sold), makeCard(3, CardState::Printed)});
        const QString pdf = QDir(dir()).filePath(CardsPdfFileName);
        const CardPrintJob job = m_book->printJob(m_book->cards(), pdf);
        QList<int> progress;
        // Printing takes three steps: printJob collects the cards, run writes the document and
        // reports progress, and adoptPrint marks the cards. The states in the box change in the
        // last step only.
        const CardPrintJob::Result result = job.run([&](int done, int) { progress.append(done); });
        QVERIFY2(result.ok(), qPrintable(result.failure));
        QCOMPARE(progress.last(), 3);
        // Nothing changes before the document is adopted.
        QCOMPARE(stored().at(0)->state, CardState::New);
        // stored() has just closed and reopened the book, so the adoption must also work for a job
        // made before that.
        QVERIFY(m_book->adoptPrint(job, result, false));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        const QList<CardPtr> onDisk = stored();
        QCOMPARE(onDisk.at(0)->state, CardState::Printed);
        // A sold card stays sold: printing moves only a new card to printed.
        QCOMPARE(onDisk.at(1)->state, CardState::Sold);
        QCOMPARE(onDisk.at(2)->state, CardState::Printed);
    }

    void printFailureMarksNothing()
    {
        openNumbers(1, 2);
        // A folder where the PDF should be: the file cannot be written.
        const QString blocked = QDir(dir()).filePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(blocked));
        const CardPrintJob job = m_book->printJob(m_book->cards(), blocked);
        const CardPrintJob::Result result = job.run();
        QVERIFY(!result.ok());
        // adoptPrint also takes a failed result. It turns the failure into the message for the
        // user and leaves the cards new.
        const Outcome outcome = m_book->adoptPrint(job, result, false);
        QCOMPARE(outcome.error,
                 QStringLiteral("Impossible d'écrire le fichier PDF. Fermez-le s'il est ouvert, puis réessayez."));
        for (const CardPtr &c : stored())
            QCOMPARE(c->state, CardState::New);
    }

    // ---- exchange ----

    void exportImportRoundTrip()
    {
        CardPtr sold = makeCard(5, CardState::Sold);
        sold->buyer = QStringLiteral("Jean");
        sold->price = 2.0;
        // The sold card gets its QR picture here, so that there is a value to compare after the
        // import.
        sold->generateAndStoreQrCodeImage();
        openWith({makeCard(4), sold});
        const QString out = QDir(dir()).filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QCOMPARE(m_book->exportTo(out), 2);
        const QString file = QDir(out).filePath(CardTexts::ExportFileName);

        // Into an empty book of another computer: same ids, states, buyers.
        const QString otherDir = QDir(dir()).filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(otherDir));
        // A second store over a folder of its own plays the other computer, so nothing can pass
        // between the books but the exported file.
        BoxStore otherStore;
        otherStore.setDirectory(otherDir);
        registerRecordAdapters(otherStore);
        {
            // The inner scope ends the other book before its store is closed.
            CardBook other(otherStore);
            QVERIFY(other.open());
            const ImportResult result = other.importFile(file);
            QVERIFY(result.outcome);
            QCOMPARE(result.elements, 2);
            QCOMPARE(other.count(), 2);
            const CardPtr back = other.cards().at(1);
            QCOMPARE(back->id, sold->id);
            QCOMPARE(back->buyer, sold->buyer);
            QCOMPARE(back->state, CardState::Sold);
            QCOMPARE(back->qrcodeImage, sold->qrcodeImage);
            // The import brings qrcodeImage but no qrcodeImageBytes, which is why the job below
            // has pictures to make.
            QVERIFY(!back->qrcodeImageBytes.has_value());
            // Printing an imported card makes its QR picture first.
            const CardPrintJob job = other.printJob(other.cards(), QDir(otherDir).filePath(CardsPdfFileName));
            const CardPrintJob::Result printed = job.run();
            // run returns the pictures it made in its result; the cards of the book receive them
            // from adoptPrint. The sold card gains its picture and keeps its state.
            QCOMPARE(printed.madeQr.size(), 2);
            QVERIFY(other.adoptPrint(job, printed, false));
            QVERIFY(other.cards().at(1)->qrcodeImageBytes.has_value());
            QCOMPARE(other.cards().at(1)->state, CardState::Sold);
            other.close();
        }
        otherStore.closeAll();

        // The same file into the same book replaces, never doubles.
        QCOMPARE(m_book->importFile(file).elements, 2);
        QCOMPARE(m_book->count(), 2);
        QCOMPARE(stored().size(), 2);
    }

    void exportEmptyList()
    {
        openNumbers(1, 0);
        // An empty book still writes a file, a valid empty JSON array.
        QCOMPARE(m_book->exportTo(dir()), 0);
        QFile file(QDir(dir()).filePath(CardTexts::ExportFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[]"));
        // A folder that does not exist makes exportTo throw, whereas a refused import reports its
        // error in the result.
        QVERIFY_THROWS_EXCEPTION(Error, m_book->exportTo(dir() + QStringLiteral("/missing/dir")));
    }

    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("not an array") << QByteArray("{\"number\":1}");
        // Empty content tells the test to write no file and to pass a path where none exists.
        QTest::newRow("missing file") << QByteArray();
    }

    void importFailures()
    {
        QFETCH(QByteArray, content);
        openNumbers(1, 1);
        const QString file = content.isEmpty() ? QDir(dir()).filePath(QStringLiteral("none.json"))
                                               : writeFile(QStringLiteral("in.json"), content);
        const ImportResult result = m_book->importFile(file);
        QCOMPARE(result.outcome.error, CardTexts::ImportInvalid);
        QCOMPARE(result.message(), CardTexts::ImportInvalid);
        // A file that cannot be read as an array is refused whole, and the card already in the
        // book stays.
        QCOMPARE(result.kept, 0);
        QCOMPARE(m_book->count(), 1);
        QCOMPARE(stored().size(), 1);
    }

    // Every element is checked before the one write: the refused ones are
    // named, the others stored, and the count is the count stored. The box
    // opens again afterwards.
    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("bad"); // the second of three elements
        QTest::addColumn<QString>("reason"); // empty: taken
        const QString number = QStringLiteral("\"number\" doit être un entier entre 0 et 9007199254740992");
        const QString id = QStringLiteral("\"id\" doit être un texte d'au plus 255 octets");
        QTest::newRow("number 2^53") << QByteArray("{\"number\":9007199254740992}") << QString();
        QTest::newRow("number 2^53 + 1") << QByteArray("{\"number\":9007199254740993}") << number;
        QTest::newRow("number 2^63 - 1") << QByteArray("{\"number\":9223372036854775807}") << number;
        QTest::newRow("number -1") << QByteArray("{\"number\":-1}") << number;
        // 1e400 is beyond the largest double, about 1.8e308, so it must be refused as out of range
        // and not pass as infinity.
        QTest::newRow("number 1e400") << QByteArray("{\"number\":1e400}") << number;
        QTest::newRow("cell 2^63 - 1") << QByteArray("{\"numbersList\":[[9223372036854775807]]}")
                                       << QStringLiteral("\"numbersList\" doit être une liste de lignes, "
                                                         "chacune une liste d'entiers entre 0 et 90");
        QTest::newRow("flat cell 91") << QByteArray("{\"flatNumbersList\":[91]}")
                                      << QStringLiteral("\"flatNumbersList\" doit être une liste d'entiers entre 0 et 90");
        QTest::newRow("id of 300 characters") << "{\"id\":\"" + QByteArray(300, 'a') + "\"}" << id;
        // UTF-8 bytes, not characters: "é" is two bytes.
        QTest::newRow("id of 128 é") << "{\"id\":\"" + QString(128, QChar(0xe9)).toUtf8() + "\"}" << id;
        // One byte for the "a" and 127 x 2 for the accented letters make 255, exactly the limit.
        // The row above has 128 x 2 = 256, one too many, although it is only 128 characters long.
        QTest::newRow("id of 255 bytes") << "{\"id\":\"a" + QString(127, QChar(0xe9)).toUtf8() + "\"}" << QString();
        QTest::newRow("not an object") << QByteArray("7") << QStringLiteral("Un carton doit être un objet JSON");
        // The value is whole, but it is written as a decimal, and that is enough to refuse it.
        QTest::newRow("number 7.0") << QByteArray("{\"number\":7.0}") << QStringLiteral("\"number\" doit être un entier");
    }
    void importRefusals()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, reason);
        openNumbers(1, 1);
        // The tried element stands between two good ones, so a refusal must neither stop the
        // import nor lose what comes after it.
        const QString file = writeFile(QStringLiteral("in.json"),
                                       "[{\"number\":8}," + bad + ",{\"number\":9}]");
        const ImportResult result = m_book->importFile(file);
        QVERIFY(result.outcome);
        // `elements` counts what the file contains, refused ones included; `kept` counts what was
        // stored.
        QCOMPARE(result.elements, 3);
        const int kept = reason.isEmpty() ? 3 : 2;
        QCOMPARE(result.kept, kept);
        QCOMPARE(m_book->count(), 1 + kept);
        if (reason.isEmpty()) {
            QVERIFY(result.refused.isEmpty());
            QCOMPARE(result.message(), QStringLiteral("3 cartons ont été importés."));
        } else {
            // Positions count from 1 for the reader, so the middle element is number 2.
            QCOMPARE(result.refused, (QList<RefusedElement>{{2, reason}}));
            QCOMPARE(result.message(),
                     QStringLiteral("2 cartons ont été importés ; 1 refusé : élément 2 (%1).").arg(reason));
        }
        // The box opens, and holds what was counted.
        QCOMPARE(stored().size(), 1 + kept);
    }

    // The first three refused elements are named, then how many more.
    // The notices agree with the count, for cards and games alike.
    void importNoticesAgreeWithTheCount()
    {
        // The same refusal goes to both notices: the card text says "refusé" and ends with a full
        // stop, the game text says "refusée" and has none.
        const QList<RefusedElement> one{{2, QStringLiteral("raison")}};
        QCOMPARE(CardTexts::importedText(0), QStringLiteral("Aucun carton n'a été importé."));
        QCOMPARE(CardTexts::importedText(1), QStringLiteral("1 carton a été importé."));
        QCOMPARE(CardTexts::importedText(2), QStringLiteral("2 cartons ont été importés."));
        QCOMPARE(CardTexts::importedText(1, one), QStringLiteral("1 carton a été importé ; 1 refusé : élément 2 (raison)."));
        QCOMPARE(EditorTexts::importedText(0), QStringLiteral("Aucune partie n'a été importée"));
        QCOMPARE(EditorTexts::importedText(1), QStringLiteral("1 partie a été importée"));
        QCOMPARE(EditorTexts::importedText(3), QStringLiteral("3 parties ont été importées"));
        QCOMPARE(EditorTexts::importedText(1, one), QStringLiteral("1 partie a été importée ; 1 refusée : élément 2 (raison)"));
    }

    void importNamesTheFirstRefusals()
    {
        openNumbers(1, 1);
        const QByteArray tooLong = "{\"id\":\"" + QByteArray(256, 'x') + "\"}";
        // Six elements, of which only the second is good. Elements 1, 3, 4, 5 and 6 are refused:
        // three are named with their reason, and the other two are counted as "et 2 autres".
        const QString file = writeFile(QStringLiteral("in.json"),
                                       "[{\"number\":-1},{\"number\":5}," + tooLong + ",7," + tooLong + ",8]");
        const ImportResult result = m_book->importFile(file);
        QCOMPARE(result.kept, 1);
        QCOMPARE(result.refused.size(), 5);
        QCOMPARE(result.message(),
                 QStringLiteral("1 carton a été importé ; 5 refusés : "
                                "élément 1 (\"number\" doit être un entier entre 0 et 9007199254740992) ; "
                                "élément 3 (\"id\" doit être un texte d'au plus 255 octets) ; "
                                "élément 4 (Un carton doit être un objet JSON) et 2 autres."));
        QCOMPARE(stored().size(), 2);

        // Four bare numbers are four refusals: three named and one left over, which checks the
        // singular "et 1 autre".
        const QString one = writeFile(QStringLiteral("one.json"), "[1,2,3,4]");
        const QString message = m_book->importFile(one).message();
        QVERIFY2(message.startsWith(QStringLiteral("Aucun carton n'a été importé ; 4 refusés : élément 1 (")), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral(") et 1 autre.")), qPrintable(message));
    }

    // ---- deletion ----

    void deleteAndUndo()
    {
        openNumbers(1, 10);
        // Selling card 3 first gives it a buyer and a price, so the undo has more to restore than
        // a number.
        QVERIFY(m_book->sell({card(3)}, {QStringLiteral("Jean"), {}, {}, {}, QStringLiteral("1")}));
        const QStringList before = describe(m_book->cards());
        const DeletionResult deleted = m_book->remove({card(3), card(7)});
        QVERIFY(deleted.outcome);
        QVERIFY(m_book->canUndo(deleted.token));
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2, 4, 5, 6, 8, 9, 10}));
        QCOMPARE(numbersOf(m_book->cards()), (QList<qint64>{1, 2, 4, 5, 6, 8, 9, 10}));

        // The calls to stored() have closed and reopened the book since the deletion, and the
        // token still works.
        QVERIFY(m_book->undo(deleted.token));
        QCOMPARE(describe(m_book->cards()), before);
        QCOMPARE(numbersOf(m_book->cards()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(describe(stored()), before);
        // describe leaves out the QR picture, so it is compared on its own.
        QVERIFY(stored().at(2)->qrcodeImageBytes == card(3)->qrcodeImageBytes);
    }

    void undoAfterClosingReopensTheBox()
    {
        openNumbers(1, 4);
        const DeletionResult deleted = m_book->remove(m_book->cards());
        m_book->close();
        m_store->closeAll();
        // The deletion is remembered by the book and not by the open box, so it can be undone
        // after closing. The undo opens the box for its write and, as the next check shows, leaves
        // it closed again.
        QVERIFY(m_book->undo(deleted.token));
        QVERIFY(!m_store->isOpen(QString::fromLatin1(CardsBoxName)));
        // Without a book, stored() reads the file and reopens nothing.
        m_book.reset();
        QCOMPARE(numbersOf(stored()), (QList<qint64>{1, 2, 3, 4}));
    }

    void withoutABoxCardsStayInMemory()
    {
        // A box held by another store (another process in real life) cannot be opened.
        BoxStore holder;
        holder.setDirectory(dir());
        registerRecordAdapters(holder);
        auto held = holder.open(QString::fromLatin1(CardsBoxName));
        // A local book is used, since m_book is not open in this test and the helpers would need
        // the box.
        CardBook book(*m_store);
        QVERIFY(!book.open());
        QVERIFY(!book.hasBox());
        QVERIFY(book.createManualCard(1, QStringLiteral("P"), cells(ValidGrid)).outcome);
        QVERIFY(book.generate(QString(), 2).outcome);
        // The manual card took 1, so the batch continues with 2 and 3, just as with a box.
        QCOMPARE(numbersOf(book.cards()), (QList<qint64>{1, 2, 3}));
        // The holder still sees an empty box: nothing reached it from the book that could not open
        // it.
        QCOMPARE(held->count(), 0);
        // The handle is dropped before its store closes the boxes.
        held.reset();
        holder.closeAll();
    }

    // ---- failed writes ----

    void failedWrite_data()
    {
        QTest::addColumn<int>("pathValue");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<QString>("expected");
        const QList<std::tuple<const char *, WritePath, QString>> paths{
            {"sale", WritePath::Sale, CardTexts::SaleNotSaved},
            {"sale cancelled", WritePath::CancelSale, CardTexts::SaleCancelNotSaved},
            {"buyer edit", WritePath::BuyerEdit, CardTexts::BuyerNotSaved},
            {"print marks", WritePath::PrintMarks, CardTexts::PrintMarksNotSaved},
            {"batch", WritePath::Batch, CardTexts::CardsNotSaved},
            {"manual card", WritePath::ManualCard, CardTexts::ManualCardNotSaved},
            {"import", WritePath::Import, CardTexts::ImportNotSaved},
            {"deletion", WritePath::Deletion, CardTexts::DeletionNotSaved},
            {"undo", WritePath::Undo, CardTexts::UndoNotSaved},
        };
        // Each path gives two rows, one per kind of fault. The message has two halves: what was
        // not saved depends on the path, and the reason on the fault.
        for (const auto &[name, path, what] : paths) {
            QTest::addRow("%s, disk full", name) << int(path) << false << what + QStringLiteral(" : disque plein.");
            QTest::addRow("%s, flush failed", name) << int(path) << true << what + QStringLiteral(" : erreur du disque.");
        }
    }

    void failedWrite()
    {
        QFETCH(int, pathValue);
        const auto path = WritePath(pathValue);
        QFETCH(bool, flush);
        QFETCH(QString, expected);
        // One card of each state, so each path finds what it needs: cards 1 and 3 can be sold, and
        // card 2 has a sale to cancel or edit.
        CardPtr sold = makeCard(2, CardState::Sold);
        sold->buyer = QStringLiteral("Jean");
        sold->price = 2.0;
        openWith({makeCard(1), sold, makeCard(3, CardState::Printed)});

        // What each path needs before the disk fails.
        int token = -1;
        // The deletion must succeed while the disk still works; the undo is the write that is to
        // fail.
        if (path == WritePath::Undo)
            token = m_book->remove({card(1), card(2)}).token;
        QString importFile;
        if (path == WritePath::Import) {
            // The change is made on a copy, so the book's own card 2 stays as it is. The file
            // holds one new card and one that replaces an existing card, and a failed import must
            // leave no trace of either.
            CardPtr changed = std::make_shared<LottoCard>(*card(2));
            changed->buyer = QStringLiteral("Autre");
            importFile = writeFile(QStringLiteral("in.json"),
                                   toCompactJsonArray(QList<CardPtr>{makeCard(9), changed}));
        }
        std::optional<CardPrintJob> job;
        std::optional<CardPrintJob::Result> printed;
        // The document is written before the fault begins, so the only thing left to fail is the
        // storing of the marks.
        if (path == WritePath::PrintMarks) {
            job = m_book->printJob(m_book->cards(), QDir(dir()).filePath(CardsPdfFileName));
            printed = job->run();
            QVERIFY(printed->ok());
        }
        // Taken after the preparation, so for the undo path this is the list with cards 1 and 2
        // already gone.
        const QStringList before = describe(m_book->cards());
        const QList<CardPtr> pointers = m_book->cards();

        Outcome outcome;
        {
            // The fault is confined to this scope; the disk works again when stored() reads the
            // file below.
            test::FailingDisk disk(flush ? test::FailingDisk::Fault::FailedFlush
                                         : test::FailingDisk::Fault::FullDisk);
            const SaleResult buyer{QStringLiteral("Marie"), {}, {}, {}, QStringLiteral("3")};
            switch (path) {
            case WritePath::Sale:
                outcome = m_book->sell({card(1), card(3)}, buyer);
                break;
            case WritePath::CancelSale:
                outcome = m_book->cancelSale({card(2)});
                break;
            case WritePath::BuyerEdit:
                outcome = m_book->editBuyer(card(2), buyer);
                break;
            case WritePath::PrintMarks:
                outcome = m_book->adoptPrint(*job, *printed, false);
                break;
            case WritePath::Batch: {
                const BatchResult result = m_book->generate(QStringLiteral("B"), 3);
                // A batch that could not be saved reports no card made, not the number it had
                // prepared.
                QCOMPARE(result.made, 0);
                outcome = result.outcome;
                break;
            }
            case WritePath::ManualCard: {
                const ManualCardResult result = m_book->createManualCard(7, QStringLiteral("M"), cells(ValidGrid));
                QVERIFY(!result.card);
                outcome = result.outcome;
                break;
            }
            case WritePath::Import: {
                const ImportResult result = m_book->importFile(importFile);
                QCOMPARE(result.kept, 0);
                outcome = result.outcome;
                break;
            }
            case WritePath::Deletion: {
                const DeletionResult result = m_book->remove({card(1)});
                // -1 stands for no token: a deletion that was not saved has nothing to undo.
                QCOMPARE(result.token, -1);
                outcome = result.outcome;
                break;
            }
            case WritePath::Undo:
                outcome = m_book->undo(token);
                // A failed undo spends its token too, so it cannot be tried a second time.
                QVERIFY(!m_book->canUndo(token));
                break;
            }
        }
        QCOMPARE(outcome.error, expected);
        // Memory is what the disk holds: the very former cards.
        QCOMPARE(describe(m_book->cards()), before);
        // This compares the shared pointers themselves, so equal copies put in place of the former
        // cards would fail.
        QCOMPARE(m_book->cards(), pointers);
        // stored() comes last because it reopens the book, and the checks above need the list as
        // the failed write left it.
        QCOMPARE(describe(stored()), before);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included at
// its end.
FEROVINE_TEST_MAIN(TestCardBook)
#include "tst_cardbook.moc"
