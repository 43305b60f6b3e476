#include "cardpdf.h"

#include "models/error.h"
#include "print/pdfdocument.h"
#include "models/qrcode.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtMath>
#include <QLoggingCategory>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>
#include <hpdf.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

#include <array>
#include <atomic>
#include <charconv>
#include <numeric>
#include <cmath>
#include <memory>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcPrint, "ferovine.print")

constexpr double PageWidth = A4Width;
constexpr double PageHeight = A4Height;
constexpr double SideMargin = 10;
constexpr double TopMargin = 15;
constexpr double Space = 5;
constexpr double CutLineHeight = 16;
constexpr double FaceWidth = 500;
constexpr double FaceHeight = 300;
constexpr double FaceBorder = 2;
constexpr double GridTop = 70;
constexpr double GridBottom = 10;
constexpr double CellWidth = 52;
constexpr double CellHeight = 70;
constexpr double BlankGrey = 0.8;
constexpr double NumberSize = 28;
constexpr double NumberGap = 8;
constexpr double TextSize = 12;
constexpr double HeaderInset = 5;
constexpr double IconBoxWidth = 20;
constexpr double IconHeight = 16;
constexpr double HeaderGap = 10;
constexpr double QrSide = 50;
constexpr double TitleFloor = 7;     // smallest type of a long title before it is cut
constexpr double PrintDpi = 300;     // resolution the icon is stored at
constexpr double PointsPerInch = 72;
constexpr double QrGrain = PointsPerInch / PrintDpi; // one dot at 300 dpi
constexpr int CardsPerPage = 2;
constexpr int RowsShown = 3;
constexpr int CellsPerRow = 9;


// Windows-1252 code points 0x80 to 0x9F (0 where the code is unused).
constexpr std::array<char16_t, 32> WinAnsiHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// A card's QR code ready for the page: its modules per side and its dark
// modules as rectangle operators in module units.
struct PreparedQr {
    int width = 0;
    QByteArray rectangles;
};

// The dark modules of `symbol` as "x y w h re" operators, one unit per module,
// rows counted from the top. Runs of dark modules that repeat on the next rows
// make one rectangle.
QByteArray qrRectangles(const QrSymbol &symbol)
{
    const int n = symbol.width;
    struct Open {
        int x0;
        int x1;
        int row;
    };
    std::vector<Open> open;
    std::vector<Open> next;
    QByteArray out;
    out.reserve(n * n / 2);
    char buffer[64];
    const auto addRect = [&](const Open &r, int endRow) {
        char *p = buffer;
        for (const int v : {r.x0, r.row, r.x1 - r.x0, endRow - r.row}) {
            p = std::to_chars(p, buffer + sizeof buffer, v).ptr;
            *p++ = ' ';
        }
        *p++ = 'r';
        *p++ = 'e';
        *p++ = '\n';
        out.append(buffer, p - buffer);
    };
    for (int y = 0; y <= n; ++y) {
        next.clear();
        std::size_t k = 0; // open rectangles are in x order, like the runs
        for (int x = 0; y < n && x < n;) {
            if (!symbol.isDark(x, y)) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < n && symbol.isDark(x, y))
                ++x;
            while (k < open.size() && open[k].x0 < x0)
                addRect(open[k++], y);
            if (k < open.size() && open[k].x0 == x0 && open[k].x1 == x)
                next.push_back(open[k++]);
            else
                next.push_back({x0, x, y});
        }
        while (k < open.size())
            addRect(open[k++], y);
        open.swap(next);
    }
    return out;
}

