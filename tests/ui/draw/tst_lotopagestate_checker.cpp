// The draw page's checker and near-win line: the header follows every draw,
// undo and type change, and the checker shows the chosen card.
#include "lotofixture.h"

#include "testsupport/testenv.h"

using namespace ferovine;
using namespace lototest;

class TestLotoChecker : public QObject {
    Q_OBJECT

private slots:
    // On the page: the header line follows every draw, undo and type change;
    // the checker shows the chosen card and keeps its verdict.
    void onThePage()
    {
        Evening evening;
        evening.addCard(7);
        Grid other = {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                      {7, 18, 29, 0, 0, 58, 71, 0, 0},
                      {9, 0, 0, 0, 0, 65, 67, 78, 90}};
        evening.addCard(8, CardState::Sold, other, QStringLiteral("Marie"));
        evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        QSignalSpy header(page.get(), &LotoPageState::headerChanged);

        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 0 carton"));
        Evening::draw(*page, {1, 12, 23, 34});
        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 1 carton"));
        Evening::draw(*page, {2, 13, 24, 35});
        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 2 cartons"));
        QVERIFY(!header.isEmpty());
        page->undoLastNumber();
        QCOMPARE(page->nearWinCount(), 1);
        page->setCurrentType(GameType::FullCard);
        QCOMPARE(page->nearWinCount(), 0);
        page->setCurrentType(GameType::Other);
        QCOMPARE(page->nearWinText(), QString());
        page->setCurrentType(GameType::Quine);

        // Card 7: the upper row misses 45.
        QVariantMap shown = page->describeCard(QStringLiteral("7"));
        QVERIFY(shown.value("found").toBool());
        QCOMPARE(shown.value("number").toLongLong(), 7);
        QCOMPARE(shown.value("buyer").toString(), QStringLiteral("Jean"));
        const QVariantList rows = shown.value("rows").toList();
        QCOMPARE(rows.size(), 3);
        const QVariantList first = rows.at(0).toList();
        QCOMPARE(first.size(), 9);
        QCOMPARE(first.at(1).toMap().value("value").toLongLong(), 12);
        QVERIFY(first.at(1).toMap().value("drawn").toBool());
        QVERIFY(!first.at(4).toMap().value("drawn").toBool()); // 45
        QVERIFY(!first.at(5).toMap().value("drawn").toBool()); // a blank
        QCOMPARE(shown.value("rowsText").toString(), QStringLiteral("Lignes complètes : 0 / 3"));
        QCOMPARE(shown.value("missingText").toString(), QStringLiteral("Numéros manquants (Quine) : 45"));
        QVERIFY(!page->isWinningCard(QStringLiteral("7")));

        Evening::draw(*page, {45});
        shown = page->describeCard(QStringLiteral("7"));
        QCOMPARE(shown.value("completeRows").toInt(), 1);
        QCOMPARE(shown.value("missingText").toString(), QStringLiteral("Aucun numéro manquant (Quine)"));
        QVERIFY(page->isWinningCard(QStringLiteral("7")));

        // The verdict still follows the winners found, not the grid: with
        // Double Quine in play the card shows what it misses.
        page->setCurrentType(GameType::DoubleQuine);
        shown = page->describeCard(QStringLiteral("7"));
        QCOMPARE(shown.value("missingText").toString(),
                 QStringLiteral("Numéros manquants (Double Quine) : 6, 17, 28, 59, 70"));

        QVERIFY(!page->describeCard(QStringLiteral("99")).value("found").toBool());
        QVERIFY(!page->describeCard(QStringLiteral("abc")).value("found").toBool());
    }
};

FEROVINE_TEST_MAIN(TestLotoChecker)
#include "tst_lotopagestate_checker.moc"
