#include "savefailure.h"

#include "models/error.h"

#include <cerrno>

namespace ferovine {

QString saveFailureReason(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const Error *>(&failure)) {
        switch (error->systemError()) {
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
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
        default:
            break;
        }
        return error->message();
    }
    return QString::fromLocal8Bit(failure.what());
}

QString saveFailureReason(std::exception_ptr failure)
{
    try {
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
