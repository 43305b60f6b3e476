#include "fixtures.h"
#include "models/lottocard.h"
#include "models/qrcode.h"
#include "testsupport/testenv.h"

#include <QImage>
#include <QtConcurrent/QtConcurrentMap>

#include <zbar.h>

using namespace ferovine;
using namespace ferovine::test;

namespace {

LottoCard card(qint64 number, const Grid &grid)
{
    LottoCard c(number, QStringLiteral("A"), QString(), CardState::New, QStringLiteral("Club"),
                std::nullopt, false);
    c.numbersList = grid;
    return c;
}

// Reads the QR code of a picture with zbar, after adding the white margin that
// the printed card gives it. Empty when nothing is found.
QByteArray decode(const QImage &picture)
{
    constexpr int Margin = 24;
    const int width = picture.width() + 2 * Margin;
    const int height = picture.height() + 2 * Margin;
    QByteArray grey(qsizetype(width) * height, char(0xff));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            grey[(y + Margin) * width + x + Margin] = char(qGray(picture.pixel(x, y)));
    }

    using namespace zbar;
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(width), unsigned(height));
    zbar_image_set_data(image, grey.constData(), unsigned(grey.size()), nullptr);
    QByteArray text;
    if (zbar_scan_image(scanner, image) > 0) {
        const zbar_symbol_t *symbol = zbar_image_first_symbol(image);
        text = QByteArray(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol)));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return text;
}

// Lengths of the runs of equal colour along row y (or column y when `vertical`).
QList<int> runs(const QImage &picture, int y, bool vertical = false)
{
    const auto pixel = [&](int i) { return vertical ? picture.pixel(y, i) : picture.pixel(i, y); };
    QList<int> lengths;
    QRgb current = pixel(0);
    int length = 0;
    for (int i = 0; i < picture.width(); ++i) {
        if (pixel(i) == current) {
            ++length;
        } else {
            lengths.append(length);
            current = pixel(i);
            length = 1;
        }
    }
    lengths.append(length);
    return lengths;
}

} // namespace

