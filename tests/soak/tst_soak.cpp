// A whole evening through the page states on real boxes: thousands of random
// but valid actions, each checked against a plain model of what the boxes must
// hold; then a copy of the evening in a child process killed at random
// moments, after which the reopened boxes must hold every acknowledged change.
//
// FEROVINE_SOAK_SECONDS sets the length (default 120), FEROVINE_SOAK_SEED
// repeats a run; the seed is printed at the start and in every failure.
#include "evening/evening.h"
#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "ui/cards/cardgeneratorpagestate.h"
#include "ui/editors/editorpagestate.h"
#include "ui/draw/lotopagestate.h"
#include "ui/draw/drawsound.h"
#include "shell/preferences.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "sales/salejournal.h"
#include "sales/tariff.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

using namespace ferovine;

namespace {

// ---- the model: what the boxes must hold --------------------------------

struct CardRow {
    qint64 number = 0;
    QString state;
    // An absent buyer and an empty one compare as different: a cancelled sale leaves an empty
    // text, not an absent value.
    std::optional<QString> buyer;
    // Compared exactly, so the model must arrive at the very same double as the box.
    std::optional<double> price;
    Grid grid;
    bool winner = false;
    // A new field joins this comparison by itself, but rowOf(), toJson() and cardFromJson() list
    // the fields by hand and must be extended with it.
    bool operator==(const CardRow &) const = default;
};

struct GameRow {
    qint64 number = 0;
    QString prize;
    // In the order drawn. This is the game's own list: the board can also hold numbers kept from
    // an earlier game.
    QList<qint64> drawn;
    bool done = false;
    // The defaults of this struct describe a game just added: gamesAction() sets only number and
    // prize and requires the page's new game to match the rest.
    QString type = GameType::FullCard;
    QString typeManual;
    bool resetGame = true;
    bool started = false;
    QString state = GameState::Draft;
    QString winner;
    bool operator==(const GameRow &) const = default;

    // The type the draw plays by.
    QString playedType() const { return type == GameType::Other ? typeManual : type; }
};

struct Contents {
    std::map<QString, CardRow> cards;
    std::map<QString, GameRow> games;
    bool operator==(const Contents &) const = default;
};

CardRow rowOf(const LottoCard &c)
{
    // Filled by position, so the order must follow the fields of CardRow.
    return {c.number, c.state, c.buyer, c.price, c.numbersList, c.winner};
}
GameRow rowOf(const Game &g)
{
    // Also by position. Several fields share a type, so two swapped ones would still compile.
    return {g.number,     g.prize,   g.drawnNumbersList, g.done,  g.type,
            g.typeManual, g.resetGame, g.started,        g.state, g.winner};
}

QJsonArray toJson(const QList<qint64> &numbers)
{
    QJsonArray array;
    for (qint64 n : numbers)
        array.append(n);
    return array;
}

QList<qint64> numbersFromJson(const QJsonValue &value)
{
    QList<qint64> numbers;
    for (const QJsonValue &n : value.toArray())
        numbers.append(n.toInteger());
    return numbers;
}

QJsonObject toJson(const CardRow &r)
{
    QJsonArray grid;
    for (const QList<qint64> &row : r.grid)
        grid.append(toJson(row));
    QJsonObject o{{"number", r.number}, {"state", r.state}, {"grid", grid}, {"winner", r.winner}};
    // An absent buyer or price leaves its key out; that is how cardFromJson() tells absent from
    // empty or zero.
    if (r.buyer)
        o.insert("buyer", *r.buyer);
    if (r.price)
        o.insert("price", *r.price);
    return o;
}

QJsonObject toJson(const GameRow &r)
{
    return {{"number", r.number},         {"prize", r.prize},     {"drawn", toJson(r.drawn)},
            {"done", r.done},             {"type", r.type},       {"typeManual", r.typeManual},
            {"resetGame", r.resetGame},   {"started", r.started}, {"state", r.state},
            {"winner", r.winner}};
}

CardRow cardFromJson(const QJsonObject &o)
{
    // Buyer and price start absent and are set only when their key is there, the reverse of
    // toJson().
    CardRow r{o.value("number").toInteger(), o.value("state").toString(), std::nullopt, std::nullopt, {},
              o.value("winner").toBool()};
    if (o.contains("buyer"))
        r.buyer = o.value("buyer").toString();
    if (o.contains("price"))
        r.price = o.value("price").toDouble();
    for (const QJsonValue &row : o.value("grid").toArray())
        r.grid.append(numbersFromJson(row));
    return r;
}

GameRow gameFromJson(const QJsonObject &o)
{
    return {o.value("number").toInteger(),   o.value("prize").toString(),
            numbersFromJson(o.value("drawn")), o.value("done").toBool(),
            o.value("type").toString(),      o.value("typeManual").toString(),
            o.value("resetGame").toBool(),   o.value("started").toBool(),
            o.value("state").toString(),     o.value("winner").toString()};
}

template <class Row> QString text(const Row &row)
{
    // Compact JSON has no line breaks, so a row fits on one line of the child's output. The
    // failure messages use the same text.
    return QString::fromUtf8(QJsonDocument(toJson(row)).toJson(QJsonDocument::Compact));
}

// The first difference between two maps of rows, or "" when they agree.
template <class Row>
QString firstDifference(const char *what, const std::map<QString, Row> &expected,
                        const std::map<QString, Row> &actual)
{
    // Missing and differing rows are looked for first, in key order, and unexpected ones only when
    // all expected rows agree.
    for (const auto &[key, row] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end())
            return QStringLiteral("%1 %2 missing (expected %3)").arg(what, key, text(row));
        if (!(it->second == row))
            return QStringLiteral("%1 %2 is %3, expected %4").arg(what, key, text(it->second), text(row));
    }
    for (const auto &[key, row] : actual)
        if (!expected.count(key))
            return QStringLiteral("%1 %2 unexpected: %3").arg(what, key, text(row));
    return QString();
}

// Thrown where a QVERIFY would not do: that macro only returns from the function it stands in,
// while an exception leaves the nested page actions at once and reaches the catch in the test slot
// or in runChild().
struct SoakFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool ok, const QString &what)
{
    if (!ok)
        throw SoakFailure(what.toStdString());
}

