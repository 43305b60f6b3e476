#include "models/error.h"
#include "models/planche.h"
#include "models/qrcode.h"
#include "print/cardpdf.h"
#include "testsupport/pdftools.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <zbar.h>

using namespace zbar;

using namespace ferovine;
using namespace ferovine::test;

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
    c.qrPayload = qrPayloadText(number, c.grid);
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

// Every QR symbol that zbar finds in `image`, as it is: no quiet zone is added.
QStringList scanQr(const QImage &image)
{
    QByteArray raw;
    raw.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        raw.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, unsigned(image.width()), unsigned(image.height()));
    zbar_image_set_data(img, raw.constData(), unsigned(raw.size()), nullptr);
    QStringList found;
    if (zbar_scan_image(scanner, img) > 0)
        for (const zbar_symbol_t *s = zbar_image_first_symbol(img); s; s = zbar_symbol_next(s))
            found.append(QString::fromUtf8(zbar_symbol_get_data(s)));
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(scanner);
    found.sort();
    return found;
}

// A grid of three full rows of `digits`-digit values, all different.
Grid fullGrid(int digits, int seed)
{
    qint64 base = 1;
    for (int i = 1; i < digits; ++i)
        base *= 10;
    Grid grid;
    for (int r = 0; r < 3; ++r) {
        QList<qint64> row;
        for (int c = 0; c < 9; ++c)
            row.append(base + (seed * 27 + r * 9 + c) % (9 * base));
        grid.append(row);
    }
    return grid;
}

// The images stored in `pdf`, once per object ("image 84x28", "smask 67x67"),
// and in `uses` how many times they are drawn in all.
QStringList storedImages(const QString &pdf, int *uses = nullptr)
{
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList images;
    QSet<QString> objects;
    if (uses)
        *uses = 0;
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 14)
            return {QStringLiteral("<unreadable: %1>").arg(line)};
        if (uses && f.at(2) == QLatin1String("image"))
            ++*uses;
        if (objects.contains(f.at(10) + f.at(2)))
            continue;
        objects.insert(f.at(10) + f.at(2));
        images.append(f.at(2) + QLatin1Char(' ') + f.at(3) + QLatin1Char('x') + f.at(4));
    }
    return images;
}

// Where the first `count` faces of a page lie, in points from the top left.
QList<QRectF> faces(int perPage, int count)
{
    QList<QRectF> out;
    for (int i = 0; i < count; ++i) {
        if (perPage == 2)
            out.append(QRectF((595.28 - 500) / 2, 41 + i * 326, 500, 300));
        else
            out.append(QRectF((595.28 - 568) / 2 + (i % 2) * 292, 41 + (i / 2) * 260, 276, 234));
    }
    return out;
}

// The words whose middle lies in the top `band` points of `face`.
QList<Word> headerWords(const QList<Word> &words, const QRectF &face, double band)
{
    QList<Word> header;
    for (const Word &w : words)
        if (QRectF(face.left(), face.top(), face.width(), band).contains(w.box.center()))
            header.append(w);
    return header;
}

// The height of the web address's word (printed at 8 points), or 0.
double siteHeight(const QList<Word> &words)
{
    for (const Word &w : words)
        if (w.text == QLatin1String("www.ferovine.fr"))
            return w.box.height();
    return 0;
}

double heightOf(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words)
        if (w.text == text)
            return w.box.height();
    return 0;
}

