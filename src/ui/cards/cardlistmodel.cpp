#include "ui/cards/cardlistmodel.h"

namespace ferovine {

QColor stateBadgeColor(const QString &state)
{
    if (state == CardState::New)
        return QColor(0x21, 0x96, 0xF3);
    if (state == CardState::Printed)
        return QColor(0xFF, 0xC1, 0x07);
    if (state == CardState::Sold)
        return QColor(0x4C, 0xAF, 0x50);
    return QColor(Qt::black);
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
    return {{NumberRole, "number"},   {BatchRole, "batch"},   {StateRole, "cardState"},
            {BuyerRole, "buyer"},     {WinnerRole, "winner"}, {MarkedRole, "marked"},
            {BadgeColorRole, "badgeColor"}, {CardIdRole, "cardId"},
            {SoldRole, "sold"}, {PlancheRole, "planche"}};
}

} // namespace ferovine
