/*
 * Finds the documents folder and makes sure it exists before handing out its path.
 */
#include "documentsdir.h"

#include "models/error.h"

#include <QDir>
#include <QStandardPaths>

namespace ferovine {

QString documentsDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        throw Error(QStringLiteral("dossier des documents introuvable"));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(dir))
        throw Error(QStringLiteral("impossible de créer le dossier des documents %1").arg(dir));
    return dir;
}

} // namespace ferovine
