#pragma once

#include <QString>

namespace ferovine {

class BoxStore;

// Fills empty boxes with a small evening: games, cards (most of them sold)
// and prizes. Refuses (returns false, with `why`) when any of the three boxes
// already holds records, so that it never mixes with somebody's real data.
bool fillDemoEvening(BoxStore &store, QString *why);

// Draws the demo association's logo (a wide picture) into `folder` and
// returns its path; empty when it cannot be written.
QString writeDemoLogo(const QString &folder);

// Writes the printed cards of the first `count` cards of the box, with the
// association's logo when `logoPath` is set, to `pdfPath`; marks nothing.
// Returns the French failure, or nothing.
QString writeDemoCardsPdf(BoxStore &store, int count, const QString &logoPath, const QString &pdfPath);

// Writes a planche of six cards, numbered after those of the box, six a page.
// Returns the French failure, or nothing.
QString writeDemoPlanchePdf(BoxStore &store, const QString &logoPath, const QString &pdfPath);

} // namespace ferovine
