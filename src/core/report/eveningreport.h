#pragma once

#include "sales/till.h"
#include "stats/statistics.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ferovine {

class BoxStore;

// One sold card.
struct ReportSale {
    qint64 number = 0;
    QString buyer;
    double price = 0.0;
    // A card sold at the door: its tariff and payment; empty otherwise.
    QString tariff;
    QString payment;
};

// A winning card of a game and its buyer (empty when unknown).
struct ReportWinner {
    qint64 number = 0;
    QString buyer;
};

struct ReportGame {
    qint64 number = 0;
    QString type;   // the shown type ("Quine", or the custom one)
    QString prize;  // the free-text prize, then the names of the prizes it lists
    QList<qint64> drawn;
    QList<ReportWinner> winners;
};

struct ReportPrize {
    QString name;
    QString provider;
    double cost = 0.0;
    QString status; // "Brouillon", "En attente", "Validé"
};

// Everything the evening's report shows. `figures` are the dashboard's.
struct EveningReport {
    QDate date;
    QString association;
    QString logoPath;
    Statistics figures;
    QList<ReportSale> sales;   // by card number
    QList<ReportGame> games;   // by game number
    QList<ReportPrize> prizes; // by prize number, then name
    Till till;                 // the door's sales journal
};

inline const QString ReportTitle = QStringLiteral("Bilan de la soirée");

// Reads the evening from the games, cards and prizes boxes of `store` (left
// open). The figures come from loadStatistics(), as on the dashboard; the
// till from the sales journal, with the float when one is set.
// Throws whatever the store throws when a box cannot be opened or read.
EveningReport loadEveningReport(BoxStore &store, const QDate &date, const QString &association = {},
                                const QString &logoPath = {}, std::optional<double> cashFloat = std::nullopt);

// "16 décembre 2026".
QString reportDateText(const QDate &date);
// A sale's buyer as the report writes it: the name, or "Sans nom".
QString buyerText(const QString &name);
// "12 (Dupont), 30": the winning cards of a game with their buyers.
QString winnersText(const QList<ReportWinner> &winners);
// "5 12 33": the numbers drawn in their order.
QString drawnText(const QList<qint64> &drawn);

} // namespace ferovine