// Builds one document; texts go through the standard fonts when they can,
// else through the fallback TrueType fonts.
class Writer {
public:
    explicit Writer(const CardPdfOptions &options)
        : m_options(options), m_pdf(options.fallbackRegularFont, options.fallbackBoldFont)
    {
        if (!options.logoPath.isEmpty()) {
            // The association's logo takes the icon's place, stored once.
            QImageReader reader(options.logoPath);
            reader.setAutoTransform(true);
            const QImage logo = reader.read();
            const QByteArray png = logo.isNull() ? QByteArray() : printablePng(logo, IconBoxWidth, IconHeight);
            if (!png.isEmpty())
                m_icon = HPDF_LoadPngImageFromMem(m_pdf.doc(), reinterpret_cast<const HPDF_BYTE *>(png.constData()),
                                                  HPDF_UINT(png.size()));
            if (!m_icon) {
                qCWarning(lcPrint) << "Logo not readable, the icon is printed instead:" << options.logoPath
                                   << reader.errorString();
                m_pdf.resetError();
                m_warning = LogoNotReadable;
            }
        }
        if (!m_icon && !options.iconPng.isEmpty()) {
            const QByteArray png = printedIcon(options.iconPng);
            if (!png.isEmpty())
                m_icon = HPDF_LoadPngImageFromMem(m_pdf.doc(), reinterpret_cast<const HPDF_BYTE *>(png.constData()),
                                                  HPDF_UINT(png.size()));
            if (!m_icon) {
                // A header without the icon is still a usable card.
                qCWarning(lcPrint) << "Icon not readable, printed without it";
                m_pdf.resetError();
            }
        }
    }

    // `codes` holds the prepared QR code of each card of `group`.
    void addPage(const QList<PrintedCard> &group, const PreparedQr *codes)
    {
        m_page = m_pdf.addA4Page();
        double y = TopMargin + Space;
        cutLine(y);
        y += CutLineHeight + Space;
        for (const PrintedCard &card : group) {
            face(card, *codes++, (PageWidth - FaceWidth) / 2, y);
            y += FaceHeight + Space;
            cutLine(y);
            y += CutLineHeight + Space;
        }
        m_pdf.check("page content");
    }

    // Writes the document to `path` as it is serialised, without a copy of
    // it in memory. Returns false when the file cannot be written.
    bool save(const QString &path)
    {
        const HPDF_STATUS status = HPDF_SaveToFile(m_pdf.doc(), QFile::encodeName(path).constData());
        if (status == HPDF_OK)
            return true;
        m_pdf.resetError();
        return false;
    }

    const QString &warning() const { return m_warning; }

    QByteArray bytes() { return m_pdf.bytes(); }

private:
    using Text = PdfDocument::Text;

    // The icon as it is stored in the document: no larger than its printed
    // box at the print resolution, so that it costs a few kilobytes whatever
    // the size of the picture it comes from.
    static QByteArray printedIcon(const QByteArray &png)
    {
        const QImage icon = QImage::fromData(png);
        if (icon.isNull())
            return QByteArray();
        const QSize box(qCeil(IconBoxWidth * PrintDpi / PointsPerInch), qCeil(IconHeight * PrintDpi / PointsPerInch));
        if (icon.width() <= box.width() && icon.height() <= box.height())
            return png;
        return printablePng(icon, IconBoxWidth, IconHeight);
    }

