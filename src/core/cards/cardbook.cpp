/*
 * Makes, sells, prints, imports, deletes and restores lotto cards, writing the cards box before
 * touching the list in memory. Changes to listed cards go through storeAndSwap, or the same steps
 * in adoptPrint: copies are altered, settleDoor runs, the box takes them in one call, then swapIn
 * lists them by id. runBatch is static and works from a BatchPlan, so a worker can run it and hand
 * each chunk back through a callback. Without a writable box the same paths work on memory alone.
 * Deleted cards wait in m_deleted under a token, and numbering counts them because an undo can
 * bring them back.
 */
#include "cardbook.h"

#include "models/error.h"
#include "models/integerrange.h"
#include "models/jsonforms.h"
#include "models/planche.h"
#include "models/qrcode.h"
#include "shell/pricetext.h"
#include "shell/savefailure.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcCardBook, "ferovine.cards")

void sortByNumber(QList<CardPtr> &cards)
{
    // The sort is stable, so cards that share a number keep the order they had.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const CardPtr &a, const CardPtr &b) { return a->number < b->number; });
}

std::optional<qint64> cellValue(const QString &text)
{
    // An empty text and a text such as "12a" both leave ok false and give no value, so callers
    // that accept blank cells test for them first or fall back with value_or.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString cardsBoxName()
{
    return QString::fromLatin1(CardsBoxName);
}

} // namespace

QList<std::pair<BoxKey, Value>> CardBook::entriesOf(const QList<CardPtr> &cards)
{
    QList<std::pair<BoxKey, Value>> entries;
    entries.reserve(cards.size());
    for (const CardPtr &card : cards)
        entries.append({BoxKey(card->id), Value(card)});
    return entries;
}

QString salePriceError(const QString &priceText)
{
    // The empty text is tested first so that it gets its own message; an empty result means that
    // readPriceText can read the price, which sell relies on.
    if (priceText.trimmed().isEmpty())
        return CardTexts::PriceRequired;
    return readPriceText(priceText) ? QString() : CardTexts::PriceInvalid;
}

CardBook::CardBook(BoxStore &store)
    : m_store(store), m_journal(store)
{
}

CardBook::~CardBook() = default;

Outcome CardBook::open()
{
    // A deletion made before this opening keeps its token, since m_deleted is not touched here;
    // only the list and the box are dropped.
    m_opened = true;
    m_closed = false;
    // The list of a former opening goes (its deletions can still be undone).
    m_box.reset();
    m_cards.clear();
    QString journalError;
    try {
        // Before the cards are read: the journal's last sale may still be
        // due to its cards.
        m_journal.open();
    } catch (const std::exception &e) {
        qCWarning(lcCardBook) << "Sales journal not read:" << e.what();
        // A journal failure does not stop the cards from being read. It is returned at the end
        // only if the cards box opens; if both fail, the box's message is the one returned and the
        // journal's is only logged.
        journalError = QString::fromLocal8Bit(e.what());
    }
    try {
        m_box = m_store.open(cardsBoxName());
        // The box is assigned before its cards are read, so m_box is set even when the reading
        // throws; it stays null only when the store could not open it.
        m_cards = m_box->valuesOf<LottoCard>();
        sortByNumber(m_cards);
    } catch (const std::exception &e) {
        // The book still works, in memory, with whatever it could read.
        qCWarning(lcCardBook) << "Cards box not read:" << e.what();
        return Outcome::failure(QString::fromLocal8Bit(e.what()));
    }
    return journalError.isEmpty() ? Outcome::success() : Outcome::failure(journalError);
}

void CardBook::close()
{
    // The door's pending sales are settled while the box and the journal are still held. The
    // result is ignored, so a failed settlement does not prevent closing.
    trySettleDoor();
    // undo reads this flag to tell a box let go on purpose, which it reopens, from one that could
    // never be opened. The list itself is kept.
    m_closed = true;
    m_box.reset();
    m_journal.close();
}