template <class Row>
void requireSame(const char *what, const std::map<QString, Row> &expected,
                 const std::map<QString, Row> &actual, const QString &when)
{
    const QString diff = firstDifference(what, expected, actual);
    require(diff.isEmpty(), when + QStringLiteral(": ") + diff);
}

// The records of an open box as rows.
template <class T> auto rowsOf(const Box &box)
{
    // The row type follows from the rowOf() overload that takes a T: LottoCard gives CardRow, Game
    // gives GameRow.
    std::map<QString, decltype(rowOf(std::declval<const T &>()))> rows;
    // Keys and values are two parallel lists: entry i of one belongs to entry i of the other.
    const QList<BoxKey> keys = box.keys();
    const QList<Value> values = box.values();
    // A value that does not come back as a T is left out, so the comparison reports its key as
    // missing.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (const auto record = values[i].record<T>())
            rows[keys[i].toString()] = rowOf(*record);
    return rows;
}

// What a fresh start reads from the folder (every box must be closed).
Contents readDisk(const QString &dir)
{
    // A store of its own rather than the evening's, so that what is compared has gone through the
    // files.
    BoxStore store;
    store.setDirectory(dir);
    // Done before any box is opened, because rowsOf() needs the values back as LottoCard and Game
    // records.
    registerRecordAdapters(store);
    Contents c;
    // As the card book opens them: the journal's last sale written to its cards first.
    SaleJournal::recover(store);
    c.cards = rowsOf<LottoCard>(*store.open(QString::fromLatin1(CardsBoxName)));
    c.games = rowsOf<Game>(*store.open(QString::fromLatin1(GamesBoxName)));
    store.closeAll();
    return c;
}

// The first card of a door sale of the journal not refunded that is not
// sold on the disk, or "": no entry stands without its cards.
QString unsoldDoorCard(const QString &dir)
{
    BoxStore store;
    store.setDirectory(dir);
    registerRecordAdapters(store);
    // There is no recovery step here: the kill test calls readDisk() on the folder first, which
    // has already done it.
    const QList<SaleEntry> journal = SaleJournal::read(store);
    const auto cards = rowsOf<LottoCard>(*store.open(QString::fromLatin1(CardsBoxName)));
    store.closeAll();
    // Entries are taken in journal order and the last one naming a card decides: sold then
    // refunded gives false, sold once more gives true.
    std::map<QString, bool> live;
    for (const SaleEntry &e : journal)
        for (const QString &id : e.cardIds)
            live[id] = !e.refund;
    for (const auto &[id, sold] : live) {
        // A card deleted since its sale is no longer in the box and is passed over.
        const auto it = cards.find(id);
        if (sold && it != cards.end() && it->second.state != CardState::Sold)
            return id;
    }
    return {};
}

class SilentSound : public DrawSound {
public:
    // Reports success at once without touching a sound file, so the page gets the signal it
    // expects after load().
    void load() override { emit loaded(true, QString()); }
    void play() override {}
};

// ---- the evening --------------------------------------------------------

// Drives one page at a time, as the window does, with random valid actions.
class SoakEvening {
public:
    // step() casts 1, 2 or 3 to a page, so None must stay first with the three real pages right
    // behind it.
    enum class Page { None, Cards, Games, Draw };

    // Called before each action with the keys it may touch ("*" for any new key).
    std::function<void(const QStringList &)> beforeAction;

    // The folder is moved into m_dir, so the members after it are built from m_dir and not from
    // the emptied parameter. The start contents must be what the folder holds: the first
    // switchPage() compares the two.
    SoakEvening(QString dir, quint32 seed, Contents start)
        : model(std::move(start)), m_dir(std::move(dir)), m_random(seed),
          m_evening(m_dir, QDir(m_dir).filePath("prefs.json")), m_prefs(m_evening.preferences()),
          m_store(m_evening.store())
    {
        // The only tariff, at index 0, which is how doorSale() asks for it: three cards for 800
        // cents.
        m_evening.settings().setTariffs({{QStringLiteral("3 cartons"), 3, 0, 800}});
    }
    ~SoakEvening() { leavePage(); }

    // Moved on by this class's own rules next to the page. Only what cannot be foreseen, such as
    // the ids and grids of generated cards, is taken over from the page.
    Contents model;
    qint64 actions = 0;
    qint64 pageOpenings = 0;
    qint64 freeDraws = 0; // times the draw went on without a game

    // One random action on the open page (opening one first when needed).
    void step()
    {
        // Page changes count as actions too.
        ++actions;
        // The draw page stays open longer, as on the night.
        if (m_page == Page::None || m_random.bounded(m_page == Page::Draw ? 40 : 12) == 0) {
            // The page just left may come up again, which closes and reopens its boxes. This
            // happens about once in 40 actions on the draw page and once in 12 on the others.
            switchPage(Page(1 + m_random.bounded(3)));
            return;
        }
        switch (m_page) {
        case Page::Cards:
            cardsAction();
            // Comparing the whole box after each action makes a wrong row show up at the action
            // that wrote it, not when the page is left.
            checkOpenBox(Page::Cards);
            break;
        case Page::Games:
            gamesAction();
            checkOpenBox(Page::Games);
            break;
        case Page::Draw:
            drawAction();
            checkOpenBox(Page::Draw);
            break;
        case Page::None:
            break;
        }
    }

    // Leaves the page; the files must then hold exactly the model.
    void leavePage()
    {
        if (m_cards)
            m_cards->leave();
        if (m_games)
            m_games->leave();
        if (m_draw) {
            // The draw page may still have storage work under way when the call returns. Without
            // the wait, readDisk() could open boxes that are still in use.
            m_draw->closeBoxes();
            m_draw->waitForStorage();
        }
        m_cards.reset();
        m_games.reset();
        m_draw.reset();
        m_page = Page::None;
    }

private:
    void announce(const QStringList &keys)
    {
        // Only the child process sets this callback; the test in this process leaves it empty.
        if (beforeAction)
            beforeAction(keys);
    }

    template <class Map> QString pick(const Map &map)
    {
        // The map must not be empty, as there would be no entry to pick; the callers check this
        // first.
        auto it = map.begin();
        std::advance(it, m_random.bounded(int(map.size())));
        return it->first;
    }

