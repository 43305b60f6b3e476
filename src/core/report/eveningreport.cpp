/*
 * Gathers the evening's figures, sales, prizes and games from the store into one EveningReport,
 * and turns parts of it into French text. loadEveningReport() reads the journal and the boxes,
 * then joins them: cards to their door sale by id, prizes to games by id, winners to buyers by
 * card number. Games are sorted before the last pass, which follows the board from one game to the
 * next to tell carried numbers from newly drawn ones. The text functions below work only on their
 * arguments.
 */
#include "eveningreport.h"

#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/boxstore.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace ferovine {

EveningReport loadEveningReport(BoxStore &store, const QDate &date, const QString &association,
                                const QString &logoPath, std::optional<double> cashFloat)
{
    EveningReport report;
    report.date = date;
    report.association = association.trimmed();
    report.logoPath = logoPath;
    // The journal first: opening it may still write the cards of its last sale.
    const QList<SaleEntry> journal = SaleJournal::read(store);
    report.till = tillOf(journal, cashFloat);
    // For each card id, the last sale not refunded since. Entries are replayed in journal order:
    // sold, refunded and sold again leaves the second sale. The pointers lead into `journal`,
    // which must therefore stay unchanged while this map is used.
    QHash<QString, const SaleEntry *> doorSale;
    for (const SaleEntry &e : journal)
        for (const QString &id : e.cardIds) {
            if (e.refund)
                doorSale.remove(id);
            else
                doorSale.insert(id, &e);
        }
    report.figures = loadStatistics(store);

    const std::shared_ptr<Box> gamesBox = store.open(QString::fromLatin1(GamesBoxName));
    const std::shared_ptr<Box> cardsBox = store.open(QString::fromLatin1(CardsBoxName));
    const std::shared_ptr<Box> prizesBox = store.open(QString::fromLatin1(PrizesBoxName));

    QHash<qint64, QString> buyers;
    for (const Value &value : cardsBox->values()) {
        const auto card = value.record<LottoCard>();
        if (!card)
            continue;
        const QString buyer = card->buyer.value_or(QString()).trimmed();
        // Filled for every card, sold or not, because winners are looked up here by number further
        // down.
        buyers.insert(card->number, buyer);
        if (card->state == CardState::Sold) {
            // Null when no door sale stands for the card; the sale is still listed, with an empty
            // tariff and payment.
            const SaleEntry *door = doorSale.value(card->id);
            report.sales.append({card->number, buyer, card->price.value_or(0.0),
                                 door ? door->tariff : QString(), door ? door->payment : QString()});
        }
    }
    std::sort(report.sales.begin(), report.sales.end(),
              [](const ReportSale &a, const ReportSale &b) { return a.number < b.number; });

    QHash<QString, QString> prizeNames;
    // The number is kept beside each line for sorting only; the report's lines do not carry it.
    QList<std::pair<std::optional<qint64>, ReportPrize>> prizes;
    for (const Value &value : prizesBox->values()) {
        const auto prize = value.record<Prize>();
        if (!prize)
            continue;
        prizeNames.insert(prize->id, prize->name);
        prizes.append({prize->number,
                       {prize->name, prize->provider, prize->purchasePrice,
                        prizeStatusLabel(prize->status.value_or(PrizeStatus::draft))}});
    }
    const QCollator collator = nameCollator();
    // Numbered prizes come first in ascending order, then the others by name; equal numbers are
    // also settled by name. Thus 2, "Vin", 1, "Jambon" (the names having no number) becomes 1, 2,
    // "Jambon", "Vin". The first test also ensures that both numbers exist before they are
    // dereferenced.
    std::stable_sort(prizes.begin(), prizes.end(), [&collator](const auto &a, const auto &b) {
        if (a.first.has_value() != b.first.has_value())
            return a.first.has_value();
        if (a.first != b.first)
            return *a.first < *b.first;
        return collator.compare(a.second.name, b.second.name) < 0;
    });
    for (const auto &entry : std::as_const(prizes))
        report.prizes.append(entry.second);

    for (const Value &value : gamesBox->values()) {
        const auto game = value.record<Game>();
        if (!game)
            continue;
        ReportGame line;
        line.number = game->number;
        line.type = game->getType();
        // The game's own prize text comes first, then the linked prizes. Ids without a known name
        // are skipped and repeats dropped: text "Jambon" with links to "Jambon" and "Vin" gives
        // "Jambon, Vin".
        QStringList prize;
        if (!game->prize.trimmed().isEmpty())
            prize.append(game->prize.trimmed());
        for (const QString &id : game->prizeIds) {
            const QString name = prizeNames.value(id);
            if (!name.isEmpty() && !prize.contains(name))
                prize.append(name);
        }
        line.prize = prize.join(QStringLiteral(", "));
        line.drawn = game->drawnNumbersList;
        line.keepsBoard = !game->resetGame;
        line.started = game->started;
        // Winners are stored as card numbers separated by commas. Pieces that are not whole
        // numbers are dropped, and a number without a card keeps an empty buyer.
        for (const QString &word : game->winner.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 number = word.trimmed().toLongLong(&ok);
            if (ok)
                line.winners.append({number, buyers.value(number)});
        }
        report.games.append(line);
    }
    // The pass below needs this order, since each game inherits the board of the one before it.
    std::stable_sort(report.games.begin(), report.games.end(),
                     [](const ReportGame &a, const ReportGame &b) { return a.number < b.number; });
    // The board a game keeps is the one the game before left: what was
    // carried into it and what was drawn during it.
    QList<qint64> board;
    // Example: game 1 starts afresh and draws 5 12; game 2 keeps the board and lists 5 12 40. Game
    // 2 then has 5 12 as carried and 40 as drawn, and leaves 5 12 40 to game 3. `carried` is taken
    // before the game's own numbers join the board, otherwise they would all be removed from
    // `drawn`. A game not started carries nothing, yet the board passes through it.
    for (ReportGame &line : report.games) {
        if (!line.keepsBoard)
            board.clear();
        else if (line.started)
            line.carried = board;
        for (const qint64 n : std::as_const(line.drawn))
            if (!board.contains(n))
                board.append(n);
        line.drawn.removeIf([&line](qint64 n) { return line.carried.contains(n); });
    }
    return report;
}