bool CardBook::hasBox() const
{
    return m_box != nullptr;
}

std::shared_ptr<Box> CardBook::writableBox() const
{
    // A box can be held and yet closed, so callers ask here before each write instead of testing
    // m_box. A null result means that the change is made in memory only.
    return m_box && m_box->isOpen() ? m_box : nullptr;
}

namespace {

// Separates the searched texts of a card in its search entry: it cannot be typed.
constexpr QChar SearchSeparator(0x1F);

} // namespace

QString CardBook::searchEntry(const LottoCard &card)
{
    const QChar sep = SearchSeparator;
    // A missing buyer, phone, e-mail or planche leaves an empty field between its separators. Card
    // 12 of batch "Soir" without a buyer starts with "12", "soir" and an empty third field, so a
    // search for "12s" does not match across the first two.
    return QString::number(card.number) + sep + card.batch.toLower() + sep
           + card.buyer.value_or(QString()).toLower() + sep + card.phone.value_or(QString()).toLower() + sep
           + card.email.value_or(QString()).toLower() + sep + card.state.toLower() + sep
           + (card.planche ? card.planche->label().toLower() : QString());
}

// An empty search text is contained in every entry and therefore shows every card.
bool CardBook::entryMatches(const QString &entry, const QString &lowered)
{
    // A text holding the separator would match across two fields.
    return !lowered.contains(SearchSeparator) && entry.contains(lowered);
}

QList<CardPtr> CardBook::newCards() const
{
    QList<CardPtr> fresh;
    for (const CardPtr &card : m_cards)
        if (card->state == CardState::New)
            fresh.append(card);
    return fresh;
}

qsizetype CardBook::positionOf(const QString &id) const
{
    // The positions are taken again whenever one does not hold: a list that
    // was sorted, grown or shortened since is seen at its first lookup.
    const auto held = [&] {
        // A cached position counts only if it is still inside the list and the card there has this
        // id. The bounds test comes first because the list may have become shorter.
        const auto it = m_positions.constFind(id);
        return it != m_positions.cend() && *it < m_cards.size() && m_cards.at(*it)->id == id ? *it : -1;
    };
    if (const qsizetype at = held(); at >= 0)
        return at;
    // The whole index is rebuilt on a miss, so looking up an id that is not listed costs a full
    // pass each time. If an id is listed twice, the last position wins.
    m_positions.clear();
    m_positions.reserve(m_cards.size());
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_positions.insert(m_cards.at(i)->id, i);
    // The lambda reads m_positions by reference, so this second call sees the rebuilt index and
    // returns -1 only when the id is not in the list.
    return held();
}

CardPtr CardBook::find(const QString &id) const
{
    const qsizetype at = positionOf(id);
    return at < 0 ? nullptr : m_cards.at(at);
}

void CardBook::reload()
{
    const std::shared_ptr<Box> box = writableBox();
    if (!box)
        return;
    try {
        // The cards are read and sorted in a local list first, so a read that throws Error leaves
        // the current list as it was. Callers are not told of it; the failure is only logged.
        QList<CardPtr> cards = box->valuesOf<LottoCard>();
        sortByNumber(cards);
        m_cards = std::move(cards);
    } catch (const Error &e) {
        qCWarning(lcCardBook) << "Cards not reloaded:" << e.message();
    }
}

Outcome CardBook::storeAndSwap(const QList<CardPtr> &copies, const QString &what)
{
    // With no box or no copies the write is skipped and the call still succeeds.
    if (const std::shared_ptr<Box> box = writableBox(); box && !copies.isEmpty()) {
        try {
            // If settling the door's earlier sales throws, the copies are not written either, and
            // both failures leave by the same catch, before swapIn. The list then still shows the
            // former cards.
            settleDoor();
            box->putMany(entriesOf(copies));
        } catch (const std::exception &e) {
            qCWarning(lcCardBook) << "Cards not written:" << e.what();
            return Outcome::failure(notSavedText(what, e));
        }
    }
    swapIn(copies);
    return Outcome::success();
}

