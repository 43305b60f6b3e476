/*
 * Turns an evening's report into three CSV texts and puts them on disk as a set. Each of the three
 * builders fills one CsvText, which starts with the byte order mark and passes every cell through
 * csvField() before joining the row. writeReportCsv() builds all three texts first, then writes
 * each to a temporary draft, and commits the drafts only when every one has been written. A
 * failure in the writing stage therefore leaves the former files as they were.
 */
#include "reportcsv.h"

#include "models/error.h"
#include "shell/pricetext.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <vector>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcReport, "ferovine.report")

class CsvText {
public:
    // The byte order mark comes once, ahead of the first row; with it a spreadsheet reads the
    // accents as UTF-8.
    CsvText() { m_bytes = QByteArray("\xEF\xBB\xBF"); }
    void row(const QStringList &fields)
    {
        QStringList cells;
        cells.reserve(fields.size());
        for (const QString &f : fields)
            cells.append(csvField(f));
        // Cells are quoted before the join, so a ";" inside a name cannot be taken for a
        // separator.
        m_bytes += cells.join(QLatin1Char(';')).toUtf8();
        m_bytes += "\r\n";
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace

QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    // Plain text goes out unquoted, and an empty field leaves nothing between its separators.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    // The inner quotes are doubled before the outer ones are added, or the outer pair would be
    // doubled too: a;"b" becomes "a;""b""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray salesCsv(const EveningReport &report)
{
    CsvText csv;
    csv.row({QStringLiteral("Carton"), QStringLiteral("Acheteur"), QStringLiteral("Prix"), QStringLiteral("Tarif"),
             QStringLiteral("Paiement")});
    for (const ReportSale &sale : report.sales)
        csv.row({QString::number(sale.number), sale.buyer, frenchAmountText(sale.price), sale.tariff, sale.payment});
    return csv.bytes();
}

QByteArray prizesCsv(const EveningReport &report)
{
    CsvText csv;
    csv.row({QStringLiteral("Lot"), QStringLiteral("Fournisseur"), QStringLiteral("Coût"),
             QStringLiteral("Statut")});
    for (const ReportPrize &prize : report.prizes)
        csv.row({prize.name, prize.provider, frenchAmountText(prize.cost), prize.status});
    return csv.bytes();
}

QByteArray gamesCsv(const EveningReport &report)
{
    CsvText csv;
    // The numbers kept from the game before come last, so that the columns
    // a spreadsheet already reads keep their places.
    csv.row({QStringLiteral("Partie"), QStringLiteral("Type"), QStringLiteral("Lot"),
             QStringLiteral("Numéros tirés"), QStringLiteral("Cartons gagnants"),
             QStringLiteral("Numéros conservés de la partie précédente")});
    for (const ReportGame &game : report.games)
        csv.row({QString::number(game.number), game.type, game.prize, drawnText(game.drawn),
                 winnersText(game.winners), carriedText(game)});
    return csv.bytes();
}

QStringList writeReportCsv(const EveningReport &report, const QString &folder)
{
    const QDir dir(folder);
    // mkpath(".") makes the folder itself with its missing parents, and succeeds when it already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        qCWarning(lcReport) << "Cannot create" << folder;
        throw Error(QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(folder)));
    }
    // The array sets the order of writing, of committing and of the returned paths.
    const std::pair<QString, QByteArray> files[] = {{SalesCsvName, salesCsv(report)},
                                                    {PrizesCsvName, prizesCsv(report)},
                                                    {GamesCsvName, gamesCsv(report)}};
    // Every file is written in full before any of them replaces its former copy.
    std::vector<std::unique_ptr<QSaveFile>> drafts;
    QStringList paths;
    for (const auto &[name, bytes] : files) {
        const QString path = dir.filePath(name);
        auto file = std::make_unique<QSaveFile>(path);
        // A short write counts as a failure. The throw destroys the drafts, and a QSaveFile
        // destroyed without commit() discards its temporary file and leaves the target alone.
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
            qCWarning(lcReport) << "Cannot write" << path << file->errorString();
            throw Error(QStringLiteral("Impossible d'écrire le fichier %1. Fermez-le s'il est ouvert, puis réessayez.")
                            .arg(QDir::toNativeSeparators(path)));
        }
        // QSaveFile can be neither copied nor moved, hence the pointers; each draft stays open
        // here until its commit.
        drafts.push_back(std::move(file));
        paths.append(path);
    }
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        // commit() renames the temporary file over the target.
        if (!drafts[i]->commit()) {
            qCWarning(lcReport) << "Cannot write" << paths.at(qsizetype(i)) << drafts[i]->errorString();
            throw Error(QStringLiteral("Impossible d'écrire le fichier %1. Fermez-le s'il est ouvert, puis réessayez.")
                            .arg(QDir::toNativeSeparators(paths.at(qsizetype(i)))));
        }
    }
    return paths;
}

} // namespace ferovine
