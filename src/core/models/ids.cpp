/*
 * Makes random ids and recognises texts of the same form.
 */
#include "ids.h"

#include <QRegularExpression>
#include <QUuid>

namespace ferovine {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

bool isVersion4Id(const QString &text)
{
    // Static, so the pattern is built once and reused.
    static const QRegularExpression re(QStringLiteral(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return re.match(text).hasMatch();
}

} // namespace ferovine
