// The settings of the door: the tariffs and the till's float.
#include "ui/settings/settingspagestate.h"

#include "evening/evening.h"
#include "sales/tariff.h"
#include "shell/pricetext.h"

namespace ferovine {

namespace {

// The tariff of the form's fields; nothing for a count or price that does not read.
std::optional<Tariff> tariffOf(const QString &label, int kind, const QString &countText, const QString &priceText,
                               QString *problem)
{
    Tariff t;
    t.label = label.trimmed();
    // For a planche the count text is ignored: kind 6 gives plancheSize 6 and 6 cards. Any other
    // kind means single cards, counted by the text.
    if (kind == 3 || kind == 6) {
        t.plancheSize = kind;
        t.cards = kind;
    } else {
        bool ok = false;
        // toInt refuses an empty text, letters and "2.5". A whole number outside the range passes
        // here and is left to t.problem() below.
        t.cards = countText.trimmed().toInt(&ok);
        if (!ok) {
            *problem = QStringLiteral("Indiquez un nombre de cartons (1 à 100).");
            return std::nullopt;
        }
    }
    const std::optional<qint64> cents = centsOf(priceText);
    if (!cents) {
        *problem = QStringLiteral("Indiquez un prix valide (exemple : 8 ou 2,50).");
        return std::nullopt;
    }
    t.priceCents = *cents;
    *problem = t.problem();
    // On success *problem is empty, so a caller may test either the returned tariff or the text.
    if (!problem->isEmpty())
        return std::nullopt;
    return t;
}

} // namespace

QVariantList SettingsPageState::tariffs() const
{
    QVariantList out;
    // The view may read this property before classBegin has set the evening; it then gets an empty
    // list.
    if (!m_evening)
        return out;
    // The three texts go through a single arg call, which replaces the markers in one pass. A
    // label that itself contains "%2" is therefore shown as typed.
    for (const Tariff &t : m_evening->settings().tariffs())
        out.append(QVariantMap{{QStringLiteral("label"), t.label},
                               {QStringLiteral("text"), QStringLiteral("%1 · %2 · %3").arg(
                                    t.label,
                                    t.isPlanche() ? QStringLiteral("planche de %1").arg(t.plancheSize)
                                                  : QStringLiteral("%1 carton(s)").arg(t.cards),
                                    frenchMoneyText(euros(t.priceCents)))}});
    return out;
}

QString SettingsPageState::tariffProblem(const QString &label, int kind, const QString &countText,
                                         const QString &priceText) const
{
    QString problem;
    tariffOf(label, kind, countText, priceText, &problem);
    // The name is compared with the stored tariffs only once the fields read well, so a field
    // error is reported first.
    if (problem.isEmpty() && m_evening && findTariff(m_evening->settings().tariffs(), label))
        problem = QStringLiteral("Un tarif porte déjà ce nom.");
    return problem;
}

QString SettingsPageState::tariffWarning(const QString &label, int kind, const QString &countText,
                                         const QString &priceText) const
{
    QString problem;
    const std::optional<Tariff> t = tariffOf(label, kind, countText, priceText, &problem);
    return t && t->needsStakeWarning() ? stakeWarningText(*t) : QString();
}

bool SettingsPageState::addTariff(const QString &label, int kind, const QString &countText, const QString &priceText)
{
    QString problem;
    const std::optional<Tariff> t = tariffOf(label, kind, countText, priceText, &problem);
    // tariffOf supplies the value to store, while tariffProblem adds the check for a name already
    // in use. Going through it keeps the refusal here in step with the message the form shows.
    if (!t || !m_evening || !tariffProblem(label, kind, countText, priceText).isEmpty())
        return false;
    QList<Tariff> all = m_evening->settings().tariffs();
    all.append(*t);
    m_evening->settings().setTariffs(all);
    emit tariffsChanged();
    return true;
}

void SettingsPageState::removeTariff(int index)
{
    if (!m_evening)
        return;
    QList<Tariff> all = m_evening->settings().tariffs();
    // An index outside the list changes nothing and emits nothing.
    if (index < 0 || index >= all.size())
        return;
    all.removeAt(index);
    m_evening->settings().setTariffs(all);
    emit tariffsChanged();
}

QString SettingsPageState::cashFloatText() const
{
    if (!m_evening)
        return {};
    const std::optional<double> amount = m_evening->settings().cashFloat();
    // An unset float gives "", while a float of 0 still goes through priceFieldText.
    return amount ? priceFieldText(*amount) : QString();
}

bool SettingsPageState::setCashFloatText(const QString &text)
{
    if (!m_evening)
        return false;
    if (text.trimmed().isEmpty()) {
        // A negative amount stands for no float. It cannot collide with typed input, as
        // readPriceText takes non-negative numbers.
        m_evening->settings().setCashFloat(-1);
        // tariffsChanged is also the notify signal of cashFloatText, so the field refreshes
        // through it.
        emit tariffsChanged();
        return true;
    }
    const std::optional<double> amount = readPriceText(text);
    if (!amount)
        return false;
    m_evening->settings().setCashFloat(*amount);
    emit tariffsChanged();
    return true;
}

} // namespace ferovine
