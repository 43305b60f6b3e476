#pragma once

#include "models/lottocard.h"
#include "ui/components/shownlistmodel.h"

#include <QtQml/qqmlregistration.h>

namespace ferovine {

// The cards the checker offers, one entry per card in the order given (by
// number): "text" is what the picker shows, "value" the number it answers.
class CheckerCardModel : public ShownListModel<LottoCard> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The checker's cards belong to the draw page.")

public:
    enum Role { TextRole = Qt::UserRole + 1, ValueRole, NumberRole, BuyerRole };
    Q_ENUM(Role)

    explicit CheckerCardModel(QObject *parent = nullptr) : ShownListModel<LottoCard>(parent) {}

    // "Carton n°12"
    static QString entryText(const LottoCard &card);

    QHash<int, QByteArray> roleNames() const override;
    // The "value" of the entry at `row`, or "" when there is none.
    Q_INVOKABLE QString valueAt(int row) const;

protected:
    QVariant recordData(const LottoCard &card, int role) const override;
};

} // namespace ferovine
