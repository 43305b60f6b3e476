/*
 * Drives a PrizeBook through creation, saving, status changes and deletion, then compares the
 * prizes it holds in memory with those read back from the box's file. Seeding writes to the store
 * before the book opens, the book is then the one to change prizes, and storedPrizes() reads the
 * file independently of it. A prize pointer taken from the book stays in use across later calls,
 * so the checks also see edits made in place. The failure tests add a faulty disk around a single
 * operation and expect both memory and file to be unchanged.
 */
#include "prizes/prizebook.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/records.h"
#include "testsupport/failingdisk.h"
#include "testsupport/tempstore.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

using test::makePrize;


// Every field that a write could change, one line per prize, sorted.
QStringList describe(const QList<PrizePtr> &prizes)
{
    QStringList out;
    // An unset number prints as "-" and an unset status as -1, so neither can be mistaken for a
    // number 0 or for a real status value of 0.
    for (const PrizePtr &p : prizes)
        out.append(QStringLiteral("%1 n=%2 %3/%4 %5 %6 status=%7")
                       .arg(p->id, p->number ? QString::number(*p->number) : QStringLiteral("-"),
                            p->name, p->provider, QString::number(p->purchasePrice),
                            p->additionalInfo)
                       .arg(p->status ? int(*p->status) : -1));
    // Sorting makes the comparison independent of order, so the file and the book may list the
    // same prizes differently and still match.
    out.sort();
    return out;
}

// Keeps the order of the list, unlike describe(), so that a test can check the order itself.
QStringList namesOf(const QList<PrizePtr> &prizes)
{
    QStringList out;
    for (const PrizePtr &p : prizes)
        out.append(p->name);
    return out;
}

} // namespace

