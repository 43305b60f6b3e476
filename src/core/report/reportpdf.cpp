/*
 * Lays out the evening's report as an A4 PDF with libHaru, from top to bottom in one pass.
 * ReportWriter keeps a current page and a cursor, m_y, which the drawing helpers share: ensure()
 * starts a new page when the next piece does not fit, and heading(), line() and table() draw at
 * the cursor and then move it down. Positions are counted from the top and turned into PDF
 * coordinates, whose origin is at the bottom, only when handed to libHaru. The footers are drawn
 * last, since they show the total number of pages.
 */
#include "reportpdf.h"

#include "sales/tariff.h"

#include "models/error.h"
#include "print/pdfdocument.h"
#include "print/cardpdf.h"
#include "shell/pricetext.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcReportPdf, "ferovine.report")

// y is counted down from the top of the page.
constexpr double PageWidth = A4Width;
constexpr double PageHeight = A4Height;
constexpr double Margin = 42;
constexpr double TopMargin = 48;
constexpr double BottomMargin = 54;   // the page number sits below
// Content stops 54 points above the page's edge and the footer starts 34 above it, so 20 points
// keep them apart.
constexpr double FooterTop = PageHeight - 34;
constexpr double ContentWidth = PageWidth - 2 * Margin;
constexpr double TitleSize = 20;
constexpr double HeadingSize = 13;
constexpr double BodySize = 10;
constexpr double FooterSize = 8;
// A body line thus takes 10 * 1.3 = 13 points.
constexpr double LineGap = 1.3;       // line height / type size
constexpr double CellPadX = 4;
constexpr double CellPadY = 3;
constexpr double HeaderGrey = 0.88;
constexpr double RuleGrey = 0.6;
constexpr double LogoBoxWidth = 130;
constexpr double LogoBoxHeight = 65;
constexpr double LogoGap = 16;
constexpr double SectionGap = 16;


// One table column. The shares of a table add up to 1, so that its columns fill the width between
// the margins exactly.
struct Column {
    QString title;
    double share; // of the content width
    // Set for numbers and amounts, which line up on their right edge.
    bool right = false;
};

// Writes one report: call write() once, then bytes().
class ReportWriter {
public:
    explicit ReportWriter(const ReportPdfOptions &options)
        : m_options(options), m_pdf(options.fallbackRegularFont, options.fallbackBoldFont)
    {
    }

    void write(const EveningReport &r)
    {
        // Must come first: every helper below needs a current page and a cursor.
        newPage();
        header(r);
        const Statistics &f = r.figures;

        heading(QStringLiteral("Ventes"));
        line(QStringLiteral("Cartons vendus : %1").arg(f.soldCards));
        line(QStringLiteral("Recettes : %1").arg(frenchMoneyText(f.receipts)));
        line(QStringLiteral("Prix moyen d'un carton : %1").arg(frenchMoneyText(f.averagePrice())));
        m_y += BodySize * 0.6;
        if (f.buyers.isEmpty()) {
            line(QStringLiteral("Aucun carton vendu."));
        } else {
            QList<QStringList> rows;
            for (const BuyerTotal &b : f.buyers)
                rows.append({buyerText(b.name), QString::number(b.cards), frenchMoneyText(b.amount)});
            table({{QStringLiteral("Acheteur"), 0.6}, {QStringLiteral("Cartons"), 0.15, true},
                   {QStringLiteral("Montant"), 0.25, true}},
                  rows);
        }

        // The door's section is left out when the journal has no sale by tariff.
        if (!r.till.byTariff.isEmpty())
            till(r.till);

        heading(QStringLiteral("Parties"));
        if (r.games.isEmpty()) {
            line(QStringLiteral("Aucune partie."));
        } else {
            QList<QStringList> rows;
            // Remembers whether a row shows a carried number, so that the legend is printed only
            // when a mark needs explaining.
            bool carried = false;
            for (const ReportGame &g : r.games) {
                rows.append({QString::number(g.number), g.type, g.prize, countedText(g),
                             g.winners.isEmpty() ? QStringLiteral("Aucun") : winnersText(g.winners)});
                carried = carried || !g.carried.isEmpty();
            }
            table({{QStringLiteral("N°"), 0.06, true}, {QStringLiteral("Type"), 0.16},
                   {QStringLiteral("Lot"), 0.2}, {QStringLiteral("Numéros tirés"), 0.3},
                   {QStringLiteral("Cartons gagnants"), 0.28}},
                  rows);
            if (carried)
                line(CarriedLegend);
        }

        heading(QStringLiteral("Lots"));
        if (r.prizes.isEmpty()) {
            line(QStringLiteral("Aucun lot."));
        } else {
            QList<QStringList> rows;
            for (const ReportPrize &p : r.prizes)
                rows.append({p.name, p.provider, frenchMoneyText(p.cost), p.status});
            table({{QStringLiteral("Lot"), 0.38}, {QStringLiteral("Fournisseur"), 0.28},
                   {QStringLiteral("Coût"), 0.17, true}, {QStringLiteral("Statut"), 0.17}},
                  rows);
        }

        heading(QStringLiteral("Résultat"));
        // The titles stay empty because this table is drawn without its header.
        table({{QString(), 0.6}, {QString(), 0.4, true}},
              {{QStringLiteral("Dépenses"), frenchMoneyText(f.expenses)},
               {QStringLiteral("Recettes"), frenchMoneyText(f.receipts)},
               {QStringLiteral("Profit"), frenchMoneyText(f.profit())}},
              false);
        statement(r);
        // Only now is the number of pages known. Nothing may be drawn after this, as footers()
        // moves m_page through all the pages.
        footers();
        // One check after all the drawing stands for a test at each libHaru call.
        m_pdf.check("content");
    }

