#pragma once

#include "models/lottocard.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace ferovine {

// What the scanner dialog is told of a code read among `cards`:
// {"status": "unreadable" | "foreign" | "missing" | "card", "message": what
// to show under the picture, "value": the card's number when it is one of them}.
QVariantMap scanAnswer(const QString &text, const QList<std::shared_ptr<LottoCard>> &cards);

} // namespace ferovine
