#pragma once

#include "models/lottocard.h"
#include "ui/components/shownlistmodel.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

// The badge colour of a card state word; black for any other text.
QColor stateBadgeColor(const QString &state);

// The shown cards of the cards page, one row per card.
class CardListModel : public ShownListModel<LottoCard> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CardGeneratorPageState")

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        BatchRole,
        StateRole,
        BuyerRole,
        WinnerRole,
        MarkedRole,
        BadgeColorRole,
        CardIdRole,
        SoldRole,
        PlancheRole, // « Planche 12 · 3/6 », "" outside any planche
    };
    Q_ENUM(Role)

    explicit CardListModel(QObject *parent = nullptr) : ShownListModel<LottoCard>(parent) {}

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant recordData(const LottoCard &card, int role) const override;
};

} // namespace ferovine