    QByteArray bytes() { return m_pdf.bytes(); }

private:
    using Text = PdfDocument::Text;

    // The door: receipts by tariff and by payment, cards and planches sold,
    // the cash the till should hold.
    void till(const Till &t)
    {
        heading(QStringLiteral("Caisse de l'entrée"));
        // Both tables of the till have the same columns but for the title of the first, given as
        // `first`. Amounts are kept in cents and turned into euros only for display.
        const auto lines = [this](const QString &first, const QList<TillLine> &byName) {
            QList<QStringList> rows;
            for (const TillLine &l : byName)
                rows.append({l.name, QString::number(l.sales), QString::number(l.cards),
                             frenchMoneyText(euros(l.cents))});
            table({{first, 0.45}, {QStringLiteral("Ventes"), 0.15, true}, {QStringLiteral("Cartons"), 0.15, true},
                   {QStringLiteral("Recettes"), 0.25, true}},
                  rows);
        };
        lines(QStringLiteral("Tarif"), t.byTariff);
        m_y += BodySize * 0.6;
        lines(QStringLiteral("Paiement"), t.byPayment);
        m_y += BodySize * 0.6;
        line(QStringLiteral("Cartons vendus à l'entrée : %1, dont %2 planche(s) entière(s)")
                 .arg(t.cardsSold).arg(t.planchesSold));
        if (t.refundedCents > 0)
            line(QStringLiteral("Remboursé : %1").arg(frenchMoneyText(euros(t.refundedCents))));
        // The float is dereferenced below without a test of its own: this relies on
        // cashExpectedCents() giving a value only when floatCents is set.
        if (const std::optional<qint64> cash = t.cashExpectedCents()) {
            line(QStringLiteral("Fond de caisse : %1").arg(frenchMoneyText(euros(*t.floatCents))));
            line(QStringLiteral("Espèces attendues dans la caisse : %1").arg(frenchMoneyText(euros(*cash))));
        }
    }

    // The detailed statement of receipts and expenses of the loto, as the
    // tax office asks of an association for its exemption.
    void statement(const EveningReport &r)
    {
        heading(QStringLiteral("État détaillé des recettes et des dépenses"));
        line(QStringLiteral("Loto traditionnel organisé par %1 le %2 (Code de la sécurité intérieure, "
                            "art. L322-4 : mises de faible valeur, lots en nature).")
                 .arg(r.association.isEmpty() ? QStringLiteral("l'association") : r.association,
                      reportDateText(r.date)));
        m_y += BodySize * 0.6;
        QList<QStringList> rows;
        // Sums the door's receipts, so that what was sold outside the tariffs can be found by
        // subtraction.
        double door = 0.0;
        for (const TillLine &l : r.till.byTariff) {
            rows.append({QStringLiteral("Recette : cartons « %1 » (%2)").arg(l.name).arg(l.cards),
                         frenchMoneyText(euros(l.cents))});
            door += euros(l.cents);
        }
        // With receipts of 120.00 and 85.50 taken at the door, 34.50 remains for the line of other
        // cards.
        const double others = r.figures.receipts - door;
        // Sums of doubles can differ by a tiny fraction, so a gap under half a cent counts as
        // none. Without any tariff the line is printed even at zero, so the receipts always have
        // at least one line above their total.
        if (r.till.byTariff.isEmpty() || std::abs(others) >= 0.005)
            rows.append({QStringLiteral("Recette : cartons vendus hors tarif"), frenchMoneyText(others)});
        rows.append({QStringLiteral("Total des recettes"), frenchMoneyText(r.figures.receipts)});
        // Both values go into one arg() call, so a "%2" inside a prize's name is not taken for a
        // placeholder. A prize without a provider gets no brackets.
        for (const ReportPrize &p : r.prizes)
            rows.append({QStringLiteral("Dépense : lot « %1 »%2").arg(p.name, p.provider.isEmpty()
                                                                                ? QString()
                                                                                : QStringLiteral(" (%1)").arg(p.provider)),
                         frenchMoneyText(p.cost)});
        rows.append({QStringLiteral("Total des dépenses"), frenchMoneyText(r.figures.expenses)});
        rows.append({QStringLiteral("Excédent (recettes moins dépenses)"), frenchMoneyText(r.figures.profit())});
        table({{QStringLiteral("Poste"), 0.7}, {QStringLiteral("Montant"), 0.3, true}}, rows);
    }


