#pragma once
// An evening for the report's tests: sold cards to several buyers (one whose
// name holds a semicolon and quotes, one with accents), games with winners and
// prizes with their cost.

#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/boxstore.h"

#include <QString>
#include <memory>

namespace ferovine::test {

inline const QString QuotedBuyer = QStringLiteral("Dupont; \"Jo\"");
inline const QString AccentBuyer = QStringLiteral("Élodie Müller-Françoise");

inline std::shared_ptr<LottoCard> eveningCard(qint64 number, const QString &state,
                                              std::optional<QString> buyer, std::optional<double> price)
{
    auto c = std::make_shared<LottoCard>(number, QStringLiteral("A"), QString(), state, QStringLiteral("Club"),
                                         buyer, false, std::nullopt, std::nullopt, price);
    c->numbersList = {{0, 14, 0, 31, 45, 0, 62, 0, 85},
                      {5, 0, 27, 0, 48, 0, 0, 71, 90},
                      {0, 19, 23, 0, 0, 56, 68, 0, 83}};
    return c;
}

// Cards 1-2 to QuotedBuyer at 2.50, card 3 to AccentBuyer at 1 234.50, card 4
// to "Martin" at 2.00, card 5 sold without a name at 3.00, card 6 printed
// (not sold). Games: 1 Quine "Jambon" won by cards 1 and 3; 2 a custom type
// listing the prize "Panier garni", won by card 4; 3 not played. Prizes:
// "Panier garni" (45.90, validated) and "Bon d'achat" (1 000.00, pending).
// Receipts 1 244.50, expenses 1 045.90, profit 198.60.
inline void fillReportEvening(BoxStore &store)
{
    auto cards = store.open(QString::fromLatin1(CardsBoxName));
    for (const auto &c : {eveningCard(1, CardState::Sold, QuotedBuyer, 2.5),
                          eveningCard(2, CardState::Sold, QStringLiteral(" Dupont; \"Jo\" "), 2.5),
                          eveningCard(3, CardState::Sold, AccentBuyer, 1234.5),
                          eveningCard(4, CardState::Sold, QStringLiteral("Martin"), 2.0),
                          eveningCard(5, CardState::Sold, std::nullopt, 3.0),
                          eveningCard(6, CardState::Printed, std::nullopt, std::nullopt)})
        cards->put(BoxKey(c->id), Value(c));
    auto prizes = store.open(QString::fromLatin1(PrizesBoxName));
    auto basket = std::make_shared<Prize>(QStringLiteral("Panier garni"), QStringLiteral("Épicerie Roux"), 45.9,
                                          PrizeStatus::validated, 1);
    auto voucher = std::make_shared<Prize>(QStringLiteral("Bon d'achat"), QStringLiteral("Mairie"), 1000.0,
                                           PrizeStatus::pending, 2);
    prizes->put(BoxKey(basket->id), Value(basket));
    prizes->put(BoxKey(voucher->id), Value(voucher));
    auto games = store.open(QString::fromLatin1(GamesBoxName));
    auto g1 = std::make_shared<Game>(1, QStringLiteral("Partie 1"), GameType::Quine, QStringLiteral("Jambon"), true,
                                     true, GameState::Done, QList<qint64>{5, 12, 33, 14, 31}, QString(), true,
                                     QStringLiteral("1, 3"));
    auto g2 = std::make_shared<Game>(2, QStringLiteral("Partie 2"), GameType::Other, QString(), true, true,
                                     GameState::Done, QList<qint64>{62, 71}, QStringLiteral("Ligne du milieu"), true,
                                     QStringLiteral("4"), QStringList{basket->id});
    auto g3 = std::make_shared<Game>(3, QStringLiteral("Partie 3"), GameType::FullCard, QStringLiteral("Vélo"), false,
                                     false, GameState::Draft, QList<qint64>{}, QString());
    // Stored out of order: the report lists them by number.
    for (const auto &g : {g3, g1, g2})
        games->put(BoxKey(g->id), Value(g));
    store.closeAll();
}

} // namespace ferovine::test