class TestQrCode : public QObject {
    Q_OBJECT

private slots:
    void payload_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QString>("payload");
        QTest::newRow("card 12") << qint64(12) << ExampleGrid
                                 << QStringLiteral(
                                        "{\"number\": \"12\", \"numbers\": [[0, 14, 0, 31, 45, 0, 62, 0, 85], "
                                        "[5, 0, 27, 0, 48, 0, 0, 71, 90], [0, 19, 23, 0, 0, 56, 68, 0, 83]]}");
        QTest::newRow("no grid") << qint64(0) << Grid{}
                                 << QStringLiteral("{\"number\": \"0\", \"numbers\": []}");
        QTest::newRow("short rows") << qint64(-4) << Grid{{7}, {}}
                                    << QStringLiteral("{\"number\": \"-4\", \"numbers\": [[7], []]}");
    }
    void payload()
    {
        QFETCH(qint64, number);
        QFETCH(Grid, grid);
        QFETCH(QString, payload);
        QCOMPARE(card(number, grid).qrPayload(), payload);
        if (number == 12)
            QCOMPARE(payload.size(), 130);
    }

    void payloadOfGeneratedCard()
    {
        const LottoCard c = card(7, LottoCard::generateCardNumbers());
        const QString payload = c.qrPayload();
        QVERIFY(payload.startsWith(QStringLiteral("{\"number\": \"7\", \"numbers\": [[")));
        QVERIFY(payload.endsWith(QStringLiteral("]]}")));
        QCOMPARE(payload.count(QStringLiteral(", 0")) + payload.count(QStringLiteral("[0")), 12);
    }

    // Small, typical and long payloads give symbols of different sizes; each
    // picture is 200 x 200, one-bit grey, and a real reader gets the payload back.
    void pictureReadsBack_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<Grid>("grid");
        QTest::newRow("card 12") << qint64(12) << ExampleGrid;
        QTest::newRow("generated card 7") << qint64(7) << LottoCard::generateCardNumbers();
        QTest::newRow("seven-digit number") << qint64(1234567) << ExampleGrid; // one version up
        QTest::newRow("no grid") << qint64(3) << Grid{};
        // Rows of 18: a payload of 193 characters, a 53-module symbol.
        QTest::newRow("long grid") << qint64(99)
                                   << Grid{ExampleGrid[0] + ExampleGrid[1], ExampleGrid[2] + ExampleGrid[2],
                                           ExampleGrid[1]};
    }
    void pictureReadsBack()
    {
        QFETCH(qint64, number);
        QFETCH(Grid, grid);
        LottoCard c = card(number, grid);
        const QByteArray png = c.generateQrCodeImage();

        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(png.mid(24, 2), QByteArray("\x01\x00", 2)); // bit depth 1, greyscale
        const QImage picture = QImage::fromData(png, "PNG");
        QCOMPARE(picture.size(), QSize(200, 200));
        QCOMPARE(decode(picture), c.qrPayload().toLatin1());

        QVERIFY(c.qrcodeImage);
        QCOMPARE(*c.qrcodeImage, QString::fromLatin1(png.toBase64()));
        QVERIFY2(!c.qrcodeImageBytes, "the bytes are the caller's to keep");
    }

    // Module sides rounded to the nearest half pixel, and the symbol centred:
    // a 41-module symbol at 5 pixels is 205 wide and loses 2.5 pixels on each
    // side, so the finder patterns' outer rings show 2 of their 5 pixels.
    void geometry()
    {
        QCOMPARE(qrModuleHalfPixels(21), 19); // 9.52 -> 9.5
        QCOMPARE(qrModuleHalfPixels(25), 16); // 8
        QCOMPARE(qrModuleHalfPixels(41), 10); // 4.88 -> 5, half a module cut on each side
        QCOMPARE(qrModuleHalfPixels(45), 9);  // 4.44 -> 4.5
        QCOMPARE(qrModuleHalfPixels(49), 8);  // 4.08 -> 4
        // Rounding up would cut the finder patterns away: rounded down instead.
        QCOMPARE(qrModuleHalfPixels(53), 7);  // 3.77 -> 3.5, not 4
        QCOMPARE(qrModuleHalfPixels(61), 6);  // 3.28 -> 3, not 3.5
        QCOMPARE(qrModuleHalfPixels(177), 2); // 1.13 -> 1

        const QByteArray payload = qrPayloadText(12, ExampleGrid);
        QCOMPARE(encodeQrSymbol(payload).width, 41);
        const QImage picture = QImage::fromData(qrPicturePng(payload), "PNG");
        QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(2, 2), qRgb(255, 255, 255));
        // Through the middle of the finder patterns (module 3 covers pixels
        // 12 to 16): dark, light, 3 dark, light, dark, the outer ring cut.
        const QList<int> finder = {2, 5, 15, 5, 5};
        const QList<int> mirrored = {5, 5, 15, 5, 2};
        const QList<int> across = runs(picture, 14);
        QCOMPARE(across.mid(0, 5), finder);
        QCOMPARE(across.mid(across.size() - 5), mirrored);
        const QList<int> down = runs(picture, 14, true);
        QCOMPARE(down.mid(0, 5), finder);
        QCOMPARE(down.mid(down.size() - 5), mirrored);
    }

    void storedPictureIsKept()
    {
        LottoCard c = card(12, ExampleGrid);
        c.generateAndStoreQrCodeImage();
        QVERIFY(c.qrcodeImageBytes && c.qrcodeImage);
        QCOMPARE(*c.qrcodeImage, QString::fromLatin1(c.qrcodeImageBytes->toBase64()));
        const QByteArray bytes = *c.qrcodeImageBytes;
        const QString text = *c.qrcodeImage;

        c.number = 13;
        c.numbersList = LottoCard::generateCardNumbers();
        c.generateAndStoreQrCodeImage();
        QCOMPARE(*c.qrcodeImageBytes, bytes);
        QCOMPARE(*c.qrcodeImage, text);
    }

    void encoderFailure()
    {
        // An imported card may carry any grid; one far beyond what a QR code holds.
        LottoCard c = card(1, Grid{QList<qint64>(2000, 88)});
        QCOMPARE(errorOf([&] { c.generateAndStoreQrCodeImage(); }),
                 QStringLiteral("QR Code generation failed"));
        QVERIFY(!c.qrcodeImage && !c.qrcodeImageBytes);
    }

    // Pictures made on several threads at once equal those made one by one.
    void parallelPictures()
    {
        QList<LottoCard> cards;
        for (int i = 1; i <= 300; ++i)
            cards.append(card(i, LottoCard::generateCardNumbers()));
        QList<QByteArray> serial;
        for (LottoCard &c : cards)
            serial.append(c.generateQrCodeImage());
        const QList<QByteArray> parallel = QtConcurrent::blockingMapped(
            cards, [](const LottoCard &c) { return LottoCard(c).generateQrCodeImage(); });
        QCOMPARE(parallel, serial);
    }
};

FEROVINE_TEST_MAIN(TestQrCode)
#include "tst_qrcode.moc"