    // Width of `s` in points at this size. The font comes from m_pdf.text(), as in draw(), so that
    // measured and drawn text agree.
    double width(const QString &s, bool bold, double size)
    {
        const Text t = m_pdf.text(s, bold);
        // libHaru measures with the page's current font and size, which must therefore be set
        // first.
        HPDF_Page_SetFontAndSize(m_page, t.font, HPDF_REAL(size));
        return HPDF_Page_TextWidth(m_page, t.bytes.constData());
    }

    // Draws `s` with the top of its line at `top`.
    void draw(const QString &s, bool bold, double size, double x, double top)
    {
        const Text t = m_pdf.text(s, bold);
        // The font gives its ascent in thousandths of the type size, and PDF places text by its
        // baseline. An ascent of 750 at size 10 puts the baseline 7.5 points below `top`.
        const double ascent = HPDF_Font_GetAscent(t.font) / 1000.0 * size;
        HPDF_Page_BeginText(m_page);
        HPDF_Page_SetFontAndSize(m_page, t.font, HPDF_REAL(size));
        HPDF_Page_TextOut(m_page, HPDF_REAL(x), HPDF_REAL(PageHeight - top - ascent), t.bytes.constData());
        HPDF_Page_EndText(m_page);
    }

    // `s` cut into lines no wider than `room`: at spaces when it can, inside
    // a word too long for a line otherwise.
    QStringList wrap(const QString &s, bool bold, double size, double room)
    {
        QStringList lines;
        QString current;
        // Adds a word to the current line, or closes that line and tries again. The word is taken
        // by value because a long one is eaten away piece by piece.
        const auto place = [&](QString word) {
            while (!word.isEmpty()) {
                const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                if (width(joined, bold, size) <= room) {
                    current = joined;
                    return;
                }
                // The word does not fit behind the text already there: that line is closed and the
                // same word is tried alone on an empty one.
                if (!current.isEmpty()) {
                    lines.append(current);
                    current.clear();
                    continue;
                }
                // A word wider than the line: as many characters as fit.
                qsizetype keep = word.size() - 1;
                // With room for five characters, "ABCDEFGH" gives the line "ABCDE"; "FGH" goes
                // round the loop again and stays in `current`, where the next word can join it.
                while (keep > 1 && width(word.left(keep), bold, size) > room)
                    --keep;
                // A cut after a high surrogate would split one character into two broken halves,
                // so it moves back by one.
                if (keep > 0 && word.at(keep - 1).isHighSurrogate())
                    --keep;
                // Taking at least one character makes the word shorter each time, so the loop ends
                // even when the room is narrower than a single character.
                keep = std::max<qsizetype>(keep, 1);
                lines.append(word.left(keep));
                word = word.mid(keep);
            }
        };
        // Line breaks in the text are kept, while runs of spaces shrink to one.
        for (const QString &paragraph : s.split(QLatin1Char('\n'))) {
            for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                place(word);
            // Also runs for an empty paragraph, so an empty text gives one empty line rather than
            // none.
            lines.append(current);
            current.clear();
        }
        return lines;
    }

    void newPage()
    {
        m_page = m_pdf.addA4Page();
        // Kept in order for footers(), which comes back to each page.
        m_pages.append(m_page);
        m_y = TopMargin;
    }

    // Starts a new page unless `height` more points fit on this one.
    void ensure(double height)
    {
        // Callers draw on m_page after this call, so they must not hold on to the page or to m_y
        // from before it.
        if (m_y + height > PageHeight - BottomMargin)
            newPage();
    }

