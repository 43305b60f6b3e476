#include "cli.h"

#include "draw/drawsession.h"
#include "models/game.h"
#include "store/boxstore.h"

namespace cli {

// ferovine-cli next-game [--dir D]: the game in play is finished and the
// next one begins, as "Partie suivante" then "Démarrer la partie" do; when no
// game is left, free-draw mode as "Continuer" gives it. Prints
// "game <number>" or "free-draw <number>".
int runNextGame(Arguments &args)
{
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();

    ferovine::BoxStore store;
    prepareStore(store, dir);
    ferovine::DrawSession session(store);
    const QString opening = session.open();
    if (!opening.isEmpty())
        throw Failure(opening);
    if (!session.currentGame())
        throw Failure(QStringLiteral("Aucune partie en cours : toutes les parties sont terminées."), 1);

    const auto fail = [&session](const ferovine::Outcome &outcome) {
        session.close();
        throw Failure(outcome.error, 1);
    };
    const ferovine::Outcome marked = session.setCurrentGameDone(true);
    if (!marked)
        fail(marked);
    bool noGameLeft = session.progress(true).summary;
    if (!noGameLeft) {
        const ferovine::DrawSession::NextGame next = session.nextGame();
        if (!next.outcome)
            fail(next.outcome);
        noGameLeft = next.step == ferovine::DrawSession::NextStep::NoGameLeft;
    }
    if (noGameLeft)
        session.enterFreeDraw();
    session.close();

    if (session.freeDraw())
        print(QStringLiteral("free-draw %1").arg(session.displayedGameNumber()));
    else
        print(QStringLiteral("game %1").arg(session.currentGame()->number));
    return 0;
}

} // namespace cli
