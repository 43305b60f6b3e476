#pragma once

#include "models/prize.h"
#include "ui/components/shownlistmodel.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

using PrizePtr = std::shared_ptr<Prize>;

// The status a prize shows: its own, or draft when it has none.
PrizeStatus prizeStatusOf(const Prize &prize);
// draft grey, pending orange, validated green.
QColor prizeStatusColor(PrizeStatus status);

// The shown prizes of the prize editor, one row per prize.
class PrizeListModel : public ShownListModel<Prize> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by PrizeEditorPageState")

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        HasNumberRole,
        NameRole,
        ProviderRole,
        PriceRole,
        StatusLabelRole,
        StatusColorRole,
        MarkedRole,
    };
    Q_ENUM(Role)

    explicit PrizeListModel(QObject *parent = nullptr) : ShownListModel<Prize>(parent) {}

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant recordData(const Prize &prize, int role) const override;
};

} // namespace ferovine