    void switchPage(Page page)
    {
        // Leaving and opening a page may change no row, so no key is announced: after a kill in
        // here the files must match the last acknowledged state exactly.
        announce({});
        leavePage();
        // Read after the old page has closed its boxes and before the new one opens them. On the
        // first step, with no page to leave, this checks the start contents.
        requireSame("card", model.cards, readDisk(m_dir).cards, "files after leaving a page");
        requireSame("game", model.games, readDisk(m_dir).games, "files after leaving a page");
        ++pageOpenings;
        m_page = page;
        switch (page) {
        case Page::Cards: {
            m_cards = std::make_unique<CardGeneratorPageState>(m_evening);
            m_cards->setPdfPath(QDir(m_dir).filePath("soak.pdf"));
            m_cards->start();
            // Built from the list the page shows, not from the box, so a card that is stored but
            // not listed is noticed here.
            std::map<QString, CardRow> listed;
            for (const CardPtr &c : m_cards->cardList())
                listed[c->id] = rowOf(*c);
            requireSame("card", model.cards, listed, "cards page list");
            break;
        }
        case Page::Games: {
            m_games = std::make_unique<EditorPageState>(m_evening);
            m_games->start();
            // Only the number of games is compared here; checkOpenBox() compares the rows
            // themselves after the next action.
            require(m_games->gameCount() == int(model.games.size()), "games page list size");
            break;
        }
        case Page::Draw:
            m_draw = std::make_unique<LotoPageState>(m_evening, std::make_unique<SilentSound>());
            m_draw->start();
            // openDrawModel() takes the cards box from the store as already open, so the page must
            // have finished opening it.
            m_draw->waitForStorage();
            openDrawModel();
            checkBoard();
            break;
        case Page::None:
            break;
        }
    }

    void checkOpenBox(Page page)
    {
        // The cards page needs only its own box checked. The draw page goes on to check both,
        // since a draw changes the game and may flag cards as winners.
        if (page == Page::Cards) {
            requireSame("card", model.cards,
                        rowsOf<LottoCard>(*m_store.openedBox(QString::fromLatin1(CardsBoxName))),
                        "cards box");
            require(m_cards->cardCount() == int(model.cards.size()), "cards page count");
            return;
        }
        requireSame("game", model.games, rowsOf<Game>(*m_store.openedBox(QString::fromLatin1(GamesBoxName))),
                    "games box");
        if (page == Page::Draw)
            requireSame("card", model.cards,
                        rowsOf<LottoCard>(*m_store.openedBox(QString::fromLatin1(CardsBoxName))),
                        "cards box (winner flags)");
    }

    CardPtr cardWithId(const QString &id) const
    {
        for (const CardPtr &c : m_cards->cardList())
            if (c->id == id)
                return c;
        // Throws instead of returning null, so callers can hand the result straight to the page.
        throw SoakFailure("card listed in the model not on the page: " + id.toStdString());
    }

    void compact(const char *name)
    {
        // Compacting may change no row, so nothing is announced, and a kill in the middle must
        // leave every acknowledged row in place.
        announce({});
        m_store.openedBox(QString::fromLatin1(name))->compact();
    }

