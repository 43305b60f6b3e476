/*
 * Turns a Prize into the values the rows of the prize list show, one per role. The status helpers
 * are shared with the prize editor's page, so that a prize without a status counts as a draft in
 * the list and in the form alike.
 */
#include "ui/editors/prizelistmodel.h"

#include "shell/pricetext.h"
#include "ui/app/palette.h"

namespace ferovine {

PrizeStatus prizeStatusOf(const Prize &prize)
{
    return prize.status.value_or(PrizeStatus::draft);
}

QColor prizeStatusColor(PrizeStatus status)
{
    // There is no default case, so a compiler can warn when a new status is not handled. Draft
    // leaves the switch for the return below.
    switch (status) {
    case PrizeStatus::pending:
        return QColor::fromRgba(palette::prizePending);
    case PrizeStatus::validated:
        return QColor::fromRgba(palette::prizeValidated);
    case PrizeStatus::draft:
        break;
    }
    return QColor::fromRgba(palette::prizeDraft);
}

QVariant PrizeListModel::recordData(const Prize &prize, int role) const
{
    switch (role) {
    case NumberRole:
        // An absent number gives an invalid QVariant rather than 0; HasNumberRole lets a delegate
        // tell the two apart.
        return prize.number ? QVariant(*prize.number) : QVariant();
    case HasNumberRole:
        return prize.number.has_value();
    case NameRole:
    case Qt::DisplayRole:
        return prize.name;
    case ProviderRole:
        return prize.provider;
    case PriceRole:
        return frenchMoneyText(prize.purchasePrice);
    case StatusLabelRole:
        return prizeStatusLabel(prizeStatusOf(prize));
    case StatusColorRole:
        return prizeStatusColor(prizeStatusOf(prize));
    case MarkedRole:
        return isMarked(&prize);
    default:
        return {};
    }
}

QHash<int, QByteArray> PrizeListModel::roleNames() const
{
    // Delegates bind to these names, so renaming one means changing the QML too.
    return {
        {NumberRole, "number"},         {HasNumberRole, "hasNumber"},
        {NameRole, "name"},             {ProviderRole, "provider"},
        {PriceRole, "price"},           {StatusLabelRole, "statusLabel"},
        {StatusColorRole, "statusColor"}, {MarkedRole, "marked"},
    };
}

} // namespace ferovine
