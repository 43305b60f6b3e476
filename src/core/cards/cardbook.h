#pragma once

#include "cards/cardprintjob.h"
#include "cards/cardtexts.h"
#include "models/lottocard.h"
#include "sales/salejournal.h"
#include "shell/deletionledger.h"
#include "shell/outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace ferovine {

class Box;
class BoxKey;
class BoxStore;

// The five texts of the sale dialog and of the buyer edit dialog.
struct SaleResult {
    QString name;
    QString phone;
    QString email;
    QString notes;
    QString price; // as typed: read by readPriceText
};

// What is wrong with the price typed for a sale: PriceRequired for an empty
// text (a sale is never recorded at 0 because nothing was typed),
// PriceInvalid for a text that is not a price, nothing for a price.
QString salePriceError(const QString &priceText);

// What a batch needs on a worker: taken on the owner's thread by
// CardBook::planBatch, so that the numbers follow the list of that moment.
struct BatchPlan {
    std::shared_ptr<Box> box; // none: the cards stay in memory only
    qint64 firstNumber = 1;
    QString batch;
    QString title;
    int count = 0; // cards
    // Planches of this many cards (3 or 6), numbered from firstPlanche; 0
    // for cards on their own.
    int plancheSize = 0;
    qint64 firstPlanche = 1;
};

// How a batch ended: the cards made and stored, and the failure that ended it.
struct BatchResult {
    int made = 0;
    Outcome outcome;
};

// Called after each stored chunk of a batch, on the worker's thread: the
// chunk's cards, the cards made so far and the batch's size.
using ChunkStored = std::function<void(const QList<CardPtr> &cards, int done, int total)>;

// How an import ended: the elements of the file, the cards kept (stored and
// listed), the elements refused, and the failure (invalid file, or the write
// of the kept cards; then nothing is kept).
struct ImportResult {
    int elements = 0;
    int kept = 0;
    QList<RefusedElement> refused;
    Outcome outcome;

    // The notice: the failure, or the cards kept and the first refused.
    QString message() const
    {
        return outcome ? CardTexts::importedText(kept, refused) : outcome.error;
    }
};

// How a deletion ended: its undo token when it was written.
struct DeletionResult {
    Outcome outcome;
    int token = -1;
};

// The outcome of a manual card, with the card when it was made.
struct ManualCardResult {
    Outcome outcome;
    CardPtr card;
};

// A sale at the door: the cards handed over, the tariff's label and price,
// the payment and the buyer (may be empty).
struct DoorSale {
    QString tariff;
    int plancheSize = 0; // a tariff of planches: 3 or 6
    qint64 totalCents = 0;
    QString payment;
    QString buyer;
    QList<CardPtr> cards;
    QDateTime date; // now when not valid
};

// How a door sale ended, with its journal entry when it was written.
struct DoorSaleResult {
    Outcome outcome;
    SaleEntry entry;
};

// The cards of the evening: the cards box, the cards in memory and every
// rule about them. Each call that changes cards returns once the cards box
// holds the change; on failure the memory keeps what the box holds and the
// outcome names what was not saved. Cards are never changed in place: a
// change is made on copies, written, then the copies replace the cards.
//
// Used from one thread. Long work (a batch, a print) is split into a
// thread-safe static part and an adopting part for the owner's thread.
class CardBook {
public:
    static constexpr int MaxBatch = 10000;
    // Cards made and stored together: one durable append per chunk.
    static constexpr int BatchChunk = 500;

    explicit CardBook(BoxStore &store);
    ~CardBook();
    CardBook(const CardBook &) = delete;
    CardBook &operator=(const CardBook &) = delete;

    // Opens the cards box and reads its cards, sorted by number, in place of
    // the list of a former opening. When the box cannot be opened, the book
    // works in memory only and says why.
    Outcome open();
    // Lets the box go; pending deletions can still be undone (the box is
    // opened again just for that).
    void close();
    bool hasBox() const;

    // The title of new cards (the association's name).
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    const QList<CardPtr> &cards() const { return m_cards; }
    int count() const { return int(m_cards.size()); }
    CardPtr find(const QString &id) const;
    // Reads the list again from the box, sorted by number (nothing without a box).
    void reload();

    // ---- search ----
    // The texts a search of the cards looks in, lower-cased, in this order:
    // the number, the batch, the buyer, the phone, the e-mail, the state
    // word and the planche (« planche 12 · 3/6 »). Kept by the page for each card, so that a keystroke only scans.
    static QString searchEntry(const LottoCard &card);
    // Whether the card of `entry` is shown for the search text `lowered`
    // (already lower-cased): one of its texts contains it.
    static bool entryMatches(const QString &entry, const QString &lowered);

    // ---- numbering ----
    // After the highest number and after the list size, both counting the
    // cards of deletions that can still be undone.
    qint64 nextCardNumber() const;
    // Whether a listed card, or one whose deletion can be undone, bears `number`.
    bool numberTaken(qint64 number) const;

    // After the highest planche number, counting the cards of deletions
    // that can still be undone.
    qint64 nextPlancheNumber() const;

    // ---- batch ----
    BatchPlan planBatch(const QString &batch, int count) const;
    // `planches` planches of `size` cards (3 or 6), at most MaxBatch cards in all.
    BatchPlan planPlanches(const QString &batch, int planches, int size) const;
    // Makes and stores the cards of `plan` in chunks; thread-safe. A failed
    // card or write ends the batch; the chunks stored before it stay.
    static BatchResult runBatch(const BatchPlan &plan, const ChunkStored &stored,
                                const std::atomic<bool> *cancel = nullptr,
                                QThreadPool *pool = nullptr);
    // Lists the cards of a stored chunk (owner's thread).
    void adoptBatch(const QList<CardPtr> &cards);
    // A whole batch on the calling thread: plan, run and adopt.
    BatchResult generate(const QString &batch, int count, const ChunkStored &stored = {});
    BatchResult generatePlanches(const QString &batch, int planches, int size, const ChunkStored &stored = {});

