/*
 * Checks its arguments, then exports through a GamesData, which closes the book again when it goes
 * out of scope.
 */
#include "gamesdata.h"

#include "models/error.h"

namespace cli {

// ferovine-cli export-games FOLDER [--dir D]: the draws exchange file.
int runExportGames(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const std::optional<QString> folder = args.takePositional();
    args.expectNothingLeft();
    if (!folder)
        throw Failure(QStringLiteral("Indiquez le dossier où écrire l'export."));
    GamesData games(dir);
    try {
        const int n = games.book.writeExport(*folder);
        print(QStringLiteral("%1 tirages ont été exportés.").arg(n));
    } catch (const ferovine::Error &e) {
        // A failed export ends with 1, a missing folder argument with the default 2.
        throw Failure(e.message(), 1);
    }
    return 0;
}

} // namespace cli