void CardBook::swapIn(const QList<CardPtr> &copies)
{
    // Each copy keeps the id of the card it was made from, which is how its place is found. A copy
    // whose id is not listed is skipped, so the list never grows here.
    for (const CardPtr &card : copies)
        if (const qsizetype at = positionOf(card->id); at >= 0)
            m_cards[at] = card;
}

// ---- numbering ------------------------------------------------------------

qint64 CardBook::nextCardNumber() const
{
    const auto number = [](const CardPtr &card) { return card->number; };
    // Both the count and the highest number set a floor. Cards 1, 2 and 7 with nothing deleted
    // give max(3, 7) + 1 = 8; if 7 is deleted but can still be undone, the count is 2 + 1 and the
    // highest is still 7, so the next is again 8.
    qint64 highest = std::max<qint64>(m_cards.size() + m_deleted.recordCount(),
                                      m_deleted.highest(number, qint64(0)));
    for (const CardPtr &card : m_cards)
        highest = std::max(highest, card->number);
    return highest + 1;
}

bool CardBook::numberTaken(qint64 number) const
{
    const auto bears = [number](const CardPtr &card) { return card->number == number; };
    if (std::any_of(m_cards.begin(), m_cards.end(), bears))
        return true;
    // A deleted card would come back with its number on undo, so that number stays taken until the
    // deletion is forgotten.
    const QList<CardPtr> deleted = m_deleted.all();
    return std::any_of(deleted.begin(), deleted.end(), bears);
}

qint64 CardBook::nextPlancheNumber() const
{
    // A card on its own counts as planche 0, so the first planche of a list without any is number
    // 1.
    const auto planche = [](const CardPtr &card) { return card->planche ? card->planche->number : qint64(0); };
    qint64 highest = m_deleted.highest(planche, qint64(0));
    for (const CardPtr &card : m_cards)
        highest = std::max(highest, planche(card));
    return highest + 1;
}

// ---- batch ------------------------------------------------------------------

BatchPlan CardBook::planBatch(const QString &batch, int count) const
{
    // The values follow the field order of BatchPlan, and plancheSize keeps its default of 0. A
    // negative count becomes 0, for which runBatch makes nothing and reports no failure.
    return {writableBox(), nextCardNumber(), batch, m_title, std::clamp(count, 0, MaxBatch)};
}

BatchPlan CardBook::planPlanches(const QString &batch, int planches, int size) const
{
    // The size is checked before it is used as a divisor; a refused size gives an empty plan.
    if (!isPlancheSize(size))
        return planBatch(batch, 0);
    // The number of planches is clamped before the multiplication, so a huge request cannot
    // overflow. For size 6 the limit is 10000 / 6 = 1666 planches, that is 9996 cards.
    BatchPlan plan = planBatch(batch, std::clamp(planches, 0, MaxBatch / size) * size);
    plan.plancheSize = size;
    plan.firstPlanche = nextPlancheNumber();
    return plan;
}

