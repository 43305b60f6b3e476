/*
 * Checks card codes from the text up to the picture: reading a payload into a kind, number and
 * grid, finding the matching card in a list, and decoding images. The image tests build real pages
 * with the PDF writer, have pdftoppm render them, then turn and blur the result before handing it
 * to the decoder. Because the payload is produced by the same function that the text tests use, a
 * failure in the image tests alone points at rendering or decoding. The pdftoppm program must be
 * installed for the printed card rows to pass.
 */
#include "models/lottocard.h"
#include "models/qrcode.h"
#include "print/cardpdf.h"
#include "scan/cardcode.h"
#include "scan/cardcodereader.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTransform>

using namespace ferovine;

// QTest::addColumn and QFETCH carry values as QVariant, which needs the enum declared as a
// metatype. The macro has to stand outside every namespace, with the fully qualified name.
Q_DECLARE_METATYPE(ferovine::CardCode::Kind)

namespace {

// A fixed grid, with 0 for a blank cell, so that the expected values are the same on every run.
Grid sampleGrid()
{
    return {{1, 0, 21, 0, 44, 0, 63, 0, 85},
            {0, 12, 0, 35, 0, 57, 0, 78, 90},
            {7, 0, 28, 0, 49, 0, 69, 0, 0}};
}

// The first page of the cards PDF of `numbers`, rendered by poppler at `dpi`
// in grey; the card of the first number fills its upper half.
QImage renderFirstPage(const QList<qint64> &numbers, const QList<Grid> &grids, int dpi)
{
    QList<PrintedCard> cards;
    // The two lists run in parallel, so `grids` must be at least as long as `numbers`.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        PrintedCard card;
        card.number = numbers[i];
        card.grid = grids[i];
        card.batch = QStringLiteral("2026-001");
        card.title = QStringLiteral("Comité des fêtes");
        card.qrPayload = qrPayloadText(card.number, card.grid);
        cards.append(card);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cartons.pdf"));
    writePdfFile(pdf, buildCardsPdf(cards, CardPdfOptions{}));
    QProcess p;
    // With -singlefile the output is named exactly page.png; without it pdftoppm adds a page
    // number to the name and the load below would find nothing.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                         pdf, dir.filePath(QStringLiteral("page"))});
    // A program that is missing, too slow or failing gives a null image, which the caller turns
    // into a test failure with a message.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// `image` turned by `degrees` about its centre on white, as a camera held askew sees it.
QImage rotated(const QImage &image, qreal degrees)
{
    // An upright image is returned as it is, so those rows test the rendering without any
    // resampling.
    if (degrees == 0)
        return image;
    // The result is the bounding box of the turned image, larger than the original at odd angles.
    // Its uncovered corners are transparent and would turn black once the alpha is dropped, so it
    // is painted over a white image of the same size.
    QImage turned = image.convertToFormat(QImage::Format_RGB32)
                        .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    QImage out(turned.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, turned); // the corners the turn uncovers stay white
    return out;
}

// A 3 x 3 box blur, `passes` times: an out-of-focus camera.
QImage blurred(const QImage &image, int passes)
{
    // One byte per pixel, so that x can index a scan line directly.
    QImage current = image.convertToFormat(QImage::Format_Grayscale8);
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass writes to a new image; in place, a pixel would be averaged with neighbours
        // that are already blurred.
        QImage next(current.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < current.height(); ++y) {
            uchar *out = next.scanLine(y);
            for (int x = 0; x < current.width(); ++x) {
                int sum = 0, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= current.height())
                        continue;
                    const uchar *in = current.constScanLine(yy);
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx;
                        if (xx >= 0 && xx < current.width()) {
                            sum += in[xx];
                            ++count;
                        }
                    }
                }
                // The mean covers only the neighbours inside the image: 9 in the middle, 6 along
                // an edge, 4 in a corner. The pixel itself always counts, so the divisor is never
                // 0, and the sum is at most 9 x 255 = 2295.
                out[x] = uchar(sum / count);
            }
        }
        current = next;
    }
    return current;
}