    // Fills the dark modules of a QR code in a square of `side` points:
    // whole, equal modules in every renderer and printer, with no picture
    // resampled. `code` holds the symbol's rectangles in module units (see
    // qrRectangles()), written as they are into the page.
    void qrCode(const PreparedQr &code, double left, double top, double side)
    {
        const int n = code.width;
        if (n <= 0)
            return;
        // Modules a whole number of dots at 300 dpi (and so at 600), and the
        // symbol's corner on a dot of 150 dpi, centred in its box.
        const double dots = std::floor(side / n / QrGrain);
        const double module = dots >= 1 ? dots * QrGrain : side / n;
        const double offset = std::round((side - module * n) / 2 / (2 * QrGrain)) * 2 * QrGrain;
        left = std::round((left + offset) / (2 * QrGrain)) * 2 * QrGrain;
        top = std::round((top + offset) / (2 * QrGrain)) * 2 * QrGrain;
        // One unit per module, rows counted down from the top edge; black
        // fill, all rectangles in one path so that no seam shows between them.
        QByteArray ops;
        ops.reserve(code.rectangles.size() + 64);
        ops += "q ";
        ops += QByteArray::number(module, 'f', 4);
        ops += " 0 0 ";
        ops += QByteArray::number(-module, 'f', 4);
        ops += ' ';
        ops += QByteArray::number(left, 'f', 4);
        ops += ' ';
        ops += QByteArray::number(PageHeight - top, 'f', 4);
        ops += " cm 0 g\n";
        ops += code.rectangles;
        ops += "f Q\n";
        // The library has no call for a path of many rectangles; its own call
        // costs far more per rectangle than the drawing. The page's content
        // stream takes the operators directly: balanced q/Q, no path left open.
        const auto attr = static_cast<HPDF_PageAttr>(m_page->attr);
        HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE *>(ops.constData()), HPDF_UINT(ops.size()));
        m_pdf.check("QR code");
    }

    // The longest start of `s` that, followed by "…", is at most `room` wide.
    QString cut(const QString &s, double room, double size, bool bold,
                const QString &before = {}, const QString &after = {})
    {
        const QString ellipsis = QStringLiteral("\u2026");
        const auto fits = [&](qsizetype keep) {
            return width(m_pdf.text(before + s.left(keep) + ellipsis + after, bold), size) <= room;
        };
        qsizetype low = 0;
        qsizetype high = s.size();
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        if (low > 0 && s.at(low - 1).isHighSurrogate())
            --low;
        return s.left(low).trimmed() + ellipsis;
    }


    double width(const Text &t, double size)
    {
        HPDF_Page_SetFontAndSize(m_page, t.font, HPDF_REAL(size));
        return HPDF_Page_TextWidth(m_page, t.bytes.constData());
    }

    // Draws `t` with the top of its line at `top` (top-down page coordinates).
    void draw(const Text &t, double size, double x, double top)
    {
        const double ascent = HPDF_Font_GetAscent(t.font) / 1000.0 * size;
        HPDF_Page_BeginText(m_page);
        HPDF_Page_SetFontAndSize(m_page, t.font, HPDF_REAL(size));
        HPDF_Page_TextOut(m_page, HPDF_REAL(x), HPDF_REAL(PageHeight - top - ascent), t.bytes.constData());
        HPDF_Page_EndText(m_page);
    }

    void image(HPDF_Image img, double x, double top, double boxW, double boxH)
    {
        const double w = HPDF_Image_GetWidth(img);
        const double h = HPDF_Image_GetHeight(img);
        if (w <= 0 || h <= 0)
            return;
        const double scale = std::min(boxW / w, boxH / h);
        const double dw = w * scale;
        const double dh = h * scale;
        HPDF_Page_DrawImage(m_page, img, HPDF_REAL(x + (boxW - dw) / 2),
                            HPDF_REAL(PageHeight - top - (boxH + dh) / 2), HPDF_REAL(dw), HPDF_REAL(dh));
    }

    void cutLine(double top)
    {
        const double y = PageHeight - top - CutLineHeight / 2;
        const HPDF_UINT16 dash[] = {3};
        HPDF_Page_SetLineWidth(m_page, 1);
        HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
        HPDF_Page_SetDash(m_page, dash, 1, 0);
        HPDF_Page_MoveTo(m_page, HPDF_REAL(SideMargin), HPDF_REAL(y));
        HPDF_Page_LineTo(m_page, HPDF_REAL(PageWidth - SideMargin), HPDF_REAL(y));
        HPDF_Page_Stroke(m_page);
        HPDF_Page_SetDash(m_page, nullptr, 0, 0);
    }

    void face(const PrintedCard &card, const PreparedQr &code, double left, double top)
    {
        // Frame: the 2-point border lies inside the 500 x 300 box.
        HPDF_Page_SetLineWidth(m_page, HPDF_REAL(FaceBorder));
        HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
        HPDF_Page_Rectangle(m_page, HPDF_REAL(left + FaceBorder / 2),
                            HPDF_REAL(PageHeight - top - FaceHeight + FaceBorder / 2),
                            HPDF_REAL(FaceWidth - FaceBorder), HPDF_REAL(FaceHeight - FaceBorder));
        HPDF_Page_Stroke(m_page);

        grid(card.grid, left, top);
        header(card, code, left, top);
    }

    void grid(const Grid &rows, double left, double top)
    {
        // Rows centred in the band between the grid's top and bottom spaces.
        const qsizetype shown = std::min<qsizetype>(rows.size(), RowsShown);
        const double band = FaceHeight - GridTop - GridBottom;
        double y = top + GridTop + (band - shown * CellHeight) / 2;
        const double x0 = left + (FaceWidth - CellsPerRow * CellWidth) / 2;
        HPDF_Page_SetLineWidth(m_page, 1);
        for (qsizetype r = 0; r < shown; ++r) {
            const QList<qint64> &row = rows.at(r);
            const qsizetype cells = std::min<qsizetype>(row.size(), CellsPerRow);
            for (qsizetype c = 0; c < cells; ++c) {
                const double x = x0 + double(c) * CellWidth;
                const qint64 value = row.at(c);
                const double fill = value == 0 ? BlankGrey : 1.0;
                HPDF_Page_SetRGBFill(m_page, HPDF_REAL(fill), HPDF_REAL(fill), HPDF_REAL(fill));
                HPDF_Page_Rectangle(m_page, HPDF_REAL(x), HPDF_REAL(PageHeight - y - CellHeight),
                                    HPDF_REAL(CellWidth), HPDF_REAL(CellHeight));
                HPDF_Page_FillStroke(m_page);
                if (value == 0)
                    continue;
                HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
                const QString digits = QString::number(value);
                const Text big = m_pdf.text(digits, true);
                const Text small = m_pdf.text(digits, false);
                const double textTop = y + (CellHeight - NumberSize - NumberGap - TextSize) / 2;
                draw(big, NumberSize, x + (CellWidth - width(big, NumberSize)) / 2, textTop);
                draw(small, TextSize, x + (CellWidth - width(small, TextSize)) / 2,
                     textTop + NumberSize + NumberGap);
            }
            y += CellHeight;
        }
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
    }

    void header(const PrintedCard &card, const PreparedQr &code, double left, double top)
    {
        const double innerLeft = left + HeaderInset;
        const double innerRight = left + FaceWidth - HeaderInset;
        const double y = top + HeaderInset;
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);

        // Left: icon, gap, web address.
        const Text site = m_pdf.text(m_options.website, false);
        if (m_icon)
            image(m_icon, innerLeft, y, IconBoxWidth, IconHeight);
        const double siteX = innerLeft + IconBoxWidth + HeaderGap;
        draw(site, TextSize, siteX, y);
        const double leftEnd = siteX + width(site, TextSize);

        // Right: batch and number, gap, QR code. A long batch is cut so that
        // the group keeps to the right half of the face.
        const Text number = m_pdf.text(QStringLiteral("Carton : # %1").arg(card.number), true);
        const double numberW = width(number, TextSize);
        const double textsEnd = innerRight - QrSide - HeaderGap;
        const QString lotBefore = QStringLiteral("N° Lot : ");
        const QString lotAfter = QStringLiteral(" / ");
        Text lot = m_pdf.text(lotBefore + card.batch + lotAfter, false);
        const double lotRoom = textsEnd - numberW - (left + FaceWidth / 2);
        if (width(lot, TextSize) > lotRoom)
            lot = m_pdf.text(lotBefore + cut(card.batch, lotRoom, TextSize, false, lotBefore, lotAfter) + lotAfter, false);
        const double lotW = width(lot, TextSize);
        const double rightX = textsEnd - lotW - numberW;
        draw(lot, TextSize, rightX, y);
        draw(number, TextSize, rightX + lotW, y);
        if (!card.qrPayload.isEmpty())
            qrCode(code, innerRight - QrSide, y, QrSide);

        // Middle: the title, halfway between the two other groups, a gap from
        // each; a long one in smaller type down to a floor, then cut.
        const double room = rightX - leftEnd - 2 * HeaderGap;
        if (room <= 0 || card.title.isEmpty())
            return;
        Text title = m_pdf.text(card.title, false);
        double size = TextSize;
        double titleW = width(title, size);
        if (titleW > room) {
            size = std::max(TitleFloor, size * room / titleW);
            titleW = width(title, size);
            // Widths do not scale exactly with the size: step down until it fits.
            while (titleW > room && size > TitleFloor) {
                size = std::max(TitleFloor, size - 0.25);
                titleW = width(title, size);
            }
            if (titleW > room) {
                title = m_pdf.text(cut(card.title, room, size, false), false);
                titleW = width(title, size);
            }
        }
        draw(title, size, leftEnd + (rightX - leftEnd - titleW) / 2, y);
    }

    const CardPdfOptions &m_options;
    PdfDocument m_pdf;
    HPDF_Page m_page = nullptr;
    HPDF_Image m_icon = nullptr;
    QString m_warning;
};

} // namespace

