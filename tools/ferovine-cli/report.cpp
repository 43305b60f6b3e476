/*
 * Fills a report request from the options, has the evening write it, then lists the files written.
 * The boxes are closed before the outcome is looked at, so a failed report closes them too.
 */
#include "cli.h"

#include "evening/evening.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace cli {

// ferovine-cli report --out FICHIER.pdf [--csv DOSSIER] [--dir D]: the
// evening's report, written by the same workflow as the dashboard's.
int runReport(Arguments &args)
{
    const std::optional<QString> out = args.takeOption(QStringLiteral("--out"));
    const std::optional<QString> csv = args.takeOption(QStringLiteral("--csv"));
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    if (!out || out->isEmpty())
        throw Failure(QStringLiteral("Indiquez le fichier du bilan : --out FICHIER.pdf"));

    ferovine::Evening evening = openEvening(dir);
    ferovine::ReportRequest request = evening.reportRequest(QDate::currentDate());
    request.pdfPath = QFileInfo(*out).absoluteFilePath();
    request.csvFolder = csv ? QFileInfo(*csv).absoluteFilePath() : QString();
    request.makeFolder = false;
    const ferovine::ReportWriting writing = evening.writeReport(request);
    evening.closeBoxes();

    // Files are listed before the failure is thrown, so the user learns what was written even when
    // a later one failed. The first is announced as the report itself.
    for (qsizetype i = 0; i < writing.files.size(); ++i) {
        const QString path = QDir::toNativeSeparators(writing.files.at(i));
        print(i == 0 ? QStringLiteral("Bilan enregistré : %1").arg(path)
                     : QStringLiteral("Fichier enregistré : %1").arg(path));
    }
    // Unreadable data gives 2, another failure 1.
    if (!writing.ok())
        throw Failure(writing.failure, writing.unreadable ? 2 : 1);
    return 0;
}

} // namespace cli
