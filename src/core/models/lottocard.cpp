#include "lottocard.h"

#include "ids.h"

namespace ferovine {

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
