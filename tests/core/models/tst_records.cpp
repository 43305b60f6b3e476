/*
 * Checks the values that cards, games and prizes hold right after construction, and the few
 * methods that change or derive them. Each test builds its own objects and shares no state with
 * the others, so they can run in any order. Expected texts are often written as literals instead
 * of the named constants, so changing a constant's text fails here.
 */
#include "models/game.h"
#include "models/ids.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "testsupport/testenv.h"

#include <QSet>

using namespace ferovine;

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void idsAreRandomVersion4()
    {
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString id = newId();
            QVERIFY2(isVersion4Id(id), qPrintable(id));
            QCOMPARE(id.size(), 36);
            seen.insert(id);
        }
        // The set drops duplicates, so a single repeated id among the 1000 would make it smaller.
        QCOMPARE(seen.size(), 1000);
        // Refused for its version digit, 1 instead of 4; the next one has the right digit but an
        // uppercase A.
        QVERIFY(!isVersion4Id(QStringLiteral("00000000-0000-1000-8000-000000000000")));
        QVERIFY(!isVersion4Id(QStringLiteral("0000000A-0000-4000-8000-000000000000")));
    }

    // Equal arguments still give distinct ids, and the grid stays empty until someone fills it.
    void cardConstructor()
    {
        LottoCard a(12, "Lot A", "", CardState::New, "Club", std::nullopt, false);
        LottoCard b(12, "Lot A", "", CardState::New, "Club", std::nullopt, false);
        QVERIFY(a.id != b.id);
        QCOMPARE(a.number, 12);
        QVERIFY(a.numbersList.isEmpty());
        QCOMPARE(a.batch, QStringLiteral("Lot A"));
        QCOMPARE(a.state, QStringLiteral("Nouveau"));
        QVERIFY(!a.buyer && !a.phone && !a.email && !a.price);
        QVERIFY(!a.flatNumbersList && !a.qrcodeImage && !a.qrcodeImageBytes && !a.notes);
        QVERIFY(!a.boxLink);

        // Email comes before phone in the arguments and both are strings, so a swap would compile;
        // the distinct values reveal it.
        LottoCard sold(3, "", "", CardState::Sold, "", QStringLiteral("Marie"), true,
                       QStringLiteral("m@x.fr"), QStringLiteral("0600"), 2.5);
        QCOMPARE(*sold.buyer, QStringLiteral("Marie"));
        QCOMPARE(*sold.email, QStringLiteral("m@x.fr"));
        QCOMPARE(*sold.phone, QStringLiteral("0600"));
        QCOMPARE(*sold.price, 2.5);
        QVERIFY(sold.winner);
    }

    void gameDefaultsAndLifecycle()
    {
        Game g(1, "Partie 1", GameType::Quine, "Un jambon", false, false, GameState::Draft, {}, "");
        QVERIFY(isVersion4Id(g.id));
        QVERIFY(g.resetGame);
        QCOMPARE(g.winner, QString(""));
        QVERIFY(g.prizeIds.isEmpty());

        g.start();
        QVERIFY(g.started);
        QCOMPARE(g.state, QStringLiteral("started"));
        g.finish();
        QVERIFY(g.done && g.started);
        QCOMPARE(g.state, QStringLiteral("done"));

        // The game above had already been started, so only one finished straight from draft can
        // show this.
        Game draftDone(2, "", "", "", false, false, GameState::Draft, {}, "");
        draftDone.finish();
        QVERIFY2(!draftDone.started, "finish leaves started unchanged");
    }

    // The manual text replaces the type only when the type is exactly "Autre": "autre" is returned
    // as it is, and an empty manual text gives an empty result, not "Autre".
    void gameType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeManual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quine") << "Quine" << "ignoré" << "Quine";
        QTest::newRow("autre") << "Autre" << "Quine" << "Quine";
        QTest::newRow("autre vide") << "Autre" << "" << "";
        QTest::newRow("autre en minuscules") << "autre" << "Carton plein" << "autre";
        QTest::newRow("vide") << "" << "Quine" << "";
    }
    void gameType()
    {
        QFETCH(QString, type);
        QFETCH(QString, typeManual);
        QFETCH(QString, expected);
        Game g(1, "", type, "", false, false, GameState::Draft, {}, typeManual);
        QCOMPARE(g.getType(), expected);
    }

    void prizeConstructor()
    {
        // Without a status the prize becomes a draft, whereas a missing number stays missing.
        Prize p("Panier garni", "Boulangerie", 25.0, std::nullopt, std::nullopt);
        QCOMPARE(p.status, PrizeStatus::draft);
        QVERIFY(!p.number);
        QVERIFY(isVersion4Id(p.id));
        QCOMPARE(p.additionalInfo, QString(""));

        // An id passed in is kept, not replaced by a new one.
        Prize kept("Vélo", "Mairie", 120.0, PrizeStatus::validated, 4,
                   QStringLiteral("00000000-0000-4000-8000-000000000000"), "à retirer");
        QCOMPARE(kept.id, QStringLiteral("00000000-0000-4000-8000-000000000000"));
        QCOMPARE(kept.status, PrizeStatus::validated);
        QCOMPARE(*kept.number, 4);
        QCOMPARE(kept.additionalInfo, QStringLiteral("à retirer"));
    }
};

FEROVINE_TEST_MAIN(TestRecords)
#include "tst_records.moc"