BatchResult CardBook::runBatch(const BatchPlan &plan, const ChunkStored &stored,
                               const std::atomic<bool> *cancel, QThreadPool *pool)
{
    struct Job {
        CardPtr card;
        QString error;
        bool gridMade = false; // a planche's grid, drawn with its planche
    };
    BatchResult result;
    const int count = plan.count;
    // Numbers beyond the highest one the box gives back exactly are refused
    // before a card is made.
    if (count > 0 && plan.firstNumber > IntegerRanges::CardNumber.max - (count - 1)) {
        // The test subtracts from the limit instead of adding to the first number, so it cannot
        // overflow. For 3 cards the first number may be at most the limit minus 2, which makes the
        // last one the limit itself.
        result.outcome = Outcome::failure(CardTexts::numbersExhaustedText());
        return result;
    }
    // A chunk holds whole planches.
    const int chunk = plan.plancheSize > 0 ? BatchChunk / plan.plancheSize * plan.plancheSize : BatchChunk;
    // Cancelling is looked at only between chunks: a chunk once begun is finished and stored. A
    // cancelled batch carries no failure and shows only in made being lower than the count.
    while (result.made < count && !(cancel && cancel->load()) && result.outcome.ok()) {
        const int n = std::min(chunk, count - result.made);
        std::vector<Job> jobs;
        jobs.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            jobs.push_back({std::make_shared<LottoCard>(plan.firstNumber + result.made + i, plan.batch,
                                                        QString(), CardState::New, plan.title,
                                                        QString(), false),
                            QString()});
        if (plan.plancheSize > 0) {
            // The plan's count and the chunk are both multiples of the planche size (500 / 6 * 6 =
            // 498), so n is too and i + k stays inside jobs.
            for (int i = 0; i < n; i += plan.plancheSize) {
                const int index = result.made + i;
                // A planche's grids are drawn together here, on the calling thread, before the
                // cards are handled in parallel; gridMade then keeps make from replacing them with
                // single grids.
                const QList<Grid> grids = generatePlanche(plan.plancheSize);
                for (int k = 0; k < plan.plancheSize; ++k) {
                    Job &job = jobs[std::size_t(i + k)];
                    job.card->numbersList = grids.at(k);
                    // The index counts from the start of the batch, so planche numbers run on
                    // across chunks. With size 6 and firstPlanche 5, the card at index 498 sits in
                    // planche 5 + 83 = 88, at position 1.
                    job.card->planche = PlancheSeat{plan.firstPlanche + index / plan.plancheSize, k + 1,
                                                    plan.plancheSize};
                    job.gridMade = true;
                }
            }
        }
        // Each job touches only its own card and error, so the parallel calls need no lock. An
        // Error is kept in the job instead of being thrown through blockingMap, which lets the
        // loop below find the first failure in card order.
        const auto make = [](Job &job) {
            try {
                if (!job.gridMade)
                    job.card->numbersList = LottoCard::generateCardNumbers();
                job.card->flatNumbersList = LottoCard::flattenNumbersList(job.card->numbersList);
                job.card->generateAndStoreQrCodeImage();
            } catch (const Error &e) {
                job.error = e.message();
            }
        };
        if (pool)
            QtConcurrent::blockingMap(pool, jobs, make);
        else
            QtConcurrent::blockingMap(jobs, make);
        // A failed card ends the batch; the cards before it are kept.
        QList<CardPtr> made;
        // If the eleventh card of a chunk fails, the ten before it are stored and the rest of the
        // chunk is dropped, even the cards that were made. This keeps the stored numbers without a
        // gap.
        for (const Job &job : jobs) {
            if (!job.error.isEmpty()) {
                result.outcome = Outcome::failure(job.error);
                break;
            }
            made.append(job.card);
        }
        if (plan.box && !made.isEmpty()) {
            try {
                plan.box->putMany(entriesOf(made));
            } catch (const std::exception &e) {
                qCWarning(lcCardBook) << "Batch chunk not written:" << e.what();
                result.outcome = Outcome::failure(notSavedText(CardTexts::CardsNotSaved, e));
                // Cards that were not written must be neither counted nor handed to the callback,
                // which would list them. The write's message replaces that of a failed card in the
                // same chunk.
                made.clear();
            }
        }
        result.made += int(made.size());
        if (stored && !made.isEmpty())
            stored(made, result.made, count);
    }
    return result;
}

void CardBook::adoptBatch(const QList<CardPtr> &cards)
{
    m_cards.append(cards);
}