// A QR code of `text` made with libqrencode, 6 pixels a module, with a quiet zone.
QImage foreignCode(const QByteArray &text)
{
    const QrSymbol symbol = encodeQrSymbol(text);
    // The margin is four modules, the quiet zone the QR standard asks for. A symbol 21 modules
    // wide gives 21 x 6 + 2 x 24 = 174 pixels.
    const int scale = 6, margin = 4 * scale;
    QImage image(symbol.width * scale + 2 * margin, symbol.width * scale + 2 * margin, QImage::Format_Grayscale8);
    image.fill(255);
    // Each dark module becomes six runs of six black bytes. Every row is reached through scanLine
    // because QImage pads its rows to multiples of four bytes.
    for (int y = 0; y < symbol.width; ++y)
        for (int x = 0; x < symbol.width; ++x)
            if (symbol.isDark(x, y))
                for (int dy = 0; dy < scale; ++dy)
                    std::fill_n(image.scanLine(margin + y * scale + dy) + margin + x * scale, scale, uchar(0));
    return image;
}

} // namespace

class TestCardCode : public QObject {
    Q_OBJECT

private slots:
    void readsTexts_data();
    void readsTexts();
    void findsTheCardOfTheBox();
    void decodesPrintedCards_data();
    void decodesPrintedCards();
    void foreignCodeAndNoise();
};

void TestCardCode::readsTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<CardCode::Kind>("kind");
    QTest::addColumn<qint64>("number");

    QTest::newRow("printed card") << qrPayloadText(39, sampleGrid()) << CardCode::Kind::Card << qint64(39);
    QTest::newRow("large number") << qrPayloadText(1234567, sampleGrid()) << CardCode::Kind::Card
                                  << qint64(1234567);
    // Empty text means that no code was seen, which is kept apart from a code that was read but is
    // not one of ours. The number is 0 in both cases.
    QTest::newRow("nothing read") << QByteArray() << CardCode::Kind::Unreadable << qint64(0);
    QTest::newRow("web address") << QByteArray("https://example.org/ticket/39") << CardCode::Kind::Foreign
                                 << qint64(0);
    // The number must be a JSON string; the same digits as an integer make the code foreign.
    QTest::newRow("number as integer")
        << QByteArray(R"({"number": 39, "numbers": [[1,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]})")
        << CardCode::Kind::Foreign << qint64(0);
    QTest::newRow("two rows")
        << QByteArray(R"({"number": "39", "numbers": [[1,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]})")
        << CardCode::Kind::Foreign << qint64(0);
    QTest::newRow("value above 90")
        << QByteArray(R"({"number": "39", "numbers": [[91,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]})")
        << CardCode::Kind::Foreign << qint64(0);
    QTest::newRow("number not digits")
        << QByteArray(R"({"number": "3a", "numbers": [[1,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]})")
        << CardCode::Kind::Foreign << qint64(0);
    // A single unknown member is enough to refuse a payload that is otherwise correct.
    QTest::newRow("other member")
        << QByteArray(R"({"number": "39", "numbers": [[1,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]], "x": 1})")
        << CardCode::Kind::Foreign << qint64(0);
    // Dropping the last two characters leaves the JSON unclosed; the number at its start must not
    // be picked up regardless.
    QTest::newRow("cut short") << qrPayloadText(39, sampleGrid()).chopped(2) << CardCode::Kind::Foreign
                               << qint64(0);
}

void TestCardCode::readsTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(CardCode::Kind, kind);
    QFETCH(qint64, number);
    const CardCode code = readCardCode(text);
    QCOMPARE(code.kind, kind);
    QCOMPARE(code.number, number);
    // The grid is compared for cards only; the other kinds promise nothing about it.
    if (kind == CardCode::Kind::Card)
        QCOMPARE(code.grid, sampleGrid());
}

