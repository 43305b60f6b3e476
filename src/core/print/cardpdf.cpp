#include "cardpdf.h"

#include "models/error.h"
#include "print/pdfdocument.h"
#include "models/qrcode.h"

#include <QBuffer>
#include <QHash>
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
constexpr double BlankGrey = 0.8;
constexpr double IconBoxWidth = 20;
constexpr double IconHeight = 16;
constexpr double TitleFloor = 8;     // smallest type of a long title before it is cut
constexpr double SmallFloor = 8;     // smallest type of the other header texts
constexpr double SiteSize = 8;       // the web address, below the association's name
constexpr double LineSpacing = 1.18; // between the lines of one text, times the type size
constexpr double PrintDpi = 300;     // resolution the icon is stored at
constexpr double PointsPerInch = 72;
constexpr double QrGrain = PointsPerInch / PrintDpi; // one dot at 300 dpi
constexpr int RowsShown = 3;
constexpr int CellsPerRow = 9;

// The sizes of one card face.
struct FaceGeometry {
    double width;
    double height;
    double border;
    double gridTop;    // the grid's band starts this far below the face's top
    double gridBottom; // and ends this far above its bottom
    double cellWidth;
    double cellHeight;
    double numberSize; // a number in bold, then again in the small type below it
    double numberGap;
    double smallSize;
    double inset;      // of the header
    double gap;        // between the header's groups
    double qrSide;
    double textSize;   // the association's name and the batch, before they get smaller
};

// Two faces a page: the large face.
constexpr FaceGeometry LargeFace{500, 300, 2, 70, 10, 52, 70, 28, 8, 12, 5, 10, 50, 12};
// Six faces a page, two across and three down: each card keeps a QR code of
// modules large enough to be read from a page printed at 150 dpi.
constexpr FaceGeometry SmallFace{276, 234, 1.5, 88, 8, 29, 46, 20, 5, 9, 5, 6, 72, 10};
// Between the two columns of small faces: a cut line, standing.
constexpr double ColumnCut = 16;

