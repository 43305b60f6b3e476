#pragma once

#include <QList>
#include <QString>

namespace ferovine {

// An element of an exchange file that an import did not take: its place in
// the file (1 for the first) and why, as the JSON forms say it.
struct RefusedElement {
    int position = 0;
    QString reason;

    bool operator==(const RefusedElement &) const = default;
};

// The elements named in a notice: the first three, then how many more.
inline constexpr int NamedRefusals = 3;

// "élément 2 (raison) ; élément 5 (raison) ; élément 7 (raison) et 4 autres"
QString refusedElementsText(const QList<RefusedElement> &refused);

} // namespace ferovine