BatchResult CardBook::generate(const QString &batch, int count, const ChunkStored &stored)
{
    // runBatch returns only when the batch has ended, so the references held by the callback stay
    // valid. The cards are listed before the caller's own callback runs, so it already finds them
    // in the book.
    return runBatch(planBatch(batch, count), [&](const QList<CardPtr> &cards, int done, int total) {
        adoptBatch(cards);
        if (stored)
            stored(cards, done, total);
    });
}

BatchResult CardBook::generatePlanches(const QString &batch, int planches, int size, const ChunkStored &stored)
{
    return runBatch(planPlanches(batch, planches, size), [&](const QList<CardPtr> &cards, int done, int total) {
        adoptBatch(cards);
        if (stored)
            stored(cards, done, total);
    });
}

// ---- manual card ----------------------------------------------------------

bool CardBook::isValidNumber(int column, const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<qint64> value = cellValue(text);
    return value && columnRange(column).contains(*value);
}

bool CardBook::validateGridNumbers(const QStringList &cells)
{
    int counted = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const QString text = cells.at(i).trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<qint64> value = cellValue(text);
        // Cells are numbered row by row, nine to a row, so i % 9 is the column: cell 13 lies in
        // the second row, column 4 counted from 0.
        if (!value || !columnRange(i % 9).contains(*value))
            return false;
        ++counted;
    }
    return counted == 15;
}

ManualCardResult CardBook::createManualCard(qint64 number, const QString &batch,
                                            const QStringList &cells)
{
    // The size is tested first because the loop below reads cells 0 to 26 without further checks.
    if (cells.size() != 27 || !validateGridNumbers(cells))
        return {Outcome::failure(CardTexts::GridError), nullptr};
    if (!IntegerRanges::CardNumber.contains(number))
        return {Outcome::failure(CardTexts::numberOutOfRangeText()), nullptr};
    if (numberTaken(number))
        return {Outcome::failure(CardTexts::NumberTaken), nullptr};
    Grid grid;
    for (int r = 0; r < 3; ++r) {
        QList<qint64> row;
        // The cells were validated above, so the only ones without a value are blank, and a blank
        // is stored as 0 in the grid.
        for (int c = 0; c < 9; ++c)
            row.append(cellValue(cells.at(r * 9 + c)).value_or(0));
        grid.append(row);
    }
    auto card = std::make_shared<LottoCard>(number, batch, QString(), CardState::New, m_title,
                                            QString(), false);
    card->numbersList = grid;
    // The picture is made before the write, so a failure here leaves neither a stored nor a listed
    // card.
    try {
        card->generateAndStoreQrCodeImage();
    } catch (const Error &e) {
        return {Outcome::failure(e.message()), nullptr};
    }
    if (const std::shared_ptr<Box> box = writableBox()) {
        try {
            settleDoor();
            box->put(BoxKey(card->id), Value(card));
        } catch (const std::exception &e) {
            return {Outcome::failure(notSavedText(CardTexts::ManualCardNotSaved, e)), nullptr};
        }
    }
    // The card goes to the end of the list whatever its number; it takes its sorted place when the
    // list is next sorted, as reload and undo do.
    m_cards.append(card);
    return {Outcome::success(), card};
}

// ---- sale -----------------------------------------------------------------

Outcome CardBook::sell(const QList<CardPtr> &cards, const SaleResult &sale)
{
    if (const QString error = salePriceError(sale.price); !error.isEmpty())
        return Outcome::failure(error);
    // The dereference relies on salePriceError having just read the same text successfully.
    const double price = *readPriceText(sale.price);
    QList<CardPtr> copies;
    for (const CardPtr &card : cards) {
        auto next = std::make_shared<LottoCard>(*card);
        next->state = CardState::Sold;
        next->buyer = sale.name;
        next->phone = sale.phone;
        next->email = sale.email;
        next->notes = sale.notes;
        next->price = price;
        copies.append(next);
    }
    const Outcome outcome = storeAndSwap(copies, CardTexts::SaleNotSaved);
    // A reload that fails is only logged: the sale is already stored, and the list keeps the
    // copies that storeAndSwap put in.
    if (outcome)
        reload();
    return outcome;
}

