#pragma once

#include "record.h"

#include <QString>
#include <optional>

namespace ferovine {

enum class PrizeStatus : quint8 { draft = 0, pending = 1, validated = 2 };

inline constexpr const char *PrizesBoxName = "ferovine_prizes";

// One prize with its supplier, purchase price and status.
class Prize : public Record {
public:
    Prize(QString name, QString provider, double purchasePrice,
          std::optional<PrizeStatus> status, std::optional<qint64> number,
          std::optional<QString> id = std::nullopt, QString additionalInfo = QString());

    QString id;                         // 0
    QString name;                       // 1
    QString provider;                   // 2
    double purchasePrice = 0.0;         // 3
    QString additionalInfo;             // 4
    std::optional<PrizeStatus> status;  // 5
    std::optional<qint64> number;       // 6

    // Set by the box store when the prize is stored.
    std::optional<BoxLink> boxLink;
};

// The French label of a status: "Brouillon", "En attente", "Validé".
QString prizeStatusLabel(PrizeStatus status);

} // namespace ferovine
