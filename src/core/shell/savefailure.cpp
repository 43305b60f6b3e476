/*
 * Builds the French notice for a write that failed. saveFailureReason() looks first at the system
 * error number of an Error, then compares the message with a table of known beginnings, and falls
 * back on the original text. notSavedText() joins that reason to the caller's words through
 * sentence(). The exception_ptr overloads rethrow to reach the same path.
 */
#include "savefailure.h"

#include "models/error.h"

#include <cerrno>
#include <utility>

namespace ferovine {

namespace {

// The store speaks English in its own messages (its tests and its files rely
// on them); the person at the window reads the French reason instead. Each
// message is known by its beginning, the rest naming a path, a key or a type.
QString frenchStoreReason(const QString &message)
{
    // Matching is case-sensitive and from the start of the message, so rewording a message in the
    // store silently brings its original text back to the user. The French halves hold accents and
    // are decoded as UTF-8.
    static const std::pair<const char *, const char *> reasons[] = {
        {"Box has already been closed", "les données de cette page ont déjà été fermées, rouvrez la page"},
        {"Could not create the directory", "le dossier des données n'a pas pu être créé"},
        {"This record is already stored in box", "cet enregistrement appartient déjà à d'autres données"},
        {"Could not compact box", "le fichier des données est tronqué"},
        {"Key is longer than 255 bytes", "clé d'enregistrement trop longue"},
        {"Value too large to be stored", "donnée trop grande pour être enregistrée"},
        {"Text too long to be stored", "texte trop long pour être enregistré"},
        {"List too long to be stored", "liste trop longue pour être enregistrée"},
        {"Cannot write, unknown type", "type de donnée inconnu"},
        {"Unsupported key type", "fichier des données endommagé"},
        {"Not enough bytes available", "fichier des données endommagé"},
        {"Cannot read", "fichier des données illisible"},
        {"Invalid box name", "nom de données invalide"},
        {"The box store has no directory", "aucun dossier de données choisi"},
        {"Type error", "donnée enregistrée d'un type inattendu"},
    };
    for (const auto &[english, french] : reasons)
        if (message.startsWith(QLatin1StringView(english)))
            return QString::fromUtf8(french);
    // Empty means that no entry matched; the callers then keep the original message.
    return {};
}

} // namespace

QString saveFailureReason(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const Error *>(&failure)) {
        // The number decides before the message does: an Error carrying ENOSPC reads "disque
        // plein" whatever its text says.
        switch (error->systemError()) {
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        // Not defined on every platform, hence the guard.
        case EDQUOT:
#endif
            return QStringLiteral("disque plein");
        case EROFS:
            return QStringLiteral("disque en lecture seule");
        case EACCES:
        case EPERM:
            return QStringLiteral("accès refusé");
        case EIO:
            return QStringLiteral("erreur du disque");
        // Zero stands for no system error, and is the one case that leaves the switch to look at
        // the message.
        case 0:
            break;
        default:
            // The system's own words are English ("No such file or directory").
            return QStringLiteral("erreur du système de fichiers");
        }
        const QString french = frenchStoreReason(error->message());
        return french.isEmpty() ? error->message() : french;
    }
    // Other standard exceptions go through the table as well, by their what().
    const QString text = QString::fromLocal8Bit(failure.what());
    const QString french = frenchStoreReason(text);
    return french.isEmpty() ? text : french;
}

QString saveFailureReason(std::exception_ptr failure)
{
    try {
        // Rethrowing a null pointer is undefined, so it is skipped; it ends in the same
        // unknown-error text as a thrown object that is not a std::exception.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return saveFailureReason(e);
    } catch (...) {
    }
    return QStringLiteral("erreur inconnue");
}

namespace {

QString sentence(const QString &what, const QString &reason)
{
    QString text = what + QStringLiteral(" : ") + reason;
    // A reason taken from an original message may already end in a full stop, which must not be
    // doubled.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace

QString notSavedText(const QString &what, const std::exception &failure)
{
    return sentence(what, saveFailureReason(failure));
}

QString notSavedText(const QString &what, std::exception_ptr failure)
{
    return sentence(what, saveFailureReason(failure));
}

} // namespace ferovine
