#include "cards.h"

namespace cli {

// ferovine-cli import-cards FILE [--dir D]: adds the cards of an exchange file.
int runImportCards(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const std::optional<QString> file = args.takePositional();
    args.expectNothingLeft();
    if (!file)
        throw Failure(QStringLiteral("Indiquez le fichier à importer."));
    OpenCards cards(dir);
    const int before = cards.book.count();
    const ferovine::ImportResult result = cards.book.importFile(*file);
    if (!result.outcome)
        throw Failure(QStringLiteral("%1 (%2 carton(s) gardé(s))")
                          .arg(result.outcome.error).arg(cards.book.count() - before), 1);
    print(QStringLiteral("%1 cartons ont été importés.").arg(result.elements));
    return 0;
}

} // namespace cli
