/*
 * Checks, stores and looks up the prices of the door, with amounts held as whole cents so that
 * sums stay exact. toText and fromText are a pair over one JSON object, and fromText ends with
 * problem(), so what it returns passes the same rules. The free functions turn typed euros into
 * cents, split a total into shares and find a tariff by its label.
 */
#include "tariff.h"

#include "shell/pricetext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace ferovine {

qint64 Tariff::stakeCents() const
{
    if (isPlanche() || cards <= 1)
        return priceCents;
    // Rounds the division up, so a fraction of a cent counts towards the stake limit: 5999 for 3
    // cards gives 6001 / 3 = 2000, which reaches it, where rounding down would give 1999.
    return (priceCents + cards - 1) / cards;
}

QString Tariff::problem() const
{
    if (label.trimmed().isEmpty())
        return QStringLiteral("Le tarif n’a pas de nom.");
    if (plancheSize != 0 && plancheSize != 3 && plancheSize != 6)
        return QStringLiteral("Une planche compte 3 ou 6 cartons.");
    if (!isPlanche() && (cards < 1 || cards > 100))
        return QStringLiteral("Un tarif vend de 1 à 100 cartons.");
    if (priceCents < 0)
        return QStringLiteral("Le prix ne peut pas être négatif.");
    return {};
}

QString Tariff::toText() const
{
    QJsonObject o;
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("cards"), cards);
    o.insert(QStringLiteral("planche"), plancheSize);
    o.insert(QStringLiteral("cents"), priceCents);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<Tariff> Tariff::fromText(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto whole = [&o](const char *key) -> std::optional<qint64> {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing key reads as an undefined value, which is not a double, so it is refused like
        // a text or a fraction such as 2.5.
        if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()))
            return std::nullopt;
        return qint64(v.toDouble());
    };
    const auto cards = whole("cards");
    const auto planche = whole("planche");
    const auto cents = whole("cents");
    if (!o.value(QStringLiteral("label")).isString() || !cards || !planche || !cents)
        return std::nullopt;
    Tariff t{o.value(QStringLiteral("label")).toString(), int(*cards), int(*planche), *cents};
    // The size of a planche overrides the stored count, so the two fields cannot disagree.
    if (t.isPlanche())
        t.cards = t.plancheSize;
    if (!t.problem().isEmpty())
        return std::nullopt;
    return t;
}

QString stakeWarningText(const Tariff &tariff)
{
    return QStringLiteral("Le tarif « %1 » met une mise (%2) à %3 : un loto traditionnel n’admet que des "
                          "mises de faible valeur, inférieures à 20 € (Code de la sécurité intérieure, "
                          "art. L322-4). Enregistrer quand même ?")
        .arg(tariff.label,
             tariff.isPlanche() ? QStringLiteral("une planche") : QStringLiteral("un carton"),
             frenchMoneyText(euros(tariff.stakeCents())));
}

QList<qint64> spreadCents(qint64 totalCents, int count)
{
    QList<qint64> shares;
    if (count < 1)
        return shares;
    const qint64 base = totalCents / count;
    // The remainder is handed out one cent at a time: 1000 over 6 gives base 166 and extra 4, so
    // four shares of 167 and two of 166.
    const qint64 extra = totalCents - base * count;
    shares.reserve(count);
    for (int i = 0; i < count; ++i)
        shares.append(base + (i < extra ? 1 : 0));
    return shares;
}

std::optional<qint64> centsOf(const QString &priceText)
{
    const std::optional<double> price = readPriceText(priceText);
    if (!price || *price > 1e9)
        return std::nullopt;
    // Rounds because a decimal price is seldom exact in binary: 1.15 * 100.0 falls just under 115,
    // and truncation would lose a cent.
    return qint64(std::llround(*price * 100.0));
}

std::optional<Tariff> findTariff(const QList<Tariff> &tariffs, const QString &label)
{
    const QString wanted = label.trimmed();
    for (const Tariff &t : tariffs)
        if (t.label.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

} // namespace ferovine
