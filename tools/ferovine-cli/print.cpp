#include "cardspage.h"

#include <QFileInfo>

namespace cli {

// ferovine-cli print (--all | --new) [--out FILE] [--dir D]: writes the cards
// PDF and marks the printed cards, as the page does; opens nothing.
int runPrint(Arguments &args)
{
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const bool fresh = args.takeFlag(QStringLiteral("--new"));
    const std::optional<QString> out = args.takeOption(QStringLiteral("--out"));
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    if (all == fresh)
        throw Failure(QStringLiteral("Choisissez --all ou --new."));

    CardsPage cards(dir);
    if (out)
        cards.page->setPdfPath(QFileInfo(*out).absoluteFilePath());
    int printed = 0;
    QObject::connect(cards.page.get(), &ferovine::CardGeneratorPageState::progressChanged,
                     cards.page.get(), [&] {
                         if (cards.page->progressTotal() > 0)
                             printed = cards.page->progressTotal();
                     });
    const bool ok = cards.runAndWait(&ferovine::CardGeneratorPageState::printFinished, [&] {
        if (all)
            cards.page->printAll();
        else
            cards.page->printNew();
    });
    if (!ok)
        throw Failure(cards.notices.value(0, QStringLiteral("L'impression a échoué.")), 1);
    print(QStringLiteral("%1 carton(s) imprimé(s) dans %2").arg(printed).arg(cards.page->pdfPath()));
    return 0;
}

} // namespace cli
