/*
 * Runs the start-up in a fixed order: documents folder, log file, store, migration, window. The
 * constructor fills in a missing dialog or migration step, so run() can call both unchecked. A
 * store failure is logged and the sequence goes on; an exception from the other steps ends it, and
 * run() logs it, shows the dialog and returns false.
 */
#include "startupsequence.h"

#include "errordialog.h"
#include "failuretext.h"
#include "migration.h"
#include "startuplog.h"

#include "models/error.h"
#include "store/boxstore.h"

#include <QFile>
#include <exception>

namespace ferovine {

namespace {

const QString kBoxStoreName = QString::fromLatin1(BoxStore::Name);

} // namespace

StartupSequence::StartupSequence(Steps steps)
    : m_steps(std::move(steps))
{
    // Settled before the migration hooks are built, because they copy it.
    if (!m_steps.showError)
        m_steps.showError = showErrorDialog;
    if (!m_steps.migrate) {
        MigrationHooks hooks = MigrationHooks::platform();
        // Gives the migration the same folder as the store and the log.
        if (m_steps.documentsDir)
            hooks.documentsDir = m_steps.documentsDir;
        hooks.showError = m_steps.showError;
        // The hooks are captured by value, since the local variable is gone when the step runs.
        m_steps.migrate = [hooks] { _handleMigration(hooks); };
    }
}

bool StartupSequence::run()
{
    std::exception_ptr failure;
    try {
        runSteps();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        return true;
    // If the folder lookup itself failed, no log file has been set by this run, and an unset one
    // sends this line to the console.
    logToFile(QStringLiteral("[ERR-001] Erreur lors du démarrage: ") + failureText(failure));
    try {
        m_steps.showError(QStringLiteral(
            "Une erreur est survenue lors du démarrage (ERR-001). L'application va démarrer mais "
            "certaines fonctionnalités peuvent ne pas fonctionner correctement."));
    } catch (...) {
        // Nothing more can be reported; the application starts all the same.
    }
    return false;
}

void StartupSequence::runSteps()
{
    const QString dir = m_steps.documentsDir ? m_steps.documentsDir() : QString();
    // A missing step and an empty answer are treated alike.
    if (dir.isEmpty())
        throw Error(QStringLiteral("dossier des documents introuvable"));

    const QString path = dir + kLogFileName;
    // Must come before the first logToFile() call below, or those lines would miss the file.
    setLogFile(path);
    // Created here because logToFile() only prints its failures; this way a log that cannot be
    // created ends the start-up with ERR-001.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            throw Error(QStringLiteral("impossible de créer %1: %2").arg(path, file.errorString()));
    }

    logToFile(QStringLiteral("[INIT-001] Initialisation de l'application..."));
    logToFile(QStringLiteral("[INIT-002] Initialisation de ") + kBoxStoreName + QStringLiteral("..."));
    // Handled here, so the migration and the window still get their turn and run() can still
    // return true.
    try {
        if (!m_steps.initStore)
            throw Error(QStringLiteral("aucune initialisation du stockage"));
        m_steps.initStore(dir);
        logToFile(QStringLiteral("[INIT-003] ") + kBoxStoreName
                  + QStringLiteral(" initialisé avec succès"));
    } catch (...) {
        logToFile(QStringLiteral("[ERR-001] Erreur lors de l'initialisation de ") + kBoxStoreName
                  + QStringLiteral(": ") + failureText(std::current_exception()));
    }

    logToFile(QStringLiteral("[MIGR-001] Vérification des données..."));
    m_steps.migrate();

    logToFile(QStringLiteral("[INIT-004] Configuration de la fenêtre..."));
    if (m_steps.prepareWindow)
        m_steps.prepareWindow();

    logToFile(QStringLiteral("[INFO] APPLICATION PRÊTE"));
}

} // namespace ferovine
