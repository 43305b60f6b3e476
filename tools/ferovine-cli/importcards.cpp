#include "cardspage.h"

#include "models/error.h"

namespace cli {

// ferovine-cli import-cards FILE [--dir D]: adds the cards of an exchange file.
int runImportCards(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const std::optional<QString> file = args.takePositional();
    args.expectNothingLeft();
    if (!file)
        throw Failure(QStringLiteral("Indiquez le fichier à importer."));
    CardsPage cards(dir);
    const int before = cards.page->cardCount();
    try {
        const int n = cards.page->readImport(*file);
        print(QStringLiteral("%1 cartons ont été importés.").arg(n));
    } catch (const ferovine::Error &e) {
        throw Failure(QStringLiteral("%1 (%2 carton(s) gardé(s))")
                          .arg(e.message()).arg(cards.page->cardCount() - before), 1);
    }
    return 0;
}

} // namespace cli