int cardsPerPage(PrintLayout layout)
{
    return layout == PrintLayout::SixPerPage ? 6 : 2;
}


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
        if (m_options.layout == PrintLayout::SixPerPage)
            smallFaces(group, codes);
        else
            largeFaces(group, codes);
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

    // A text set to fit: its lines and their type size.
    struct Fitted {
        QList<Text> lines;
        double size = 0;
        double width = 0; // of the widest line
    };

    // One column of large faces, a cut line above, between and below them.
    void largeFaces(const QList<PrintedCard> &group, const PreparedQr *codes)
    {
        const double left = (PageWidth - LargeFace.width) / 2;
        double y = TopMargin + Space;
        cutLine(SideMargin, PageWidth - SideMargin, y);
        y += CutLineHeight + Space;
        for (const PrintedCard &card : group) {
            face(LargeFace, card, *codes++, left, y);
            y += LargeFace.height + Space;
            cutLine(SideMargin, PageWidth - SideMargin, y);
            y += CutLineHeight + Space;
        }
    }

    // Two columns of small faces, filled row after row, with cut lines
    // across the page and one standing between the columns.
    void smallFaces(const QList<PrintedCard> &group, const PreparedQr *codes)
    {
        const double band = CutLineHeight + 2 * Space;
        const double left = (PageWidth - 2 * SmallFace.width - ColumnCut) / 2;
        const int rows = int((group.size() + 1) / 2);
        double y = TopMargin;
        for (int row = 0; row <= rows; ++row) {
            cutLine(SideMargin, PageWidth - SideMargin, y + Space);
            y += band;
            if (row == rows)
                break;
            for (int column = 0; column < 2; ++column) {
                const qsizetype i = qsizetype(row) * 2 + column;
                if (i < group.size())
                    face(SmallFace, group.at(i), codes[i], left + column * (SmallFace.width + ColumnCut), y);
            }
            y += SmallFace.height;
        }
        const double middle = PageWidth / 2;
        standingCutLine(middle, TopMargin + band, TopMargin + band + rows * (SmallFace.height + band) - band);
    }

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

    // The largest n from `low` to `high` for which `fits(n)` holds, given
    // that it holds up to some n and not beyond; `low` when none does.
    template <typename Fits>
    static qsizetype largestFitting(qsizetype low, qsizetype high, Fits fits)
    {
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    }

    // The longest start of `s` that, followed by "…", is at most `room` wide.
    QString cut(const QString &s, double room, double size, bool bold)
    {
        const QString ellipsis = QStringLiteral("\u2026");
        qsizetype keep = largestFitting(0, s.size(), [&](qsizetype n) {
            return width(m_pdf.text(s.left(n) + ellipsis, bold), size) <= room;
        });
        if (keep > 0 && s.at(keep - 1).isHighSurrogate())
            --keep;
        return s.left(keep).trimmed() + ellipsis;
    }

    // How many characters of `s` from `start` fit in `room`: whole words when
    // one does, else as many characters as fit (at least one).
    qsizetype lineBreak(const QString &s, qsizetype start, double room, double size, bool bold)
    {
        const auto fits = [&](qsizetype end) {
            return width(m_pdf.text(s.mid(start, end - start).trimmed(), bold), size) <= room;
        };
        if (fits(s.size()))
            return s.size();
        qsizetype best = -1;
        for (qsizetype i = start + 1; i < s.size(); ++i) {
            if (!s.at(i).isSpace())
                continue;
            if (!fits(i))
                break;
            best = i;
        }
        if (best > start)
            return best;
        // A word longer than the line: as much of it as fits.
        qsizetype end = largestFitting(start + 1, s.size(), fits);
        if (end < s.size() && end > start + 1 && s.at(end - 1).isHighSurrogate())
            --end;
        return end;
    }

    // `s` on at most `maxLines` lines of `room`: in `size` type when it fits
    // so, else in smaller type down to `floor`, and at the floor cut with "…".
    // The same texts come back on every card: each is fitted once.
    Fitted fit(const QString &s, double room, double size, double floor, int maxLines, bool bold)
    {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|").arg(room).arg(size).arg(floor).arg(maxLines).arg(bold) + s;
        if (const auto it = m_fitted.constFind(key); it != m_fitted.cend())
            return *it;
        const QString text = s.simplified();
        Fitted out;
        for (double current = size;; current = std::max(floor, current - 0.25)) {
            QStringList lines;
            qsizetype start = 0;
            qsizetype lastStart = 0;
            while (start < text.size() && lines.size() < maxLines + 1) {
                const qsizetype end = lineBreak(text, start, room, current, bold);
                if (lines.size() < maxLines)
                    lastStart = start;
                lines.append(text.mid(start, end - start).trimmed());
                start = end;
                while (start < text.size() && text.at(start).isSpace())
                    ++start;
            }
            const bool fits = start >= text.size() && lines.size() <= maxLines;
            if (!fits && current > floor)
                continue;
            if (!fits) {
                // The last line takes what is left, cut.
                lines = lines.mid(0, maxLines);
                lines.last() = cut(text.mid(lastStart).trimmed(), room, current, bold);
            }
            out.size = current;
            for (const QString &line : std::as_const(lines)) {
                out.lines.append(m_pdf.text(line, bold));
                out.width = std::max(out.width, width(out.lines.last(), current));
            }
            m_fitted.insert(key, out);
            return out;
        }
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

    enum class Align { Left, Centre, Right };

    // Draws the lines of `f` one under the other from `top`, starting at,
    // centred on or ending at `x`. Returns the top of the next line.
    double drawLines(const Fitted &f, double top, Align align, double x)
    {
        for (const Text &line : f.lines) {
            const double w = width(line, f.size);
            draw(line, f.size, align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w, top);
            top += f.size * LineSpacing;
        }
        return top;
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

    void dashed(double x0, double y0, double x1, double y1)
    {
        const HPDF_UINT16 dash[] = {3};
        HPDF_Page_SetLineWidth(m_page, 1);
        HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
        HPDF_Page_SetDash(m_page, dash, 1, 0);
        HPDF_Page_MoveTo(m_page, HPDF_REAL(x0), HPDF_REAL(PageHeight - y0));
        HPDF_Page_LineTo(m_page, HPDF_REAL(x1), HPDF_REAL(PageHeight - y1));
        HPDF_Page_Stroke(m_page);
        HPDF_Page_SetDash(m_page, nullptr, 0, 0);
    }

    // A cut line band whose top is at `top`: a dashed rule across its middle.
    void cutLine(double left, double right, double top)
    {
        dashed(left, top + CutLineHeight / 2, right, top + CutLineHeight / 2);
    }

    void standingCutLine(double x, double top, double bottom)
    {
        dashed(x, top, x, bottom);
    }

    void face(const FaceGeometry &g, const PrintedCard &card, const PreparedQr &code, double left, double top)
    {
        // Frame: the border lies inside the face's box.
        HPDF_Page_SetLineWidth(m_page, HPDF_REAL(g.border));
        HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
        HPDF_Page_Rectangle(m_page, HPDF_REAL(left + g.border / 2),
                            HPDF_REAL(PageHeight - top - g.height + g.border / 2),
                            HPDF_REAL(g.width - g.border), HPDF_REAL(g.height - g.border));
        HPDF_Page_Stroke(m_page);

        grid(g, card.grid, left, top);
        if (&g == &SmallFace)
            smallHeader(card, code, left, top);
        else
            largeHeader(card, code, left, top);
    }

    void grid(const FaceGeometry &g, const Grid &rows, double left, double top)
    {
        // Rows centred in the band between the grid's top and bottom spaces.
        const qsizetype shown = std::min<qsizetype>(rows.size(), RowsShown);
        const double band = g.height - g.gridTop - g.gridBottom;
        double y = top + g.gridTop + (band - shown * g.cellHeight) / 2;
        const double x0 = left + (g.width - CellsPerRow * g.cellWidth) / 2;
        HPDF_Page_SetLineWidth(m_page, 1);
        for (qsizetype r = 0; r < shown; ++r) {
            const QList<qint64> &row = rows.at(r);
            const qsizetype cells = std::min<qsizetype>(row.size(), CellsPerRow);
            for (qsizetype c = 0; c < cells; ++c) {
                const double x = x0 + double(c) * g.cellWidth;
                const qint64 value = row.at(c);
                const double fill = value == 0 ? BlankGrey : 1.0;
                HPDF_Page_SetRGBFill(m_page, HPDF_REAL(fill), HPDF_REAL(fill), HPDF_REAL(fill));
                HPDF_Page_Rectangle(m_page, HPDF_REAL(x), HPDF_REAL(PageHeight - y - g.cellHeight),
                                    HPDF_REAL(g.cellWidth), HPDF_REAL(g.cellHeight));
                HPDF_Page_FillStroke(m_page);
                if (value == 0)
                    continue;
                HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
                const QString digits = QString::number(value);
                const Text big = m_pdf.text(digits, true);
                const Text small = m_pdf.text(digits, false);
                const double textTop = y + (g.cellHeight - g.numberSize - g.numberGap - g.smallSize) / 2;
                draw(big, g.numberSize, x + (g.cellWidth - width(big, g.numberSize)) / 2, textTop);
                draw(small, g.smallSize, x + (g.cellWidth - width(small, g.smallSize)) / 2,
                     textTop + g.numberSize + g.numberGap);
            }
            y += g.cellHeight;
        }
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
    }

    // The icon and the web address on one line from `left`; returns where it ends.
    double iconAndSite(double left, double top, double room)
    {
        if (m_icon)
            image(m_icon, left, top, IconBoxWidth, IconHeight);
        const double siteX = left + IconBoxWidth + 6;
        if (m_options.website.isEmpty())
            return left + IconBoxWidth;
        const Fitted site = fit(m_options.website, room - IconBoxWidth - 6, SiteSize, SiteSize, 1, false);
        // Centred on the icon's height.
        drawLines(site, top + (IconHeight - site.size) / 2, Align::Left, siteX);
        return siteX + site.width;
    }

    // The batch, the card number and the planche, one line each, ending at
    // `right`; the batch in smaller type when long, then cut. Returns the
    // lines' width and where they end below.
    std::pair<double, double> cardLines(const PrintedCard &card, double right, double top, double room,
                                        double size, double plancheSize)
    {
        const Fitted lot = fit(QStringLiteral("N° Lot : ") + card.batch, room, size, SmallFloor, 1, false);
        const Fitted number = fit(QStringLiteral("Carton : # %1").arg(card.number), room, size, SmallFloor, 1, true);
        double w = std::max(lot.width, number.width);
        double y = drawLines(lot, top, Align::Right, right);
        y = drawLines(number, y, Align::Right, right);
        if (card.planche) {
            const Fitted planche = fit(card.planche->label(), room, plancheSize, SmallFloor, 1, false);
            w = std::max(w, planche.width);
            y = drawLines(planche, y, Align::Right, right);
        }
        return {w, y};
    }

    // Large face: at the left the icon and the web address; at the right the
    // batch, the card number and the planche beside the QR code; between
    // them the association's name on up to two lines.
    void largeHeader(const PrintedCard &card, const PreparedQr &code, double left, double top)
    {
        const FaceGeometry &g = LargeFace;
        const double innerLeft = left + g.inset;
        const double innerRight = left + g.width - g.inset;
        const double y = top + g.inset;
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);

        const double leftEnd = iconAndSite(innerLeft, y, 120);
        if (!card.qrPayload.isEmpty())
            qrCode(code, innerRight - g.qrSide, y, g.qrSide);
        const double textsEnd = innerRight - g.qrSide - g.gap;
        // The card's lines keep at most the right 45 % of the face.
        const double linesRoom = textsEnd - (left + g.width * 0.55);
        const double linesWidth = cardLines(card, textsEnd, y, linesRoom, g.textSize, 10).first;

        const double titleLeft = leftEnd + g.gap;
        const double titleRight = textsEnd - linesWidth - g.gap;
        if (titleRight - titleLeft <= 0 || card.title.isEmpty())
            return;
        const Fitted title = fit(card.title, titleRight - titleLeft, g.textSize, TitleFloor, 2, false);
        drawLines(title, y, Align::Centre, (titleLeft + titleRight) / 2);
    }

    // Small face: the QR code at the right; at its left, one under the
    // other, the icon and the web address, the association's name on up to
    // two lines, then the batch, the card number and the planche.
    void smallHeader(const PrintedCard &card, const PreparedQr &code, double left, double top)
    {
        const FaceGeometry &g = SmallFace;
        const double innerLeft = left + g.inset;
        const double innerRight = left + g.width - g.inset;
        const double y = top + g.inset;
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);

        if (!card.qrPayload.isEmpty())
            qrCode(code, innerRight - g.qrSide, y, g.qrSide);
        const double textsEnd = innerRight - g.qrSide - g.gap;
        const double room = textsEnd - innerLeft;
        iconAndSite(innerLeft, y, room);
        double lineTop = y + IconHeight + 3;
        if (!card.title.isEmpty()) {
            const Fitted title = fit(card.title, room, g.textSize, TitleFloor, 2, false);
            drawLines(title, lineTop, Align::Left, innerLeft);
        }
        lineTop += 2 * g.textSize * LineSpacing + 2;
        // The card's lines from the left, so that they sit under the name.
        const Fitted lot = fit(QStringLiteral("N° Lot : ") + card.batch, room, 9, SmallFloor, 1, false);
        lineTop = drawLines(lot, lineTop, Align::Left, innerLeft);
        const Fitted number = fit(QStringLiteral("Carton : # %1").arg(card.number), room, g.textSize, SmallFloor, 1, true);
        drawLines(number, lineTop, Align::Left, innerLeft);
        if (card.planche) {
            const double after = innerLeft + number.width + g.gap;
            const Fitted planche = fit(card.planche->label(), textsEnd - after, 9, SmallFloor, 1, false);
            drawLines(planche, lineTop + (g.textSize - 9) / 2, Align::Left, after);
        }
    }

    const CardPdfOptions &m_options;
    PdfDocument m_pdf;
    HPDF_Page m_page = nullptr;
    HPDF_Image m_icon = nullptr;
    QString m_warning;
    QHash<QString, Fitted> m_fitted;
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

