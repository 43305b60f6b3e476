// Draw session figures, on an evening of 10 000 sold cards: the winner search
// after one draw against the time of a 60 Hz frame, and a whole draw (state
// change, search, durable write of the game) against one durable put of the
// game alone.
#include "bench.h"
#include "child.h"

#include "draw/drawsession.h"
#include "draw/winnerindex.h"
#include "evening/evening.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace bench {

namespace {

using namespace ferovine;

// Keep this a multiple of 500: fillEvening writes a chunk when it reaches 500 cards and has no
// write after the loop, so a remainder would be dropped. 10 000 gives 20 full chunks.
constexpr int SoldCards = 10000;
constexpr double Frame = 1.0 / 60.0;

// Writes the evening through the store itself, before any session exists, then closes the boxes so
// that the opening timed in drawFigures does not find them already open.
void fillEvening(BoxStore &store)
{
    auto cards = store.open(QString::fromLatin1(CardsBoxName));
    QList<std::pair<BoxKey, Value>> chunk;
    for (int i = 1; i <= SoldCards; ++i) {
        auto card = std::make_shared<LottoCard>(i, QStringLiteral("Série 1"), QString(),
                                                CardState::Sold, QStringLiteral("Comité des fêtes"),
                                                QStringLiteral("Acheteur %1").arg(i), false);
        card->numbersList = LottoCard::generateCardNumbers();
        card->flatNumbersList = LottoCard::flattenNumbersList(card->numbersList);
        chunk.append({card->id, Value(card)});
        if (chunk.size() == 500) {
            cards->putMany(chunk);
            chunk.clear();
        }
    }
    auto games = store.open(QString::fromLatin1(GamesBoxName));
    // Game 1 is a full card game and games 2 and 3 are quines, all in the Draft state with no
    // numbers drawn.
    for (int n = 1; n <= 3; ++n) {
        auto game = std::make_shared<Game>(n, QStringLiteral("Partie %1").arg(n),
                                           n == 1 ? GameType::FullCard : GameType::Quine,
                                           QStringLiteral("Lot %1").arg(n), false, false,
                                           GameState::Draft, QList<qint64>{}, QString());
        games->put(game->id, Value(game));
    }
    store.closeAll();
}

// Numbers 1..90 in a random order.
QList<int> shuffledNumbers()
{
    QList<int> numbers;
    for (int n = 1; n <= 90; ++n)
        numbers.append(n);
    auto *random = QRandomGenerator::global();
    // Fisher-Yates from the end. The bound is exclusive, so i = 89 draws an index from 0 to 89; i
    // itself must stay possible, or some orders could not come out.
    for (qsizetype i = numbers.size() - 1; i > 0; --i)
        numbers.swapItemsAt(i, qsizetype(random->bounded(quint32(i + 1))));
    return numbers;
}

} // namespace

