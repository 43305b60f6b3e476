/*
 * Keeps the app's own copies of logo pictures in one folder and deletes them on request. The only
 * state is the folder's path, so each call looks at the disk afresh. A copy gets a free name
 * first, and the path returned is what the caller must keep to find or remove it later.
 */
#include "evening/logolibrary.h"

#include "shell/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ferovine {

namespace {

// "name.png", then "name (2).png", "name (3).png", ... : the first name not taken in `dir`.
QString freeFileName(const QDir &dir, const QString &fileName)
{
    if (!dir.exists(fileName))
        return dir.filePath(fileName);
    const QFileInfo info(fileName);
    // "club (2).png" taken again goes on as "club (3).png".
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    // Only the last extension is cut off: "my.club.png" gives the base "my.club" and the suffix
    // "png".
    QString base = info.completeBaseName();
    if (const auto match = numbered.match(base); match.hasMatch())
        base = match.captured(1);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Counting restarts at 2, so a gap left by a deleted copy is filled before a higher number is
    // used.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return dir.filePath(candidate);
    }
}

} // namespace

LogoLibrary::LogoLibrary(QString dataFolder)
    : m_folder(QDir(dataFolder).filePath(FolderName))
{
}

QString LogoLibrary::folder() const
{
    return m_folder;
}

std::optional<QString> LogoLibrary::copyIn(const QString &source) const
{
    if (source.isEmpty()) // the file dialog was cancelled
        return std::nullopt;
    const QFileInfo info(source);
    if (!info.isFile()) {
        qCWarning(lcShell) << "Not a picture file:" << source;
        return std::nullopt;
    }
    QDir dir(m_folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        qCWarning(lcShell) << "Cannot create the logos folder" << dir.path();
        return std::nullopt;
    }
    const QString target = freeFileName(dir, info.fileName());
    // QFile::copy refuses an existing target, so a file created since the name was picked makes
    // the copy fail instead of being overwritten.
    if (!QFile::copy(source, target)) {
        qCWarning(lcShell) << "Cannot copy" << source << "to" << target;
        return std::nullopt;
    }
    return target;
}

bool LogoLibrary::holds(const QString &path) const
{
    const QFileInfo info(path);
    // canonicalPath() resolves symbolic links, and is empty for a missing folder. Testing that the
    // file exists first keeps two missing folders from comparing equal. Only the direct parent
    // counts, so a file in a subfolder is not held.
    return !path.isEmpty() && info.exists()
           && info.absoluteDir().canonicalPath() == QDir(m_folder).canonicalPath();
}

void LogoLibrary::remove(const QString &path) const
{
    // Only our own copies are deleted, never a file elsewhere on the computer.
    if (!holds(path))
        return;
    if (!QFile::remove(path))
        qCWarning(lcShell) << "Cannot delete the logo" << path;
}

} // namespace ferovine
