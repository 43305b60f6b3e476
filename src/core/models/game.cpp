/*
 * Builds games under freshly drawn ids and moves them between states, setting a flag and the state
 * text together.
 */
#include "game.h"

#include "ids.h"

namespace ferovine {

Game::Game(qint64 number_, QString title_, QString type_, QString prize_, bool started_, bool done_,
           QString state_, QList<qint64> drawnNumbersList_, QString typeManual_, bool resetGame_,
           QString winner_, QStringList prizeIds_)
    : id(newId()),
      number(number_),
      title(std::move(title_)),
      type(std::move(type_)),
      prize(std::move(prize_)),
      started(started_),
      done(done_),
      state(std::move(state_)),
      drawnNumbersList(std::move(drawnNumbersList_)),
      typeManual(std::move(typeManual_)),
      resetGame(resetGame_),
      winner(std::move(winner_)),
      prizeIds(std::move(prizeIds_))
{
}

void Game::start()
{
    started = true;
    state = GameState::Started;
}

// Leaves `started` as it is, so it relies on start() having run before.
void Game::finish()
{
    done = true;
    state = GameState::Done;
}

// With type "Autre" and typeManual "Ligne" this gives "Ligne"; with "Quine", typeManual is
// ignored.
QString Game::getType() const
{
    return type == GameType::Other ? typeManual : type;
}

} // namespace ferovine
