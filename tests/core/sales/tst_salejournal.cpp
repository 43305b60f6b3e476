// The door: sales by tariff in the sales journal, their refunds, and the
// journal and the cards kept together when the program stops between their
// writes.
#include "cards/cardbook.h"
#include "sales/salejournal.h"
#include "store/boxstore.h"
#include "store/fileio.h"
#include "store/recordadapters.h"
#include "testsupport/failingdisk.h"
#include "testsupport/records.h"
#include "testsupport/tempstore.h"
#include "testsupport/testenv.h"

#include <QLoggingCategory>
#include <unistd.h>

using namespace ferovine;

namespace {

// Cards 1 to 6 on their own (2 sold), then planches of 6 numbered 1 and 2
// (cards 7 to 18), a card of planche 1 sold.
QList<CardPtr> evening()
{
    // Card n is at index n − 1, which the tests rely on: book.cards().at(2) is card 3.
    QList<CardPtr> cards;
    for (int n = 1; n <= 18; ++n) {
        CardPtr c = test::makeCard(n, n == 2 || n == 8 ? CardState::Sold : CardState::Printed);
        // The seats follow the numbers: card 7 is planche 1 seat 1, card 12 is planche 1 seat 6,
        // card 13 is planche 2 seat 1.
        if (n > 6)
            c->planche = PlancheSeat{(n - 7) / 6 + 1, (n - 7) % 6 + 1, 6};
        cards.append(c);
    }
    return cards;
}

// Keeps the order of the list, so a comparison checks the order of the cards too.
QList<qint64> numbersOf(const QList<CardPtr> &cards)
{
    QList<qint64> out;
    for (const CardPtr &c : cards)
        out.append(c->number);
    return out;
}

// Gives null for a number that is not there. The tests use the result without a check, so they
// must ask for a card of evening().
CardPtr cardOnDisk(const test::TempStore &temp, qint64 number)
{
    for (const auto &c : temp.onDisk<LottoCard>(CardsBoxName))
        if (c->number == number)
            return c;
    return nullptr;
}

// The journal as a fresh store reads it from the folder.
QList<SaleEntry> journalOnDisk(const QString &dir)
{
    // A second store on the same folder, so the entries come from the files and not from the
    // memory of the test's own store. The callers close theirs first.
    BoxStore store;
    store.setDirectory(dir);
    // Comes before the journal is opened, as opening it reads records that need their adapters.
    registerRecordAdapters(store);
    SaleJournal journal(store);
    journal.open();
    QList<SaleEntry> out = journal.entries();
    store.closeAll();
    return out;
}

// The tariff's name is the same whatever the number of cards; buyer, date and planche size keep
// their defaults. The sale is returned by value, so a test can fill in the rest.
DoorSale sale(const QList<CardPtr> &cards, qint64 cents, const QString &payment = Payment::Cash)
{
    DoorSale s;
    s.tariff = QStringLiteral("3 cartons");
    s.totalCents = cents;
    s.payment = payment;
    s.cards = cards;
    return s;
}

} // namespace

// Each test seeds a TempStore of its own with evening(), so no test depends on the sales of
// another. What is checked on disk is read after the book and the store have been closed.
class TestSaleJournal : public QObject {
    Q_OBJECT

private slots:
    // Refused sales and failed writes are provoked on purpose here; the filter keeps the program's
    // own log messages out of the test output.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ferovine.*=false")); }

