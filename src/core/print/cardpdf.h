#pragma once

#include "models/lottocard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QImage;

namespace ferovine {

// File name of the printed cards, in the documents folder.
inline const QString CardsPdfFileName = QStringLiteral("cartons_ferovine.pdf");

// What the document shows of one card (a copy, so that the document can be
// built away from the page while the cards themselves change).
struct PrintedCard {
    qint64 number = 0;
    Grid grid;
    QString batch;
    QString title;
    QByteArray qrPayload; // the text of the card's QR code; none leaves the box empty
    // The card's place in its planche (printed « Planche 12 · 3/6 »); the
    // cards of one planche follow each other.
    std::optional<PlancheSeat> planche;
};

// How the cards are set on the pages.
enum class PrintLayout {
    TwoPerPage, // two large faces, one above the other
    SixPerPage, // six smaller faces, two across and three down: a planche of six on one page
};

struct CardPdfOptions {
    QByteArray iconPng;  // the application icon (any size), drawn in every header
    QString website;     // the publisher's web address, printed next to the icon
    // The association's logo (PNG, JPEG or any picture Qt reads), drawn in
    // the icon's place; the icon stays when it is empty or unreadable.
    QString logoPath;
    // TrueType fonts for texts that the standard fonts cannot show (for
    // example Cyrillic or Greek names). Without them such characters print as "?".
    QString fallbackRegularFont;
    QString fallbackBoldFont;
    PrintLayout layout = PrintLayout::TwoPerPage;
};

// What the cards say when the logo could not be read.
inline const QString LogoNotReadable =
    QStringLiteral("Le logo de l'association n'a pas pu être lu : les cartons portent l'icône à sa place.");

// Called after each card is laid out: (cards done, total).
using PrintProgress = std::function<void(int done, int total)>;

// The PDF of `cards` in their order, two or six per A4 page (the options'
// layout), with cut lines between them. A planche starts a new page unless
// all of its cards fit on what is left of the current one. Each QR code is drawn from its encoded modules, one image pixel per
// module, so that every renderer and printer draws whole, equal modules. A
// page-less document is refused: throws Error for an empty list, and when a
// code cannot be encoded or the document cannot be built.
// `warning` receives LogoNotReadable when the logo was left out, else is emptied.
QByteArray buildCardsPdf(const QList<PrintedCard> &cards, const CardPdfOptions &options,
                         const PrintProgress &progress = {}, QString *warning = nullptr);

// Builds the document as buildCardsPdf() does and writes it to `path` as it
// is serialised, without a copy of it in memory; the former file is replaced
// only once the new one is complete. Returns LogoNotReadable when the logo was
// left out, else nothing. Throws Error as both functions do.
QString writeCardsPdf(const QString &path, const QList<PrintedCard> &cards, const CardPdfOptions &options,
                   const PrintProgress &progress = {});

// Writes `pdf` to `path` through a temporary file that replaces the former
// one only once complete. Throws Error when the file cannot be written (for
// example when a viewer holds it open).
void writePdfFile(const QString &path, const QByteArray &pdf);

// `picture` as PNG data no larger than a box of `width` x `height` points at
// the print resolution, so that a large photo costs a few kilobytes. Empty
// for a null picture.
QByteArray printablePng(const QImage &picture, double width, double height);

// `text` in the standard fonts' encoding (Windows-1252), or nothing when a
// character has no place in it.
std::optional<QByteArray> toWinAnsi(const QString &text);

} // namespace ferovine
