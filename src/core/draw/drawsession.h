#pragma once

#include "draw/winnerindex.h"
#include "shell/outcome.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace ferovine {

class Box;
class BoxStore;
class Game;
class LottoCard;
class Prize;

// The notices of the draw used by the page and the command-line tool.
namespace DrawText {
inline const QString ResetNotice = QStringLiteral("Tirage remis à 0");
inline const QString RangeNotice = QStringLiteral("Le numéro doit être compris entre 1 et 90");
} // namespace DrawText

// The live draw of the evening: the numbers drawn, the game in play and the
// evening's games, the sold cards and the winners found, with every rule
// about them. It owns the cards, games and prizes boxes while open.
//
// Every call that changes a record writes it durably before it returns, in
// the order of the changes, and returns its outcome. Records are never
// changed in place: a copy is written and takes the place of the record in
// memory only once the write returned, so after a failed write the session
// holds what the disk holds.
//
// Used from one thread. Opening (reading every card) may run elsewhere:
// load() is thread-safe and adopt() takes its result on the owner's thread.
class DrawSession : public QObject {
    Q_OBJECT

public:
    // What opening reads from the boxes. Steps stop at the first failure.
    struct Loaded {
        std::shared_ptr<Box> cardsBox;
        std::shared_ptr<Box> gamesBox;
        std::shared_ptr<Box> prizesBox;
        QList<std::shared_ptr<LottoCard>> cards;
        QList<std::shared_ptr<Game>> games;
        QList<std::shared_ptr<Prize>> prizes;
        WinnerIndex index;
        QString error; // "Données inaccessibles : ..." when a box could not be read
    };

    // A number drawn (or a click on a number already drawn).
    struct Draw {
        Outcome outcome;
        bool added = false; // a new number is on the board
        // The winners of this draw not found before in this game, in the
        // cards box's order; their records are written.
        QList<std::shared_ptr<LottoCard>> newWinners;
    };
    struct WinnerSearch {
        Outcome outcome;
        QList<std::shared_ptr<LottoCard>> cards; // every sold card that wins now
        QList<int> positions;                     // their places in cards()
    };
    struct Undo {
        Outcome outcome;
        int number = 0; // the number taken back; 0 when nothing was drawn
    };
    // The keyboard entry read: the number to draw, or the notice to show.
    struct KeyboardEntry {
        int number = 0;
        QString notice;
    };
    enum class NextStep { NotInPlay, Begun, NoGameLeft };
    struct NextGame {
        Outcome outcome;
        NextStep step = NextStep::NotInPlay;
        bool numbersCleared = false; // the new game asked for an empty board
    };
    // One game of the progress dialog.
    struct ProgressGame {
        qint64 number = 0;
        QString type; // the shown type: the custom text of "Autre"
        QString prize;
        QString winner;
        bool done = false;
        bool resetGame = false;
        bool highlighted = false;
    };
    // The progress dialog's contents: the games by number.
    struct Progress {
        QList<ProgressGame> games;
        int highlight = -1;
        bool summary = false; // every game is done
    };
    // A cell of the chosen card, as the checker shows it.
    struct CheckedCell {
        qint64 value = 0; // 0 for a blank
        bool drawn = false;
    };
    // The chosen card as the checker shows it, for the type in play.
    struct CardCheck {
        bool found = false;
        qint64 number = 0;
        QString buyer;
        QList<QList<CheckedCell>> rows;
        int completeRows = 0;
        // The grid can win (three rows of five numbers in their columns).
        bool regular = true;
        // The type in play has a winning rule ("Autre" and "" have none).
        bool typeWins = true;
        QString type;
        // The numbers still missing for the type, ascending.
        QList<int> missing;
    };

    explicit DrawSession(BoxStore &store, QObject *parent = nullptr);
    ~DrawSession() override;

    // Opens the three boxes and reads them. Thread-safe.
    static Loaded load(BoxStore &store);
    // Takes what load() read and chooses the game to continue: the first
    // unfinished one by number, with its stored numbers when it is started.
    // Nothing of a former opening stays.
    // Returns the opening's error text (empty when all went well).
    QString adopt(Loaded loaded);
    // load() then adopt(), on the calling thread.
    QString open();
    bool isLoaded() const { return m_loaded; }
    // Closes every open box of the store (leaving the page).
    void close();

    // ---- the draw ---------------------------------------------------------
    const QList<int> &drawnNumbers() const { return m_drawn; }
    int drawnCount() const { return int(m_drawn.size()); }
    int lastNumber() const { return tail(1); }
    int secondLastNumber() const { return tail(2); }
    int thirdLastNumber() const { return tail(3); }
    const DrawnSet &drawnSet() const { return m_drawnSet; }
    // Numbers whose board cell rests turned over; emptied only at opening
    // and when a game that asks for it begins.
    const DrawnSet &turnedNumbers() const { return m_turned; }
    bool drawInProgress() const { return m_drawInProgress; }

    // Draws n (1..90, not drawn yet): writes it into the game in play, then
    // searches for winners unless the type is empty. A number already drawn
    // only repeats the search.
    Draw addNumber(int n);
    // A number not drawn yet, picked at random; 0 when all 90 are drawn.
    int pickRandomNumber() const;
    // The keyboard entry on Enter: digits only.
    KeyboardEntry readKeyboardEntry(const QString &text) const;
    // Takes back the last number, also from the game in play.
    Undo undoLastNumber();
    // "! Reset partie !": empties the numbers, also those of the game in play.
    Outcome resetDraw();