void TestCardCode::findsTheCardOfTheBox()
{
    auto card = [](qint64 number, const Grid &grid) {
        auto c = std::make_shared<LottoCard>(number, QStringLiteral("A"), QString(), CardState::Sold,
                                             QStringLiteral("Club"), std::nullopt, false);
        // The grid is set afterwards because the constructor call does not take one.
        c->numbersList = grid;
        return c;
    };
    // The two grids differ in one cell, 2 instead of 1, so a match has to compare all of the grid.
    Grid other = sampleGrid();
    other[0][0] = 2;
    const QList<std::shared_ptr<LottoCard>> box{card(12, other), card(39, sampleGrid())};

    QCOMPARE(findScannedCard(readCardCode(qrPayloadText(39, sampleGrid())), box), box[1]);
    // The same number printed from another box: another grid.
    QCOMPARE(findScannedCard(readCardCode(qrPayloadText(39, other)), box), nullptr);
    // The grid is in the box but under another number: both have to agree.
    QCOMPARE(findScannedCard(readCardCode(qrPayloadText(40, sampleGrid())), box), nullptr);
    QCOMPARE(findScannedCard(readCardCode("hello"), box), nullptr);
}

void TestCardCode::decodesPrintedCards_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qreal>("degrees");
    QTest::addColumn<int>("blur");

    for (int dpi : {100, 150, 300}) // at 100 dpi a module is 1.7 pixels wide
        for (qreal degrees : {0.0, 90.0, 180.0, 7.0, -12.0})
            QTest::addRow("%d dpi, %g°", dpi, degrees) << dpi << degrees << 0;
    QTest::newRow("200 dpi, blurred") << 200 << 0.0 << 1;
    QTest::newRow("300 dpi, 7°, blurred") << 300 << 7.0 << 2;
}

void TestCardCode::decodesPrintedCards()
{
    QFETCH(int, dpi);
    QFETCH(qreal, degrees);
    QFETCH(int, blur);

    // Without the cache pdftoppm would run for each of the 17 rows; with it, once for each of the
    // four resolutions. A null image is cached too, so a failed rendering fails every row of that
    // resolution.
    static QHash<int, QImage> pages; // one rendering per resolution
    // The second card only fills the lower half of the page, so its random grid has no effect on
    // the expected values.
    const Grid first = LottoCard::generateCardNumbers();
    if (!pages.contains(dpi))
        pages.insert(dpi, renderFirstPage({39, 40}, {sampleGrid(), first}, dpi));
    const QImage page = pages.value(dpi);
    QVERIFY2(!page.isNull(), "pdftoppm did not render the cards");
    // The camera sees one card: the upper card without the cut line, below
    // which the next card's code begins.
    QImage frame = page.copy(0, 0, page.width(), page.height() * 45 / 100);
    // The turn comes before the blur, so the blur also softens the edges that the turn has
    // resampled.
    frame = rotated(frame, degrees);
    if (blur > 0)
        frame = blurred(frame, blur);

    const CardCode code = CardCodeReader::decode(frame);
    QCOMPARE(code.kind, CardCode::Kind::Card);
    QCOMPARE(code.number, qint64(39));
    QCOMPARE(code.grid, sampleGrid());
}

void TestCardCode::foreignCodeAndNoise()
{
    const QImage foreign = foreignCode("https://example.org/ticket/39");
    // The raw text is checked first, which shows that the drawn code is readable and that Foreign
    // comes from its content.
    QCOMPARE(CardCodeReader::readText(foreign), QByteArray("https://example.org/ticket/39"));
    QCOMPARE(CardCodeReader::decode(foreign).kind, CardCode::Kind::Foreign);

    QImage noise(640, 480, QImage::Format_Grayscale8);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(18);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = uchar(random.bounded(256));
    QCOMPARE(CardCodeReader::decode(noise).kind, CardCode::Kind::Unreadable);
    // A null image has no pixels to scan and must give the same answer as noise.
    QCOMPARE(CardCodeReader::decode(QImage()).kind, CardCode::Kind::Unreadable);
}

FEROVINE_TEST_MAIN(TestCardCode)
#include "tst_cardcode.moc"
