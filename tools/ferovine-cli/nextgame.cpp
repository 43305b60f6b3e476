#include "cli.h"

#include "models/game.h"
#include "pages/loto.h"
#include "shell/preferences.h"
#include "store/boxstore.h"

namespace cli {

// ferovine-cli next-game [--dir D]: "Partie suivante" then "Démarrer la
// partie" on the draw page; when no game is left, free-draw mode as the
// page's "Continuer" gives it. Prints "game <number>" or "free-draw <number>".
int runNextGame(Arguments &args)
{
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();

    ferovine::BoxStore store;
    prepareStore(store, dir);
    ferovine::LotoPageState page(ferovine::Preferences::instance(), store);
    QStringList failures;
    QObject::connect(&page, &ferovine::LotoPageState::storageFailed,
                     [&failures](const QString &message) { failures.append(message); });
    page.start();
    page.waitForStorage();
    if (!failures.isEmpty())
        throw Failure(failures.join(QLatin1Char(' ')));
    if (!page.hasCurrentGame())
        throw Failure(QStringLiteral("Aucune partie en cours : toutes les parties sont terminées."), 1);

    bool noGameLeft = false;
    const auto toFreeDraw = [&noGameLeft] { noGameLeft = true; };
    QObject::connect(&page, &ferovine::LotoPageState::summaryDialogRequested, toFreeDraw);
    QObject::connect(&page, &ferovine::LotoPageState::drawsFinishedDialogRequested, toFreeDraw);
    page.showGameProgressDialog(true);
    if (!noGameLeft)
        page.confirmGameProgress(); // "Démarrer la partie"
    if (noGameLeft)
        page.enterFreeDraw(); // "Continuer" / "Continuer en tirage libre"
    page.waitForStorage();
    page.closeBoxes();
    if (!failures.isEmpty())
        throw Failure(failures.join(QLatin1Char(' ')), 1);

    if (page.freeDraw())
        print(QStringLiteral("free-draw %1").arg(page.displayedGameNumber()));
    else
        print(QStringLiteral("game %1").arg(page.currentGame()->number));
    return 0;
}

} // namespace cli
