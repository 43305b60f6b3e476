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
    QList<qint64> drawn;   // drawn during this game, in their order
    // For a started game that keeps the board of the game before: every
    // number that counted in that game (its own kept ones included), in their
    // order; none of them is in `drawn`. Empty for a game that clears the board.
    QList<qint64> carried;
    QList<ReportWinner> winners;
    bool keepsBoard = false; // the game does not clear the board when it begins
    bool started = false;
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

// The notice of a written report: its folder and the names of its files, in
// the order written (« Bilan enregistré dans le dossier <dossier> :
// bilan_soiree.pdf, ventes.csv, lots.csv, parties.csv »).
QString reportSavedText(const QString &folder, const QStringList &files);

// Reads the evening from the games, cards and prizes boxes of `store` (left
// open). The figures come from loadStatistics(), as on the dashboard; the
// till from the sales journal, with the float when one is set.
// Throws whatever the store throws when a box cannot be opened or read.
EveningReport loadEveningReport(BoxStore &store, const QDate &date, const QString &association = {},
                                const QString &logoPath = {}, std::optional<double> cashFloat = std::nullopt);

// The mark of a number carried over from the game before, and its legend.
inline const QString CarriedMark = QStringLiteral("*");
inline const QString CarriedLegend = QStringLiteral("* numéro conservé de la partie précédente");
// Every number that counted for `game`: the carried ones first, each marked
// ("5* 12* 62 71"), then those drawn during the game.
QString countedText(const ReportGame &game);
// The carried numbers alone, unmarked ("5 12").
QString carriedText(const ReportGame &game);

// "16 décembre 2026".
QString reportDateText(const QDate &date);
// A sale's buyer as the report writes it: the name, or "Sans nom".
QString buyerText(const QString &name);
// "12 (Dupont), 30": the winning cards of a game with their buyers.
QString winnersText(const QList<ReportWinner> &winners);
// "5 12 33": the numbers drawn in their order.
QString drawnText(const QList<qint64> &drawn);

} // namespace ferovine
