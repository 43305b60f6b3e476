#pragma once

#include "ui/draw/checkercardmodel.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

class DrawSession;

// "Vérifier un carton" on the draw page: the cards to pick from (by number,
// narrowed by the digits typed), the verdict for a card, the card itself as
// the dialog shows it (with its French lines), and the codes the scanner reads.
class CardChecker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LotoPageState")

    Q_PROPERTY(ferovine::CheckerCardModel *cards READ cards CONSTANT)
    // The search field: the cards whose number begins with the digits typed,
    // by number (so an exact number comes first).
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

public:
    explicit CardChecker(QObject *parent = nullptr);

    void setSession(DrawSession *session) { m_session = session; }
    CheckerCardModel *cards() const { return m_cards; }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    // True once the dialog opened (its list is sorted by number).
    bool isOpened() const { return m_opened; }

    // The dialog opens: its search is emptied and its cards listed anew.
    Q_INVOKABLE void open();
    // The verdict for the value of a chosen entry: among this game's winners.
    Q_INVOKABLE bool isWinningCard(const QString &value) const;
    // The chosen card: "found", "number", "buyer", "rows" (lists of
    // {value, drawn}), "completeRows", "rowsText", "missing" and
    // "missingText" for the type in play.
    Q_INVOKABLE QVariantMap describeCard(const QString &value) const;
    // A code read by the scanner: "status" is "card" (then "value" is the
    // card's number), "foreign", "missing" or "unreadable", with "message"
    // in French for all but "card".
    Q_INVOKABLE QVariantMap scannedCode(const QString &text);

signals:
    void searchChanged();
    // A card of the evening was scanned (the page plays its short sound).
    void cardScanned();

private:
    DrawSession *m_session = nullptr;
    CheckerCardModel *m_cards;
    QString m_search;
    bool m_opened = false;
};

} // namespace ferovine
