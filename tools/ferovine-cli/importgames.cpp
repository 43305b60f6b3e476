#include "gamesdata.h"

#include "models/error.h"

namespace cli {

// ferovine-cli import-games FILE [--dir D]: adds the games of a draws file
// under new ids. Elements that are not games are reported and skipped.
int runImportGames(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const std::optional<QString> file = args.takePositional();
    args.expectNothingLeft();
    if (!file)
        throw Failure(QStringLiteral("Indiquez le fichier à importer."));
    GamesData games(dir);
    ferovine::DrawsImport result;
    try {
        result = games.book.importFile(*file);
    } catch (const ferovine::Error &e) {
        throw Failure(ferovine::EditorTexts::ImportInvalid + QStringLiteral(" (%1)").arg(e.message()), 1);
    }
    if (!result.outcome)
        throw Failure(result.outcome.error, 1);
    print(result.message());
    return result.skipped > 0 ? 1 : 0;
}

} // namespace cli