// Whether the characters of `text` (spaces left out) come in order among
// those of `words`: a text on two lines, with other words between them.
bool printedWhole(const QList<Word> &words, const QString &text)
{
    QString all;
    for (const Word &w : words)
        all += w.text;
    qsizetype at = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        at = all.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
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
        QVERIFY2(pages.at(0).contains(QStringLiteral("N° Lot : 2024-001")), qPrintable(pages.at(0)));
        QVERIFY(pages.at(0).contains(QStringLiteral("Carton : # 1")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Carton : # 2")));
        QVERIFY(pages.at(1).contains(QStringLiteral("N° Lot : Été")));
        QVERIFY(pages.at(1).contains(QStringLiteral("Carton : # 3")));
        QVERIFY(!pages.at(1).contains(QStringLiteral("# 1")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Comité des fêtes")));
        QVERIFY(pages.at(0).contains(QStringLiteral("www.ferovine.fr")));
        // Every number of the second page's card appears (twice in its cell).
        for (const QList<qint64> &row : cards.at(2).grid)
            for (qint64 n : row)
                if (n != 0)
                    QVERIFY2(pages.at(1).count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(n))) >= 2,
                             qPrintable(QString::number(n)));

    }

    // Both codes of a page decode from the page as poppler renders it, for
    // the symbol sizes that cards give: generated grids with short and long
    // card numbers, and imported grids full of long numbers. From 53 modules
    // on, a module is less than 2 pixels at 150 dpi: such a symbol is only
    // asked to read at 300 dpi.
    void qrCodesScanOnRenderedPages_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("digits"); // 0: a generated grid
        QTest::addColumn<int>("modules");
        QTest::addColumn<int>("dpi");
        const struct {
            const char *name;
            qint64 number;
            int digits;
            int modules;
        } cases[] = {
            {"generated", 1, 0, 41},
            {"generated, number 99998", 99998, 0, 41},
            {"imported, 2 digits", 7, 2, 45},
            {"imported, 3 digits", 1000000, 3, 49},
            {"imported, 4 digits", 1000000, 4, 53},
        };
        for (const auto &c : cases)
            for (int dpi : {150, 300})
                if (c.modules < 53 || dpi >= 300)
                    QTest::addRow("%s, %d dpi", c.name, dpi) << c.number << c.digits << c.modules << dpi;
    }

    void qrCodesScanOnRenderedPages()
    {
        QFETCH(qint64, number);
        QFETCH(int, digits);
        QFETCH(int, modules);
        QFETCH(int, dpi);
        QList<PrintedCard> cards = {card(number), card(number + 1)};
        QStringList payloads;
        for (int i = 0; i < cards.size(); ++i) {
            if (digits > 0)
                cards[i].grid = fullGrid(digits, i);
            const QByteArray payload = qrPayloadText(cards[i].number, cards[i].grid);
            cards[i].qrPayload = payload;
            QCOMPARE(encodeQrSymbol(payload).width, modules);
            payloads.append(QString::fromUtf8(payload));
        }
        payloads.sort();
        const QList<QImage> pages = renderPages(write(cards), dpi);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(scanQr(pages.first()), payloads);
    }

    // The icon is stored at its printed size at 300 dpi (16 points high:
    // 67 pixels), whatever the size of the picture it comes from, and the
    // codes are drawn, not stored as pictures.
    void iconStoredAtPrintedSize()
    {
        const QString pdf = write({card(1), card(2)});
        const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line per use of an image: each stored object counts once.
        QStringList images;
        QSet<QString> objects;
        qint64 bytes = 0;
        for (const QString &line : lines.mid(2)) {
            const QStringList f = line.simplified().split(QLatin1Char(' '));
            QVERIFY2(f.size() >= 14, qPrintable(line));
            if (objects.contains(f.at(10) + f.at(2)))
                continue;
            objects.insert(f.at(10) + f.at(2));
            images.append(f.at(2) + QLatin1Char(' ') + f.at(3) + QLatin1Char('x') + f.at(4));
            QString size = f.at(13);
            const qint64 unit = size.endsWith(QLatin1Char('K')) ? 1024 : size.endsWith(QLatin1Char('M')) ? 1 << 20 : 1;
            size.remove(QRegularExpression(QStringLiteral("[KMB]$")));
            bytes += qint64(size.toDouble() * double(unit));
        }
        // The picture and its transparency mask.
        QCOMPARE(images, QStringList({QStringLiteral("image 67x67"), QStringLiteral("smask 67x67")}));
        QVERIFY2(bytes < 16 * 1024, qPrintable(QString::number(bytes)));
        QVERIFY2(QFileInfo(pdf).size() < 32 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));
    }

    // The association's logo takes the icon's place on every face: one
    // image object, scaled to the icon's box (20 x 16 points: 84 x 67 pixels
    // at 300 dpi) with its proportions kept, drawn on each face; every code
    // still scans.
    void logoInTheIconsPlace_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("stored");
        QTest::newRow("wide PNG") << QStringLiteral("png") << QSize(900, 300) << QStringLiteral("image 84x28");
        QTest::newRow("tall JPEG") << QStringLiteral("jpg") << QSize(100, 300) << QStringLiteral("image 22x67");
        QTest::newRow("small PNG kept as is") << QStringLiteral("png") << QSize(40, 30) << QStringLiteral("image 40x30");
    }

    void logoInTheIconsPlace()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(QString, stored);
        QImage logo(size, QImage::Format_RGB32);
        logo.fill(Qt::white);
        for (int x = 0; x < size.width(); x += 10)
            for (int y = 0; y < size.height(); ++y)
                logo.setPixelColor(x, y, QColor(200, 30, 30));
        CardPdfOptions o = options();
        o.logoPath = m_dir->filePath(QStringLiteral("logo.") + format);
        QVERIFY(logo.save(o.logoPath));

        QList<PrintedCard> cards = {card(1), card(2), card(3), card(4)};
        QStringList payloads;
        for (const PrintedCard &c : cards)
            payloads.append(QString::fromUtf8(c.qrPayload));
        QString warning = QStringLiteral("unset");
        const QString pdf = m_dir->filePath(CardsPdfFileName);
        writePdfFile(pdf, buildCardsPdf(cards, o, {}, &warning));
        QVERIFY(warning.isEmpty());
        int uses = 0;
        QCOMPARE(storedImages(pdf, &uses), QStringList{stored});
        QCOMPARE(uses, 4);

        QStringList scanned;
        for (const QImage &page : renderPages(pdf, 300))
            scanned += scanQr(page);
        scanned.sort();
        payloads.sort();
        QCOMPARE(scanned, payloads);
    }

    // A logo that cannot be read: the icon is printed, and the caller is told.
    void unreadableLogoKeepsTheIcon_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a picture") << QByteArray("pas une image");
        QTest::newRow("cut PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("missing file") << QByteArray();
    }

    void unreadableLogoKeepsTheIcon()
    {
        QFETCH(QByteArray, content);
        CardPdfOptions o = options();
        o.logoPath = m_dir->filePath(QStringLiteral("logo.png"));
        if (!content.isEmpty()) {
            QFile f(o.logoPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QString pdf = m_dir->filePath(CardsPdfFileName);
        QCOMPARE(writeCardsPdf(pdf, {card(1), card(2)}, o), LogoNotReadable);
        QCOMPARE(storedImages(pdf), QStringList({QStringLiteral("image 67x67"), QStringLiteral("smask 67x67")}));
        QCOMPARE(scanQr(renderPages(pdf, 300).value(0)).size(), 2);
    }

    // The header's three groups never overlap and stay inside the face: a
    // long title is set smaller down to a floor, then cut with "…"; a long
    // batch is cut too.
    void headerFitsBetweenItsGroups_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("batch");
        const QString forty = QStringLiteral("Association des parents d'élèves Vernoux");
        for (const int layout : {2, 6}) {
            const auto row = [layout](const char *name) -> QTestData & { return QTest::addRow("%d per page, %s", layout, name) << layout; };
            row("short") << QStringLiteral("Loto") << QStringLiteral("2024-001");
            row("20 characters") << QStringLiteral("Comité des fêtes de Vernoux") << QStringLiteral("2024-001");
            row("40 characters") << forty << QStringLiteral("Été");
            row("200 characters") << (forty + QLatin1Char(' ')).repeated(5).left(200) << QStringLiteral("2024-001");
            row("wide letters") << QStringLiteral("ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ") << QStringLiteral("MMMM");
            row("one long word") << QStringLiteral("Anticonstitutionnellementanticonstitutionnellement") << QStringLiteral("1");
            row("other script") << QStringLiteral("Ассоциация любителей лото города Вернё и окрестностей")
                                << QStringLiteral("Серия-7");
            row("long batch") << QStringLiteral("Comité des fêtes de Vernoux")
                              << QStringLiteral("Lot de la grande soirée de printemps 2024");
        }
    }

    void headerFitsBetweenItsGroups()
    {
        QFETCH(int, layout);
        QFETCH(QString, title);
        QFETCH(QString, batch);
        CardPdfOptions o = options();
        o.layout = layout == 6 ? PrintLayout::SixPerPage : PrintLayout::TwoPerPage;
        QList<PrintedCard> cards = {card(1, batch, title), card(22, batch, title)};
        cards[1].planche = PlancheSeat{4, 6, 6};
        const QString pdf = write(cards, o);
        const QList<Word> words = pageWords(pdf, 1);
        QVERIFY(!words.isEmpty());
        for (const QRectF &face : faces(layout, 2)) {
            // The header's words: those above the grid.
            const QList<Word> header = headerWords(words, face, layout == 6 ? 86 : 68);
            QString line;
            for (const Word &w : header) {
                line += w.text + QLatin1Char(' ');
                QVERIFY2(w.box.left() >= face.left() + 2 && w.box.right() <= face.right() - 2, qPrintable(w.text));
                // Never under 8 points: the web address (at 8) has the smallest words.
                QVERIFY2(w.box.height() >= siteHeight(header) - 0.05, qPrintable(w.text));
            }
            for (qsizetype i = 0; i < header.size(); ++i)
                for (qsizetype j = i + 1; j < header.size(); ++j) {
                    const QRectF overlap = header[i].box.intersected(header[j].box);
                    QVERIFY2(overlap.width() < 0.5 || overlap.height() < 0.5,
                             qPrintable(header[i].text + QStringLiteral(" / ") + header[j].text));
                }
            // Every group is there: the title whole or its beginning and "…".
            QVERIFY2(siteHeight(header) > 0, qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral("Carton : # ")), qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral("N° Lot : ")), qPrintable(line));
            const QString firstWord = title.section(QLatin1Char(' '), 0, 0).left(5);
            QVERIFY2(line.contains(firstWord), qPrintable(line));
            if (!printedWhole(header, title))
                QVERIFY2(line.contains(QStringLiteral("…")), qPrintable(line));
        }
    }

    // The association's name keeps the normal size on up to two lines (12
    // points on the large face, 10 on the small one), above the web address;
    // a batch of 20 characters is printed whole; a name too long for two
    // lines gets smaller, never under 8 points (the web address's size),
    // then is cut.
    void headerKeepsTheNameReadable_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("normalSize");
        const QString forty = QStringLiteral("Comité des fêtes de Saint-Just-en-Chevalet");
        QCOMPARE(forty.size(), 42);
        const QString hundred = QStringLiteral("Amicale laïque et comité des fêtes réunis des communes de "
                                               "Saint-Just-en-Chevalet, de Cherier et de Saint-Romain-d'Urfé (Loire)");
        for (const int layout : {2, 6}) {
            QTest::addRow("%d per page, 42 characters", layout) << layout << forty << true;
            QTest::addRow("%d per page, 126 characters", layout) << layout << hundred << false;
        }
    }

    void headerKeepsTheNameReadable()
    {
        QFETCH(int, layout);
        QFETCH(QString, title);
        QFETCH(bool, normalSize);
        CardPdfOptions o = options();
        o.layout = layout == 6 ? PrintLayout::SixPerPage : PrintLayout::TwoPerPage;
        const QString batch = QStringLiteral("IMPORT MANUEL 2024-1");
        QCOMPARE(batch.size(), 20);
        const QString pdf = write({card(1234, batch, title)}, o);
        const QList<Word> header = headerWords(pageWords(pdf, 1), faces(layout, 1).first(), layout == 6 ? 86 : 68);
        const double site = siteHeight(header);
        // "Carton" is set in the normal size.
        const double normal = heightOf(header, QStringLiteral("Carton"));
        QVERIFY(site > 0 && normal > site);
        QVERIFY2(printedWhole(header, QStringLiteral("N° Lot : ") + batch), qPrintable(pdf));
        QVERIFY(heightOf(header, QStringLiteral("MANUEL")) >= site);
        QStringList lines;
        QSet<int> lineTops;
        for (const QString &word : title.split(QLatin1Char(' '))) {
            for (const Word &w : header) {
                if (w.text != word && !(w.text.endsWith(QStringLiteral("…")) && word.startsWith(w.text.chopped(1))))
                    continue;
                QVERIFY2(w.box.height() >= site - 0.05, qPrintable(w.text));
                QVERIFY2(w.box.height() > site || !normalSize, qPrintable(w.text));
                if (normalSize)
                    QVERIFY2(qAbs(w.box.height() - normal) < 0.05, qPrintable(w.text));
                lineTops.insert(qRound(w.box.top()));
            }
        }
        QVERIFY2(lineTops.size() <= 2, qPrintable(QString::number(lineTops.size())));
        QCOMPARE(printedWhole(header, title), normalSize);
    }

    // Six faces a page: a planche of six on one A4 page, every code read by
    // zbar from the page rendered at 150 dpi, for generated grids and for
    // imported ones with long numbers (larger codes).
    void sixPerPageHoldsAPlanche_data()
    {
        QTest::addColumn<int>("digits"); // 0: a generated planche
        QTest::newRow("generated planche") << 0;
        QTest::newRow("imported, 3 digits") << 3;
    }

    void sixPerPageHoldsAPlanche()
    {
        QFETCH(int, digits);
        const QList<Grid> grids = generatePlanche(PlancheOfSix);
        QList<PrintedCard> cards;
        QStringList payloads;
        for (int k = 0; k < 6; ++k) {
            PrintedCard c = card(95 + k);
            c.grid = digits > 0 ? fullGrid(digits, k) : grids.at(k);
            c.qrPayload = qrPayloadText(c.number, c.grid);
            c.planche = PlancheSeat{5000, k + 1, 6};
            cards.append(c);
            payloads.append(QString::fromUtf8(c.qrPayload));
        }
        CardPdfOptions o = options();
        o.layout = PrintLayout::SixPerPage;
        const QString pdf = write(cards, o);
        QCOMPARE(pageCount(pdf), 1);
        payloads.sort();
        QCOMPARE(scanQr(renderPages(pdf, 150).value(0)), payloads);

        // Each face holds its own number, planche and grid, inside its frame.
        const QList<Word> words = pageWords(pdf, 1);
        const QList<QRectF> places = faces(6, 6);
        for (int k = 0; k < 6; ++k) {
            QStringList inside;
            for (const Word &w : words)
                if (places.at(k).contains(w.box.center())) {
                    QVERIFY2(places.at(k).adjusted(1, 1, -1, -1).contains(w.box), qPrintable(w.text));
                    inside.append(w.text);
                }
            const QString text = inside.join(QLatin1Char(' '));
            QVERIFY2(text.contains(QStringLiteral("Carton : # %1").arg(95 + k)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Planche 5000 · %1/6").arg(k + 1)), qPrintable(text));
            for (const QList<qint64> &row : cards.at(k).grid)
                for (const qint64 n : row)
                    if (n != 0)
                        QVERIFY2(inside.count(QString::number(n)) == 2, qPrintable(QString::number(n)));
        }
    }

    // Pages filled in order, except that a planche starts a new page when
    // its cards do not all fit on what is left of the current one.
    void planchesStartAPageWhenTheyDoNotFit_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("cards"); // "-": a card on its own; "6", "3": a planche of that size
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("2 a page, a card then a planche of 6") << 2 << "- 6" << QList<int>{1, 2, 2, 2};
        QTest::newRow("2 a page, two planches of 3") << 2 << "3 3" << QList<int>{2, 1, 2, 1};
        QTest::newRow("6 a page, mixed") << 6 << "- - 6 3 3 -" << QList<int>{2, 6, 6, 1};
        QTest::newRow("6 a page, a planche of 3 after 4 cards") << 6 << "- - - - 3" << QList<int>{4, 3};
        QTest::newRow("6 a page, a planche of 3 after 3 cards") << 6 << "- - - 3 -" << QList<int>{6, 1};
    }

    void planchesStartAPageWhenTheyDoNotFit()
    {
        QFETCH(int, layout);
        QFETCH(QString, cards);
        QFETCH(QList<int>, pages);
        QList<PrintedCard> list;
        int planche = 0;
        for (const QString &part : cards.split(QLatin1Char(' '))) {
            const int size = part == QLatin1String("-") ? 1 : part.toInt();
            ++planche;
            for (int k = 1; k <= size; ++k) {
                list.append(card(list.size() + 1));
                if (size > 1)
                    list.last().planche = PlancheSeat{planche, k, size};
            }
        }
        CardPdfOptions o = options();
        o.layout = layout == 6 ? PrintLayout::SixPerPage : PrintLayout::TwoPerPage;
        const QString pdf = write(list, o);
        QList<int> found;
        const QStringList texts = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
        for (const QString &text : texts)
            if (text.contains(QStringLiteral("Carton")))
                found.append(int(text.count(QStringLiteral("Carton : #"))));
        QCOMPARE(found, pages);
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
        QVERIFY(run(QStringLiteral("pdftotext"), {second, QStringLiteral("-")}).contains(QStringLiteral("N° Lot : ???")));
    }

    void unusualGridsPrintWithoutFault()
    {
        PrintedCard odd = card(9);
        odd.grid = {{1, 0, 123}, {-5, 11, 22, 33, 44, 55, 66, 77, 88, 99, 100}, {}, {4, 5}, {6}};
        PrintedCard empty = card(10);
        empty.grid = {};
        empty.qrPayload.clear();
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
        // A code longer than the largest symbol holds.
        PrintedCard broken = card(1);
        broken.qrPayload = QByteArray(3000, 'x');
        try {
            buildCardsPdf({card(2), broken}, options());
            QFAIL("the document should be refused");
        } catch (const ferovine::Error &e) {
            QCOMPARE(e.message(), QrFailedMessage);
        }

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

    // The document written straight to its file replaces the former one, the
    // same as the document built in memory, and leaves no draft behind.
    void writtenStraightToItsFile()
    {
        const QString path = m_dir->filePath(CardsPdfFileName);
        QFile former(path);
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("former");
        former.close();
        const QList<PrintedCard> cards = {card(1), card(2), card(3)};
        QList<int> progress;
        writeCardsPdf(path, cards, options(), [&](int done, int total) {
            QCOMPARE(total, 3);
            progress.append(done);
        });
        QCOMPARE(progress, QList<int>({2, 3}));
        QCOMPARE(pageCount(path), 2);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({CardsPdfFileName}));
        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Carton : # 3")));

        // A place that cannot take the file keeps what was there.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked.pdf"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        QVERIFY_THROWS_EXCEPTION(ferovine::Error, writeCardsPdf(blocked, cards, options()));
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
        // A code that cannot be encoded writes nothing.
        PrintedCard broken = card(4);
        broken.qrPayload = QByteArray(3000, 'x');
        QVERIFY_THROWS_EXCEPTION(ferovine::Error, writeCardsPdf(path, {card(5), broken}, options()));
        QCOMPARE(pageCount(path), 2);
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
