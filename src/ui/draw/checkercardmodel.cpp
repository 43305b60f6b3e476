/*
 * Turns each card into the values QML asks for by role, on top of the list kept by ShownListModel.
 */
#include "ui/draw/checkercardmodel.h"

namespace ferovine {

QString CheckerCardModel::entryText(const LottoCard &card)
{
    return QStringLiteral("Carton n°%1").arg(card.number);
}

QVariant CheckerCardModel::recordData(const LottoCard &card, int role) const
{
    switch (role) {
    case TextRole:
    case Qt::DisplayRole:
        return entryText(card);
    case ValueRole:
        return QString::number(card.number);
    case NumberRole:
        return QVariant::fromValue(card.number);
    case BuyerRole:
        // A card without a buyer gives an empty string, not an invalid variant.
        return card.buyer.value_or(QString());
    default:
        return {};
    }
}

QString CheckerCardModel::valueAt(int row) const
{
    const auto card = at(row);
    // The same text as ValueRole: card 12 gives "12", without the "Carton n°" of the shown entry.
    return card ? QString::number(card->number) : QString();
}

QHash<int, QByteArray> CheckerCardModel::roleNames() const
{
    return {{TextRole, "text"}, {ValueRole, "value"}, {NumberRole, "number"}, {BuyerRole, "buyer"}};
}

} // namespace ferovine
