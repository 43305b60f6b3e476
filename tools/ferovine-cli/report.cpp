#include "cli.h"

#include "models/error.h"
#include "report/eveningreport.h"
#include "report/reportcsv.h"
#include "report/reportpdf.h"
#include "shell/preferences.h"
#include "store/boxstore.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace cli {

// ferovine-cli report --out FICHIER.pdf [--csv DOSSIER] [--dir D]: the
// evening's report, as the dashboard writes it.
int runReport(Arguments &args)
{
    const std::optional<QString> out = args.takeOption(QStringLiteral("--out"));
    const std::optional<QString> csv = args.takeOption(QStringLiteral("--csv"));
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    if (!out || out->isEmpty())
        throw Failure(QStringLiteral("Indiquez le fichier du bilan : --out FICHIER.pdf"));

    const ferovine::Preferences &prefs = ferovine::Preferences::instance();
    ferovine::BoxStore store;
    prepareStore(store, dir);
    ferovine::EveningReport report;
    try {
        report = ferovine::loadEveningReport(
            store, QDate::currentDate(),
            prefs.getString(ferovine::PrefKey::companyName).value_or(QString()),
            prefs.getString(ferovine::PrefKey::picturePath).value_or(QString()));
    } catch (const ferovine::Error &e) {
        store.closeAll();
        throw Failure(QStringLiteral("Lecture des données impossible : %1").arg(e.message()));
    }
    store.closeAll();

    const QString pdfPath = QFileInfo(*out).absoluteFilePath();
    try {
        ferovine::writeReportPdf(pdfPath, report);
        print(QStringLiteral("Bilan enregistré : %1").arg(QDir::toNativeSeparators(pdfPath)));
        if (csv) {
            for (const QString &path : ferovine::writeReportCsv(report, QFileInfo(*csv).absoluteFilePath()))
                print(QStringLiteral("Fichier enregistré : %1").arg(QDir::toNativeSeparators(path)));
        }
    } catch (const ferovine::Error &e) {
        throw Failure(e.message(), 1);
    }
    return 0;
}

} // namespace cli