    void cardsAction()
    {
        // Sixteen equal chances: 0 to 2 generate, 3 to 6 sell, 7 and 8 cancel, 9 and 10 delete,
        // and each later number has one action. From 160 cards on, 0 to 2 sell instead; with no
        // cards at all, 3 to 10 do nothing.
        const int roll = m_random.bounded(16);
        const bool any = !model.cards.empty();
        if (roll < 3 && model.cards.size() < 160) {
            const int count = 1 + m_random.bounded(4);
            // The ids are not known before the cards exist, so the wildcard stands for them.
            announce({QStringLiteral("*")});
            // The spy must exist before the call so as not to miss the signal. As wait() looks for
            // a signal that arrives while it waits, generation has to end through the event loop
            // and not inside generateCards().
            QSignalSpy done(m_cards.get(), &CardGeneratorPageState::generationFinished);
            m_cards->generateCards(QStringLiteral("Série %1").arg(actions), count);
            require(done.wait(120000) && done.first().first().toBool(), "generation finished");
            int added = 0;
            for (const CardPtr &c : m_cards->cardList()) {
                if (!model.cards.count(c->id)) {
                    require(c->state == CardState::New, "a generated card is new");
                    // Id and grid are taken as the page made them. What is checked is the state,
                    // the number of new cards and, in checkOpenBox(), that the box holds the same
                    // rows.
                    model.cards[c->id] = rowOf(*c);
                    ++added;
                }
            }
            require(added == count, QStringLiteral("generated %1 of %2 cards").arg(added).arg(count));
        } else if (roll < 7 && any) {
            // Any card may come up, even one already sold; the new buyer and price then replace
            // the old ones.
            const QString id = pick(model.cards);
            announce({id});
            // The price goes in as typed text and has to come back as the number 2.5.
            const SaleResult sale{QStringLiteral("Acheteur %1").arg(actions), QStringLiteral("0600000000"),
                                  QString(), QStringLiteral("note"), QStringLiteral("2.5")};
            require(m_cards->sellCards({cardWithId(id)}, sale), "sale applied");
            CardRow &row = model.cards[id];
            row.state = CardState::Sold;
            row.buyer = sale.name;
            row.price = 2.5;
        } else if (roll < 9 && any) {
            // Cancelling the sale of one card marked on the list.
            const QString id = pick(model.cards);
            int row = -1;
            for (int r = 0; r < m_cards->model()->rowCount(); ++r)
                if (m_cards->model()->at(r)->id == id)
                    row = r;
            require(row >= 0, "card shown on the list");
            // cancelSale() works on the marked cards, so a mark already there would draw other
            // cards in; the action is dropped instead.
            if (m_cards->markedCount() != 0)
                return;
            announce({id});
            m_cards->toggleMark(row);
            m_cards->cancelSale();
            CardRow &r = model.cards[id];
            // The card is expected to be printed whatever it was before. Its buyer becomes an
            // empty text, while price and winner flag keep their values.
            r.state = CardState::Printed;
            r.buyer = QString();
            // Refunded on its own: no longer part of its door sale.
            for (QStringList &sale : m_doorSales)
                sale.removeAll(id);
        } else if (roll < 11 && any) {
            const QString id = pick(model.cards);
            announce({id});
            // The token names this deletion until it is either undone or forgotten; one of the two
            // follows below.
            const int token = m_cards->_handleDelete({cardWithId(id)});
            // A full copy, because undoing must bring back every field, not only the card.
            const CardRow kept = model.cards[id];
            model.cards.erase(id);
            // The card must be gone from the box already, while the deletion can still be undone.
            checkOpenBox(Page::Cards);
            if (m_random.bounded(2) == 0) {
                m_cards->undoDeletion(token);
                model.cards[id] = kept;
            } else {
                m_cards->forgetDeletion(token);
            }
        } else if (roll == 11) {
            int fresh = 0;
            QStringList keys;
            for (const auto &[id, row] : model.cards)
                if (row.state == CardState::New) {
                    ++fresh;
                    keys.append(id);
                }
            // A print run covers 1 to 24 new cards; with none or more than that the action does
            // nothing.
            if (fresh == 0 || fresh > 24)
                return;
            announce(keys);
            QSignalSpy done(m_cards.get(), &CardGeneratorPageState::printFinished);
            m_cards->printNew();
            // The page must be busy as soon as printNew() returns, and the signal then arrives
            // during wait(): the printing goes on after the call.
            require(m_cards->busy() && done.wait(120000) && done.first().first().toBool(),
                    "printing finished");
            for (const QString &id : keys)
                model.cards[id].state = CardState::Printed;
        } else if (roll == 12) {
            // Export, import of the same file (no change), then a bad file refused.
            announce({});
            const QString folder = QDir(m_dir).filePath("exchange");
            QDir().mkpath(folder);
            // The file read back is the one just written, so every card is counted as imported
            // although no row changes.
            require(m_cards->writeExport(folder) == int(model.cards.size()), "exported count");
            require(m_cards->readImport(QDir(folder).filePath(CardTexts::ExportFileName))
                        == CardTexts::importedText(int(model.cards.size())),
                    "imported count");
            checkOpenBox(Page::Cards);
            const QString bad = QDir(folder).filePath("bad.json");
            QFile file(bad);
            require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "bad file written");
            // Either JSON cut off in the middle, or well-formed JSON with an object at the top.
            file.write(m_random.bounded(2) ? QByteArray("[{\"id\": 3") : QByteArray("{\"cards\": []}"));
            file.close();
            bool refused = false;
            try {
                m_cards->readImport(bad);
            } catch (const Error &e) {
                // Only this message counts as a refusal. Another Error leaves the flag false, so
                // the check below fails.
                refused = e.message() == CardTexts::ImportInvalid;
            }
            require(refused, "bad exchange file refused");
        } else if (roll == 13) {
            compact(CardsBoxName);
        } else if (roll == 14) {
            doorSale();
        } else if (roll == 15 && !m_doorSales.empty()) {
            doorRefund();
        }
    }

    // A quick sale: the tariff « 3 cartons » at 8 € (2,67 + 2,67 + 2,66), or
    // one or two cards at the default price; the next cards on sale by number.
    void doorSale()
    {
        const bool tariff = m_random.bounded(2) == 0;
        const int count = tariff ? 3 : 1 + m_random.bounded(2);
        std::vector<std::pair<qint64, QString>> onSale;
        // New and printed cards are both on sale. The pairs sort by number first and by id for
        // equal numbers.
        for (const auto &[id, row] : model.cards)
            if (row.state != CardState::Sold)
                onSale.emplace_back(row.number, id);
        if (int(onSale.size()) < count)
            return;
        std::sort(onSale.begin(), onSale.end());
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids.append(onSale[size_t(i)].second);
        announce(ids);
        const QString buyer = QStringLiteral("Entrée %1").arg(actions);
        const QString payment = Payment::all().at(m_random.bounded(3));
        // Index 0 is the tariff set in the constructor; -1 sells the given count at the default
        // price, 100 cents a card.
        require(m_cards->recordDoorSale(tariff ? 0 : -1, QString::number(count), QString(), payment, buyer),
                "door sale recorded");
        // The shares go to the cards in the order of ids, so with the tariff the card with the
        // highest number gets the 266 cents.
        const QList<qint64> shares = spreadCents(tariff ? 800 : 100 * count, count);
        for (int i = 0; i < count; ++i) {
            CardRow &row = model.cards[ids.at(i)];
            row.state = CardState::Sold;
            row.buyer = buyer;
            row.price = double(shares.at(i)) / 100.0;
        }
        m_doorSales.push_back(ids);
    }

    // The whole sale of a card sold at the door cancelled from that card.
    void doorRefund()
    {
        const size_t which = size_t(m_random.bounded(int(m_doorSales.size())));
        const QStringList ids = m_doorSales[which];
        // The sale leaves the list even when the checks below give up, so it is not tried twice.
        // The list starts empty in each SoakEvening, so a restarted child does not refund sales of
        // earlier rounds.
        m_doorSales.erase(m_doorSales.begin() + qsizetype(which));
        // The sale is reached through its first card only. The list is empty when its cards were
        // all cancelled one by one.
        if (ids.isEmpty() || !model.cards.count(ids.first()))
            return;
        int row = -1;
        for (int r = 0; r < m_cards->model()->rowCount(); ++r)
            if (m_cards->model()->at(r)->id == ids.first())
                row = r;
        if (row < 0 || m_cards->markedCount() != 0 || model.cards.at(ids.first()).state != CardState::Sold)
            return;
        announce(ids);
        m_cards->toggleMark(row);
        m_cards->cancelDoorSale(true);
        // The page was given one marked card, yet every card of the sale still in the box must be
        // back to printed.
        for (const QString &id : ids) {
            if (!model.cards.count(id))
                continue; // deleted since
            CardRow &r = model.cards[id];
            r.state = CardState::Printed;
            r.buyer = QString();
        }
    }

    void gamesAction()
    {
        // Rolls 0 to 2 add a game while fewer than 3 are unfinished and fewer than 60 exist;
        // otherwise they edit one, as 3 to 6 do. A 7 compacts the box.
        const int roll = m_random.bounded(8);
        // New games while few are left to play, so that evenings run out of
        // games now and then and go on in free draw.
        const auto unfinished = std::count_if(model.games.cbegin(), model.games.cend(),
                                              [](const auto &g) { return !g.second.done; });
        if (roll < 3 && unfinished < 3 && model.games.size() < 60) {
            announce({QStringLiteral("*")});
            // Read before addGame(), since the new game takes its prize from this field.
            const QString prize = m_games->prizeField();
            m_games->addGame();
            const GamePtr game = m_games->current();
            require(game && !model.games.count(game->id), "a new game is current");
            GameRow row;
            // Number and prize are the only values set; the rest keeps the defaults of GameRow,
            // and the page's new game must agree with them.
            row.number = game->number;
            row.prize = prize;
            require(rowOf(*game) == row, "a new game is a draft of the full card: " + text(rowOf(*game)));
            model.games[game->id] = row;
        } else if (roll < 7 && m_games->shownCount() > 0) {
            // A new prize, type and board rule for a game, saved.
            const int at = m_random.bounded(m_games->shownCount());
            // The index is a place in the list shown, not in the model, so the id is read from the
            // page.
            const GamePtr game = m_games->shownGames().at(at);
            announce({game->id});
            m_games->selectRow(at);
            // Only four fields change here. The drawn numbers, winners and state of a game already
            // played must come through save() untouched.
            GameRow &row = model.games[game->id];
            row.prize = QStringLiteral("Lot n°%1").arg(m_random.bounded(1000));
            static const QStringList types{GameType::Quine, GameType::DoubleQuine, GameType::FullCard,
                                           GameType::Other};
            row.type = types.at(m_random.bounded(int(types.size())));
            // Set for every type, though playedType() uses it only for Other. Other with an empty
            // text gives an empty type, under which no card can win.
            row.typeManual = m_random.bounded(2) ? QStringLiteral("Spéciale") : QString();
            row.resetGame = m_random.bounded(3) != 0;
            m_games->setPrizeField(row.prize);
            m_games->setType(row.type);
            m_games->setTypeManualField(row.typeManual);
            m_games->setResetGame(row.resetGame);
            m_games->save();
        } else if (roll == 7) {
            compact(GamesBoxName);
        }
    }

    // ---- the draw as the model sees it ----

    // Opening the draw page: the first unfinished game by number continues,
    // with its stored numbers; without one, a free draw of the first type.
    void openDrawModel()
    {
        m_currentGame.clear();
        m_board.clear();
        m_type = GameType::FullCard;
        const GameRow *first = nullptr;
        // The map is ordered by id, so the lowest number has to be searched for.
        for (const auto &[id, row] : model.games)
            if (!row.done && (!first || row.number < first->number)) {
                first = &row;
                m_currentGame = id;
            }
        if (first) {
            m_type = first->playedType();
            if (first->started)
                restore(first->drawn);
        }
        m_cardOrder.clear();
        // The box's own order, not the map's: it decides in which order findWinners() lists the
        // cards that win on the same number, and "7, 12" and "12, 7" are different texts.
        for (const BoxKey &key : m_store.openedBox(QString::fromLatin1(CardsBoxName))->keys())
            m_cardOrder.append(key.toString());
        require(m_cardOrder.size() == qsizetype(model.cards.size()), "the draw reads every card");
    }

    void restore(const QList<qint64> &numbers)
    {
        // Numbers already on the board keep their place and are not added twice: a kept board of
        // 5, 9 and stored numbers 9, 12 give 5, 9, 12.
        for (qint64 n : numbers)
            if (!m_board.contains(int(n)))
                m_board.append(int(n));
    }

    // Every sold card whose complete rows reach the type's count now wins:
    // flagged, and its number added once to the game in play.
    void findWinners()
    {
        // A type typed by hand has no row count and yields 0, so no card wins.
        const int needed = m_type == GameType::Quine         ? 1
                           : m_type == GameType::DoubleQuine ? 2
                           : m_type == GameType::FullCard    ? 3
                                                             : 0;
        if (needed == 0)
            return;
        const QSet<int> board(m_board.cbegin(), m_board.cend());
        for (const QString &id : m_cardOrder) {
            CardRow &card = model.cards.at(id);
            if (card.state != CardState::Sold)
                continue;
            // A 0 is a blank cell and counts as covered, so a row is complete as soon as its real
            // numbers are on the board.
            int complete = 0;
            for (const QList<qint64> &line : card.grid)
                complete += std::all_of(line.cbegin(), line.cend(),
                                        [&](qint64 n) { return n == 0 || board.contains(int(n)); });
            if (complete < needed)
                continue;
            // The model never sets this flag back: undoing a number, clearing the board or
            // cancelling the sale leaves it on.
            card.winner = true;
            if (m_currentGame.isEmpty())
                continue;
            GameRow &game = model.games.at(m_currentGame);
            const QString number = QString::number(card.number);
            // The list is split before the search so that whole numbers are compared: 2 is not in
            // "12, 20", though a plain text search would find it there.
            if (!game.winner.split(QStringLiteral(", ")).contains(number))
                game.winner = game.winner.isEmpty() ? number : game.winner + QStringLiteral(", ") + number;
        }
    }

    // The keys whose rows differ between two states of the model.
    static QStringList changedKeys(const Contents &before, const Contents &after)
    {
        QStringList keys;
        // at() throws for a key missing from the earlier state, so this only suits actions that
        // neither add nor remove rows, like those of the draw page.
        for (const auto &[key, row] : after.cards)
            if (!(before.cards.at(key) == row))
                keys.append(key);
        for (const auto &[key, row] : after.games)
            if (!(before.games.at(key) == row))
                keys.append(key);
        return keys;
    }

    void drawAction()
    {
        const bool inGame = !m_currentGame.isEmpty();
        require(m_draw->hasCurrentGame() == inGame
                    && (!inGame || m_draw->currentGame()->id == m_currentGame),
                "the game in play is " + (inGame ? m_currentGame : QStringLiteral("none (free draw)")));
        GameRow *game = inGame ? &model.games.at(m_currentGame) : nullptr;
        // The model moves on before the page does. The difference from this copy gives the keys to
        // announce, winners included, before the page writes anything.
        const Contents before = model;
        std::function<void()> act;
        // Mostly draws, so that boards fill and cards win; a game ends once
        // its board holds a third of the numbers.
        int roll = m_random.bounded(60);
        // Of 60 rolls, 48 draw, 5 undo, 1 clears, 4 end the game and 2 compact. An end that comes
        // before 30 numbers are on the board becomes a draw, and an undo on an empty board falls
        // through to compacting.
        if (roll >= 54 && roll < 58 && m_board.size() < 30)
            roll = 0;
        // With all 90 numbers drawn, the loop below would never find a free one, so a number is
        // undone instead.
        if (roll < 48 && m_board.size() == 90)
            roll = 50;
        if (roll < 48) {
            int n = 0;
            do
                n = 1 + m_random.bounded(90);
            while (m_board.contains(n));
            if (game) {
                game->started = true;
                game->state = GameState::Started;
                game->drawn.append(n);
            }
            m_board.append(n);
            // Runs after the number is on the board and before the keys are announced, so that the
            // new winners are among them.
            findWinners();
            act = [this, n] { m_draw->addNumber(n); };
        } else if (roll < 53 && !m_board.isEmpty()) {
            const int last = m_board.takeLast();
            // On a board kept from an earlier game the last number may not belong to this one,
            // whose list then stays as it is. Winners found with the number remain.
            if (game && game->drawn.lastIndexOf(last) >= 0)
                game->drawn.remove(game->drawn.lastIndexOf(last));
            act = [this] { m_draw->undoLastNumber(); };
        } else if (roll == 53) {
            // Only the numbers go: the game stays started and keeps its winners.
            if (game)
                game->drawn.clear();
            m_board.clear();
            act = [this] { m_draw->resetGame(); };
        } else if (roll >= 54 && roll < 58 && game) {
            endGame(*game, before);
            return;
        } else if (roll >= 54 && roll < 58) {
            const bool reset = m_random.bounded(2) == 0;
            if (reset)
                m_board.clear();
            // Without a game there is no row to change; only the board can differ.
            act = [this, reset] { m_draw->progress()->nextFreeGame(reset); };
        } else {
            compact(m_random.bounded(2) ? GamesBoxName : CardsBoxName);
            return;
        }
        announce(changedKeys(before, model));
        act();
        // The page may still be writing when the call returns. The box checks, and the child's
        // acknowledgement after them, must come after the write.
        m_draw->waitForStorage();
        checkBoard();
    }

    // "Partie suivante": the game is marked done, then the progress dialog
    // begins the next unfinished game, or the summary or "Tirages terminés"
    // leads to a free draw.
    void endGame(GameRow &game, const Contents &before)
    {
        QSignalSpy progress(m_draw->progress(), &GameProgress::progressDialogRequested);
        QSignalSpy summary(m_draw->progress(), &GameProgress::summaryDialogRequested);
        QSignalSpy finished(m_draw->progress(), &GameProgress::drawsFinishedDialogRequested);
        // Only the done flag is set at this point; the state changes later, when the progress
        // dialog is confirmed.
        game.done = true;
        announce(changedKeys(before, model));
        m_draw->progress()->show(true);
        m_draw->waitForStorage();
        const bool allDone = std::all_of(model.games.cbegin(), model.games.cend(),
                                         [](const auto &g) { return g.second.done; });
        require(summary.size() == (allDone ? 1 : 0) && progress.size() == (allDone ? 0 : 1),
                allDone ? QStringLiteral("the summary shows once every game is done")
                        : QStringLiteral("the progress dialog shows"));
        // The done flag must be in the box while the dialog is still open.
        checkOpenBox(Page::Draw);

        // The starting point for a second announcement: confirming or cancelling the dialog
        // changes rows again within the same action.
        const Contents marked = model;
        if (allDone) {
            // "Continuer en tirage libre", the board cleared or kept; or the
            // summary closed and the finished game still in play.
            const int choice = m_random.bounded(3);
            // Of six equal cases, two leave the finished game in play, three clear the board and
            // one keeps it.
            if (choice == 2)
                return;
            if (choice == 0 || m_random.bounded(2) == 0) {
                m_board.clear();
                choice == 0 ? m_draw->progress()->enterFreeDraw() : m_draw->progress()->nextFreeGame(true);
            } else {
                m_draw->progress()->nextFreeGame(false);
            }
            // The type is left alone: the free draw goes on with that of the last game, so sold
            // cards are still flagged, only with no game to list them.
            m_currentGame.clear();
            ++freeDraws;
            checkBoard();
            return;
        }
        if (m_random.bounded(5) == 0) {
            game.done = false; // "Annuler"
            // The reader of the child's output keeps only the latest announcement. This game is in
            // it because its done flag changes back, so its earlier change stays covered.
            announce(changedKeys(marked, model));
            m_draw->progress()->cancel();
            m_draw->waitForStorage();
            return;
        }
        // The next unfinished game after this one by number begins.
        game.state = GameState::Done;
        // Only higher numbers are looked at: when game 5 ends and only game 3 is unfinished, no
        // next game is found and the draws are over.
        const GameRow *next = nullptr;
        QString nextId;
        for (const auto &[id, row] : model.games)
            if (!row.done && row.number > game.number && (!next || row.number < next->number)) {
                next = &row;
                nextId = id;
            }
        // The next game's row is not touched by its beginning; it changes with the first number
        // drawn for it.
        announce(changedKeys(marked, model));
        m_draw->progress()->confirm();
        m_draw->waitForStorage();
        if (!next) {
            require(finished.size() == 1, "« Tirages terminés » when no game is left after this one");
            m_draw->progress()->enterFreeDraw();
            m_currentGame.clear();
            m_board.clear();
            ++freeDraws;
        } else {
            m_currentGame = nextId;
            m_type = next->playedType();
            // The game that begins decides whether the board is cleared, not the one that ends.
            if (next->resetGame)
                m_board.clear();
            if (next->started)
                restore(next->drawn);
        }
        checkBoard();
    }

    void checkBoard()
    {
        // The order counts as well, since an undo takes the last number.
        QList<int> expected(m_board.cbegin(), m_board.cend());
        require(m_draw->drawnNumbers() == expected, QStringLiteral("the board shows %1 numbers, expected %2")
                                                         .arg(m_draw->drawnNumbers().size())
                                                         .arg(expected.size()));
    }

    QString m_dir;
    QRandomGenerator m_random;
    // Owns the preferences and the store that the two references below point to, and the pages are
    // built on it, so it must be declared before them all.
    ferovine::Evening m_evening;
    Preferences &m_prefs;
    BoxStore &m_store;
    Page m_page = Page::None;
    std::unique_ptr<CardGeneratorPageState> m_cards;
    std::unique_ptr<EditorPageState> m_games;
    std::unique_ptr<LotoPageState> m_draw;
    // The draw page's state in the model: the game in play ("" in a free
    // draw), the type it plays by, the board, and the cards box's order.
    QString m_currentGame;
    QString m_type;
    QList<int> m_board;
    QStringList m_cardOrder;
    // The cards of each door sale not cancelled as a whole.
    std::vector<QStringList> m_doorSales;
};