    void proposesTheNextCardsOrPlanchesOnSale()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        // Card 2 is sold and is passed over.
        QCOMPARE(numbersOf(book.proposeCards(3)), (QList<qint64>{1, 3, 4}));
        // Planche 1 has a sold card: planche 2 comes.
        QCOMPARE(numbersOf(book.proposeCards(6, 6)), (QList<qint64>{13, 14, 15, 16, 17, 18}));
        // There are planches of 6 only. A size that does not exist gives nothing, even though
        // enough single cards are on sale.
        QVERIFY(book.proposeCards(6, 3).isEmpty());
        // Too large a request gives an empty list and not the 16 cards there are: 18 less the sold
        // 2 and 8.
        QVERIFY(book.proposeCards(17).isEmpty()); // 16 on sale
        // Only 1, 3, 4, 5 and 6 are on sale outside the planches, so a request for single cards
        // also draws on the planches when it has to.
        QCOMPARE(book.proposeCards(16).size(), 16);
    }

    void typedNumbersMustBeCardsOnSale_data()
    {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QString>("error");
        // The cards come back in the order typed, 5 before 1.
        QTest::newRow("fine") << QList<qint64>{5, 1} << QString();
        QTest::newRow("no such card") << QList<qint64>{1, 40} << QStringLiteral("Aucun carton ne porte le numéro 40.");
        QTest::newRow("sold") << QList<qint64>{2} << QStringLiteral("Le carton n° 2 est déjà vendu.");
        QTest::newRow("twice") << QList<qint64>{3, 3} << QStringLiteral("Le carton n° 3 est donné deux fois.");
    }
    void typedNumbersMustBeCardsOnSale()
    {
        QFETCH(QList<qint64>, numbers);
        QFETCH(QString, error);
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        QString got;
        const QList<CardPtr> cards = book.cardsByNumbers(numbers, &got);
        QCOMPARE(got, error);
        // One wrong number empties the whole list: for 1 and 40, card 1 is not returned either.
        QCOMPARE(numbersOf(cards), error.isEmpty() ? numbers : QList<qint64>{});
    }

    // A sale, read back by a fresh store: the entry with its cards and
    // shares, the cards sold at their shares of the price.
    void saleRoundTripsThroughAFreshStore()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        // 800 cents over 3 cards leave 2 cents after 266 each; they go to the first two cards, so
        // the shares are 267, 267 and 266 and add up to the price again.
        DoorSale s = sale(book.proposeCards(3), 800, Payment::Cheque);
        s.buyer = QStringLiteral("  Marie ");
        // The milliseconds are set so that the comparison below shows whether the journal keeps
        // them.
        s.date = QDateTime(QDate(2026, 12, 18), QTime(20, 15, 3, 250));
        const DoorSaleResult result = book.sellAtDoor(s);
        QVERIFY2(result.outcome.ok(), qPrintable(result.outcome.error));
        // The fields go by position: tariff, planche size, cents, payment, buyer, cards, date.
        const DoorSale planche{QStringLiteral("Planche de 6"), 6, 1500, Payment::Card, {}, book.proposeCards(6, 6), {}};
        QVERIFY(book.sellAtDoor(planche).outcome.ok());
        // The journal counts in cents, a card's price is in euros: a share of 267 becomes 2.67.
        QCOMPARE(book.find(book.cards().at(0)->id)->price, std::optional<double>(2.67));
        book.close();
        temp.store().closeAll();

        const QList<SaleEntry> journal = journalOnDisk(temp.dir());
        QCOMPARE(journal.size(), 2);
        const SaleEntry &e = journal.at(0);
        QCOMPARE(e.seq, 1);
        QCOMPARE(e.date, s.date);
        QCOMPARE(e.tariff, QStringLiteral("3 cartons"));
        QCOMPARE(e.payment, QStringLiteral("Chèque"));
        QCOMPARE(e.buyer, QStringLiteral("Marie"));
        QCOMPARE(e.cardNumbers, (QList<qint64>{1, 3, 4}));
        QCOMPARE(e.shares, (QList<qint64>{267, 267, 266}));
        QCOMPARE(e.totalCents, 800);
        QVERIFY(!e.refund);
        QCOMPARE(journal.at(1).plancheSize, 6);
        QCOMPARE(journal.at(1).cardNumbers, (QList<qint64>{13, 14, 15, 16, 17, 18}));
        // For the planche, 1500 / 6 is 250 cents a card; its first and last cards stand for the
        // six.
        const QList<std::pair<qint64, double>> prices{{1, 2.67}, {3, 2.67}, {4, 2.66}, {13, 2.5}, {18, 2.5}};
        for (const auto &[number, price] : prices) {
            const CardPtr c = cardOnDisk(temp, number);
            QCOMPARE(c->state, CardState::Sold);
            QCOMPARE(c->price, std::optional<double>(price));
        }
        QCOMPARE(cardOnDisk(temp, 3)->buyer, std::optional<QString>(QStringLiteral("Marie")));
        QCOMPARE(cardOnDisk(temp, 5)->state, CardState::Printed);
    }

    void refusedSalesChangeNothing()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        const CardPtr sold = book.cards().at(1);
        // In order: no card, an unknown way of paying, a negative price, a card already sold next
        // to one on sale, and the same card twice.
        const QList<DoorSale> refused{sale({}, 300), sale({book.cards().at(0)}, 300, QStringLiteral("Bon")),
                                      sale({book.cards().at(0)}, -1), sale({book.cards().at(0), sold}, 600),
                                      sale({book.cards().at(0), book.cards().at(0)}, 600)};
        for (const DoorSale &s : refused) {
            const DoorSaleResult r = book.sellAtDoor(s);
            QVERIFY(!r.outcome.ok());
            QVERIFY(r.outcome.error.startsWith(CardTexts::SaleNotSaved));
        }
        QVERIFY(book.journal().entries().isEmpty());
        // Card 1 was in four of the refused sales, once beside a sold card: a sale goes through
        // whole or not at all.
        QCOMPARE(book.cards().at(0)->state, CardState::Printed);
    }

    // One card of a sale, then the rest of it: each refund says which cards
    // and how much, and only a card sold at the door goes to the journal.
    void refundsSayWhatWasPaidBack()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        QVERIFY(book.sellAtDoor(sale(book.proposeCards(3), 800)).outcome.ok()); // 1, 3, 4
        // With false the refund stops at the card given; with true, further down, it takes in what
        // is left of the card's sale.
        QVERIFY(book.refund({book.cards().at(2)}, false).ok());                   // card 3
        QCOMPARE(book.cards().at(2)->state, CardState::Printed);
        QCOMPARE(book.cards().at(0)->state, CardState::Sold);
        const SaleEntry &first = book.journal().entries().last();
        QVERIFY(first.refund);
        QCOMPARE(first.refundOf, 1);
        QCOMPARE(first.cardNumbers, QList<qint64>{3});
        QCOMPARE(first.totalCents, 267);
        QCOMPARE(book.journal().liveCards(1).size(), 2);

        // The whole sale, asked from card 4, and an old sale (card 2) cancelled as before.
        QVERIFY(book.refund({book.cards().at(3), book.cards().at(1)}, true).ok());
        // Card 3 was already paid back and is not paid again: the entry holds cards 1 and 4 for
        // 267 + 266 = 533, not 800.
        const SaleEntry &rest = book.journal().entries().last();
        QCOMPARE(rest.cardNumbers, (QList<qint64>{1, 4}));
        QCOMPARE(rest.totalCents, 267 + 266);
        // The sale and its two refunds. Card 2 was sold without an entry in the journal, so
        // cancelling it adds none.
        QCOMPARE(book.journal().entries().size(), 3);
        for (int i : {0, 1, 3})
            QCOMPARE(book.cards().at(i)->state, CardState::Printed);
        // Once its card is paid back, a sale no longer counts as the sale of that card.
        QVERIFY(!book.journal().saleOfCard(book.cards().at(0)->id));
        book.close();
        temp.store().closeAll();
        QCOMPARE(journalOnDisk(temp.dir()).size(), 3);
        QCOMPARE(cardOnDisk(temp, 1)->state, CardState::Printed);
    }

    // Stopped after the entry was written and before its cards: the next
    // opening sells them. Once written, an entry is not applied again, so a
    // later change of its cards stays.
    void openingFinishesASaleStoppedBeforeItsCards()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        const CardPtr card1 = evening().at(0);
        {
            CardBook book(temp.store());
            QVERIFY(book.open().ok());
            // Filled by hand because sellAtDoor() would write the cards as well, and the test
            // needs the entry alone.
            SaleEntry e;
            e.seq = 1;
            e.date = QDateTime::currentDateTime();
            e.tariff = QStringLiteral("2 cartons");
            e.payment = Payment::Cash;
            e.buyer = QStringLiteral("Paul");
            // Indexes 0 and 4 are cards 1 and 5. Ids, numbers and shares go by position, and the
            // two shares of 250 make up the total of 500.
            for (int i : {0, 4}) {
                e.cardIds.append(book.cards().at(i)->id);
                e.cardNumbers.append(book.cards().at(i)->number);
            }
            e.shares = {250, 250};
            e.totalCents = 500;
            // A second journal on the same store writes the entry without the book knowing, so the
            // cards on disk are still unsold when everything is closed.
            SaleJournal journal(temp.store());
            journal.open();
            journal.append(e); // the program stops here
            book.close();
            temp.store().closeAll();
        }
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        QCOMPARE(book.cards().at(0)->state, CardState::Sold);
        QCOMPARE(book.cards().at(4)->buyer, std::optional<QString>(QStringLiteral("Paul")));
        QCOMPARE(book.cards().at(4)->price, std::optional<double>(2.5));
        // Changes both the buyer and the price from what the entry says, so applying the entry
        // again would show at the next opening.
        QVERIFY(book.editBuyer(book.cards().at(0), {QStringLiteral("Jeanne"), {}, {}, {}, QStringLiteral("1")}).ok());
        book.close();
        temp.store().closeAll();

        // The second opening finds the same entry. Were it applied anew, card 1 would go back to
        // Paul and 2.50.
        QVERIFY(book.open().ok());
        QCOMPARE(book.cards().at(0)->buyer, std::optional<QString>(QStringLiteral("Jeanne")));
        QCOMPARE(book.cards().at(0)->price, std::optional<double>(1.0));
        QCOMPARE(book.journal().entries().size(), 1);
    }

    // The cards' write fails: the entry is taken back, nothing is sold.
    void failedCardWriteTakesTheEntryBack()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, evening());
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        DoorSaleResult result;
        {
            fileio::Hooks hooks;
            hooks.write = [](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
                // Only files whose name begins with that of the cards box fail, as on a full disk.
                // The others are really written, so the journal's entry may reach the disk before
                // the cards fail.
                if (test::fileNameOf(fd).startsWith(QLatin1String(CardsBoxName))) {
                    errno = ENOSPC;
                    return -1;
                }
                return ::pwrite(fd, data, size_t(size), offset);
            };
            fileio::setHooksForTesting(std::move(hooks));
            result = book.sellAtDoor(sale(book.proposeCards(2), 600));
            // The hook is removed before any check: a failing QVERIFY returns at once and would
            // leave it in place for what runs next.
            fileio::setHooksForTesting({});
        }
        QVERIFY(!result.outcome.ok());
        QVERIFY(book.journal().entries().isEmpty());
        QCOMPARE(book.cards().at(0)->state, CardState::Printed);
        book.close();
        temp.store().closeAll();
        // The entry has to be gone from the file too. Left there, it would be taken for a sale
        // stopped before its cards, and the next opening would sell them.
        QVERIFY(journalOnDisk(temp.dir()).isEmpty());
        QCOMPARE(cardOnDisk(temp, 1)->state, CardState::Printed);
    }
};

FEROVINE_TEST_MAIN(TestSaleJournal)
#include "tst_salejournal.moc"
