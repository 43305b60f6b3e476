/*
 * Builds a prize, filling in a fresh id and the draft status where the caller gives none, and
 * turns a status into its French label.
 */
#include "prize.h"

#include "ids.h"

namespace ferovine {

// An absent number stays absent, whereas status holds a value once construction ends.
Prize::Prize(QString name_, QString provider_, double purchasePrice_,
             std::optional<PrizeStatus> status_, std::optional<qint64> number_,
             std::optional<QString> id_, QString additionalInfo_)
    : id(id_ ? *id_ : newId()),
      name(std::move(name_)),
      provider(std::move(provider_)),
      purchasePrice(purchasePrice_),
      additionalInfo(std::move(additionalInfo_)),
      status(status_ ? *status_ : PrizeStatus::draft),
      number(number_)
{
}

QString prizeStatusLabel(PrizeStatus status)
{
    switch (status) {
    case PrizeStatus::pending:
        return QStringLiteral("En attente");
    case PrizeStatus::validated:
        return QStringLiteral("Validé");
    // Draft shares the final return with any value outside the enum.
    case PrizeStatus::draft:
        break;
    }
    return QStringLiteral("Brouillon");
}

} // namespace ferovine
