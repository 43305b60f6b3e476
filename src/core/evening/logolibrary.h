#pragma once

#include <QString>
#include <optional>

namespace ferovine {

// The copies of the logo pictures (the association's and the partners'): a
// folder of their own inside the data folder, so that the preferences keep
// paths that stay valid and a removal never touches a file elsewhere on the
// computer.
class LogoLibrary {
public:
    static inline const QString FolderName = QStringLiteral("Ferovine logos");

    explicit LogoLibrary(QString dataFolder);

    QString folder() const;
    // Copies the picture `source` into the folder under a free name
    // ("club.png", then "club (2).png", ...): the copy never replaces a file.
    // Its path, or nothing when `source` is empty (nothing chosen), is not a
    // file, or cannot be copied.
    std::optional<QString> copyIn(const QString &source) const;
    // True when `path` lies in the folder.
    bool holds(const QString &path) const;
    // Deletes `path` when it is one of the copies; does nothing otherwise.
    void remove(const QString &path) const;

private:
    QString m_folder;
};

} // namespace ferovine
