/*
 * Sums up refused elements in one line of French, naming the first few and counting the rest.
 */
#include "refusedelement.h"

namespace ferovine {

QString refusedElementsText(const QList<RefusedElement> &refused)
{
    QStringList named;
    // Both values go through one arg() call, so a "%1" inside a reason is left as it is.
    for (qsizetype i = 0; i < refused.size() && i < NamedRefusals; ++i)
        named.append(QStringLiteral("élément %1 (%2)").arg(QString::number(refused.at(i).position), refused.at(i).reason));
    QString text = named.join(QStringLiteral(" ; "));
    // Seven refusals leave 7 - 3 = 4 others; an empty list gives an empty text.
    const qsizetype others = refused.size() - named.size();
    if (others == 1)
        text += QStringLiteral(" et 1 autre");
    else if (others > 1)
        text += QStringLiteral(" et %1 autres").arg(others);
    return text;
}

} // namespace ferovine
