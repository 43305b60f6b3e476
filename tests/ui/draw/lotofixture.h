#pragma once

// A small evening on real boxes in a temporary folder, and the draw page
// opened on it, for the tests of the draw page.
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "ui/draw/lotopagestate.h"
#include "ui/draw/drawsound.h"
#include "ui/draw/voice.h"
#include "shell/preferences.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/modeltester.h"
#include "testsupport/samplegrid.h"
#include "testsupport/tempstore.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace lototest {

using namespace ferovine;

// A player that counts its plays and fails when told to.
class FakeSound : public DrawSound {
    Q_OBJECT
public:
    explicit FakeSound(bool loads = true) : m_loads(loads) {}
    void load() override { emit loaded(m_loads, m_loads ? QString() : QStringLiteral("missing")); }
    void play() override
    {
        ++plays;
        if (failPlays)
            emit playFailed(QStringLiteral("device lost"));
    }
    int plays = 0;
    bool failPlays = false;

private:
    bool m_loads;
};

// A French speaker that writes down what it is asked to say; unavailable
// while it has a reason.
class FakeVoice : public Voice {
    Q_OBJECT
public:
    QString unavailableReason() const override { return m_reason; }
    void say(const QString &text) override { said.append(text); }
    void setUnavailable(const QString &reason)
    {
        m_reason = reason;
        emit availabilityChanged();
    }
    QStringList said;

private:
    QString m_reason;
};

using ferovine::test::sampleGrid;
using ferovine::test::Row1;
using ferovine::test::Row2;
using ferovine::test::Row3;

struct GameSetup {
    GameSetup(qint64 number_ = 1, QString type_ = GameType::Quine, bool done_ = false,
             bool started_ = false, QList<qint64> drawn_ = {}, bool resetGame_ = true)
        : number(number_), type(std::move(type_)), done(done_), started(started_),
          drawn(std::move(drawn_)), resetGame(resetGame_)
    {
    }
    qint64 number;
    QString type;
    bool done;
    bool started;
    QList<qint64> drawn;
    bool resetGame;
};

class Evening {
public:
    Evening()
        : prefs(QDir(temp.dir()).filePath(QStringLiteral("prefs.json")))
    {
    }

    std::shared_ptr<LottoCard> addCard(qint64 number, const QString &state = CardState::Sold,
                                       Grid grid = sampleGrid(),
                                       std::optional<QString> buyer = QStringLiteral("Jean"),
                                       QString id = QString())
    {
        auto card = std::make_shared<LottoCard>(number, QStringLiteral("A"), QString(), state,
                                                QStringLiteral("Club"), buyer, false);
        card->numbersList = std::move(grid);
        if (!id.isEmpty())
            card->id = id; // fixes the card's place in the box's key order
        store.open(CardsBoxName)->put(card->id, Value(card));
        return card;
    }

    std::shared_ptr<Game> addGame(const GameSetup &setup, QString typeManual = QString(),
                                  QStringList prizeIds = {})
    {
        auto game = std::make_shared<Game>(
            setup.number, QStringLiteral("Partie"), setup.type, QStringLiteral("Lot %1").arg(setup.number),
            setup.started, setup.done, setup.done ? GameState::Done : GameState::Draft, setup.drawn,
            std::move(typeManual), setup.resetGame, QString(), std::move(prizeIds));
        store.open(GamesBoxName)->put(game->id, Value(game));
        return game;
    }

    std::shared_ptr<Prize> addPrize(const QString &name)
    {
        auto prize = std::make_shared<Prize>(name, QString(), 1.0, PrizeStatus::draft, 1);
        store.open(PrizesBoxName)->put(prize->id, Value(prize));
        return prize;
    }

    // The page as the application opens it, its boxes loaded.
    std::unique_ptr<LotoPageState> open(FakeSound **sound = nullptr, bool soundLoads = true)
    {
        store.closeAll();
        auto player = std::make_unique<FakeSound>(soundLoads);
        if (sound)
            *sound = player.get();
        auto page = std::make_unique<LotoPageState>(prefs, store, std::move(player));
        // Both list models are checked through every test of the page.
        test::checkModel(page->board());
        test::checkModel(page->checkerCards());
        page->start();
        page->waitForStorage();
        return page;
    }

    // Draws each number as a click on the board would, and waits for the writes.
    static void draw(LotoPageState &page, const QList<int> &numbers)
    {
        for (int n : numbers)
            page.addNumber(n);
        page.waitForStorage();
    }

    // The records as a fresh start reads them from the disk; closes every box.
    template <class T> QList<std::shared_ptr<T>> stored(const char *box)
    {
        store.closeAll();
        return temp.onDisk<T>(box);
    }
    std::shared_ptr<Game> storedGame(const QString &id)
    {
        for (const auto &g : stored<Game>(GamesBoxName))
            if (g->id == id)
                return g;
        return nullptr;
    }
    std::shared_ptr<LottoCard> storedCard(const QString &id)
    {
        for (const auto &c : stored<LottoCard>(CardsBoxName))
            if (c->id == id)
                return c;
        return nullptr;
    }

    // The record as the page last wrote it into its open box.
    template <class T> std::shared_ptr<T> written(const char *box, const QString &id)
    {
        const auto value = store.openedBox(QString::fromLatin1(box))->get(id);
        return value ? value->record<T>() : nullptr;
    }
    std::shared_ptr<Game> writtenGame(const QString &id) { return written<Game>(GamesBoxName, id); }
    std::shared_ptr<LottoCard> writtenCard(const QString &id)
    {
        return written<LottoCard>(CardsBoxName, id);
    }

    // Length of a box file: it grows with every write.
    qint64 fileLength(const char *box) const
    {
        return QFileInfo(store.boxFilePath(QString::fromLatin1(box))).size();
    }

    ferovine::test::TempStore temp;
    BoxStore &store = temp.store();
    Preferences prefs;
};

inline QList<qint64> longs(const QList<int> &numbers)
{
    return QList<qint64>(numbers.cbegin(), numbers.cend());
}

} // namespace lototest
