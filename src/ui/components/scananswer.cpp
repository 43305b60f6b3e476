/*
 * Reads scanned text as a card code and answers with a status map: unreadable and foreign codes
 * return at once, while a card code is then looked up among the given cards.
 */
#include "ui/components/scananswer.h"

#include "scan/cardcode.h"

namespace ferovine {

QVariantMap scanAnswer(const QString &text, const QList<std::shared_ptr<LottoCard>> &cards)
{
    const CardCode code = readCardCode(text.toUtf8());
    switch (code.kind) {
    case CardCode::Kind::Unreadable:
        return {{QStringLiteral("status"), QStringLiteral("unreadable")},
                {QStringLiteral("message"), ScanText::Aim}};
    case CardCode::Kind::Foreign:
        return {{QStringLiteral("status"), QStringLiteral("foreign")},
                {QStringLiteral("message"), ScanText::Foreign}};
    case CardCode::Kind::Card:
        break;
    }
    if (!findScannedCard(code, cards))
        return {{QStringLiteral("status"), QStringLiteral("missing")},
                {QStringLiteral("message"), ScanText::NotInBox.arg(code.number)}};
    // The number goes out as text, the form CardChecker::describeCard() takes: card 12 gives "12".
    return {{QStringLiteral("status"), QStringLiteral("card")},
            {QStringLiteral("value"), QString::number(code.number)}};
}

} // namespace ferovine