QString reportDateText(const QDate &date)
{
    // The locale is fixed so that the month is in French whatever the system's language.
    return QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("d MMMM yyyy"));
}

QString reportSavedText(const QString &folder, const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        names.append(QFileInfo(file).fileName());
    // Both texts go into one arg() call, so a "%2" inside the folder's name is not taken for a
    // placeholder.
    return QStringLiteral("Bilan enregistré dans le dossier %1 : %2")
        .arg(QDir::toNativeSeparators(folder), names.join(QStringLiteral(", ")));
}

QString buyerText(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Sans nom") : name;
}

QString winnersText(const QList<ReportWinner> &winners)
{
    QStringList parts;
    // A winner without a buyer shows the number alone, not the "Sans nom" of buyerText(): "12
    // (Anne), 45".
    for (const ReportWinner &w : winners)
        parts.append(w.buyer.isEmpty() ? QString::number(w.number)
                                       : QStringLiteral("%1 (%2)").arg(w.number).arg(w.buyer));
    return parts.join(QStringLiteral(", "));
}

QString countedText(const ReportGame &game)
{
    QStringList parts;
    // Carried numbers come first, each with its mark, then the drawn ones without.
    for (const qint64 n : game.carried)
        parts.append(QString::number(n) + CarriedMark);
    const QString drawn = drawnText(game.drawn);
    // Skipping an empty part avoids a trailing space after the carried numbers.
    if (!drawn.isEmpty())
        parts.append(drawn);
    return parts.join(QLatin1Char(' '));
}

QString carriedText(const ReportGame &game)
{
    return drawnText(game.carried);
}

QString drawnText(const QList<qint64> &drawn)
{
    // The numbers keep the order of the list; they are not sorted.
    QStringList parts;
    for (const qint64 n : drawn)
        parts.append(QString::number(n));
    return parts.join(QLatin1Char(' '));
}

} // namespace ferovine
