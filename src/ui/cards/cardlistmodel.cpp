/*
 * Turns a card into the values a QML row shows: the base model's data() checks the index and
 * passes the record to recordData(), which answers by role, while roleNames() gives each role the
 * name QML reads it by.
 */
#include "ui/cards/cardlistmodel.h"

#include "ui/app/palette.h"

namespace ferovine {

QColor stateBadgeColor(const QString &state)
{
    if (state == CardState::New)
        return QColor::fromRgba(palette::cardNew);
    if (state == CardState::Printed)
        return QColor::fromRgba(palette::cardPrinted);
    if (state == CardState::Sold)
        return QColor::fromRgba(palette::cardSold);
    return QColor::fromRgba(palette::cardUnknown);
}

QVariant CardListModel::recordData(const LottoCard &card, int role) const
{
    switch (role) {
    case NumberRole:
        return QVariant::fromValue(card.number);
    case BatchRole:
        return card.batch;
    case StateRole:
        return card.state;
    case BuyerRole:
        return card.buyer.value_or(QString());
    case WinnerRole:
        return card.winner;
    case MarkedRole:
        // Marks are kept by address, so this passes the listed object itself; a copy of the card
        // would read as unmarked.
        return isMarked(&card);
    case BadgeColorRole:
        return stateBadgeColor(card.state);
    case CardIdRole:
        return card.id;
    case SoldRole:
        return card.state == CardState::Sold;
    case PlancheRole:
        return card.planche ? card.planche->label() : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    // The state word goes out as cardState because a role called state would clash with the state
    // property of a QML Item.
    return {{NumberRole, "number"},   {BatchRole, "batch"},   {StateRole, "cardState"},
            {BuyerRole, "buyer"},     {WinnerRole, "winner"}, {MarkedRole, "marked"},
            {BadgeColorRole, "badgeColor"}, {CardIdRole, "cardId"},
            {SoldRole, "sold"}, {PlancheRole, "planche"}};
}

} // namespace ferovine
