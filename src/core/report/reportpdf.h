#pragma once

#include "report/eveningreport.h"

#include <QByteArray>
#include <QString>

namespace ferovine {

struct ReportPdfOptions {
    // TrueType fonts for names the standard fonts cannot show; without them
    // such characters print as "?".
    QString fallbackRegularFont;
    QString fallbackBoldFont;
};

// The report as an A4 PDF: title, date, association (and its logo when set),
// the sales with the buyers, the games, the prizes and the money. Tables that
// go past a page go on over the next ones, their header repeated. A logo that
// cannot be read is left out (and logged). Throws Error when the document
// cannot be built.
QByteArray buildReportPdf(const EveningReport &report, const ReportPdfOptions &options = {});

// Builds the document and writes it to `path` through a temporary file that
// replaces the former one only once complete. Throws Error with a French
// message when it cannot be written.
void writeReportPdf(const QString &path, const EveningReport &report, const ReportPdfOptions &options = {});

} // namespace ferovine