int soakSeconds()
{
    // Gives 0 when the variable is unset or not a number, which falls back to the default just as
    // a negative value does.
    const int s = qEnvironmentVariableIntValue("FEROVINE_SOAK_SECONDS");
    return s > 0 ? s : 120;
}

// ---- the child process --------------------------------------------------
//
// Runs the evening on the folder it is given and writes, for each action:
//   "act <keys>"             before it ("*" allows new keys),
//   "card <id> <json>" / "nocard <id>" / "game <id> <json>" / "nogame <id>"
//                           for each change once it returned,
//   "ack"                   once all of them are written.

void emitLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed line by line: what has reached the pipe outlives the kill, while lines still in the
    // stdio buffer would be lost with the process.
    fflush(stdout);
}

template <class Row>
void emitChanges(const char *kind, const std::map<QString, Row> &before, const std::map<QString, Row> &after)
{
    for (const auto &[key, row] : after) {
        // Only rows that differ are written, so an action that ends where it began, such as a
        // deletion undone, leaves nothing but its "ack".
        const auto it = before.find(key);
        if (it == before.end() || !(it->second == row))
            emitLine(QStringLiteral("%1 %2 %3").arg(QLatin1String(kind), key, text(row)));
    }
    for (const auto &[key, row] : before)
        if (!after.count(key))
            emitLine(QStringLiteral("no%1 %2").arg(QLatin1String(kind), key));
}

