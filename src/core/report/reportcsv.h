#pragma once

#include "report/eveningreport.h"

#include <QByteArray>
#include <QStringList>

namespace ferovine {

inline const QString SalesCsvName = QStringLiteral("ventes.csv");
inline const QString PrizesCsvName = QStringLiteral("lots.csv");
inline const QString GamesCsvName = QStringLiteral("parties.csv");

// The files for a French spreadsheet: UTF-8 with a byte order mark, ";"
// between fields, amounts with a decimal comma, lines ended by CR LF. A field
// holding ";", a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString &text);
QByteArray salesCsv(const EveningReport &report);
QByteArray prizesCsv(const EveningReport &report);
QByteArray gamesCsv(const EveningReport &report);

// Writes the three files into `folder` (made when missing) and returns their
// paths. Each file replaces the former one only once it is complete. Throws
// Error with a French message when a file cannot be written.
QStringList writeReportCsv(const EveningReport &report, const QString &folder);

} // namespace ferovine
