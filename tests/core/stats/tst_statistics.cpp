/*
 * Feeds small hand-made lists of games, cards and prizes to computeStatistics and compares the
 * counts, sums, buyer totals and display texts with figures worked out by hand. The texts come
 * from shareText and moneyText, which the tests call on the fields of the computed result, so
 * rounding and formatting are checked apart from the summing. Two data-driven pairs then check
 * percentages and amounts alone, with edge values around the rounding limits. The tests share no
 * state, so they can run in any order.
 */
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "shell/pricetext.h"
#include "stats/statistics.h"
#include "testsupport/testenv.h"

using namespace ferovine;

namespace {

// Only state and price vary. The buyer is not among the arguments, so tests that need one set it
// on the returned card.
LottoCard card(const QString &state, std::optional<double> price)
{
    return LottoCard(1, QString(), QString(), state, QString(), std::nullopt, false, std::nullopt,
                     std::nullopt, price);
}

Prize prize(double purchasePrice, PrizeStatus status)
{
    return Prize(QStringLiteral("Panier garni"), QString(), purchasePrice, status, 1);
}

Game game()
{
    return Game(1, QStringLiteral("Partie 1"), GameType::Quine, QString(), false, false,
                GameState::Draft, {}, QString());
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT

private slots:
    // With nothing counted the money texts still show 0.00€, while the share texts are empty
    // because a percentage of zero cards or prizes has no meaning.
    void noDataGivesZeros()
    {
        const Statistics s = computeStatistics({}, {}, {});
        QCOMPARE(s, Statistics{});
        QCOMPARE(moneyText(s.expenses, false), QStringLiteral("0.00€"));
        QCOMPARE(moneyText(s.profit(), false), QStringLiteral("0.00€"));
        QVERIFY(moneyTextIsNonNegative(moneyText(s.profit(), false)));
        QVERIFY(shareText(s.soldCards, s.cards, SoldShareSuffix).isEmpty());
        QVERIFY(shareText(s.validatedPrizes, s.prizes, ValidatedShareSuffix).isEmpty());
    }

    // Two sold cards at 2.00, one sold card without a price, one printed card
    // that keeps the price of a cancelled sale; two prizes, one validated.
    void eveningFigures()
    {
        // Receipts are 2.0 + 2.0 = 4.0: the sold card without a price adds nothing but still
        // counts as sold, and the prices of unsold cards are left out. The state "vendu" is not
        // the sold state, so its 9.0 is ignored although the card counts among the six. Profit is
        // then 4.0 - 15.5 = -11.5.
        const QList<LottoCard> cards{card(CardState::Sold, 2.0), card(CardState::Sold, 2.0),
                                     card(CardState::Sold, std::nullopt),
                                     card(CardState::Printed, 2.0), card(CardState::New, 5.0),
                                     card(QStringLiteral("vendu"), 9.0)};
        const QList<Prize> prizes{prize(10.0, PrizeStatus::validated),
                                  prize(5.5, PrizeStatus::pending)};
        const Statistics s = computeStatistics({game(), game(), game()}, cards, prizes);

        QCOMPARE(s.games, 3);
        QCOMPARE(s.cards, 6);
        QCOMPARE(s.soldCards, 3);
        QCOMPARE(s.receipts, 4.0);
        QCOMPARE(s.prizes, 2);
        QCOMPARE(s.validatedPrizes, 1);
        QCOMPARE(s.expenses, 15.5);
        QCOMPARE(shareText(s.soldCards, s.cards, SoldShareSuffix), QStringLiteral("50% vendus"));
        QCOMPARE(shareText(s.validatedPrizes, s.prizes, ValidatedShareSuffix),
                 QStringLiteral("50% validés"));
        QCOMPARE(moneyText(s.receipts, false), QStringLiteral("4.00€"));
        QCOMPARE(moneyText(s.expenses, false), QStringLiteral("15.50€"));
        QCOMPARE(moneyText(s.profit(), false), QStringLiteral("-11.50€"));
        QVERIFY(!moneyTextIsNonNegative(moneyText(s.profit(), false)));
    }

    void threeCardsTwoSold()
    {
        const Statistics s = computeStatistics(
            {}, {card(CardState::Sold, 2.0), card(CardState::Sold, 2.0), card(CardState::New, {})},
            {});
        QCOMPARE(shareText(s.soldCards, s.cards, SoldShareSuffix), QStringLiteral("67% vendus"));
        QCOMPARE(moneyText(s.receipts, false), QStringLiteral("4.00€"));
    }

    // Sold cards only, grouped by the trimmed name, in alphabetical order
    // whatever the case and accents, numbers by value; the sales without a name
    // last, together.
    void buyersAndAveragePrice()
    {
        // A null buyer leaves the card as the constructor made it, whereas "" stores an empty
        // name. Both must end up in the same unnamed group.
        const auto sold = [](const char *buyer, std::optional<double> price, const QString &state = CardState::Sold) {
            LottoCard c = card(state, price);
            if (buyer)
                c.buyer = QString::fromUtf8(buyer);
            return c;
        };
        const QList<LottoCard> cards{sold("martin", 2.0), sold("Émile", 1.5), sold(" Émile ", 2.5),
                                     sold("Table 10", 1.0), sold("Table 9", 1.0),
                                     sold(nullptr, 3.0), sold("Zoé", std::nullopt), sold("", 1.0),
                                     sold("Albert", 9.0, CardState::Printed)};
        const Statistics s = computeStatistics({}, cards, {});
        // " Émile " joins "Émile" once trimmed, giving 1.5 + 2.5 = 4.0. Zoé is listed with a total
        // of 0.0 because a sale without a price is still a sale, and Albert is missing because his
        // card is only printed. The unnamed pair adds up to 3.0 + 1.0.
        QCOMPARE(s.buyers, (QList<BuyerTotal>{{QStringLiteral("Émile"), 2, 4.0},
                                              {QStringLiteral("martin"), 1, 2.0},
                                              {QStringLiteral("Table 9"), 1, 1.0},
                                              {QStringLiteral("Table 10"), 1, 1.0},
                                              {QStringLiteral("Zoé"), 1, 0.0},
                                              {QString(), 2, 4.0}}));
        // The divisor is all eight sold cards, including Zoé's without a price, so the average is
        // 1.5 and not 12.0 / 7.
        QCOMPARE(s.averagePrice(), 12.0 / 8);
        // Without sold cards the average is 0.0, not the result of a division by zero.
        QCOMPARE(computeStatistics({}, {}, {}).averagePrice(), 0.0);
    }

    void prizeStatusCounts()
    {
        // Every prize counts in the expenses, whatever its status; a prize
        // without a status is a draft.
        const QList<Prize> prizes{prize(1.25, PrizeStatus::draft), prize(2.0, PrizeStatus::pending),
                                  Prize(QStringLiteral("Vélo"), QString(), 3.0, std::nullopt, {}),
                                  prize(4.0, PrizeStatus::validated),
                                  prize(0.0, PrizeStatus::validated)};
        // The sum is 1.25 + 2.0 + 3.0 + 4.0 + 0.0 = 10.25. The prize that cost nothing still
        // counts as validated, which makes 2 of 5, or 40%.
        const Statistics s = computeStatistics({}, {}, prizes);
        QCOMPARE(s.prizes, 5);
        QCOMPARE(s.validatedPrizes, 2);
        QCOMPARE(s.expenses, 10.25);
        QCOMPARE(shareText(s.validatedPrizes, s.prizes, ValidatedShareSuffix),
                 QStringLiteral("40% validés"));
    }

    // Exact halves round up, so 12.5 becomes 13 and 14.5 becomes 15. At the ends, 1 of 201 is just
    // below 0.5 and shows 0, while 199 of 200 shows 100 although one is lacking.
    void shares_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<qint64>("percent");
        QTest::newRow("1 of 8 is 12.5") << qint64(1) << qint64(8) << qint64(13);
        QTest::newRow("3 of 8 is 37.5") << qint64(3) << qint64(8) << qint64(38);
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << qint64(67);
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << qint64(33);
        // A floating-point quotient gives 57.49999... here.
        QTest::newRow("23 of 40 is 57.5") << qint64(23) << qint64(40) << qint64(58);
        QTest::newRow("29 of 200 is 14.5") << qint64(29) << qint64(200) << qint64(15);
        QTest::newRow("1 of 201") << qint64(1) << qint64(201) << qint64(0);
        QTest::newRow("1 of 200 is 0.5") << qint64(1) << qint64(200) << qint64(1);
        QTest::newRow("199 of 200 is 99.5") << qint64(199) << qint64(200) << qint64(100);
        QTest::newRow("none") << qint64(0) << qint64(7) << qint64(0);
        QTest::newRow("all") << qint64(10000) << qint64(10000) << qint64(100);
    }
    void shares()
    {
        QFETCH(qint64, part);
        QFETCH(qint64, whole);
        QFETCH(qint64, percent);
        QCOMPARE(sharePercent(part, whole), std::optional<qint64>(percent));
        QCOMPARE(shareText(part, whole, SoldShareSuffix), QString::number(percent) + "% vendus");
    }