// The steps share one session and depend on their order: the searches need the 40 numbers drawn
// first, the flagging must come before the repeated Quine search, and the near-win counts use the
// same board before it is reset for the draw timings.
void drawFigures()
{
    // Declared before the evening, so it is destroyed after it and the directory outlives the
    // store that writes there.
    QTemporaryDir dir;
    Evening evening(dir.path(), QDir(dir.path()).filePath(QStringLiteral("preferences.json")));
    BoxStore &store = evening.store();
    fillEvening(store);

    QElapsedTimer opening;
    // The timer covers the making of the session by evening.draw() as well as its open().
    opening.start();
    DrawSession &session = evening.draw();
    session.open();
    figure(QStringLiteral("draw page opening, 10 000 sold cards"), opening.nsecsElapsed() / 1e6,
           QStringLiteral("ms"));

    // The search: "Carton plein" half-way through a game (every card examined,
    // nobody complete), and "Quine" late in a game, where most cards win and
    // are found again at each draw.
    const QList<int> order = shuffledNumbers();
    // The numbers come from one permutation of 1..90, so the 40 are distinct.
    for (int i = 0; i < 40; ++i)
        session.addNumber(order.at(i));
    const double fullCardSearch = medianSeconds(201, [&] { session.findWinningCards(); });
    session.setCurrentType(GameType::Quine);
    const QString cardsFile = store.boxFilePath(QString::fromLatin1(CardsBoxName));
    const QString gamesFile = store.boxFilePath(QString::fromLatin1(GamesBoxName));
    // Sizes are read after the change of type, so that whatever it may write is not counted among
    // the bytes of the flagging.
    const qint64 cardsBefore = QFileInfo(cardsFile).size();
    const qint64 gamesBefore = QFileInfo(gamesFile).size();
    QElapsedTimer flagging;
    flagging.start();
    // Timed once, not as a median: a second call would find these winners already flagged and
    // would not repeat the writes.
    const qsizetype flagged = session.findWinningCards().cards.size(); // flags the winners once
    const double flaggingSeconds = flagging.nsecsElapsed() / 1e9;
    figure(QStringLiteral("Quine at 40 numbers: %1 new winners flagged and listed, on the disk after")
               .arg(flagged),
           flaggingSeconds * 1e3, QStringLiteral("ms"));
    // The same bytes in the same two writes, each synced, without the store.
    const std::vector<qint64> written{QFileInfo(cardsFile).size() - cardsBefore,
                                      QFileInfo(gamesFile).size() - gamesBefore};
    std::vector<double> bareTimes;
    // The bare writes can be repeated at will, so their side is a median of seven runs.
    for (int i = 0; i < 7; ++i)
        bareTimes.push_back(appendAndSync(dir.path(), written));
    const double bare = median(bareTimes);
    figure(QStringLiteral("bare append + fdatasync of the same %1 bytes in two writes")
               .arg(written[0] + written[1]),
           bare * 1e3, QStringLiteral("ms"));
    goal(QStringLiteral("Quine draw flagging %1 winners, until on disk / bare append + fdatasync").arg(flagged),
         flaggingSeconds / bare, 3,
         QStringLiteral("%1 ms / %2 ms (one flagging)").arg(flaggingSeconds * 1e3, 0, 'f', 1).arg(bare * 1e3, 0, 'f', 1));
    qsizetype winners = 0;
    // The winners are flagged by now, so these 201 runs time the search without the first
    // flagging. The count kept is that of the last run.
    const double quineSearch = medianSeconds(201, [&] { winners = session.findWinningCards().cards.size(); });
    figure(QStringLiteral("winner search, Carton plein, 40 numbers"), fullCardSearch * 1e6,
           QStringLiteral("us"));
    figure(QStringLiteral("winner search, Quine, 40 numbers (%1 winners)").arg(winners),
           quineSearch * 1e6, QStringLiteral("us"));
    // The slower of the two searches is held against a sixteenth of a frame, 16.67 ms / 16 or
    // about 1.04 ms. A search of 520 us gives about 0.5.
    ratio(QStringLiteral("winner search / (60 Hz frame / 16)"),
          std::max(fullCardSearch, quineSearch) / (Frame / 16), 1.0);

    // The organiser's near-win line, counted again at every draw.
    WinnerIndex index;
    // An index apart from the session, built outside the timers, so the counts below are timed
    // without the building. The drawn set still holds the same 40 numbers.
    index.build(session.cards());
    const DrawnSet drawn = session.drawnSet();
    int nearQuine = 0;
    int nearFull = 0;
    const double nearQuineCount = medianSeconds(201, [&] { nearQuine = index.nearWinCount(drawn, WinningRule::OneRow); });
    const double nearFullCount = medianSeconds(201, [&] { nearFull = index.nearWinCount(drawn, WinningRule::AllRows); });
    figure(QStringLiteral("near-win count, Quine, 40 numbers (%1 cards)").arg(nearQuine),
           nearQuineCount * 1e6, QStringLiteral("us"));
    figure(QStringLiteral("near-win count, Carton plein, 40 numbers (%1 cards)").arg(nearFull),
           nearFullCount * 1e6, QStringLiteral("us"));
    ratio(QStringLiteral("near-win count / (60 Hz frame / 16)"),
          std::max(nearQuineCount, nearFullCount) / (Frame / 16), 1.0);

    // A draw against one put of the game, interleaved so that a slow spell of
    // the disk hits both. The board is reset between draws, out of the timing.
    session.setCurrentType(GameType::FullCard);
    // Starts the draws from an empty board, so that the 40 numbers of the searches are not carried
    // into them.
    session.resetDraw();
    const std::shared_ptr<Game> game = session.currentGame();
    // The box the session already has open, so the lone put goes to the same file as the game
    // written by a draw.
    const std::shared_ptr<Box> gamesBox = store.openedBox(QString::fromLatin1(GamesBoxName));
    constexpr int Rounds = 15;
    constexpr int DrawsPerRound = 4;
    std::vector<double> puts;
    std::vector<double> draws;
    // 15 rounds of 4 draws give 60 samples on each side.
    for (int round = 0; round < Rounds; ++round) {
        const QList<int> numbers = shuffledNumbers();
        for (int i = 0; i < DrawsPerRound; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Puts a copy of the game as it stands, not the object the session keeps changing.
            // Making the copy is inside the timing.
            gamesBox->put(game->id, Value(std::make_shared<Game>(*game)));
            puts.push_back(timer.nsecsElapsed() / 1e9);

            timer.restart();
            session.addNumber(numbers.at(i));
            draws.push_back(timer.nsecsElapsed() / 1e9);
        }
        // The next round has a new shuffle, which may begin with a number of this one; the reset
        // keeps it from being on the board already.
        session.resetDraw();
    }
    std::sort(puts.begin(), puts.end());
    std::sort(draws.begin(), draws.end());
    // With 60 sorted samples, index 30 is the upper of the two middle values, not their mean. Both
    // sides are read the same way.
    const double put = puts[puts.size() / 2];
    const double draw = draws[draws.size() / 2];
    figure(QStringLiteral("durable put of the game"), put * 1e3, QStringLiteral("ms"));
    figure(QStringLiteral("one draw (state, search, durable write)"), draw * 1e3, QStringLiteral("ms"));
    ratio(QStringLiteral("draw / put of the game"), draw / put, 1.5);
    session.close();
}

} // namespace bench