    // Draws the logo at the right and the title, association and date at the left, then leaves the
    // cursor under whichever reaches lower.
    void header(const EveningReport &r)
    {
        double room = ContentWidth;
        double logoBottom = m_y;
        if (!r.logoPath.isEmpty()) {
            if (HPDF_Image logo = loadLogo(r.logoPath)) {
                const double w = HPDF_Image_GetWidth(logo);
                const double h = HPDF_Image_GetHeight(logo);
                // The smaller ratio fits the picture in the box without distorting it: 400 x 100
                // pixels gives min(0.325, 0.65) = 0.325, drawn 130 x 32.5 points.
                const double scale = std::min(LogoBoxWidth / w, LogoBoxHeight / h);
                const double dw = w * scale;
                const double dh = h * scale;
                // The right edge sits on the margin. libHaru takes the lower left corner, hence
                // the height subtracted from the top.
                HPDF_Page_DrawImage(m_page, logo, HPDF_REAL(PageWidth - Margin - dw),
                                    HPDF_REAL(PageHeight - m_y - dh), HPDF_REAL(dw), HPDF_REAL(dh));
                // The text gives up the full width of the box, even when the logo is drawn
                // narrower.
                room -= LogoBoxWidth + LogoGap;
                logoBottom = m_y + dh;
            }
        }
        for (const QString &l : wrap(ReportTitle, true, TitleSize, room)) {
            draw(l, true, TitleSize, Margin, m_y);
            m_y += TitleSize * LineGap;
        }
        m_y += 4;
        if (!r.association.isEmpty()) {
            for (const QString &l : wrap(r.association, true, HeadingSize, room)) {
                draw(l, true, HeadingSize, Margin, m_y);
                m_y += HeadingSize * LineGap;
            }
        }
        draw(reportDateText(r.date), false, BodySize + 1, Margin, m_y);
        m_y += (BodySize + 1) * LineGap;
        // A logo taller than the text pushes the first section down; without a logo, logoBottom is
        // the starting height and changes nothing.
        m_y = std::max(m_y, logoBottom);
    }

    // Returns null when the picture cannot be read, converted or loaded; header() then gives the
    // text the whole width.
    HPDF_Image loadLogo(const QString &path)
    {
        QImageReader reader(path);
        // Applies the orientation stored in the picture, as photographs often carry one.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        const QByteArray png = picture.isNull() ? QByteArray() : printablePng(picture, LogoBoxWidth, LogoBoxHeight);
        HPDF_Image image = nullptr;
        if (!png.isEmpty())
            image = HPDF_LoadPngImageFromMem(m_pdf.doc(), reinterpret_cast<const HPDF_BYTE *>(png.constData()),
                                             HPDF_UINT(png.size()));
        if (!image) {
            qCWarning(lcReportPdf) << "Logo not readable, report made without it:" << path << reader.errorString();
            // Clears the error left by a failed load, so that it does not spoil the rest of the
            // document or the final check.
            m_pdf.resetError();
        }
        return image;
    }

    void heading(const QString &title)
    {
        // The gap is added before the test for room: when a new page starts, the cursor goes back
        // to the top margin and the gap is dropped.
        m_y += SectionGap;
        // A heading never ends a page: it keeps at least two lines under it.
        ensure(HeadingSize * LineGap + 3 * BodySize * LineGap + 2 * CellPadY);
        draw(title, true, HeadingSize, Margin, m_y);
        m_y += HeadingSize * LineGap + 2;
    }

    void line(const QString &s)
    {
        // Room is checked line by line, so a long paragraph can continue on the next page.
        for (const QString &l : wrap(s, false, BodySize, ContentWidth)) {
            ensure(BodySize * LineGap);
            draw(l, false, BodySize, Margin, m_y);
            m_y += BodySize * LineGap;
        }
    }

    // Draws a thin line between the margins, `y` points below the top of the page.
    void rule(double y, double grey)
    {
        HPDF_Page_SetLineWidth(m_page, 0.5);
        HPDF_Page_SetGrayStroke(m_page, HPDF_REAL(grey));
        HPDF_Page_MoveTo(m_page, HPDF_REAL(Margin), HPDF_REAL(PageHeight - y));
        HPDF_Page_LineTo(m_page, HPDF_REAL(Margin + ContentWidth), HPDF_REAL(PageHeight - y));
        HPDF_Page_Stroke(m_page);
    }

    // One row: each cell's lines in its column; returns the row's height.
    double rowHeight(const QList<QStringList> &cells)
    {
        // The tallest cell sets the height: one line gives 13 + 6 = 19 points, three lines give 39
        // + 6 = 45. Starting at 1 keeps a row without text one line high.
        qsizetype most = 1;
        for (const QStringList &c : cells)
            most = std::max(most, c.size());
        return double(most) * BodySize * LineGap + 2 * CellPadY;
    }