int runChild(const QString &dir, quint32 seed)
{
    try {
        // Starts from what the folder holds, which after the first round is what the last kill
        // left behind.
        SoakEvening evening(dir, seed, readDisk(dir));
        // Written before the page touches a box, so a change on the disk without an "ack" can be
        // traced to the keys of the latest "act" line.
        evening.beforeAction = [](const QStringList &keys) { emitLine("act " + keys.join(' ')); };
        emitLine(QStringLiteral("ready"));
        // No way out but an exception: the parent ends the loop by killing the process.
        for (;;) {
            // A copy of both maps, because one draw can change a game and several cards.
            const Contents before = evening.model;
            evening.step();
            emitChanges("card", before.cards, evening.model.cards);
            emitChanges("game", before.games, evening.model.games);
            emitLine(QStringLiteral("ack"));
        }
    } catch (const std::exception &e) {
        // The parent turns this line into a test failure, so a mismatch found by the child is not
        // taken for a normal end.
        emitLine(QStringLiteral("failed %1").arg(QString::fromUtf8(e.what())));
        return 2;
    }
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

    quint32 m_seed = 0;
    int m_seconds = 120;

    QString seedText() const
    {
        return QStringLiteral(" (seed %1; FEROVINE_SOAK_SEED=%1 repeats it)").arg(m_seed);
    }

private slots:
    void initTestCase()
    {
        m_seed = QRandomGenerator::global()->generate();
        // A value that is not a number gives seed 0.
        if (qEnvironmentVariableIsSet("FEROVINE_SOAK_SEED"))
            m_seed = quint32(qEnvironmentVariable("FEROVINE_SOAK_SEED").toUInt());
        m_seconds = soakSeconds();
        qInfo("soak seed %u, %d s", m_seed, m_seconds);
    }

    // Random evening in this process, checked after every action.
    void wholeEveningMatchesTheModel()
    {
        QTemporaryDir dir(ferovine::test::documentsDir() + "/soak-XXXXXX");
        QVERIFY(dir.isValid());
        SoakEvening evening(dir.path(), m_seed, {});
        QElapsedTimer clock;
        clock.start();
        // Seconds times 550 gives milliseconds: 120 s allow 66,000 ms here, and the factor 400 in
        // the kill test allows 48,000.
        const qint64 budget = qint64(m_seconds) * 550; // 55 % of the time
        try {
            // A short time limit still gets 200 actions, so that the evening has a chance to reach
            // what the checks below ask for.
            while (clock.elapsed() < budget || evening.actions < 200)
                evening.step();
            // Closes the boxes, which readDisk() needs before it opens them in its own store.
            evening.leavePage();
            const Contents disk = readDisk(dir.path());
            QVERIFY(disk == evening.model);
            // The evening did grow: cards, games and draws are all there.
            QVERIFY(!disk.cards.empty());
            // These checks keep the run from passing on an evening in which hardly anything
            // happened.
            QVERIFY(!disk.games.empty());
            QVERIFY(std::any_of(disk.games.begin(), disk.games.end(),
                                [](const auto &g) { return !g.second.drawn.isEmpty(); }));
            // ... and so did the draw's rules: winners, finished games, free draws.
            QVERIFY(std::any_of(disk.cards.begin(), disk.cards.end(),
                                [](const auto &c) { return c.second.winner; }));
            QVERIFY(std::any_of(disk.games.begin(), disk.games.end(),
                                [](const auto &g) { return !g.second.winner.isEmpty(); }));
            // Holds only after a progress dialog was confirmed, as a game that ends in the summary
            // keeps its earlier state.
            QVERIFY(std::any_of(disk.games.begin(), disk.games.end(),
                                [](const auto &g) { return g.second.state == GameState::Done; }));
            QVERIFY(evening.freeDraws > 0);
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("after %1 actions: %2%3")
                                 .arg(evening.actions)
                                 .arg(QString::fromUtf8(e.what()), seedText())));
        }
        const auto count = [](const auto &rows, auto test) {
            return std::count_if(rows.cbegin(), rows.cend(), [&](const auto &r) { return test(r.second); });
        };
        qInfo("soak: %lld actions, %lld page openings, %zu cards (%td winners), %zu games (%td finished, "
              "%td with winners), %lld free draws",
              evening.actions, evening.pageOpenings, evening.model.cards.size(),
              count(evening.model.cards, [](const CardRow &c) { return c.winner; }), evening.model.games.size(),
              count(evening.model.games, [](const GameRow &g) { return g.state == GameState::Done; }),
              count(evening.model.games, [](const GameRow &g) { return !g.winner.isEmpty(); }), evening.freeDraws);
    }

    // The same evening in a child process killed at random moments: each
    // reopening holds every acknowledged change; only the keys of the action
    // in flight may hold either their old or their new value.
    void killedEveningKeepsAcknowledgedChanges()
    {
        QTemporaryDir dir(ferovine::test::documentsDir() + "/soak-kill-XXXXXX");
        QVERIFY(dir.isValid());
        // The kill delays have a generator of their own, apart from the seeds handed to the
        // children.
        QRandomGenerator random(m_seed ^ 0x5eed);
        // Empty like the new folder; after each round it is replaced by what the disk holds.
        Contents model;
        QElapsedTimer clock;
        clock.start();
        const qint64 budget = qint64(m_seconds) * 400; // 40 % of the time
        int kills = 0;
        qint64 acknowledged = 0;
        // At least five kills, even when the time is already used up.
        for (int round = 0; clock.elapsed() < budget || kills < 5; ++round) {
            // Unsigned arithmetic wraps around, and with an odd factor no two rounds of a run get
            // the same seed. Round 0 uses m_seed itself.
            const quint32 childSeed = m_seed + quint32(round) * 2654435761u;
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child is this same program; main() sees the variable and runs runChild() instead
            // of the tests.
            env.insert("FEROVINE_SOAK_CHILD", dir.path());
            env.insert("FEROVINE_SOAK_CHILD_SEED", QString::number(childSeed));
            child.setProcessEnvironment(env);
            // The child's error output goes straight to the test's own, so its standard output
            // carries nothing but the lines to be parsed.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY2(child.waitForStarted(30000), qPrintable(seedText()));

            // Waits for "ready", then lets the evening run for a random time.
            QByteArray out;
            QElapsedTimer wait;
            wait.start();
            // Also stops after 60 seconds or when the child has ended by itself; the check below
            // then fails and shows what was written.
            while (!out.contains("ready\n") && wait.elapsed() < 60000 && child.state() == QProcess::Running) {
                child.waitForReadyRead(100);
                out += child.readAllStandardOutput();
            }
            QVERIFY2(out.contains("ready\n"), qPrintable("child not ready: " + out + seedText()));
            // Between 50 and 1549 ms, so that kills fall into different kinds of actions.
            QThread::msleep(50 + random.bounded(1500));
            child.kill();
            QVERIFY(child.waitForFinished(30000));
            // Collects the lines still in the pipe, which were written before the kill and so
            // count.
            out += child.readAllStandardOutput();
            ++kills;

            // The acknowledged changes, and the keys of the action in flight.
            Contents pendingModel = model;
            QStringList inFlight;
            for (const QByteArray &raw : out.split('\n')) {
                const QString line = QString::fromUtf8(raw);
                const QString kind = line.section(' ', 0, 0);
                const QString key = line.section(' ', 1, 1);
                // Everything after the second space, because the JSON can hold spaces itself, as
                // in a buyer's name.
                const QString json = line.section(' ', 2);
                QVERIFY2(kind != "failed", qPrintable("child: " + line + seedText()));
                if (kind == "act") {
                    // Each action replaces the keys of the one before; "act " with nothing behind
                    // it means that no row may change.
                    inFlight = line.mid(4).split(' ', Qt::SkipEmptyParts);
                } else if (kind == "card") {
                    pendingModel.cards[key] = cardFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
                } else if (kind == "nocard") {
                    pendingModel.cards.erase(key);
                } else if (kind == "game") {
                    pendingModel.games[key] = gameFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
                } else if (kind == "nogame") {
                    pendingModel.games.erase(key);
                } else if (kind == "ack") {
                    // Changes count only from here. Lines that follow the last "ack" stay in
                    // pendingModel and are dropped with it.
                    model = pendingModel;
                    inFlight.clear();
                    ++acknowledged;
                }
            }

            Contents disk;
            try {
                // Opens the boxes as a fresh start does, with the journal's last sale recovered
                // first, so a sale cut short is completed before the comparison.
                disk = readDisk(dir.path());
            } catch (const Error &e) {
                QFAIL(qPrintable("boxes not reopened after a kill: " + e.message() + seedText()));
            }
            const bool newKeys = inFlight.contains(QStringLiteral("*"));
            const auto compare = [&](const char *what, auto &expected, const auto &actual) {
                for (const auto &[key, row] : actual) {
                    // Nothing was acknowledged for keys in flight, so they are left out. With the
                    // wildcard, a key the model does not know counts as one of the new rows.
                    if (inFlight.contains(key) || (newKeys && !expected.count(key)))
                        continue;
                    const auto it = expected.find(key);
                    QVERIFY2(it != expected.end(),
                             qPrintable(QStringLiteral("%1 %2 on disk but never acknowledged%3")
                                            .arg(QLatin1String(what), key, seedText())));
                    QVERIFY2(it->second == row,
                             qPrintable(QStringLiteral("%1 %2 is %3, acknowledged %4%5")
                                            .arg(QLatin1String(what), key, text(row), text(it->second), seedText())));
                }
                // The other direction: an acknowledged row may be absent only when the action in
                // flight could have deleted it.
                for (const auto &[key, row] : expected)
                    QVERIFY2(actual.count(key) || inFlight.contains(key),
                             qPrintable(QStringLiteral("acknowledged %1 %2 lost%3")
                                            .arg(QLatin1String(what), key, seedText())));
            };
            compare("card", model.cards, disk.cards);
            // A QVERIFY2 inside the lambda returns only from the lambda, so the test has to look
            // for the failure and stop by itself.
            if (QTest::currentTestFailed())
                return;
            const QString unsold = unsoldDoorCard(dir.path());
            QVERIFY2(unsold.isEmpty(), qPrintable("card " + unsold + " of a door sale not sold on disk" + seedText()));
            compare("game", model.games, disk.games);
            if (QTest::currentTestFailed())
                return;
            // The action in flight took effect or not: the disk is the truth from here on.
            model = disk;
        }
        qInfo("soak: %d kills survived, %lld acknowledged actions in the child, %zu cards, %zu games",
              kills, acknowledged, model.cards.size(), model.games.size());
        // If every kill came before the first "ack", the rounds above would have proved nothing.
        QVERIFY(acknowledged > 0);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("FEROVINE_SOAK_CHILD")) {
        // The test that starts the child has already isolated HOME and the XDG folders.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication app(argc, argv);
        return runChild(qEnvironmentVariable("FEROVINE_SOAK_CHILD"),
                        quint32(qEnvironmentVariable("FEROVINE_SOAK_CHILD_SEED").toUInt()));
    }
    // Comes before the application object and before any child is started, as children inherit
    // this environment.
    ferovine::test::isolateEnvironment();
    QCoreApplication app(argc, argv);
    TestSoak tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_soak.moc"
