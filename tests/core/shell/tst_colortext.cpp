/*
 * Checks both directions between a colour and its stored text: writing and reading back must give
 * the same ARGB value, and malformed text must give no colour at all.
 */
#include "shell/colortext.h"
#include "testsupport/testenv.h"

using namespace ferovine;

// Colours as the preferences keep them: lower-case ARGB hexadecimal digits.
class TestColorText : public QObject {
    Q_OBJECT

private slots:
    void toText_data()
    {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque blue") << 0xff2196f3u << "ff2196f3";
        QTest::newRow("opaque green") << 0xff4caf50u << "ff4caf50";
        // The alpha is zero and its digits are dropped, so six digits mean a fully transparent
        // colour, not an opaque one.
        QTest::newRow("transparent white, no leading zeros") << 0x00ffffffu << "ffffff";
        QTest::newRow("transparent black") << 0x00000000u << "0";
    }

    void toText()
    {
        QFETCH(quint32, argb);
        QFETCH(QString, text);
        QCOMPARE(colorToText(QColor::fromRgba(argb)), text);
        const std::optional<QColor> back = colorFromText(text);
        // QVERIFY leaves the function on failure, so the optional is never read while empty.
        QVERIFY(back.has_value());
        QCOMPARE(back->rgba(), argb);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("green") << "ff4caf50" << true << 0xff4caf50u;
        QTest::newRow("upper case") << "FF2196F3" << true << 0xff2196f3u;
        QTest::newRow("alpha zero") << "ffffff" << true << 0x00ffffffu;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("not hexadecimal") << "ff21g6f3" << false << 0u;
        QTest::newRow("sign") << "-1" << false << 0u;
        // The digits are valid, but only bare digits are accepted.
        QTest::newRow("prefix") << "0xff2196f3" << false << 0u;
        // Nine digits: 0x1ff2196f3 is above 0xffffffff, and must be refused rather than cut to its
        // low 32 bits.
        QTest::newRow("more than 32 bits") << "1ff2196f3" << false << 0u;
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, argb);
        const std::optional<QColor> color = colorFromText(text);
        QCOMPARE(color.has_value(), valid);
        // The 0 given for invalid rows only fills the column.
        if (valid)
            QCOMPARE(color->rgba(), argb);
    }
};

FEROVINE_TEST_MAIN(TestColorText)
#include "tst_colortext.moc"
