#pragma once

#include "models/lottocard.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace ferovine {

// The badge colour of a card state word; black for any other text.
QColor stateBadgeColor(const QString &state);

// The shown cards of the cards page, one row per card. The page decides which
// cards are shown and which are marked; the model only presents them.
class CardListModel : public QAbstractListModel {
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
    };
    Q_ENUM(Role)

    explicit CardListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the shown cards; `marked` is the page's set of marked cards.
    void setCards(QList<CardPtr> shown, const QSet<const LottoCard *> *marked);
    // The marks changed: every row's check box is redrawn.
    void refreshMarks();
    // The fields of `card` changed: its row, if shown, is redrawn.
    void refreshCard(const LottoCard *card);
    // Shown cards replaced by changed copies (same id): their rows take the
    // copies and are redrawn.
    void followCards(const QHash<QString, CardPtr> &byId);
    CardPtr cardAt(int row) const;
    const QList<CardPtr> &cards() const { return m_cards; }

private:
    QList<CardPtr> m_cards;
    const QSet<const LottoCard *> *m_marked = nullptr;
};

} // namespace ferovine