    // Expects cells from wrapRow() for the same columns, and leaves m_y alone: the caller moves it
    // by the row's height.
    void drawRow(const QList<Column> &columns, const QList<QStringList> &cells, bool bold)
    {
        double x = Margin;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const double w = columns.at(i).share * ContentWidth;
            double top = m_y + CellPadY;
            for (const QString &l : cells.at(i)) {
                // Each line of a right-aligned cell is measured by itself, so that they all end at
                // the same edge.
                const double lx = columns.at(i).right ? x + w - CellPadX - width(l, bold, BodySize) : x + CellPadX;
                draw(l, bold, BodySize, lx, top);
                top += BodySize * LineGap;
            }
            x += w;
        }
    }

    QList<QStringList> wrapRow(const QList<Column> &columns, const QStringList &row, bool bold)
    {
        QList<QStringList> cells;
        // The room leaves out the padding on both sides. value() gives an empty text when the row
        // has fewer cells than there are columns.
        for (qsizetype i = 0; i < columns.size(); ++i)
            cells.append(wrap(row.value(i), bold, BodySize, columns.at(i).share * ContentWidth - 2 * CellPadX));
        return cells;
    }

    void tableHeader(const QList<Column> &columns, const QList<QStringList> &cells)
    {
        const double h = rowHeight(cells);
        // The grey band goes down before the titles, or it would cover them.
        HPDF_Page_SetGrayFill(m_page, HPDF_REAL(HeaderGrey));
        HPDF_Page_Rectangle(m_page, HPDF_REAL(Margin), HPDF_REAL(PageHeight - m_y - h), HPDF_REAL(ContentWidth),
                            HPDF_REAL(h));
        HPDF_Page_Fill(m_page);
        // Text is painted with the fill colour, so it must go back to black before the titles and
        // the rows that follow.
        HPDF_Page_SetGrayFill(m_page, 0);
        drawRow(columns, cells, true);
        m_y += h;
    }

    // Draws the rows one after the other, each kept whole when moved to a new page. Without rows
    // nothing is drawn, not even the header.
    void table(const QList<Column> &columns, const QList<QStringList> &rows, bool withHeader = true)
    {
        QStringList titles;
        for (const Column &c : columns)
            titles.append(c.title);
        // Wrapped once, since the header is the same on every page.
        const QList<QStringList> head = withHeader ? wrapRow(columns, titles, true) : QList<QStringList>();
        const double headH = withHeader ? rowHeight(head) : 0;
        // The first row asks for room for the header and itself together, so a header is not left
        // alone at the foot of a page.
        bool first = true;
        for (const QStringList &row : rows) {
            const QList<QStringList> cells = wrapRow(columns, row, false);
            const double h = rowHeight(cells);
            // ensure() does not say whether it changed page; a cursor higher up than before shows
            // that it did.
            const double before = m_y;
            ensure((first ? headH : 0) + h);
            // A table goes on over the next page under its header again.
            if (withHeader && (first || m_y < before)) {
                tableHeader(columns, head);
            }
            first = false;
            drawRow(columns, cells, false);
            m_y += h;
            rule(m_y, RuleGrey);
        }
    }

    void footers()
    {
        const int total = int(m_pages.size());
        for (int i = 0; i < total; ++i) {
            // width() and draw() work on m_page, so each page is made current in turn.
            m_page = m_pages.at(i);
            const QString s = QStringLiteral("%1 – page %2 / %3").arg(ReportTitle).arg(i + 1).arg(total);
            // Half of the width left over on each side centres the text.
            draw(s, false, FooterSize, (PageWidth - width(s, false, FooterSize)) / 2, FooterTop);
        }
    }

    // Held by reference: the options must outlive the writer.
    const ReportPdfOptions &m_options;
    PdfDocument m_pdf;
    HPDF_Page m_page = nullptr;
    QList<HPDF_Page> m_pages;
    // Top of the next thing to draw, in points from the top of m_page.
    double m_y = 0;
};

} // namespace

QByteArray buildReportPdf(const EveningReport &report, const ReportPdfOptions &options)
{
    ReportWriter writer(options);
    writer.write(report);
    // Valid only after write(), which fills and checks the document.
    return writer.bytes();
}

void writeReportPdf(const QString &path, const EveningReport &report, const ReportPdfOptions &options)
{
    // The whole document is built before the path is touched, so a failure to build it leaves the
    // former file in place.
    writePdfFile(path, buildReportPdf(report, options));
}

} // namespace ferovine