Outcome CardBook::cancelSale(const QList<CardPtr> &cards)
{
    QList<CardPtr> copies;
    for (const CardPtr &card : cards) {
        auto next = std::make_shared<LottoCard>(*card);
        // The state becomes Printed whatever it was before, so a card sold while still New does
        // not return to New.
        next->state = CardState::Printed;
        // The buyer fields are optional values; they are set to an empty text here, not left
        // without a value.
        next->buyer = QString();
        next->phone = QString();
        next->email = QString();
        copies.append(next);
    }
    const Outcome outcome = storeAndSwap(copies, CardTexts::SaleCancelNotSaved);
    if (outcome)
        reload();
    return outcome;
}

Outcome CardBook::editBuyer(const CardPtr &card, const SaleResult &fields)
{
    if (!card)
        return Outcome::success();
    auto next = std::make_shared<LottoCard>(*card);
    next->buyer = fields.name;
    next->phone = fields.phone;
    next->email = fields.email;
    next->notes = fields.notes;
    if (!fields.price.isEmpty())
        if (const std::optional<double> price = readPriceText(fields.price))
            next->price = *price;
    // There is no reload here, unlike after a sale: the edited copy takes the exact place of the
    // former card.
    return storeAndSwap({next}, CardTexts::BuyerNotSaved);
}

// ---- printing -------------------------------------------------------------

QList<CardPtr> CardBook::printOrder(const QList<CardPtr> &cards)
{
    // The size is part of the key, so a planche of 3 and a planche of 6 that bear the same number
    // are not mixed.
    const auto key = [](const PlancheSeat &seat) { return std::pair(seat.number, seat.size); };
    QHash<std::pair<qint64, int>, QList<CardPtr>> planches;
    for (const CardPtr &card : cards)
        if (card->planche)
            planches[key(*card->planche)].append(card);
    if (planches.isEmpty())
        return cards;
    QList<CardPtr> ordered;
    ordered.reserve(cards.size());
    for (const CardPtr &card : cards) {
        if (!card->planche) {
            ordered.append(card);
            continue;
        }
        // The planche's cards come at its first card; the others are then taken.
        auto it = planches.find(key(*card->planche));
        if (it == planches.end())
            continue;
        // The group is taken out of the hash once placed, so the planche's later cards find
        // nothing and are skipped. Given planche 4 position 2, a single card, then planche 4
        // position 1, the order becomes position 1, position 2, single card.
        QList<CardPtr> together = std::move(*it);
        planches.erase(it);
        std::stable_sort(together.begin(), together.end(), [](const CardPtr &a, const CardPtr &b) {
            return a->planche->position < b->planche->position;
        });
        ordered.append(together);
    }
    return ordered;
}

CardPrintJob CardBook::printJob(const QList<CardPtr> &given, const QString &pdfPath, const QString &logoPath,
                                PrintLayout layout)
{
    const QList<CardPtr> cards = printOrder(given);
    CardPrintJob job;
    job.path = pdfPath;
    job.options = m_printResources.options();
    job.options.logoPath = logoPath;
    job.options.layout = layout;
    job.ids.reserve(cards.size());
    job.printed.reserve(cards.size());
    for (const CardPtr &card : cards) {
        if (!card->qrcodeImageBytes)
            job.withoutPicture.append(int(job.printed.size()));
        // ids and printed grow together, and withoutPicture holds indexes into them. adoptPrint
        // looks up the pictures made by that same index, so the lists must stay in step.
        job.ids.append(card->id);
        job.printed.append({card->number, card->numbersList, card->batch, card->title,
                            qrPayloadText(card->number, card->numbersList), card->planche});
    }
    return job;
}

