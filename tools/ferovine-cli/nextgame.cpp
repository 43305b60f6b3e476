#include "cli.h"

#include "evening/evening.h"
#include "models/game.h"

namespace cli {

// ferovine-cli next-game [--dir D]: the game in play is finished and the
// next one begins, as "Partie suivante" then "Démarrer la partie" do; when no
// game is left, free-draw mode as "Continuer" gives it. Prints
// "game <number>" or "free-draw <number>".
int runNextGame(Arguments &args)
{
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();

    ferovine::Evening evening = openEvening(dir);
    ferovine::DrawSession &session = evening.draw();
    const QString opening = session.open();
    if (!opening.isEmpty())
        throw Failure(opening);
    if (!session.currentGame())
        throw Failure(QStringLiteral("Aucune partie en cours : toutes les parties sont terminées."), 1);

    const ferovine::NextGameStep step = evening.nextGame();
    session.close();
    if (!step.outcome)
        throw Failure(step.outcome.error, 1);

    if (session.freeDraw())
        print(QStringLiteral("free-draw %1").arg(session.displayedGameNumber()));
    else
        print(QStringLiteral("game %1").arg(session.currentGame()->number));
    return 0;
}

} // namespace cli
