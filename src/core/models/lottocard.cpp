/*
 * Creates cards under a new id, and labels and validates the seats of planches.
 */
#include "lottocard.h"

#include "ids.h"
#include "integerrange.h"

namespace ferovine {

QString PlancheSeat::label() const
{
    return QStringLiteral("Planche %1 \u00B7 %2/%3").arg(number).arg(position).arg(size);
}

std::optional<PlancheSeat> PlancheSeat::fromList(const QList<qint64> &list)
{
    // The length is tested first because the other tests index the list. [12, 4, 3] gives nothing,
    // as place 4 exceeds size 3. Past these tests, place and size are at most 6, so they fit an
    // int.
    if (list.size() != 3 || !IntegerRanges::PlancheNumber.contains(list[0]) || (list[2] != 3 && list[2] != 6)
        || list[1] < 1 || list[1] > list[2])
        return std::nullopt;
    return PlancheSeat{list[0], int(list[1]), int(list[2])};
}

LottoCard::LottoCard(qint64 number_, QString batch_, QString date_, QString state_, QString title_,
                     std::optional<QString> buyer_, bool winner_, std::optional<QString> email_,
                     std::optional<QString> phone_, std::optional<double> price_)
    : id(newId()),
      number(number_),
      batch(std::move(batch_)),
      date(std::move(date_)),
      state(std::move(state_)),
      title(std::move(title_)),
      buyer(std::move(buyer_)),
      phone(std::move(phone_)),
      email(std::move(email_)),
      winner(winner_),
      price(price_)
{
}

} // namespace ferovine