Outcome CardBook::adoptPrint(const CardPrintJob &job, const CardPrintJob::Result &result, bool reload)
{
    // Nothing is marked printed when no document was written.
    if (!result.ok())
        return Outcome::failure(result.failure);
    // Cards are found again by id because the list may have changed since the job was made; a card
    // no longer listed is skipped.
    QHash<QString, CardPtr> byId;
    for (const CardPtr &card : std::as_const(m_cards))
        byId.insert(card->id, card);
    QHash<QString, CardPtr> copies;
    QList<CardPtr> marked;
    for (int i = 0; i < job.ids.size(); ++i) {
        const CardPtr card = byId.value(job.ids.at(i));
        if (!card)
            continue;
        const auto qr = result.madeQr.constFind(i);
        const bool fresh = card->state == CardState::New;
        if (!fresh && qr == result.madeQr.cend())
            continue;
        // A card that appears twice in the job shares one copy. The second time its state is
        // already Printed, so it is not added to marked again.
        CardPtr &next = copies[card->id];
        if (!next)
            next = std::make_shared<LottoCard>(*card);
        if (qr != result.madeQr.cend()) {
            next->qrcodeImageBytes = *qr;
            next->qrcodeImage = QString::fromLatin1(qr->toBase64());
        }
        if (fresh && next->state == CardState::New) {
            next->state = CardState::Printed;
            marked.append(next);
        }
    }
    // Only the newly marked cards are written, with any picture just made for them. If this fails,
    // the return comes before swapIn, so the list takes neither the marks nor the pictures.
    if (const std::shared_ptr<Box> box = writableBox(); box && !marked.isEmpty()) {
        try {
            settleDoor();
            box->putMany(entriesOf(marked));
        } catch (const std::exception &e) {
            qCWarning(lcCardBook) << "Printed cards not marked:" << e.what();
            return Outcome::failure(notSavedText(CardTexts::PrintMarksNotSaved, e));
        }
    }
    // A QR picture made for a card whose state stays reaches the box with its next write.
    swapIn(copies.values());
    // The parameter hides the method of the same name, hence the explicit this below.
    if (reload)
        this->reload();
    return Outcome::success();
}

// ---- exchange -------------------------------------------------------------

int CardBook::exportTo(const QString &folder) const
{
    const QString path = QDir(folder).filePath(CardTexts::ExportFileName);
    const QByteArray json = toCompactJsonArray(m_cards);
    QSaveFile file(path);
    // QSaveFile replaces the target only at commit, so a failed open or write leaves an earlier
    // export as it was. The three steps run in this order and stop at the first failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw Error(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
    return int(m_cards.size());
}

ImportResult CardBook::importFile(const QString &path)
{
    ImportResult result;
    const Outcome invalid = Outcome::failure(CardTexts::ImportInvalid);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = invalid;
        return result;
    }
    nlohmann::ordered_json array;
    try {
        array = parseJson(file.readAll());
    } catch (const Error &e) {
        qCWarning(lcCardBook) << "Import file is not JSON:" << e.message();
        result.outcome = invalid;
        return result;
    }
    if (!array.is_array()) {
        result.outcome = invalid;
        return result;
    }
    result.elements = int(array.size());

    // Every element is checked before the one write, so that the cards
    // counted are the cards stored.
    QList<CardPtr> read;
    for (const auto &element : array) {
        // Each element ends up in one of the two lists, so their sizes give its position counted
        // from 1: after three cards read and one refused, the next is element 5.
        const int position = int(read.size() + result.refused.size()) + 1;
        try {
            auto card = std::make_shared<LottoCard>(LottoCard::fromJson(element));
            // An id too long for a key refuses its own element here, before the single write that
            // all the kept cards share.
            if (!BoxKey::fitsAsText(card->id))
                throw Error(CardTexts::idTooLongText(BoxKey::MaxTextBytes));
            read.append(std::move(card));
        } catch (const Error &e) {
            qCWarning(lcCardBook) << "Import element" << position << "refused:" << e.message();
            result.refused.append({position, e.message()});
        }
    }

    // A card whose id is already listed replaces the listed one, as it
    // replaces the stored record.
    if (const std::shared_ptr<Box> box = writableBox(); box && !read.isEmpty()) {
        try {
            settleDoor();
            box->putMany(entriesOf(read));
        } catch (const std::exception &e) {
            qCWarning(lcCardBook) << "Imported cards not written:" << e.what();
            result.outcome = Outcome::failure(notSavedText(CardTexts::ImportNotSaved, e));
            return result;
        }
    }
    QHash<QString, qsizetype> byId;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        byId.insert(m_cards.at(i)->id, i);
    for (const CardPtr &card : std::as_const(read)) {
        const auto it = byId.constFind(card->id);
        if (it == byId.cend()) {
            // The new card's position is noted before it is appended, so a later element with the
            // same id replaces it instead of being listed twice.
            byId.insert(card->id, m_cards.size());
            m_cards.append(card);
        } else {
            m_cards[*it] = card;
        }
    }
    result.kept = int(read.size());
    return result;
}