    // ---- winners ----------------------------------------------------------
    // Every sold card that wins now, in the cards box's order. Flags the new
    // ones (one write) and then lists them on the game in play (one write).
    WinnerSearch findWinningCards();
    // The winners found in this game or free draw, in the order found.
    QList<std::shared_ptr<LottoCard>> winners() const;
    // All cards in the box's order, and sorted by number (the checker's list).
    const QList<std::shared_ptr<LottoCard>> &cards() const { return m_cards; }
    QList<std::shared_ptr<LottoCard>> cardsByNumber() const;
    // The checker's verdict for a card number given as text.
    bool isWinningCard(const QString &value) const;
    // The chosen card (its number as text) as the checker shows it.
    CardCheck describeCard(const QString &value) const;
    // The sold cards one number away from winning by the type in play.
    int nearWinCount() const { return m_nearWinCount; }
    // Whether the count means something: loaded, and a type that can win.
    bool nearWinsCounted() const;
    // The buyer's name the hall may see beside a winning card: none unless
    // `showNames`, and never a phone or an e-mail.
    static QString hallName(const LottoCard &card, bool showNames);

    // ---- games ------------------------------------------------------------
    static QStringList gameTypes();
    const QList<std::shared_ptr<Game>> &games() const { return m_games; }
    std::shared_ptr<Game> currentGame() const;
    bool freeDraw() const { return m_freeDraw; }
    int displayedGameNumber() const { return m_displayedGameNumber; }
    QString displayedPrize() const { return m_displayedPrize; }
    QString currentType() const { return m_currentType; }
    // The game edit dialog's type: takes effect at once, nothing is written.
    void setCurrentType(const QString &type);
    // The dropdown's entry for the type (a custom text shows as "Autre").
    int currentTypeIndex() const;
    // The prize lines of the header: the linked prizes' names, or the prize text.
    QStringList headerPrizes() const;
    // Names of the prizes linked to `game`, in the prizes box's order.
    QStringList getSelectedPrizesForGame(const Game &game) const;
    // "Valider" of the game edit dialog: header and type for the rest of the
    // game; the game record is not written.
    void editGame(int number, const QString &prize, const QString &type);
    // The same from the dialog's fields: false (nothing changes) when the
    // number is not an integer; a type "Autre", or a custom one, becomes
    // `customType`.
    bool applyGameEdit(const QString &numberText, const QString &prize, const QString &customType);
    // The custom-type field as the dialog opens on it: the type in play when
    // it is a custom text, else `typed` (what the field held).
    QString customTypeField(const QString &typed) const;

    // "Partie suivante" marks the game in play as done; "Annuler" unmarks it.
    Outcome setCurrentGameDone(bool done);
    // The progress dialog: highlights the first unfinished game when the
    // current one is being finished, else the current game.
    Progress progress(bool marking) const;
    // Finishes the game in play and begins the next unfinished game after it.
    NextGame nextGame();
    // Free-draw mode: no game in play, the board cleared, the next number.
    // Writes nothing.
    void enterFreeDraw();
    // The next free draw, the board cleared or kept.
    void nextFreeGame(bool reset);

signals:
    void numberDrawn(int n);
    void numberUndone(int n);
    void drawReset();
    void winnersFound(const QList<std::shared_ptr<ferovine::LottoCard>> &cards);
    // The game in play, the header or the type changed.
    void gameChanged();
    // Anything the views show changed.
    void changed();

private:
    int tail(int k) const
    {
        const qsizetype size = m_drawn.size();
        return size >= k ? m_drawn.at(size - k) : 0;
    }
    void chooseGame();
    void beginGame(int index);
    void restoreNumbers(const QList<qint64> &numbers);
    void appendDrawn(int n);
    void clearNumbers(bool keepTurned);
    void clearWinners();
    void refresh();
    // Writes `next` in place of the game in play; swaps it in on success.
    Outcome writeCurrentGame(const std::shared_ptr<Game> &next, const QString &what);
    std::shared_ptr<Game> copyOfCurrentGame() const;
    int positionOfNumberText(const QString &value) const;

    BoxStore &m_store;
    bool m_loaded = false;
    std::shared_ptr<Box> m_cardsBox;
    std::shared_ptr<Box> m_gamesBox;
    std::shared_ptr<Box> m_prizesBox;

    QList<int> m_drawn;
    DrawnSet m_drawnSet;
    DrawnSet m_turned;
    bool m_drawInProgress = false;

    QList<std::shared_ptr<LottoCard>> m_cards; // the cards box's order
    WinnerIndex m_index;
    QList<int> m_winnerOrder; // positions in m_cards, in the order found
    QSet<int> m_winnerSet;
    int m_nearWinCount = 0;
    QList<std::shared_ptr<Prize>> m_prizes;

    QList<std::shared_ptr<Game>> m_games; // by number
    int m_current = -1;                   // index in m_games; -1 in free-draw mode
    bool m_freeDraw = true;
    int m_displayedGameNumber = 1;
    QString m_displayedPrize;
    QString m_currentType;
};

} // namespace ferovine
