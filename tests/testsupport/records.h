#pragma once
// The records of the tests, each made in one place: a card, a game (or a
// game set up for the draw), a prize.

#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace ferovine::test {

// A card of batch `batch` in state `state`, with a generated grid.
inline std::shared_ptr<LottoCard> makeCard(qint64 number, const QString &state = CardState::New,
                                           const QString &batch = QStringLiteral("L1"))
{
    auto card = std::make_shared<LottoCard>(number, batch, QString(), state, QStringLiteral("Club"),
                                            QString(), false);
    card->numbersList = LottoCard::generateCardNumbers();
    return card;
}

// A draft game "Partie <number>".
inline std::shared_ptr<Game> makeGame(qint64 number, const QString &type = GameType::FullCard,
                                      const QString &prize = QString(), const QString &typeManual = QString())
{
    return std::make_shared<Game>(number, QStringLiteral("Partie %1").arg(number), type, prize, false, false,
                                  GameState::Draft, QList<qint64>(), typeManual);
}

// A pending prize of 10.00 €, number 1.
inline std::shared_ptr<Prize> makePrize(const QString &name, const QString &provider = QString(),
                                        const QString &info = QString(),
                                        std::optional<QString> id = std::nullopt)
{
    return std::make_shared<Prize>(name, provider, 10.0, PrizeStatus::pending, 1, std::move(id), info);
}

// A game of the evening as the draw finds it: its number, type, whether it
// is done or started, the numbers it holds and whether it clears the board.
struct GameSetup {
    GameSetup(qint64 number_ = 1, QString type_ = GameType::Quine, bool done_ = false, bool started_ = false,
              QList<qint64> drawn_ = {}, bool resetGame_ = true)
        : number(number_), type(std::move(type_)), done(done_), started(started_), drawn(std::move(drawn_)),
          resetGame(resetGame_)
    {
    }
    qint64 number;
    QString type;
    bool done;
    bool started;
    QList<qint64> drawn;
    bool resetGame;
};

// The game of `setup`, titled "Partie", its free-text prize "Lot <number>".
inline std::shared_ptr<Game> makeGame(const GameSetup &setup, QString typeManual = QString(),
                                      QStringList prizeIds = {})
{
    return std::make_shared<Game>(
        setup.number, QStringLiteral("Partie"), setup.type, QStringLiteral("Lot %1").arg(setup.number),
        setup.started, setup.done,
        setup.done ? GameState::Done : (setup.started ? GameState::Started : GameState::Draft), setup.drawn,
        std::move(typeManual), setup.resetGame, QString(), std::move(prizeIds));
}

inline QList<qint64> longs(const QList<int> &numbers)
{
    return QList<qint64>(numbers.cbegin(), numbers.cend());
}

// The numbers of records, in their order.
template <class T> QList<qint64> numbersOf(const QList<std::shared_ptr<T>> &records)
{
    QList<qint64> out;
    for (const auto &r : records)
        out.append(r->number);
    return out;
}

} // namespace ferovine::test
