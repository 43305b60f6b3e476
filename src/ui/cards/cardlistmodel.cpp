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

CardListModel::CardListModel(QObject *parent) : QAbstractListModel(parent) {}

int CardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LottoCard &card = *m_cards.at(index.row());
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
        return m_marked && m_marked->contains(&card);
    case BadgeColorRole:
        return stateBadgeColor(card.state);
    case CardIdRole:
        return card.id;
    case SoldRole:
        return card.state == CardState::Sold;
    default:
        return {};
    }
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    return {{NumberRole, "number"},   {BatchRole, "batch"},   {StateRole, "cardState"},
            {BuyerRole, "buyer"},     {WinnerRole, "winner"}, {MarkedRole, "marked"},
            {BadgeColorRole, "badgeColor"}, {CardIdRole, "cardId"},
            {SoldRole, "sold"}};
}

void CardListModel::setCards(QList<CardPtr> shown, const QSet<const LottoCard *> *marked)
{
    beginResetModel();
    m_cards = std::move(shown);
    m_marked = marked;
    endResetModel();
}

void CardListModel::refreshMarks()
{
    if (!m_cards.isEmpty())
        emit dataChanged(index(0), index(int(m_cards.size()) - 1), {MarkedRole});
}

void CardListModel::refreshCard(const LottoCard *card)
{
    for (int row = 0; row < m_cards.size(); ++row) {
        if (m_cards.at(row).get() == card) {
            emit dataChanged(index(row), index(row));
            return;
        }
    }
}

void CardListModel::followCards(const QHash<QString, CardPtr> &byId)
{
    for (int row = 0; row < m_cards.size(); ++row) {
        const CardPtr next = byId.value(m_cards.at(row)->id);
        if (next && next != m_cards.at(row)) {
            m_cards[row] = next;
            emit dataChanged(index(row), index(row));
        }
    }
}

CardPtr CardListModel::cardAt(int row) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row) : nullptr;
}

} // namespace ferovine
