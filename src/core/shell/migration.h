#pragma once

#include <QString>
#include <functional>

namespace ferovine {

// The platform services that the migration uses; tests replace them.
struct MigrationHooks {
    // The documents folder; throws ferovine::Error when there is none.
    std::function<QString()> documentsDir;
    // Renames a file without replacing an existing one; returns an empty
    // text on success, else the reason.
    std::function<QString(const QString &from, const QString &to)> renameFile;
    // Shows the start-up error dialog.
    std::function<void(const QString &message)> showError;

    // The real documents folder, file system and dialog.
    static MigrationHooks platform();
};

// Box names used by earlier versions, and the current ones.
inline const QString kOldCardsBoxName = QStringLiteral("cardBox_v1.01");
inline const QString kOldGamesBoxName = QStringLiteral("gameBox_v1.00");

// Renames the box files left under older names so that the current version
// finds the old data, and logs each step. Never throws: a failed renaming is
// logged and the other box is still handled; any other failure is logged with
// a stack trace and shown in the start-up error dialog.
void _handleMigration(const MigrationHooks &hooks = MigrationHooks::platform());

// Renames with QFile::rename, which never replaces an existing file.
QString renameFileNoReplace(const QString &from, const QString &to);

} // namespace ferovine