// The prizes of the evening on a private box store per test: creation, the
// form's reading and save, the status, deletion, and every write path on a
// failing disk.
class TestPrizeBook : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempStore> m_temp;

    // Has to run before openBook(), so that the book finds these prizes when it opens.
    void seed(const QList<PrizePtr> &prizes) { m_temp->seed(PrizesBoxName, prizes); }

    // The book works on the store owned by m_temp. Tests keep it in a local variable, so it is
    // destroyed before cleanup() releases that store.
    std::unique_ptr<PrizeBook> openBook()
    {
        auto book = std::make_unique<PrizeBook>(m_temp->store());
        book->open();
        return book;
    }

    // The prizes box as its file holds it (the book may keep the box open).
    QList<PrizePtr> storedPrizes() { return m_temp->onDisk<Prize>(PrizesBoxName); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // prizes left by another. A failed QVERIFY here skips the test function.
    void init()
    {
        m_temp = std::make_unique<test::TempStore>();
        QVERIFY(m_temp->isValid());
    }

    void cleanup() { m_temp.reset(); }

    void opensInKeyOrderAndAppendsNewPrizes()
    {
        // Seeded in the order c, a, b and expected back as A, B, C, so insertion order cannot
        // satisfy the check.
        seed({makePrize("C", "Cave", "Rouge", QStringLiteral("c")), makePrize("A", "Cave", "Rouge", QStringLiteral("a")),
              makePrize("B", "Cave", "Rouge", QStringLiteral("b"))});
        auto book = openBook();
        QVERIFY(book->hasBox());
        QCOMPARE(namesOf(book->prizes()), (QStringList{"A", "B", "C"}));

        const PrizeBook::Creation created = book->createPrize();
        QVERIFY(created.outcome.ok());
        const PrizePtr prize = created.prize;
        QCOMPARE(namesOf(book->prizes()), (QStringList{"A", "B", "C", "Nouveau lot"}));
        // A new prize has no number at all, which is different from having number 0.
        QVERIFY(!prize->number);
        QCOMPARE(prize->provider, QString());
        QCOMPARE(prize->purchasePrice, 0.0);
        QCOMPARE(prize->additionalInfo, QString());
        QCOMPARE(prize->status, PrizeStatus::draft);
        // No save() has been called yet: createPrize() must itself have written the new prize to
        // the file.
        QCOMPARE(describe(storedPrizes()), describe(book->prizes()));

        // The form is text: the missing number becomes an empty field and the price 0.0 becomes
        // "0,0", with a decimal comma and one decimal.
        const PrizeForm form = PrizeBook::formOf(*prize);
        QCOMPARE(form, (PrizeForm{QString(), QStringLiteral("Nouveau lot"), QString(),
                                  QStringLiteral("0,0"), QString()}));
    }

    // Refused rows expect the values of a freshly created prize, not those typed: "7" with price
    // "abc" leaves no number and a price of 0. An empty QVariant stands for no number.
    void save_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QVariant>("expectedNumber");
        QTest::addColumn<double>("expectedPrice");
        QTest::addColumn<QString>("priceField");
        QTest::newRow("number 7, price 12.50") << "7" << "12.50" << true << QVariant(7) << 12.5 << "12,5";
        // Text that is not a whole number does not block the save; the prize is simply stored
        // without a number.
        QTest::newRow("number 7a: no number") << "7a" << "12" << true << QVariant() << 12.0 << "12,0";
        QTest::newRow("decimal comma") << " 7 " << "12,50" << true << QVariant(7) << 12.5 << "12,5";
        QTest::newRow("spaces around the price") << "" << " 3.2 " << true << QVariant() << 3.2 << "3,2";
        QTest::newRow("letters") << "7" << "abc" << false << QVariant() << 0.0 << "0,0";
        QTest::newRow("empty price") << "" << "" << false << QVariant() << 0.0 << "0,0";
        QTest::newRow("infinite") << "7" << "inf" << false << QVariant() << 0.0 << "0,0";
    }

    void save()
    {
        QFETCH(QString, number);
        QFETCH(QString, price);
        QFETCH(bool, saved);
        QFETCH(QVariant, expectedNumber);
        QFETCH(double, expectedPrice);
        QFETCH(QString, priceField);
        auto book = openBook();
        const PrizePtr prize = book->createPrize().prize;
        const PrizeBook::Saving saving =
            book->save(prize, {number, QStringLiteral("Vin"), QStringLiteral("Cave"), price,
                               QStringLiteral("Rouge")});
        // An unreadable price is not an error in the outcome: the outcome stays ok, while saved()
        // is false and unreadablePrice is set. A caller that checks only the outcome would miss
        // the refusal.
        QVERIFY(saving.outcome.ok());
        QCOMPARE(saving.saved(), saved);
        QCOMPARE(saving.unreadablePrice, !saved);

        // With a price that does not read, nothing is taken: the prize in
        // memory stays what the box holds.
        QCOMPARE(prize->number ? QVariant(*prize->number) : QVariant(), expectedNumber);
        QCOMPARE(prize->name, saved ? QStringLiteral("Vin") : QStringLiteral("Nouveau lot"));
        QCOMPARE(prize->provider, saved ? QStringLiteral("Cave") : QString());
        QCOMPARE(prize->purchasePrice, expectedPrice);
        QCOMPARE(prize->additionalInfo, saved ? QStringLiteral("Rouge") : QString());
        // The form is rebuilt from the stored double, not from the typed text: "12.50" is read as
        // 12.5 and shown again as "12,5".
        QCOMPARE(PrizeBook::formOf(*prize).price, priceField);

        // The store started empty and one prize was created, so the first stored prize is the one
        // under test.
        const PrizePtr stored = storedPrizes().first();
        QCOMPARE(stored->name, saved ? QStringLiteral("Vin") : QStringLiteral("Nouveau lot"));
        QCOMPARE(stored->purchasePrice, expectedPrice);
    }

    // The number field: any whole number the box gives back exactly is a
    // label; a larger one is refused by name before anything is taken.
    void saveNumberRange_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("taken"); // "": no number, "refused": the save is refused
        QTest::newRow("2^53") << "9007199254740992" << "9007199254740992";
        QTest::newRow("-2^53") << "-9007199254740992" << "-9007199254740992";
        // The first whole number a double cannot hold: it would come back as 9007199254740992, a
        // different label.
        QTest::newRow("2^53 + 1") << "9007199254740993" << "refused";
        QTest::newRow("2^63 - 1") << "9223372036854775807" << "refused";
        // Too large even for a 64-bit integer, but still a whole number, so it must be refused and
        // not treated as text without a number.
        QTest::newRow("beyond 64 bits") << "-99999999999999999999" << "refused";
        QTest::newRow("-1") << "-1" << "-1";
        QTest::newRow("0") << "0" << "0";
        // Not written as plain digits, so it is handled like "7a": the save succeeds and the
        // number is left unset.
        QTest::newRow("1e400: no whole number") << "1e400" << "";
    }
    void saveNumberRange()
    {
        QFETCH(QString, number);
        QFETCH(QString, taken);
        auto book = openBook();
        const PrizePtr prize = book->createPrize().prize;
        const PrizeBook::Saving saving =
            book->save(prize, {number, QStringLiteral("Vin"), QStringLiteral("Cave"), QStringLiteral("5"), QString()});
        const bool refused = taken == QLatin1String("refused");
        // Unlike an unreadable price, a number out of range is reported through the outcome, with
        // a message naming the field and both limits.
        QCOMPARE(saving.outcome.error,
                 refused ? QStringLiteral("\"Numéro du lot\" doit être un entier entre -9007199254740992 et 9007199254740992")
                         : QString());
        QCOMPARE(saving.saved(), !refused);
        // Refused: the prize in memory and in the box is the new one still.
        QCOMPARE(prize->name, refused ? QStringLiteral("Nouveau lot") : QStringLiteral("Vin"));
        const PrizePtr stored = storedPrizes().first();
        // Compared as text so that an unset number and the empty expected value are equal.
        QCOMPARE(stored->number ? QString::number(*stored->number) : QString(), refused ? QString() : taken);
        QCOMPARE(prize->number, stored->number);
    }

    void statusIsWrittenBySave()
    {
        seed({makePrize("Vin", "Cave", "Rouge")});
        auto book = openBook();
        const PrizePtr prize = book->prizes().first();
        // setStatus() changes only the prize in memory; the file keeps pending until save() writes
        // the prize.
        book->setStatus(prize, PrizeStatus::validated);
        QCOMPARE(prize->status, PrizeStatus::validated);
        QCOMPARE(storedPrizes().first()->status, PrizeStatus::pending);
        // Saving the form just read from the prize leaves its fields as they were, so the status
        // is the change being written.
        QVERIFY(book->save(prize, PrizeBook::formOf(*prize)).saved());
        QCOMPARE(storedPrizes().first()->status, PrizeStatus::validated);
        // The box holds copies: later edits in memory do not reach it.
        book->setStatus(prize, PrizeStatus::draft);
        // Reads the opened box, not the file: if the box shared the book's object, it would show
        // draft here while the file still said validated.
        QCOMPARE(m_temp->store().openedBox(QString::fromLatin1(PrizesBoxName))
                     ->get(BoxKey(prize->id))->record<Prize>()->status,
                 PrizeStatus::validated);
    }

    void deletion()
    {
        QList<PrizePtr> five;
        for (int i = 0; i < 5; ++i)
            five.append(makePrize(QStringLiteral("Lot %1").arg(i), "Cave", "Rouge"));
        seed(five);
        auto book = openBook();
        // Removes one prize from the middle first, then all the remaining ones in a single call,
        // checking memory and file after each step.
        QVERIFY(book->removePrizes({book->prizes().at(3)}).ok());
        QCOMPARE(book->prizes().size(), 4);
        QCOMPARE(storedPrizes().size(), 4);
        QVERIFY(book->removePrizes(book->prizes()).ok());
        QVERIFY(book->prizes().isEmpty());
        QVERIFY(storedPrizes().isEmpty());
    }

    void unopenedBoxKeepsPrizesInMemory()
    {
        BoxStore noDirectory;
        // The adapters are registered as usual, so the missing directory is what keeps the box
        // from opening.
        registerRecordAdapters(noDirectory);
        PrizeBook book(noDirectory);
        book.open();
        QVERIFY(!book.hasBox());
        const PrizePtr prize = book.createPrize().prize;
        QVERIFY(prize);
        // Without a box there is nothing to write, yet creation, saving and removal still succeed
        // on the list in memory.
        QVERIFY(book.save(prize, {QString(), QStringLiteral("Vin"), QString(), QStringLiteral("4"),
                                  QString()})
                    .saved());
        QCOMPARE(prize->purchasePrice, 4.0);
        QVERIFY(book.removePrizes({prize}).ok());
        QVERIFY(book.prizes().isEmpty());
    }

    // Every write path on a failing disk: the French outcome, memory as it
    // was, and the box on the disk as it was.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("failedFlush");
        QTest::addColumn<QString>("expected");
        // Three paths under two faults give six rows. The path selects the start of the message
        // and the fault its end: "create, full disk" expects "Le lot n'a pas pu être enregistré :
        // disque plein."
        for (const bool flush : {false, true}) {
            const QString reason = flush ? QStringLiteral(" : erreur du disque.")
                                         : QStringLiteral(" : disque plein.");
            const char *fault = flush ? "failed flush" : "full disk";
            const auto row = [&](const char *path, const QString &what) {
                QTest::addRow("%s, %s", path, fault) << QString::fromLatin1(path) << flush << what + reason;
            };
            row("create", QStringLiteral("Le lot n'a pas pu être enregistré"));
            row("save", QStringLiteral("Le lot n'a pas pu être enregistré"));
            row("delete", QStringLiteral("La suppression n'a pas pu être enregistrée"));
        }
    }

    void writeFailures()
    {
        QFETCH(QString, path);
        QFETCH(bool, failedFlush);
        QFETCH(QString, expected);
        seed({makePrize("A", "Cave", "Rouge", QStringLiteral("a")), makePrize("B", "Cave", "Rouge", QStringLiteral("b"))});
        auto book = openBook();
        const PrizePtr first = book->prizes().first();
        // Kept as text because the list holds shared pointers: a copy of the list would change
        // along with the prizes and hide an edit that was not undone.
        const QStringList before = describe(book->prizes());

        Outcome outcome;
        {
            // The faulty disk lives only in this block, after the book has opened normally and
            // before the results are read back. The outcome is declared outside so that it
            // survives the block.
            test::FailingDisk disk(failedFlush ? test::FailingDisk::Fault::FailedFlush
                                               : test::FailingDisk::Fault::FullDisk);
            if (path == QLatin1String("create")) {
                const PrizeBook::Creation created = book->createPrize();
                // A failed creation hands back no prize, so the caller cannot go on editing one
                // that was never stored.
                QVERIFY(!created.prize);
                outcome = created.outcome;
            } else if (path == QLatin1String("save")) {
                const PrizeBook::Saving saving =
                    book->save(first, {QStringLiteral("9"), QStringLiteral("Vin"),
                                       QStringLiteral("Cave"), QStringLiteral("5"), QString()});
                QVERIFY(!saving.saved());
                // The price "5" is readable, so the failure must be reported by the outcome and
                // not as a price problem.
                QVERIFY(!saving.unreadablePrice);
                outcome = saving.outcome;
            } else {
                outcome = book->removePrizes(book->prizes());
            }
        }
        QCOMPARE(outcome.error, expected);
        QCOMPARE(describe(book->prizes()), before);
        // Compares pointers: the book must still hold the same object, not an equal replacement,
        // or pointers kept by callers would no longer refer to its prizes.
        QCOMPARE(book->prizes().first(), first);
        QCOMPARE(describe(storedPrizes()), before);
        // Closing must not write the failed change late, so the file is compared once more
        // afterwards.
        book->close();
        QCOMPARE(describe(storedPrizes()), before);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
FEROVINE_TEST_MAIN(TestPrizeBook)
#include "tst_prizebook.moc"
