// The door: a sale by tariff from the press of Enter until it is durable
// (its journal entry on the disk, its cards written behind it and rolled
// forward from the entry after a cut), against one durable put of a card in
// the same store, measured in turns.
#include "bench.h"

#include "cards/cardbook.h"
#include "models/lottocard.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QTemporaryDir>
#include <vector>

namespace bench {

void doorFigures()
{
    using ferovine::CardPtr;
    constexpr int Cards = 3000;
    constexpr int Sales = 200;
    QTemporaryDir dir;
    ferovine::BoxStore store;
    store.setDirectory(dir.path());
    ferovine::registerRecordAdapters(store);
    {
        auto box = store.open(QString::fromLatin1(ferovine::CardsBoxName));
        QList<std::pair<ferovine::BoxKey, ferovine::Value>> batch;
        for (int i = 1; i <= Cards; ++i) {
            auto card = std::make_shared<ferovine::LottoCard>(i, QStringLiteral("A"), QString(),
                                                              ferovine::CardState::Printed, QStringLiteral("Club"),
                                                              std::nullopt, false);
            card->numbersList = ferovine::LottoCard::generateCardNumbers();
            batch.append({ferovine::BoxKey(card->id), ferovine::Value(card)});
        }
        box->putMany(batch);
        store.closeAll();
    }
    ferovine::CardBook book(store);
    if (!book.open())
        return;
    auto cardsBox = store.open(QString::fromLatin1(ferovine::CardsBoxName));
    std::vector<double> sales;
    std::vector<double> puts;
    for (int i = 0; i < Sales; ++i) {
        ferovine::DoorSale sale;
        sale.tariff = QStringLiteral("3 cartons");
        sale.totalCents = 800;
        sale.payment = ferovine::Payment::Cash;
        sale.cards = book.proposeCards(3);
        bool ok = true;
        sales.push_back(medianSeconds(1, [&] { ok = book.sellAtDoor(sale).outcome.ok(); }));
        if (!ok)
            return;
        // One card written again, durably, as any change of a card is.
        const CardPtr card = std::make_shared<ferovine::LottoCard>(*book.cards().at(Cards - 1 - i));
        puts.push_back(medianSeconds(1, [&] { cardsBox->put(ferovine::BoxKey(card->id), ferovine::Value(card)); }));
    }
    const double sale = median(sales);
    const double put = median(puts);
    figure(QStringLiteral("door: a sale of 3 cards from Enter to durable"), sale * 1e6, "us");
    figure(QStringLiteral("door: one durable put of a card, same store"), put * 1e6, "us");
    goal(QStringLiteral("door sale, Enter to durable / one durable put"), sale / put, 1.5,
         QStringLiteral("%1 us / %2 us").arg(sale * 1e6, 0, 'f', 0).arg(put * 1e6, 0, 'f', 0));
    book.close();
    store.closeAll();
}

} // namespace bench
