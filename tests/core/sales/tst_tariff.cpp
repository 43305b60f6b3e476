// Tariffs: the spread of a price over its cards, the stake rule, the stored
// form and the settings that keep them.
#include "evening/settings.h"
#include "sales/tariff.h"
#include "shell/preferences.h"
#include "testsupport/testenv.h"

#include <QTemporaryDir>
#include <numeric>

using namespace ferovine;

// Functions ending in _data fill a table, and Qt Test runs the function of the same name once for
// each row. QFETCH finds a column by its name and needs exactly the type given to addColumn, hence
// the qint64(...) around the amounts.
class TestTariff : public QObject {
    Q_OBJECT

private slots:
    void spreadIsExactToTheCent_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<qint64>>("shares");
        QTest::newRow("8 € over 3") << qint64(800) << 3 << QList<qint64>{267, 267, 266};
        QTest::newRow("15 € over a planche of 6") << qint64(1500) << 6 << QList<qint64>{250, 250, 250, 250, 250, 250};
        QTest::newRow("10 € over 3") << qint64(1000) << 3 << QList<qint64>{334, 333, 333};
        // 1000 / 6 is 166 with 4 cents left over, and the first four cards take one extra cent
        // each: 4 x 167 + 2 x 166 = 1000. The larger shares come first, so the order of the list
        // matters to the comparison.
        QTest::newRow("10 € over 6") << qint64(1000) << 6 << QList<qint64>{167, 167, 167, 167, 166, 166};
        QTest::newRow("one card") << qint64(300) << 1 << QList<qint64>{300};
        // 2 / 3 is 0 with 2 left over, so two cards get one cent and the last gets none. A share
        // of zero is valid and keeps its place in the list.
        QTest::newRow("fewer cents than cards") << qint64(2) << 3 << QList<qint64>{1, 1, 0};
        QTest::newRow("free") << qint64(0) << 2 << QList<qint64>{0, 0};
        QTest::newRow("20 € over 7") << qint64(2000) << 7 << QList<qint64>{286, 286, 286, 286, 286, 285, 285};
        // With no card there is nothing to divide by, and the result is an empty list.
        QTest::newRow("no card") << qint64(800) << 0 << QList<qint64>{};
    }
    void spreadIsExactToTheCent()
    {
        QFETCH(qint64, total);
        QFETCH(int, count);
        QFETCH(QList<qint64>, shares);
        const QList<qint64> got = spreadCents(total, count);
        QCOMPARE(got, shares);
        // The sum is not checked for zero cards, since an empty list adds up to 0 and not to the
        // 800 asked for. The qint64(0) start value makes accumulate add in 64 bits.
        if (count > 0)
            QCOMPARE(std::accumulate(got.cbegin(), got.cend(), qint64(0)), total);
    }

    // The rule is on one stake: a card, or a whole planche.
    void stakeWarningFromTwentyEuros_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("planche");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<bool>("warned");
        QTest::newRow("1 carton 19,99 €") << 1 << 0 << qint64(1999) << false;
        QTest::newRow("1 carton 20 €") << 1 << 0 << qint64(2000) << true;
        // 5900 / 3 is 1966.67 cents, and even rounded up to 1967 it stays under 2000.
        QTest::newRow("3 cartons 59 €: 19,67 each") << 3 << 0 << qint64(5900) << false;
        // 5998 / 3 is 1999.33 cents, which is under 2000 but still expects a warning: the dearest
        // card of the spread is 2000, followed by 1999 and 1999. A division that drops the
        // fraction would miss this case.
        QTest::newRow("3 cartons 59,98 €: 19,99+ each") << 3 << 0 << qint64(5998) << true;
        QTest::newRow("3 cartons 60 €") << 3 << 0 << qint64(6000) << true;
        QTest::newRow("planche de 6 15 €") << 6 << 6 << qint64(1500) << false;
        QTest::newRow("planche de 6 20 €") << 6 << 6 << qint64(2000) << true;
        // A planche counts as one stake of 2500, although each of its three cards costs only about
        // 833.
        QTest::newRow("planche de 3 25 €") << 3 << 3 << qint64(2500) << true;
    }
    void stakeWarningFromTwentyEuros()
    {
        QFETCH(int, cards);
        QFETCH(int, planche);
        QFETCH(qint64, price);
        QFETCH(bool, warned);
        const Tariff t{QStringLiteral("T"), cards, planche, price};
        QCOMPARE(t.needsStakeWarning(), warned);
        // The text is checked on every row, including those that need no warning, so it must name
        // the article whatever the price.
        QVERIFY(stakeWarningText(t).contains(QStringLiteral("Code de la sécurité intérieure, art. L322-4")));
    }

    void storedFormRoundTripsAndRefusesNonsense()
    {
        const QList<Tariff> good{{QStringLiteral("1 carton"), 1, 0, 300},
                                 {QStringLiteral("3 cartons"), 3, 0, 800},
                                 {QStringLiteral("Planche de 6"), 6, 6, 1500}};
        for (const Tariff &t : good)
            QCOMPARE(Tariff::fromText(t.toText()), std::optional<Tariff>(t));
        // Apart from the empty text and the array, each text is an object that breaks one rule: a
        // missing price, an empty label, no card, a planche of 4, a fractional card count or a
        // negative price.
        for (const char *bad : {"", "[]", "{\"label\":\"x\",\"cards\":1,\"planche\":0}",
                                "{\"label\":\"\",\"cards\":1,\"planche\":0,\"cents\":100}",
                                "{\"label\":\"x\",\"cards\":0,\"planche\":0,\"cents\":100}",
                                "{\"label\":\"x\",\"cards\":1,\"planche\":4,\"cents\":100}",
                                "{\"label\":\"x\",\"cards\":1.5,\"planche\":0,\"cents\":100}",
                                "{\"label\":\"x\",\"cards\":1,\"planche\":0,\"cents\":-1}"})
            QVERIFY2(!Tariff::fromText(QString::fromUtf8(bad)), bad);
    }

    // Kept in the preference table, where an item that does not read is
    // skipped and the other keys stay as they were.
    void settingsKeepTariffsAndFloat()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("prefs.json"));
        {
            // The block ends the life of this first pair of objects, so what the second pair
            // returns has to come from the file.
            Preferences prefs(file);
            Settings settings(prefs);
            QVERIFY(settings.tariffs().isEmpty());
            QVERIFY(!settings.cashFloat());
            settings.setDefaultCardPrice(3.0);
            settings.setTariffs({{QStringLiteral("1 carton"), 1, 0, 300}, {QStringLiteral("Planche de 6"), 6, 6, 1500}});
            settings.setCashFloat(50.0);
            // The list can be dereferenced because setTariffs has just stored it. The bad item
            // goes between the two good ones, so the reader has to carry on past it: three stored
            // items, two tariffs read, with the planche at index 1.
            QStringList raw = *prefs.getStringList(PrefKey::tariffs);
            raw.insert(1, QStringLiteral("pas un tarif"));
            prefs.setStringList(PrefKey::tariffs, raw);
        }
        Preferences prefs(file);
        Settings settings(prefs);
        const QList<Tariff> read = settings.tariffs();
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(1).label, QStringLiteral("Planche de 6"));
        // A planche of 6 sold as 6 cards is 6 cards in all; the two fields are not multiplied.
        QCOMPARE(read.at(1).cardCount(), 6);
        QCOMPARE(settings.cashFloat(), std::optional<double>(50.0));
        QCOMPARE(settings.defaultCardPrice(), 3.0);
        // A negative float clears the setting, which then reads as if it had never been set.
        settings.setCashFloat(-1);
        QVERIFY(!settings.cashFloat());
        QVERIFY(findTariff(read, QStringLiteral(" planche DE 6 ")));
        QVERIFY(!findTariff(read, QStringLiteral("Planche de 3")));
    }

    void typedPricesInCents()
    {
        QCOMPARE(centsOf(QStringLiteral("8")), std::optional<qint64>(800));
        // Comma and point both serve as decimal separator, and a single decimal means tens of
        // cents: 0.1 gives 10.
        QCOMPARE(centsOf(QStringLiteral("2,67")), std::optional<qint64>(267));
        QCOMPARE(centsOf(QStringLiteral("0.1")), std::optional<qint64>(10));
        QVERIFY(!centsOf(QStringLiteral("trois")));
    }
};

FEROVINE_TEST_MAIN(TestTariff)
#include "tst_tariff.moc"
