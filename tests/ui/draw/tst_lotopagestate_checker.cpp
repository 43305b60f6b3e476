// The draw page's checker and near-win line: the header follows every draw,
// undo and type change, and the checker shows the chosen card.
#include "lotofixture.h"

#include "models/qrcode.h"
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
        DrawEvening evening;
        evening.addCard(7);
        Grid other = {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                      {7, 18, 29, 0, 0, 58, 71, 0, 0},
                      {9, 0, 0, 0, 0, 65, 67, 78, 90}};
        evening.addCard(8, CardState::Sold, other, QStringLiteral("Marie"));
        evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        QSignalSpy header(page.get(), &LotoPageState::headerChanged);

        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 0 carton"));
        DrawEvening::draw(*page, {1, 12, 23, 34});
        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 1 carton"));
        DrawEvening::draw(*page, {2, 13, 24, 35});
        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 2 cartons"));
        QVERIFY(!header.isEmpty());
        page->undoLastNumber();
        QCOMPARE(page->nearWinCount(), 1);
        page->gameEdit()->setCurrentType(GameType::FullCard);
        QCOMPARE(page->nearWinCount(), 0);
        page->gameEdit()->setCurrentType(GameType::Other);
        QCOMPARE(page->nearWinText(), QString());
        page->gameEdit()->setCurrentType(GameType::Quine);

        // Card 7: the upper row misses 45.
        QVariantMap shown = page->checker()->describeCard(QStringLiteral("7"));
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
        QVERIFY(!page->checker()->isWinningCard(QStringLiteral("7")));

        DrawEvening::draw(*page, {45});
        shown = page->checker()->describeCard(QStringLiteral("7"));
        QCOMPARE(shown.value("completeRows").toInt(), 1);
        QCOMPARE(shown.value("missingText").toString(), QStringLiteral("Aucun numéro manquant (Quine)"));
        QVERIFY(page->checker()->isWinningCard(QStringLiteral("7")));

        // The verdict still follows the winners found, not the grid: with
        // Double Quine in play the card shows what it misses.
        page->gameEdit()->setCurrentType(GameType::DoubleQuine);
        shown = page->checker()->describeCard(QStringLiteral("7"));
        QCOMPARE(shown.value("missingText").toString(),
                 QStringLiteral("Numéros manquants (Double Quine) : 6, 17, 28, 59, 70"));

        QVERIFY(!page->checker()->describeCard(QStringLiteral("99")).value("found").toBool());
        QVERIFY(!page->checker()->describeCard(QStringLiteral("abc")).value("found").toBool());
    }

    // A code read by the scanner: a card of the box opens with the sound;
    // another box's card, a card not in the box or a foreign code say so.
    void scannedCodes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown"); // the value or the message

        Grid other = sampleGrid();
        other[0][0] = 2;
        QTest::newRow("card of the box") << qrPayloadText(39, sampleGrid()) << "card" << "39";
        QTest::newRow("same number, other box") << qrPayloadText(39, other) << "missing"
                                                << "Le carton n° 39 n'est pas dans la boîte de cartons";
        QTest::newRow("not in the box") << qrPayloadText(40, sampleGrid()) << "missing"
                                        << "Le carton n° 40 n'est pas dans la boîte de cartons";
        QTest::newRow("foreign code") << QByteArray("https://example.org/ticket/39") << "foreign"
                                      << "Ce code n'est pas celui d'un carton Ferovine";
        QTest::newRow("nothing read") << QByteArray() << "unreadable"
                                      << "Présentez le code du carton devant la caméra";
    }
    void scannedCodes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        DrawEvening evening;
        evening.addCard(39);
        evening.addCard(12, CardState::Printed, {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                                                 {7, 18, 29, 0, 0, 58, 71, 0, 0},
                                                 {9, 0, 0, 0, 0, 65, 67, 78, 90}},
                        std::nullopt);
        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);

        const QVariantMap answer = page->checker()->scannedCode(QString::fromUtf8(text));
        QCOMPARE(answer.value("status").toString(), status);
        QCOMPARE(answer.value(status == "card" ? "value" : "message").toString(), shown);
        QCOMPARE(sound->plays, status == "card" ? 1 : 0);
    }

    // The hall's screen: the winners' numbers from the session, the buyer's
    // name only with its option, never a phone or an e-mail; a banner per
    // new winner when winners are announced.
    void publicWinners()
    {
        DrawEvening evening;
        auto card = std::make_shared<LottoCard>(39, QStringLiteral("A"), QString(), CardState::Sold,
                                                QStringLiteral("Club"), QStringLiteral("Marie"), false,
                                                QStringLiteral("marie@example.org"),
                                                QStringLiteral("06 12 34 56 78"));
        card->numbersList = sampleGrid();
        evening.store().open(CardsBoxName)->put(card->id, Value(card));
        evening.addCard(7, CardState::Sold, {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                                             {7, 18, 29, 0, 0, 58, 71, 0, 0},
                                             {9, 0, 0, 0, 0, 65, 67, 78, 90}},
                        QStringLiteral("Paul"));
        evening.addGame({1, GameType::Quine});
        evening.addGame({2, GameType::Quine});
        auto page = evening.open();
        QSignalSpy banners(page.get(), &LotoPageState::publicBannersRequested);
        QVERIFY(!page->options()->showWinnerNames()); // off by default

        // Without the announcement: the row, no banner.
        DrawEvening::draw(*page, Row1);
        QCOMPARE(page->publicWinners(), QStringList{"39"});
        QCOMPARE(banners.size(), 0);

        page->options()->setNotifyWinners(true);
        DrawEvening::draw(*page, {2, 13, 24, 35, 46});
        QCOMPARE(page->publicWinners(), (QStringList{"39", "7"}));
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.at(0).at(0).toStringList(), QStringList{"Carton n° 7 gagnant !"});

        QSignalSpy row(page.get(), &LotoPageState::gameWinnersChanged);
        page->options()->setShowWinnerNames(true);
        QVERIFY(!row.isEmpty());
        QCOMPARE(evening.prefs().getBool(PrefKey::showWinnerNames), true);
        QCOMPARE(page->publicWinners(), (QStringList{"39 - Marie", "7 - Paul"}));
        QCOMPARE(page->publicBanner(*card), QStringLiteral("Carton n° 39 gagnant !\nMarie"));
        for (const QString &text : page->publicWinners() + QStringList{page->publicBanner(*card)}) {
            QVERIFY(!text.contains("@"));
            QVERIFY(!text.contains("06"));
        }

        // The next game starts with an empty row.
        page->progress()->show(true);
        page->progress()->confirm();
        page->waitForStorage();
        QCOMPARE(page->displayedGameNumber(), 2);
        QCOMPARE(page->publicWinners(), QStringList());
    }
};

FEROVINE_TEST_MAIN(TestLotoChecker)
#include "tst_lotopagestate_checker.moc"
