/*
 * Checks its arguments, opens the cards of the data folder and has their book write the exchange
 * file into the given folder.
 */
#include "cards.h"

#include "models/error.h"

namespace cli {

// ferovine-cli export-cards FOLDER [--dir D]: the cards exchange file.
int runExportCards(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const std::optional<QString> folder = args.takePositional();
    args.expectNothingLeft();
    if (!folder)
        throw Failure(QStringLiteral("Indiquez le dossier où écrire l'export."));
    OpenCards cards(dir);
    int n = 0;
    try {
        n = cards.book.exportTo(*folder);
    } catch (const ferovine::Error &e) {
        // Status 1 tells a failed export from wrong arguments, which give 2.
        throw Failure(e.message(), 1);
    }
    print(QStringLiteral("%1 cartons ont été exportés.").arg(n));
    return 0;
}

} // namespace cli
