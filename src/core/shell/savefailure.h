#pragma once

#include <QString>
#include <exception>

namespace ferovine {

// The reason of a failed write in French: "disque plein" when the disk or
// the file size limit is full, "disque en lecture seule", "accès refusé",
// "erreur du disque", "erreur du système de fichiers" for another system
// failure, the French words of a store message (« Box has already been
// closed. » reads « les données de cette page ont déjà été fermées, rouvrez
// la page »), otherwise the failure's own text.
QString saveFailureReason(const std::exception &failure);
QString saveFailureReason(std::exception_ptr failure);

// The notice of a write that did not happen: `what` names it with its
// participle ("La vente n'a pas pu être enregistrée"), followed by the
// reason: « La vente n'a pas pu être enregistrée : disque plein. »
QString notSavedText(const QString &what, const std::exception &failure);
QString notSavedText(const QString &what, std::exception_ptr failure);

} // namespace ferovine