    // A whole of zero or below gives no percentage at all, even when the part is positive, so
    // callers must handle the empty optional.
    void noShareWithoutWhole()
    {
        QCOMPARE(sharePercent(0, 0), std::nullopt);
        QCOMPARE(sharePercent(3, -1), std::nullopt);
    }

    void moneyTexts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nonNegative");
        QTest::newRow("12.5") << 12.5 << "12.50€" << true;
        QTest::newRow("-3") << -3.0 << "-3.00€" << false;
        QTest::newRow("zero") << 0.0 << "0.00€" << true;
        QTest::newRow("no grouping") << 1234567.891 << "1234567.89€" << true;
        // The sign is judged on the rounded text, not on the amount: -0.004 prints as -0.00€ and
        // counts as non-negative, while -0.006 reaches -0.01€ and does not. The next row gets the
        // same result from a tiny negative remainder of binary arithmetic.
        QTest::newRow("rounds to -0.00") << -0.004 << "-0.00€" << true;
        QTest::newRow("float residue") << 0.3 - (0.1 + 0.2) << "-0.00€" << true;
        QTest::newRow("rounds to -0.01") << -0.006 << "-0.01€" << false;
        QTest::newRow("cents") << 0.07 << "0.07€" << true;
    }
    void moneyTexts()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QFETCH(bool, nonNegative);
        QCOMPARE(moneyText(amount, false), text);
        QCOMPARE(moneyTextIsNonNegative(moneyText(amount, false)), nonNegative);
    }
};

// The test class is declared in a source file, so the moc output has to be included after it for
// its Q_OBJECT code to be built.
FEROVINE_TEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
