#include "models/error.h"
#include "models/qrcode.h"
#include "print/cardpdf.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <zbar.h>

using namespace zbar;

using namespace ferovine;

namespace {

const QString RobotoRegular =
    QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf");
const QString RobotoBold =
    QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf");

PrintedCard card(qint64 number, const QString &batch = QStringLiteral("2024-001"),
                 const QString &title = QStringLiteral("Comité des fêtes"))
{
    PrintedCard c;
    c.number = number;
    c.grid = LottoCard::generateCardNumbers();
    c.batch = batch;
    c.title = title;
    c.qrPng = qrPicturePng(qrPayloadText(number, c.grid));
    return c;
}

CardPdfOptions options()
{
    CardPdfOptions o;
    QFile icon(QStringLiteral(FEROVINE_ICON));
    if (icon.open(QIODevice::ReadOnly))
        o.iconPng = icon.readAll();
    o.website = QStringLiteral("www.ferovine.fr");
    o.fallbackRegularFont = RobotoRegular;
    o.fallbackBoldFont = RobotoBold;
    return o;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Decodes the QR symbol of a picture file with zbar; "" when none is found.
QString decodeQr(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        return QString();
    // The picture has no quiet zone: add one before scanning.
    QImage framed(image.width() + 80, image.height() + 80, QImage::Format_Grayscale8);
    framed.fill(255);
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        memcpy(framed.scanLine(y + 40) + 40, grey.constScanLine(y), size_t(grey.width()));
    QByteArray raw;
    for (int y = 0; y < framed.height(); ++y)
        raw.append(reinterpret_cast<const char *>(framed.constScanLine(y)), framed.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, unsigned(framed.width()), unsigned(framed.height()));
    zbar_image_set_data(img, raw.constData(), unsigned(raw.size()), nullptr);
    QString text;
    if (zbar_scan_image(scanner, img) > 0) {
        const zbar_symbol_t *symbol = zbar_image_first_symbol(img);
        text = QString::fromUtf8(zbar_symbol_get_data(symbol));
    }
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(scanner);
    return text;
}

} // namespace

// The cards PDF, read back with poppler's tools and zbar.
class TestCardPdf : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString write(const QList<PrintedCard> &cards, const CardPdfOptions &o = options())
    {
        const QString path = m_dir->filePath(CardsPdfFileName);
        writePdfFile(path, buildCardsPdf(cards, o));
        return path;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void threeCardsOnTwoPagesReadBack()
    {
        const QList<PrintedCard> cards = {card(1), card(2), card(3, QStringLiteral("Été"))};
        const QString pdf = write(cards);
        QCOMPARE(pageCount(pdf), 2);

        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        QVERIFY2(pages.at(0).contains(QStringLiteral("N° Lot : 2024-001 / Carton : # 1")), qPrintable(pages.at(0)));
        QVERIFY(pages.at(0).contains(QStringLiteral("Carton : # 2")));
        QVERIFY(pages.at(1).contains(QStringLiteral("N° Lot : Été / Carton : # 3")));
        QVERIFY(!pages.at(1).contains(QStringLiteral("# 1")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Comité des fêtes")));
        QVERIFY(pages.at(0).contains(QStringLiteral("www.ferovine.fr")));
        // Every number of the second page's card appears (twice in its cell).
        for (const QList<qint64> &row : cards.at(2).grid)
            for (qint64 n : row)
                if (n != 0)
                    QVERIFY2(pages.at(1).count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(n))) >= 2,
                             qPrintable(QString::number(n)));

        // The QR pictures decode to each card's payload, in order.
        const QString prefix = m_dir->filePath(QStringLiteral("img"));
        run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
        QStringList decoded;
        for (const QString &name : QDir(m_dir->path()).entryList({QStringLiteral("img-*.png")}, QDir::Files, QDir::Name)) {
            const QString payload = decodeQr(m_dir->filePath(name));
            if (!payload.isEmpty())
                decoded.append(payload);
        }
        QCOMPARE(decoded.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(decoded.at(i), QString::fromUtf8(qrPayloadText(cards.at(i).number, cards.at(i).grid)));
    }

    void textsOutsideTheStandardFonts()
    {
        const QString pdf = write({card(1, QStringLiteral("Серия-7"), QStringLiteral("Ассоциация Ωμέγα"))});
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Ассоциация Ωμέγα")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Серия-7")));

        // Without a fallback font the file is still sound, the letters marked.
        CardPdfOptions plain = options();
        plain.fallbackRegularFont.clear();
        plain.fallbackBoldFont.clear();
        const QString second = write({card(2, QStringLiteral("Лот"))}, plain);
        QCOMPARE(pageCount(second), 1);
        QVERIFY(run(QStringLiteral("pdftotext"), {second, QStringLiteral("-")}).contains(QStringLiteral("N° Lot : ??? /")));
    }

    void unusualGridsPrintWithoutFault()
    {
        PrintedCard odd = card(9);
        odd.grid = {{1, 0, 123}, {-5, 11, 22, 33, 44, 55, 66, 77, 88, 99, 100}, {}, {4, 5}, {6}};
        PrintedCard empty = card(10);
        empty.grid = {};
        empty.qrPng.clear();
        const QString pdf = write({odd, empty});
        QCOMPARE(pageCount(pdf), 1);
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("123")));
        QVERIFY(text.contains(QStringLiteral("-5")));
        QVERIFY(!text.contains(QStringLiteral("100"))); // the tenth cell has no place
        QVERIFY(!text.contains(QLatin1String("\n6\n")));  // the fifth row neither
    }

    void refusals()
    {
        QVERIFY_THROWS_EXCEPTION(ferovine::Error, buildCardsPdf({}, options()));
        PrintedCard broken = card(1);
        broken.qrPng = "not a png";
        QVERIFY_THROWS_EXCEPTION(ferovine::Error, buildCardsPdf({broken}, options()));

        // A place that cannot take the file (here a folder of that name) fails
        // with the page's message, and leaves what was there untouched.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked.pdf"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        try {
            writePdfFile(blocked, buildCardsPdf({card(1)}, options()));
            QFAIL("the write should fail");
        } catch (const ferovine::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Impossible d'écrire le fichier PDF. Fermez-le s'il est "
                                                 "ouvert, puis réessayez."));
        }
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
    }

    void winAnsi()
    {
        QCOMPARE(toWinAnsi(QStringLiteral("é€œ")), std::optional<QByteArray>(QByteArray("\xE9\x80\x9C")));
        QVERIFY(!toWinAnsi(QStringLiteral("Ж")).has_value());
        QVERIFY(!toWinAnsi(QStringLiteral("a\nb")).has_value());
    }
};

FEROVINE_TEST_MAIN(TestCardPdf)
#include "tst_cardpdf.moc"
