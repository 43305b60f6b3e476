/*
 * Keeps the list of prizes in memory in step with the prizes box. open() fills the list, and each
 * later change asks boxForWrite() for the box, writes there first and touches memory only once the
 * write has returned. Without a usable box the write is skipped and the change still reaches
 * memory. Failed writes come back as an Outcome with a French text instead of an exception.
 */
#include "prizebook.h"

#include "models/error.h"
#include "models/integerrange.h"
#include "shell/pricetext.h"
#include "shell/savefailure.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <QLoggingCategory>

namespace ferovine {

Q_LOGGING_CATEGORY(lcPrizes, "ferovine.prizes")

namespace {

PrizePtr copyOf(const PrizePtr &prize)
{
    return std::make_shared<Prize>(*prize);
}

} // namespace

PrizeBook::PrizeBook(BoxStore &store) : m_store(store) {}

PrizeBook::~PrizeBook() = default;

void PrizeBook::open()
{
    // Allows a new opening after close(); the list is emptied so that prizes read earlier do not
    // appear twice.
    m_closed = false;
    m_prizes.clear();
    try {
        m_box = m_store.open(QString::fromLatin1(PrizesBoxName));
        // Our own objects: the box keeps the ones it was given.
        for (const PrizePtr &stored : m_box->valuesOf<Prize>())
            m_prizes.append(copyOf(stored));
    } catch (const std::exception &e) {
        m_box.reset();
        qCWarning(lcPrizes) << "Prizes box not opened:" << e.what();
    }
}

void PrizeBook::close()
{
    if (m_closed)
        return;
    // Set before anything is closed: from here boxForWrite() gives null, and a second close() does
    // nothing.
    m_closed = true;
    m_box.reset();
    try {
        m_store.closeAll();
    } catch (const std::exception &e) {
        qCDebug(lcPrizes) << "Closing the boxes failed:" << e.what();
    }
}

bool PrizeBook::hasBox() const
{
    return boxForWrite() != nullptr;
}

std::shared_ptr<Box> PrizeBook::boxForWrite() const
{
    // Null covers three cases: the book is closed, the box never opened, or the box was closed
    // since. Callers take null as "memory only", not as a failure.
    return !m_closed && m_box && m_box->isOpen() ? m_box : nullptr;
}

PrizeBook::Creation PrizeBook::createPrize()
{
    auto prize = std::make_shared<Prize>(QStringLiteral("Nouveau lot"), QString(), 0.0,
                                         PrizeStatus::draft, std::nullopt);
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            // The box gets its own copy, so later edits of the returned prize do not reach the
            // stored one before save().
            box->put(BoxKey(prize->id), Value(copyOf(prize)));
        } catch (const std::exception &e) {
            return {Outcome::failure(notSavedText(PrizeTexts::PrizeNotSaved, e)), nullptr};
        }
    }
    m_prizes.append(prize);
    return {Outcome::success(), prize};
}

PrizeForm PrizeBook::formOf(const Prize &prize)
{
    // The values follow the order of PrizeForm's fields; swapping two of the text fields would
    // still compile.
    return {prize.number ? QString::number(*prize.number) : QString(), prize.name, prize.provider,
            priceFieldText(prize.purchasePrice), prize.additionalInfo};
}

void PrizeBook::setStatus(const PrizePtr &prize, PrizeStatus status)
{
    prize->status = status;
}

PrizeBook::Saving PrizeBook::save(const PrizePtr &prize, const PrizeForm &form)
{
    // Both checks come before any change. An out-of-range number is reported first, even when the
    // price is unreadable too.
    const FieldInteger number = readFieldInteger(form.number, IntegerRanges::PrizeNumber);
    if (number.outOfRange)
        return {Outcome::failure(IntegerRanges::PrizeNumber.refusal(PrizeTexts::NumberField)), false};
    const std::optional<double> price = readPriceText(form.price);
    // The outcome is a success here although nothing was written, so callers must look at saved()
    // or unreadablePrice, not at the outcome alone.
    if (!price) {
        // The save stops here: the list keeps showing what the box holds.
        return {Outcome::success(), true};
    }
    // Starting from a copy carries along what the form does not hold, such as the status set by
    // setStatus().
    auto next = copyOf(prize);
    next->number = number.value;
    next->name = form.name;
    next->provider = form.provider;
    next->purchasePrice = *price;
    next->additionalInfo = form.info;
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            // The box receives this object itself. The prize in memory then takes its values by
            // assignment, so the two stay separate and pointers held by the list and by callers
            // remain valid.
            box->put(BoxKey(next->id), Value(next));
        } catch (const std::exception &e) {
            return {Outcome::failure(notSavedText(PrizeTexts::PrizeNotSaved, e)), false};
        }
    }
    *prize = *next;
    return {Outcome::success(), false};
}

Outcome PrizeBook::removePrizes(const QList<PrizePtr> &prizes)
{
    if (std::shared_ptr<Box> box = boxForWrite()) {
        QList<BoxKey> keys;
        for (const PrizePtr &prize : prizes)
            keys.append(BoxKey(prize->id));
        try {
            // All keys go in one call, and a failure returns before the list is touched.
            box->removeMany(keys);
        } catch (const std::exception &e) {
            return Outcome::failure(notSavedText(PrizeTexts::DeletionNotSaved, e));
        }
    }
    // Prizes are matched by pointer, so they must be the objects from prizes(); an equal copy
    // would stay in the list.
    for (const PrizePtr &prize : prizes)
        m_prizes.removeOne(prize);
    return Outcome::success();
}

} // namespace ferovine
