/*
 * Loads the evening's totals through the box store and prints them in French, or as a single JSON
 * object with --json. The store is closed before anything is printed.
 */
#include "cli.h"

#include "evening/evening.h"

#include "models/error.h"
#include "shell/pricetext.h"
#include "stats/statistics.h"
#include "store/boxstore.h"

#include <nlohmann/json.hpp>

namespace cli {

// ferovine-cli stats [--dir D] [--json]: the dashboard's figures.
int runStats(Arguments &args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();

    ferovine::Evening evening = openEvening(dir);
    ferovine::BoxStore &store = evening.store();
    ferovine::Statistics s;
    try {
        s = ferovine::loadStatistics(store);
    } catch (const ferovine::Error &e) {
        // The throw below skips the closeAll after the block, so the boxes are closed here first.
        store.closeAll();
        throw Failure(QStringLiteral("Lecture des données impossible : %1").arg(e.message()));
    }
    store.closeAll();

    if (json) {
        // ordered_json keeps insertion order, so the keys come out as listed here. Amounts are
        // written as loaded, without moneyText, and there is no profit key.
        nlohmann::ordered_json out;
        out["games"] = s.games;
        out["cards"] = s.cards;
        out["soldCards"] = s.soldCards;
        out["receipts"] = s.receipts;
        out["expenses"] = s.expenses;
        out["prizes"] = s.prizes;
        out["validatedPrizes"] = s.validatedPrizes;
        print(QString::fromStdString(out.dump()));
        return 0;
    }
    // Takes the total first, while shareText takes the part first. An empty share leaves the bare
    // total, without parentheses.
    const auto withShare = [](qint64 value, qint64 part, const QString &suffix) {
        const QString share = ferovine::shareText(part, value, suffix);
        return share.isEmpty() ? QString::number(value)
                               : QStringLiteral("%1 (%2)").arg(value).arg(share);
    };
    print(QStringLiteral("Parties : %1").arg(s.games));
    print(QStringLiteral("Cartons : %1").arg(withShare(s.cards, s.soldCards, ferovine::SoldShareSuffix)));
    print(QStringLiteral("Lots : %1").arg(withShare(s.prizes, s.validatedPrizes, ferovine::ValidatedShareSuffix)));
    print(QStringLiteral("Dépenses : %1").arg(ferovine::moneyText(s.expenses, false)));
    print(QStringLiteral("Recettes : %1").arg(ferovine::moneyText(s.receipts, false)));
    print(QStringLiteral("Profit : %1").arg(ferovine::moneyText(s.profit(), false)));
    return 0;
}

} // namespace cli
