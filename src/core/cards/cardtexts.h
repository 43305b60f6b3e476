#pragma once

#include "models/integerrange.h"
#include "models/refusedelement.h"

#include <QString>

namespace ferovine {

// Texts of the cards used by the cards page, the command-line tool and the tests.
namespace CardTexts {
inline const QString GridError = QStringLiteral(
    "Erreur : Vérifiez que vous avez saisi 15 numéros valides dans les bonnes colonnes");
inline const QString NumberTaken = QStringLiteral("Erreur : Le numéro de carton existe déjà");
inline const QString CardCreated = QStringLiteral("Carton créé avec succès");
inline const QString NoNewCard = QStringLiteral("Aucun nouveau carton trouvé.");
inline const QString NoMarkedCard = QStringLiteral("Aucun carton sélectionné.");
inline const QString NoCardToPrint = QStringLiteral("Aucun carton à imprimer.");
// The notice of a written PDF, its action, and what it says when nothing could open it.
inline QString pdfSavedText(const QString &path)
{
    return QStringLiteral("PDF enregistré : %1").arg(path);
}
inline const QString OpenFolder = QStringLiteral("Ouvrir le dossier");
inline const QString PdfNotOpened =
    QStringLiteral("Aucune application n'a pu ouvrir le PDF.");
inline const QString FolderNotOpened =
    QStringLiteral("Aucune application n'a pu ouvrir le dossier.");
inline const QString ImportInvalid =
    QStringLiteral("Erreur lors de l'import: format de fichier invalide");
inline const QString DeleteUndone = QStringLiteral("Suppression annulée");
inline const QString NameRequired = QStringLiteral("Veuillez entrer un nom");
inline const QString PriceInvalid = QStringLiteral("Veuillez entrer un prix valide");
inline const QString PriceRequired = QStringLiteral("Veuillez entrer un prix");
inline const QString ManualBatch = QStringLiteral("IMPORT MANUEL");
inline const QString ExportFileName = QStringLiteral("export_cartons_fervoine.json");
inline const QString NumberField = QStringLiteral("Numéro du carton");
// A card number the cards box could not give back exactly.
inline QString numberOutOfRangeText()
{
    return IntegerRanges::CardNumber.refusal(NumberField);
}

// A batch whose numbers would pass the highest card number the box keeps.
inline QString numbersExhaustedText()
{
    return QStringLiteral("Impossible de créer ces cartons : leurs numéros dépasseraient %1, "
                          "le plus grand numéro de carton possible")
        .arg(IntegerRanges::CardNumber.max);
}

// The notice of an import: the cards stored and, when some were refused,
// the first of them with the reason.
inline QString importedText(int stored, const QList<RefusedElement> &refused = {})
{
    const QString done = stored == 0   ? QStringLiteral("Aucun carton n'a été importé")
                         : stored == 1 ? QStringLiteral("1 carton a été importé")
                                       : QStringLiteral("%1 cartons ont été importés").arg(stored);
    if (refused.isEmpty())
        return done + QLatin1Char('.');
    return QStringLiteral("%1 ; %2 %3 : %4.")
        .arg(done, QString::number(refused.size()),
             refused.size() == 1 ? QStringLiteral("refusé") : QStringLiteral("refusés"),
             refusedElementsText(refused));
}
// Why a card of an import file is refused when its id cannot be a key of the cards box.
inline QString idTooLongText(qsizetype maxBytes)
{
    return QStringLiteral("\"id\" doit être un texte d'au plus %1 octets").arg(maxBytes);
}

// What was not saved, for the notice of a failed write (see notSavedText).
inline const QString SaleNotSaved = QStringLiteral("La vente n'a pas pu être enregistrée");
inline const QString RefundNotSaved = QStringLiteral("Le remboursement n'a pas pu être enregistré");
inline const QString SaleCancelNotSaved =
    QStringLiteral("L'annulation de la vente n'a pas pu être enregistrée");
inline const QString BuyerNotSaved =
    QStringLiteral("Les informations de l'acheteur n'ont pas pu être enregistrées");
inline const QString PrintMarksNotSaved =
    QStringLiteral("L'état « Imprimé » des cartons n'a pas pu être enregistré");
inline const QString CardsNotSaved = QStringLiteral("Les cartons n'ont pas pu être enregistrés");
inline const QString ManualCardNotSaved = QStringLiteral("Le carton n'a pas pu être enregistré");
inline const QString ImportNotSaved =
    QStringLiteral("Les cartons importés n'ont pas pu être enregistrés");
inline const QString DeletionNotSaved =
    QStringLiteral("La suppression des cartons n'a pas pu être enregistrée");
inline const QString UndoNotSaved =
    QStringLiteral("La restauration des cartons n'a pas pu être enregistrée");
inline const QString ExportNotWritten = QStringLiteral("L'export des cartons n'a pas pu être écrit");
} // namespace CardTexts

} // namespace ferovine