// ---- deletion -------------------------------------------------------------

DeletionResult CardBook::remove(const QList<CardPtr> &given)
{
    // A copy: `given` may be the list itself.
    const QList<CardPtr> cards = given;
    if (const std::shared_ptr<Box> box = writableBox(); box && !cards.isEmpty()) {
        QList<BoxKey> keys;
        keys.reserve(cards.size());
        for (const CardPtr &card : cards)
            keys.append(BoxKey(card->id));
        try {
            settleDoor();
            box->removeMany(keys);
        } catch (const std::exception &e) {
            qCWarning(lcCardBook) << "Cards not deleted:" << e.what();
            return {Outcome::failure(notSavedText(CardTexts::DeletionNotSaved, e)), -1};
        }
    }
    // removeOne compares the shared pointers, not the ids, so a card leaves the list only if it is
    // listed under the very pointer given.
    for (const CardPtr &card : cards)
        m_cards.removeOne(card);
    return {Outcome::success(), m_deleted.add(cards)};
}

Outcome CardBook::undo(int token)
{
    if (!m_deleted.contains(token))
        return Outcome::success();
    // The cards are held in a list of their own because the token is forgotten before they are
    // appended.
    const QList<CardPtr> cards = m_deleted.peek(token);
    // Once the box was let go (the page left), it is opened again just for
    // the restore, so that no card is lost.
    std::shared_ptr<Box> box = writableBox();
    bool reopened = false;
    // The box is reopened after close, or when the held box is no longer open. If it could not be
    // opened at all, both tests are false and the cards return to memory only.
    if (!box && (m_closed || m_box)) {
        try {
            box = m_store.open(cardsBoxName());
            reopened = true;
        } catch (const std::exception &e) {
            qCWarning(lcCardBook) << "Cards box not reopened for the restore:" << e.what();
            m_deleted.forget(token);
            return Outcome::failure(notSavedText(CardTexts::UndoNotSaved, e));
        }
    }
    if (box && !cards.isEmpty()) {
        try {
            settleDoor();
            box->putMany(entriesOf(cards));
        } catch (const std::exception &e) {
            qCWarning(lcCardBook) << "Deleted cards not restored:" << e.what();
            // A box reopened while the book is closed is closed again on failure too, so the
            // restore leaves nothing open behind it.
            if (reopened && m_closed)
                box->close();
            m_deleted.forget(token);
            return Outcome::failure(notSavedText(CardTexts::UndoNotSaved, e));
        }
    }
    // If the book is still open, the reopened box replaces the closed one, so later writes go to
    // it.
    if (reopened && m_closed)
        box->close();
    else if (reopened)
        m_box = box;
    m_deleted.forget(token);
    m_cards.append(cards);
    sortByNumber(m_cards);
    return Outcome::success();
}

void CardBook::forget(int token)
{
    m_deleted.forget(token);
}

} // namespace ferovine
