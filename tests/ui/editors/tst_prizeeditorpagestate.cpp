/*
 * Drives the prize editor's page state without any widgets: tests call the methods a user's
 * actions would trigger, then check the form fields, the list model, the notices and what ended up
 * in the box. The usual path is to seed the box, open a page on it, edit, call leave(), then read
 * the box again through the store. The tests pin down how three copies of a prize differ: the text
 * typed in the form, the prize in the page's list, and the stored record. Seeding comes before
 * opening, and leave() comes before the stored prizes are read.
 */
#include "ui/editors/prizeeditorpagestate.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/failingdisk.h"
#include "testsupport/modeltester.h"
#include "testsupport/tempevening.h"
#include "testsupport/testenv.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

using test::makePrize;

// Reduces prizes to their names in list order, so one comparison checks both which prizes are
// present and how they are sorted.
QStringList namesOf(const QList<PrizePtr> &prizes)
{
    QStringList out;
    for (const PrizePtr &p : prizes)
        out.append(p->name);
    return out;
}

} // namespace

// The prize editor's state on a private box store per test.
class TestPrizeEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempEvening> m_temp;
    // Points into the store owned by m_temp, so it is valid only between init() and cleanup().
    BoxStore *m_store = nullptr;

    // Called before openPage(), since the tests expect the seeded prizes in the list as soon as
    // start() has returned.
    void seed(const QList<PrizePtr> &prizes) { m_temp->seed(PrizesBoxName, prizes); }

    // The caller owns the page. It works on the evening held by m_temp, which outlives it because
    // cleanup() runs after the test's locals are gone.
    std::unique_ptr<PrizeEditorPageState> openPage()
    {
        auto page = std::make_unique<PrizeEditorPageState>(m_temp->evening());
        // Comes before start(), so the check is already in place when the prizes are loaded.
        test::checkModel(page->model());
        page->start();
        return page;
    }

    // The prizes box as another page would read it.
    QList<PrizePtr> storedPrizes()
    {
        // Every caller runs the page's leave() first, so what is read here is what the page left
        // behind. The returned pointers share ownership and stay usable after closeAll().
        auto prizes = m_store->open(QString::fromLatin1(PrizesBoxName))->valuesOf<Prize>();
        m_store->closeAll();
        return prizes;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so no row sees prizes
        // written by another.
        m_temp = std::make_unique<test::TempEvening>();
        QVERIFY(m_temp->isValid());
        m_store = &m_temp->store();
    }

    void cleanup()
    {
        // Cleared before the owner is reset, so the pointer does not outlive the store.
        m_store = nullptr;
        m_temp.reset();
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name") << "vin" << QStringList{"Vin rouge"};
        // Each term may match a different field: "panier" is found in the name and "ferme" in the
        // provider "La Ferme". Lower case in the query also shows that case is ignored.
        QTest::newRow("terms over name and provider") << "panier ferme" << QStringList{"Panier"};
        QTest::newRow("remarks") << "fragile" << QStringList{"Vase"};
        QTest::newRow("number and price are not searched") << "7" << QStringList{};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{"Vin rouge", "Panier", "Vase"};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        seed({makePrize("Vin rouge", "Cave", "", QStringLiteral("a")),
              makePrize("Panier", "La Ferme", "", QStringLiteral("b")),
              makePrize("Vase", "Boutique", "Fragile", QStringLiteral("c"))});
        auto page = openPage();
        // No seeded prize contains an x, so the list is narrowed to nothing first. The "empty" row
        // then proves that clearing the text brings all three prizes back, rather than that
        // nothing happened.
        page->setSearchText(QStringLiteral("x"));
        page->setSearchText(text);
        QCOMPARE(namesOf(page->shownPrizes()), expected);
        // The total ignores the search; only shownPrizes() is filtered.
        QCOMPARE(page->prizeCount(), 3);
    }

    void reopensInKeyOrder()
    {
        // Seeded as C, A, B, but the keys c, a, b decide the order on opening. A prize added
        // afterwards goes to the end of the list.
        seed({makePrize("C", "", "", QStringLiteral("c")), makePrize("A", "", "", QStringLiteral("a")),
              makePrize("B", "", "", QStringLiteral("b"))});
        auto page = openPage();
        // The parentheses keep the commas of the braced list from being read as extra macro
        // arguments.
        QCOMPARE(namesOf(page->prizeList()), (QStringList{"A", "B", "C"}));
        page->addPrize();
        QCOMPARE(namesOf(page->prizeList()), (QStringList{"A", "B", "C", "Nouveau lot"}));
    }

    void newPrizeDefaults()
    {
        seed({makePrize("Vin")});
        auto page = openPage();
        // "Nouveau lot" does not match this search, which is what makes the later count of 2
        // meaningful: "Vin" matches, and the new prize is shown regardless.
        page->setSearchText(QStringLiteral("vin"));
        page->addPrize();
        const PrizePtr prize = page->current();
        QVERIFY(prize);
        QCOMPARE(prize->name, QStringLiteral("Nouveau lot"));
        QVERIFY(!prize->number);
        QCOMPARE(prize->provider, QString());
        QCOMPARE(prize->purchasePrice, 0.0);
        QCOMPARE(prize->status, PrizeStatus::draft);
        QCOMPARE(page->nameField(), QStringLiteral("Nouveau lot"));
        // The form writes a zero price as "0,0", while the list uses two decimals, a no-break
        // space and the euro sign. The two formats are separate and both are checked.
        QCOMPARE(page->priceField(), QStringLiteral("0,0"));
        QCOMPARE(page->numberField(), QString());
        QVERIFY(!page->hasChanges());
        // Listed last, whatever the search field holds.
        QCOMPARE(page->shownCount(), 2);
        const QModelIndex row = page->model()->index(1);
        QVERIFY(!row.data(PrizeListModel::HasNumberRole).toBool());
        QCOMPARE(row.data(PrizeListModel::PriceRole).toString(), QStringLiteral("0,00\u00a0€"));
        QCOMPARE(row.data(PrizeListModel::StatusLabelRole).toString(), QStringLiteral("Brouillon"));
        page->leave();
        // The new prize reaches the box without save() being called: adding it is enough.
        QCOMPARE(storedPrizes().size(), 2);
    }

    void save_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QVariant>("expectedNumber");
        QTest::addColumn<double>("expectedPrice");
        QTest::newRow("number 7, price 12.50") << "7" << "12.50" << true << QVariant(7) << 12.5;
        // The reading of the fields is the book's (tst_prizebook): here the page's flow.
        QTest::newRow("unreadable price") << "7" << "cinquante" << false << QVariant() << 0.0;
    }

    void save()
    {
        QFETCH(QString, number);
        QFETCH(QString, price);
        QFETCH(bool, saved);
        QFETCH(QVariant, expectedNumber);
        QFETCH(double, expectedPrice);
        auto page = openPage();
        QSignalSpy notices(page.get(), &PrizeEditorPageState::notify);
        page->addPrize();
        page->setNumberField(number);
        page->setNameField(QStringLiteral("Vin"));
        page->setProviderField(QStringLiteral("Cave"));
        page->setPriceField(price);
        page->setInfoField(QStringLiteral("Rouge"));
        QVERIFY(page->hasChanges());
        // A price that does not read says so next to its field as it is typed.
        QCOMPARE(page->priceError(), saved ? QString() : PrizeTexts::PriceInvalid);
        QCOMPARE(page->save(), saved);
        // A bad price is reported through priceError() alone, not by a notice, unlike an
        // out-of-range number or a disk failure.
        QVERIFY(notices.isEmpty());
        QCOMPARE(page->hasChanges(), !saved);
        QCOMPARE(page->priceError(), saved ? QString() : PrizeTexts::PriceInvalid);
        // The form keeps what was typed.
        QCOMPARE(page->nameField(), QStringLiteral("Vin"));

        // The list shows only what is saved.
        const PrizePtr prize = page->current();
        QCOMPARE(prize->number ? QVariant(*prize->number) : QVariant(), expectedNumber);
        QCOMPARE(page->model()->index(0).data(PrizeListModel::NameRole).toString(),
                 saved ? QStringLiteral("Vin") : QStringLiteral("Nouveau lot"));
        QCOMPARE(prize->purchasePrice, expectedPrice);
        QCOMPARE(prize->additionalInfo, saved ? QStringLiteral("Rouge") : QString());
        page->leave();

        const PrizePtr stored = storedPrizes().first();
        // After a refused save the box still holds the prize as addPrize() created it, under its
        // default name.
        QCOMPARE(stored->name, saved ? QStringLiteral("Vin") : QStringLiteral("Nouveau lot"));
        QCOMPARE(stored->purchasePrice, expectedPrice);
        if (saved) {
            // Shown again, the price reads in its short form.
            auto again = openPage();
            again->selectRow(0);
            // Typed as "12.50", stored as 12.5 and shown as "12,5": a point is accepted on input,
            // a comma is used for display.
            QCOMPARE(again->priceField(), QStringLiteral("12,5"));
            QCOMPARE(again->numberField(), expectedNumber.isValid() ? QStringLiteral("7") : QString());
        }
    }

    void emptyPriceIsRefusedOnSave()
    {
        auto page = openPage();
        page->addPrize();
        page->setNameField(QStringLiteral("Vin"));
        page->setPriceField(QString());
        // An empty field says nothing until "Sauvegarder" is refused.
        QCOMPARE(page->priceError(), QString());
        QVERIFY(!page->save());
        QCOMPARE(page->priceError(), PrizeTexts::PriceInvalid);
        // Typing a readable price clears the error at once, before the next save().
        page->setPriceField(QStringLiteral("4,5"));
        QCOMPARE(page->priceError(), QString());
        QVERIFY(page->save());
        QCOMPARE(page->current()->purchasePrice, 4.5);
        // Another prize opens with a clean field.
        page->addPrize();
        page->setPriceField(QString());
        QCOMPARE(page->priceError(), QString());
    }

    void statusAndIgnore()
    {
        seed({makePrize("Vin")});
        auto page = openPage();
        page->selectRow(0);
        QCOMPARE(page->statusIndex(), 1);
        // Index 1 is the pending status of the seeded prize and index 2 is validated. The list
        // shows the new status before any save, unlike the text fields, which reach it on save().
        page->setStatus(2);
        QVERIFY(page->hasChanges());
        QCOMPARE(page->model()->index(0).data(PrizeListModel::StatusLabelRole).toString(),
                 QStringLiteral("Validé"));
        page->discard();
        QVERIFY(!page->hasChanges());
        // discard() clears the pending change but leaves the status on the prize in memory. The
        // box keeps pending, as the last check shows.
        QCOMPARE(page->current()->status, PrizeStatus::validated);
        page->leave();
        QCOMPARE(storedPrizes().first()->status, PrizeStatus::pending);
    }

    void marksAndSelectAll()
    {
        seed({makePrize("A", "", "", QStringLiteral("a")), makePrize("B", "", "", QStringLiteral("b"))});
        auto page = openPage();
        // Marking a row does not select it, so there is still no current prize.
        page->toggleMark(1);
        QCOMPARE(page->markedCount(), 1);
        QVERIFY(!page->hasCurrent());
        // With one of two rows marked, the tap marks the rest and makes the first row current.
        // With all marked, the next tap clears both the marks and the current prize.
        page->tapSelectAll();
        QCOMPARE(page->markedCount(), 2);
        QCOMPARE(page->current()->name, QStringLiteral("A"));
        QCOMPARE(page->nameField(), QStringLiteral("A"));
        page->tapSelectAll();
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());
        // A search matching nothing: 0 / 0, and a tap marks nothing.
        page->setSearchText(QStringLiteral("zzz"));
        page->tapSelectAll();
        QCOMPARE(page->markedCount(), 0);
    }

    void deletion()
    {
        QList<PrizePtr> five;
        for (int i = 0; i < 5; ++i)
            five.append(makePrize(QStringLiteral("Lot %1").arg(i)));
        seed(five);
        auto page = openPage();
        QSignalSpy asked(page.get(), &PrizeEditorPageState::deleteConfirmationRequested);
        QSignalSpy notices(page.get(), &PrizeEditorPageState::notify);

        // The current prize, with two others marked: no mark is left.
        page->toggleMark(0);
        page->toggleMark(1);
        page->selectRow(3);
        page->requestDeleteCurrent();
        // takeFirst() removes the signal from the spy, so the later isEmpty() and size() checks
        // count only newer questions. The count is 1 because marks on rows 0 and 1 play no part in
        // deleting the current prize.
        QCOMPARE(asked.takeFirst().first().toString(),
                 QStringLiteral("Êtes-vous sûr de vouloir supprimer 1 lot(s) ?"));
        page->confirmDelete();
        QCOMPARE(notices.takeFirst().first().toString(), QStringLiteral("1 lot(s) supprimé(s)"));
        QCOMPARE(page->prizeCount(), 4);
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());

        // The deletion left no current prize, so this request asks nothing.
        page->requestDeleteCurrent();
        QVERIFY(asked.isEmpty());
        page->requestDeleteAll();
        QCOMPARE(asked.takeFirst().first().toString(),
                 QStringLiteral("Êtes-vous sûr de vouloir supprimer tous les lots ?"));
        page->dismissDelete();
        // Dismissing drops the pending request, so a confirmation arriving afterwards deletes
        // nothing and 4 prizes remain.
        page->confirmDelete();
        QCOMPARE(page->prizeCount(), 4);
        page->requestDeleteAll();
        page->confirmDelete();
        QCOMPARE(notices.last().first().toString(), QStringLiteral("4 lot(s) supprimé(s)"));
        QCOMPARE(page->prizeCount(), 0);
        // Nothing to delete: no question.
        page->requestDeleteAll();
        // The one question left in the spy is from the confirmed request above, which was not
        // taken out.
        QCOMPARE(asked.size(), 1);
        page->leave();
        QVERIFY(storedPrizes().isEmpty());
    }

    // A failed write: the notice says what was not saved; the form keeps its
    // fields and its changes, the list keeps its prizes.
    // A number the box could not give back exactly: the book's refusal is
    // shown as it is, and the form keeps what was typed.
    void numberOutOfRangeIsShown()
    {
        auto page = openPage();
        QSignalSpy notices(page.get(), &PrizeEditorPageState::notify);
        page->addPrize();
        // This is 2^63 - 1: it fits a signed 64-bit integer but lies beyond 2^53 =
        // 9007199254740992, the bound quoted in the notice. The price keeps its readable default,
        // so the number alone causes the refusal.
        page->setNumberField(QStringLiteral("9223372036854775807"));
        page->setNameField(QStringLiteral("Vin"));
        QVERIFY(!page->save());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(),
                 QStringLiteral("\"Numéro du lot\" doit être un entier entre -9007199254740992 et 9007199254740992"));
        QVERIFY(page->hasChanges());
        QCOMPARE(page->numberField(), QStringLiteral("9223372036854775807"));
        QVERIFY(!page->current()->number);
        page->leave();
        QVERIFY(!storedPrizes().first()->number);
    }

    void failedWritesAreShown()
    {
        seed({makePrize("Vin")});
        auto page = openPage();
        QSignalSpy notices(page.get(), &PrizeEditorPageState::notify);
        page->selectRow(0);
        page->setNameField(QStringLiteral("Vin rouge"));
        {
            // The fault lasts for this block, so both writes inside it fail and the save() further
            // down succeeds.
            test::FailingDisk disk(test::FailingDisk::Fault::FailedFlush);
            QVERIFY(!page->save());
            page->requestDeleteAll();
            page->confirmDelete();
        }
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.at(0).at(0).toString(),
                 QStringLiteral("Le lot n'a pas pu être enregistré : erreur du disque."));
        QCOMPARE(notices.at(1).at(0).toString(),
                 QStringLiteral("La suppression n'a pas pu être enregistrée : erreur du disque."));
        QVERIFY(page->hasChanges());
        QCOMPARE(page->nameField(), QStringLiteral("Vin rouge"));
        // The prize itself still has its old name: a failed save must not leave the list ahead of
        // the box.
        QCOMPARE(page->current()->name, QStringLiteral("Vin"));
        QCOMPARE(page->model()->index(0).data(PrizeListModel::NameRole).toString(), QStringLiteral("Vin"));
        QCOMPARE(page->prizeCount(), 1);

        // Nothing is typed again; the fields kept by the form are enough for the retry.
        QVERIFY(page->save());
        page->leave();
        QCOMPARE(storedPrizes().first()->name, QStringLiteral("Vin rouge"));
    }

    void unopenedBoxKeepsPrizesInMemory()
    {
        // Declared first so that it is destroyed last, after the evening whose preferences path
        // lies inside it and the page built on that evening.
        QTemporaryDir config;
        Evening noDirectory(QString(), config.filePath(QStringLiteral("prefs.json")));
        PrizeEditorPageState page(noDirectory);
        page.start();
        QVERIFY(!page.hasBox());
        page.addPrize();
        page.setPriceField(QStringLiteral("4"));
        // Without a box, save() still succeeds and updates the prize in memory, so the page stays
        // usable.
        QVERIFY(page.save());
        QCOMPARE(page.current()->purchasePrice, 4.0);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file rather than in a header.
FEROVINE_TEST_MAIN(TestPrizeEditor)
#include "tst_prizeeditorpagestate.moc"
