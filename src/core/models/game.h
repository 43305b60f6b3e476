/*
 * Defines the record of one game, with the texts its state and type are compared against and the
 * name of the box that holds it.
 */
#pragma once

#include "record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace ferovine {

namespace GameState {
// Records hold these texts themselves, so changing one would leave games already stored matching
// no known state.
inline const QString Draft = QStringLiteral("draft");
inline const QString Started = QStringLiteral("started");
inline const QString Done = QStringLiteral("done");
} // namespace GameState

namespace GameType {
inline const QString Quine = QStringLiteral("Quine");
inline const QString DoubleQuine = QStringLiteral("Double Quine");
inline const QString FullCard = QStringLiteral("Carton plein");
inline const QString Other = QStringLiteral("Autre");
} // namespace GameType

inline constexpr const char *GamesBoxName = "ferovine_games";

// One game of the evening.
class Game : public Record {
public:
    // Takes no id: the constructor draws one, and only copying a game keeps it.
    Game(qint64 number, QString title, QString type, QString prize, bool started, bool done,
         QString state, QList<qint64> drawnNumbersList, QString typeManual,
         bool resetGame = true, QString winner = QString(), QStringList prizeIds = {});

    // Also the game's key in the box.
    QString id;                     // 0
    qint64 number = 0;              // 1
    QString title;                  // 2
    QString type;                   // 3
    QString prize;                  // 4
    bool started = false;           // 5
    bool done = false;              // 6
    // Repeats what the flags say: both false for draft, only `started` for started, both true for
    // done. Code changing one must keep the others in step.
    QString state;                  // 7
    QList<qint64> drawnNumbersList; // 8
    QString typeManual;             // 9
    bool resetGame = true;          // 10
    QString winner;                 // 11
    // Ids of Prize records, independent of the free text in `prize`.
    QStringList prizeIds;           // 12

    void start();
    void finish();
    // typeManual when type is exactly "Autre", otherwise type.
    QString getType() const;

    nlohmann::ordered_json toJson() const;
    // Always gives the game a new id. Throws Error naming the refused key.
    static Game fromJson(const nlohmann::ordered_json &object);
};

} // namespace ferovine