// The number of cards on each page, in order: pages are filled in turn,
// except that a planche starts a new page when its cards do not all fit on
// what is left of the current one.
QList<int> pagePlan(const QList<PrintedCard> &cards, int perPage)
{
    QList<int> pages;
    int onPage = 0;
    const auto samePlanche = [](const PrintedCard &a, const PrintedCard &b) {
        return a.planche && b.planche && a.planche->number == b.planche->number && a.planche->size == b.planche->size;
    };
    for (qsizetype i = 0; i < cards.size();) {
        qsizetype end = i + 1;
        while (end < cards.size() && samePlanche(cards.at(i), cards.at(end)))
            ++end;
        if (onPage > 0 && cards.at(i).planche && end - i > perPage - onPage) {
            pages.append(onPage);
            onPage = 0;
        }
        for (; i < end; ++i) {
            if (onPage == perPage) {
                pages.append(onPage);
                onPage = 0;
            }
            ++onPage;
        }
    }
    if (onPage > 0)
        pages.append(onPage);
    return pages;
}

void buildInto(Writer &writer, const QList<PrintedCard> &cards, const CardPdfOptions &options,
               const PrintProgress &progress)
{
    if (cards.isEmpty())
        throw Error(QStringLiteral("Aucun carton à imprimer"));
    const int total = int(cards.size());
    const QList<int> pages = pagePlan(cards, cardsPerPage(options.layout));
    std::vector<PreparedQr> codes;
    std::vector<int> indexes;
    int start = 0;
    for (qsizetype page = 0; page < pages.size();) {
        // A run of whole pages.
        int count = 0;
        qsizetype end = page;
        while (end < pages.size() && (count == 0 || count + pages.at(end) <= CardsPerRun))
            count += pages.at(end++);
        codes.assign(std::size_t(count), PreparedQr{});
        indexes.resize(std::size_t(count));
        std::iota(indexes.begin(), indexes.end(), start);
        std::atomic_bool failed = false;
        QtConcurrent::blockingMap(indexes, [&](int i) {
            PreparedQr &code = codes[std::size_t(i - start)];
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
        int offset = 0;
        for (; page < end; ++page) {
            writer.addPage(cards.mid(start + offset, pages.at(page)), codes.data() + offset);
            offset += pages.at(page);
            if (progress)
                progress(start + offset, total);
        }
        start += count;
    }
}

} // namespace

QByteArray buildCardsPdf(const QList<PrintedCard> &cards, const CardPdfOptions &options,
                         const PrintProgress &progress, QString *warning)
{
    Writer writer(options);
    buildInto(writer, cards, options, progress);
    if (warning)
        *warning = writer.warning();
    return writer.bytes();
}

QString writeCardsPdf(const QString &path, const QList<PrintedCard> &cards, const CardPdfOptions &options,
                      const PrintProgress &progress)
{
    Writer writer(options);
    buildInto(writer, cards, options, progress);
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
