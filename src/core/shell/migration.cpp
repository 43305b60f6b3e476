/*
 * Moves the data of two boxes to their current names by renaming their files in the documents
 * folder, cards first, then games. _handleMigration() asks the hooks for the folder and passes
 * each box with its log texts to migrateBox(), which keeps a failed renaming to itself. Whatever
 * escapes from there ends in one outer handler that logs it, adds a stack trace and shows the
 * dialog.
 */
#include "migration.h"

#include "documentsdir.h"
#include "errordialog.h"
#include "failuretext.h"
#include "stacktrace.h"
#include "startuplog.h"

#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "store/boxstore.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace ferovine {

namespace {

const QString kBoxFileExtension = QString::fromLatin1(BoxStore::FileExtension);
const QString kCardsBoxName = QString::fromLatin1(CardsBoxName);
const QString kGamesBoxName = QString::fromLatin1(GamesBoxName);

// The old and new name of one box, without folder or extension, and the log text for each way its
// renaming can go.
struct BoxRename {
    QString oldName;
    QString newName;
    QString renaming;
    QString renamed;
    QString failed;
    QString nothingToDo;
};

void migrateBox(const MigrationHooks &hooks, const QString &dir, const BoxRename &box)
{
    // The store writes box names in lower case; on a file system that tells
    // cases apart the old file carries that name rather than the mixed one.
    QString oldPath = dir + QLatin1Char('/') + box.oldName + kBoxFileExtension;
    const QString lowerOldPath = dir + QLatin1Char('/') + box.oldName.toLower() + kBoxFileExtension;
    // The mixed-case path is tried first; the lower-case one replaces it only when it exists and
    // the mixed one does not.
    if (!QFileInfo::exists(oldPath) && QFileInfo::exists(lowerOldPath))
        oldPath = lowerOldPath;
    const QString newPath = dir + QLatin1Char('/') + box.newName + kBoxFileExtension;
    // A file already under the new name wins: the old one then stays where it is, untouched, and
    // the log gets the same text as when there is no old file.
    if (!QFileInfo::exists(oldPath) || QFileInfo::exists(newPath)) {
        logToFile(box.nothingToDo);
        return;
    }
    logToFile(box.renaming);
    QString failure;
    try {
        // The hook may report trouble by its returned text or by throwing; both end up in
        // `failure`, so one test below covers them.
        failure = hooks.renameFile(oldPath, newPath);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure.isEmpty())
        logToFile(box.renamed);
    else
        logToFile(box.failed + failure);
}

} // namespace

MigrationHooks MigrationHooks::platform()
{
    return {documentsDirectory, renameFileNoReplace, showErrorDialog};
}

QString renameFileNoReplace(const QString &from, const QString &to)
{
    QFile file(from);
    if (file.rename(to))
        return {};
    return file.errorString();
}

void _handleMigration(const MigrationHooks &hooks)
{
    const auto fail = [&](const QString &text) {
        logToFile(QStringLiteral("[ERR-005] Erreur lors de la migration: ") + text);
        // The trace is taken inside the handler, after unwinding, so it shows the path to
        // _handleMigration() and not the place of the throw.
        logToFile(QStringLiteral("[ERR-005] Stack trace: ") + currentStackTrace());
        try {
            hooks.showError(QStringLiteral(
                "Une erreur est survenue lors de la migration des données (ERR-005). Certaines "
                "données pourraient ne pas être disponibles."));
        } catch (...) {
            // The dialog is a courtesy; the start goes on without it.
        }
    };
    try {
        logToFile(QStringLiteral("[MIGR-001] Début de la vérification de migration..."));
        // A throw here skips both boxes, since no path can be built without the folder.
        const QString dir = hooks.documentsDir();
        migrateBox(hooks, dir,
                   {kOldCardsBoxName, kCardsBoxName,
                    QStringLiteral("[MIGR-002] Renommage de la boîte de cartons..."),
                    QStringLiteral("[MIGR-003] Boîte de cartons renommée avec succès"),
                    QStringLiteral("[ERR-002] Erreur lors du renommage de la boîte de cartons: "),
                    QStringLiteral("[MIGR-INFO] Pas de boîte de cartons à migrer")});
        migrateBox(hooks, dir,
                   {kOldGamesBoxName, kGamesBoxName,
                    QStringLiteral("[MIGR-004] Renommage de la boîte de parties..."),
                    QStringLiteral("[MIGR-005] Boîte de parties renommée avec succès"),
                    QStringLiteral("[ERR-004] Erreur lors du renommage de la boîte de parties: "),
                    QStringLiteral("[MIGR-INFO] Pas de boîte de parties à migrer")});
        // Also written after a failed renaming, because migrateBox() has already logged that
        // failure and returned normally.
        logToFile(QStringLiteral("[MIGR-006] Migration terminée"));
    } catch (...) {
        fail(failureText(std::current_exception()));
    }
}

} // namespace ferovine