    // ---- manual card ----
    // Whether a cell may stand as typed in `column`: empty, or a number of the column.
    static bool isValidNumber(int column, const QString &text);
    // The 27 cells row by row: exactly 15 numbers, each in its column's range.
    static bool validateGridNumbers(const QStringList &cells);
    // Checks the grid, then the number (its range, then that no card bears
    // it); makes, stores and lists the card.
    ManualCardResult createManualCard(qint64 number, const QString &batch, const QStringList &cells);

    // ---- sale ----
    // Sells every given card to the buyer of `sale`, then reads the list again.
    // A sale without a readable price is refused with salePriceError's text.
    Outcome sell(const QList<CardPtr> &cards, const SaleResult &sale);
    // "Imprimé" and no buyer for every given card (price and notes stay).
    Outcome cancelSale(const QList<CardPtr> &cards);
    // New buyer data for a card; an empty or unreadable price keeps the former one.
    Outcome editBuyer(const CardPtr &card, const SaleResult &fields);

    // ---- door ----
    const SaleJournal &journal() const { return m_journal; }
    // The next `count` cards on sale (not « Vendu »), in number order; for a
    // planche size, the first planche of that size whose cards are all on
    // sale, in its order. Empty when there are not enough.
    QList<CardPtr> proposeCards(int count, int plancheSize = 0) const;
    // The cards that bear `numbers`, in that order; empty with `error` set
    // when a number is no card, a card already sold or given twice.
    QList<CardPtr> cardsByNumbers(const QList<qint64> &numbers, QString *error) const;
    // Writes the journal entry durably, then the cards sold at their shares
    // of the price (spread to the cent) without waiting for the disk: the
    // sale is kept once its entry is. Nothing is sold when either write fails.
    DoorSaleResult sellAtDoor(const DoorSale &sale);
    // Cancels the sale of `cards`: those sold at the door are refunded in the
    // journal (with `wholeSale`, every card of their sales), the others are
    // cancelled as cancelSale does.
    Outcome refund(const QList<CardPtr> &cards, bool wholeSale);
    // The cards of the door's last sales flushed and the journal's mark
    // written after them. Every other change of the cards does it first, and
    // so does closing; throws Error when a write fails.
    void settleDoor();
    // settleDoor() where no one can be told: a failure is logged and false,
    // and the next opening rolls the journal's last entries forward.
    bool trySettleDoor();

    // ---- printing ----
    // The cards still "Nouveau", in list order ("Nouveaux uniquement").
    QList<CardPtr> newCards() const;
    // The cards in the order they print: the cards of each planche together,
    // in their order, where the first of them stands in `cards`.
    static QList<CardPtr> printOrder(const QList<CardPtr> &cards);
    // `logoPath`: the association's logo, printed in the icon's place when set.
    CardPrintJob printJob(const QList<CardPtr> &cards, const QString &pdfPath, const QString &logoPath = {},
                          PrintLayout layout = PrintLayout::TwoPerPage);
    // Marks the job's "Nouveau" cards "Imprimé" once its document is written
    // and keeps the QR pictures it made; with `reload`, reads the list again.
    Outcome adoptPrint(const CardPrintJob &job, const CardPrintJob::Result &result, bool reload);

    // ---- exchange ----
    // Writes every card to the export file in `folder`; returns their number.
    // Throws Error when the file cannot be written.
    int exportTo(const QString &folder) const;
    // Reads an export file. Every element is checked before anything is
    // written: those that are not cards the box can hold are refused, the
    // others stored in one write. A card whose id is listed replaces the
    // listed one. A file that cannot be read, or a failed write, adds nothing.
    ImportResult importFile(const QString &path);

    // ---- deletion ----
    DeletionResult remove(const QList<CardPtr> &cards);
    // Puts the cards of `token` back (the box is reopened if it was let go).
    Outcome undo(int token);
    // The deletion of `token` becomes final.
    void forget(int token);
    bool canUndo(int token) const { return m_deleted.contains(token); }

private:
    static QList<std::pair<BoxKey, Value>> entriesOf(const QList<CardPtr> &cards);
    // Where the card of `id` stands in the list, or -1.
    qsizetype positionOf(const QString &id) const;
    std::shared_ptr<Box> writableBox() const;
    // Writes `copies`, then puts them in place of the listed cards of the same id.
    Outcome storeAndSwap(const QList<CardPtr> &copies, const QString &what);
    void swapIn(const QList<CardPtr> &copies);
    // Writes the entry durably, then the cards it changes without waiting;
    // on a failed card write the entry is taken back.
    Outcome writeEntry(const SaleEntry &entry, const QString &what);

    BoxStore &m_store;
    std::shared_ptr<Box> m_box;
    bool m_opened = false;
    bool m_closed = false;
    QString m_title;
    QList<CardPtr> m_cards;
    // Card id -> position in m_cards, checked at each use and taken again when wrong.
    mutable QHash<QString, qsizetype> m_positions;
    DeletionLedger<CardPtr> m_deleted;
    CardPrintResources m_printResources;
    SaleJournal m_journal;
};

} // namespace ferovine
