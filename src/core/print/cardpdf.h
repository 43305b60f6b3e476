#pragma once

#include "models/lottocard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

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
};

struct CardPdfOptions {
    QByteArray iconPng;  // the application icon (any size), drawn in every header
    QString website;     // the publisher's web address, printed next to the icon
    // TrueType fonts for texts that the standard fonts cannot show (for
    // example Cyrillic or Greek names). Without them such characters print as "?".
    QString fallbackRegularFont;
    QString fallbackBoldFont;
};

// Called after each card is laid out: (cards done, total).
using PrintProgress = std::function<void(int done, int total)>;

// The PDF of `cards`, two per A4 page in their order, with cut lines between
// them. Each QR code is drawn from its encoded modules, one image pixel per
// module, so that every renderer and printer draws whole, equal modules. A
// page-less document is refused: throws Error for an empty list, and when a
// code cannot be encoded or the document cannot be built.
QByteArray buildCardsPdf(const QList<PrintedCard> &cards, const CardPdfOptions &options,
                         const PrintProgress &progress = {});

// Builds the document as buildCardsPdf() does and writes it to `path` as it
// is serialised, without a copy of it in memory; the former file is replaced
// only once the new one is complete. Throws Error as both functions do.
void writeCardsPdf(const QString &path, const QList<PrintedCard> &cards, const CardPdfOptions &options,
                   const PrintProgress &progress = {});

// Writes `pdf` to `path` through a temporary file that replaces the former
// one only once complete. Throws Error when the file cannot be written (for
// example when a viewer holds it open).
void writePdfFile(const QString &path, const QByteArray &pdf);

// `text` in the standard fonts' encoding (Windows-1252), or nothing when a
// character has no place in it.
std::optional<QByteArray> toWinAnsi(const QString &text);

} // namespace ferovine