QByteArray printablePng(const QImage &picture, double width, double height)
{
    if (picture.isNull())
        return QByteArray();
    const QSize box(qCeil(width * PrintDpi / PointsPerInch), qCeil(height * PrintDpi / PointsPerInch));
    QImage image = picture;
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // libharu reads 8-bit PNG: no 16-bit channels, no palette surprises.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? out : QByteArray();
}

std::optional<QByteArray> toWinAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < WinAnsiHigh.size(); ++i) {
            if (WinAnsiHigh[i] != 0 && WinAnsiHigh[i] == c) {
                out.append(char(0x80 + i));
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return out;
}

namespace {

// Cards are laid out in runs: the QR codes of a run are encoded and turned
// into page operators on all cores, then the pages, which the document
// library builds one at a time, follow in order.
constexpr int CardsPerRun = 256;

void buildInto(Writer &writer, const QList<PrintedCard> &cards, const PrintProgress &progress)
{
    if (cards.isEmpty())
        throw Error(QStringLiteral("Aucun carton à imprimer"));
    const int total = int(cards.size());
    std::vector<PreparedQr> codes(std::size_t(std::min(total, CardsPerRun)));
    std::vector<int> indexes(codes.size());
    for (int start = 0; start < total; start += CardsPerRun) {
        const int count = std::min(CardsPerRun, total - start);
        indexes.resize(std::size_t(count));
        std::iota(indexes.begin(), indexes.end(), start);
        std::atomic_bool failed = false;
        QtConcurrent::blockingMap(indexes, [&](int i) {
            PreparedQr &code = codes[std::size_t(i - start)];
            code = {};
            if (cards.at(i).qrPayload.isEmpty())
                return;
            try {
                const QrSymbol symbol = encodeQrSymbol(cards.at(i).qrPayload);
                code = {symbol.width, qrRectangles(symbol)};
            } catch (const Error &) {
                failed = true;
            }
        });
        if (failed)
            throw Error(QrFailedMessage);
        for (int i = 0; i < count; i += CardsPerPage) {
            writer.addPage(cards.mid(start + i, std::min(CardsPerPage, count - i)), codes.data() + i);
            if (progress)
                progress(std::min(start + i + CardsPerPage, total), total);
        }
    }
}

} // namespace

QByteArray buildCardsPdf(const QList<PrintedCard> &cards, const CardPdfOptions &options,
                         const PrintProgress &progress, QString *warning)
{
    Writer writer(options);
    buildInto(writer, cards, progress);
    if (warning)
        *warning = writer.warning();
    return writer.bytes();
}

QString writeCardsPdf(const QString &path, const QList<PrintedCard> &cards, const CardPdfOptions &options,
                      const PrintProgress &progress)
{
    Writer writer(options);
    buildInto(writer, cards, progress);
    // The library writes the file as it serialises the document; the former
    // file is replaced only once the new one is complete.
    QTemporaryDir scratch(QFileInfo(path).absolutePath() + QStringLiteral("/.ferovine-pdf-XXXXXX"));
    const QString draft = scratch.isValid() ? scratch.filePath(QStringLiteral("cartons.pdf")) : QString();
    if (draft.isEmpty() || !writer.save(draft)) {
        qCWarning(lcPrint) << "Cannot write a draft next to" << path;
        throw Error(pdfNotWrittenText());
    }
    QFile source(draft);
    QSaveFile file(path);
    bool ok = source.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    while (ok && !source.atEnd()) {
        chunk = source.read(1 << 20);
        ok = !chunk.isEmpty() && file.write(chunk) == chunk.size();
    }
    if (!ok || !file.commit()) {
        qCWarning(lcPrint) << "Cannot write" << path << file.errorString();
        throw Error(pdfNotWrittenText());
    }
    return writer.warning();
}

void writePdfFile(const QString &path, const QByteArray &pdf)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        qCWarning(lcPrint) << "Cannot write" << path << file.errorString();
        throw Error(pdfNotWrittenText());
    }
}

} // namespace ferovine
