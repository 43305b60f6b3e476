#include "cards.h"

namespace cli {

// ferovine-cli import-cards FILE [--dir D]: adds the cards of an exchange file.
// Elements that are not cards are named and left out; the exit status is 1
// when some were, and the count printed is the count stored.
int runImportCards(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const std::optional<QString> file = args.takePositional();
    args.expectNothingLeft();
    if (!file)
        throw Failure(QStringLiteral("Indiquez le fichier à importer."));
    OpenCards cards(dir);
    const ferovine::ImportResult result = cards.book.importFile(*file);
    if (!result.outcome)
        throw Failure(result.outcome.error, 1);
    print(result.message());
    return result.refused.isEmpty() ? 0 : 1;
}

} // namespace cli
