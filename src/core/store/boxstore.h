#pragma once

#include "box.h"
#include "boxcut.h"
#include "typeadapter.h"

#include <QList>
#include <QString>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace ferovine {

// The open boxes and those being opened, shared with the boxes so that a
// box closed on its own leaves the table.
struct BoxStoreState {
    std::mutex mutex;
    QString directory;
    std::map<QString, std::shared_ptr<Box>> open;
    std::map<QString, std::shared_future<std::shared_ptr<Box>>> opening;
    // Boxes cut back at a damaged frame since the store was made, and who
    // wants to hear of the next ones (called on the opening thread).
    QList<BoxCut> cuts;
    std::function<void(const BoxCut &)> cutListener;
};

// The error of opening or deleting a box that another process has open.
[[noreturn]] void throwBoxInUse(const QString &name);

// Keeps named boxes in one directory: the box file "<name>.box", its
// compaction file "<name>.boxc" while a compaction runs, and the lock file
// "<name>.lock" while the box is open. Thread-safe.
class BoxStore {
public:
    // The store's name in the start-up log.
    static constexpr const char *Name = "BoxStore";
    static constexpr const char *FileExtension = ".box";
    static constexpr const char *LockExtension = ".lock";

    BoxStore();
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // Remembers the directory of the box files; touches no file.
    void setDirectory(const QString &dir);
    QString directory() const;

    // Adds an adapter under its record type id. Throws Error for an id
    // outside 0 to 223 or an id already taken.
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
    std::shared_ptr<const AdapterTable> adapters() const;

    // Opens the box `name` (turned to lower case), or returns it if it is open
    // or being opened by another thread. Throws Error when no directory is
    // set, the box is open in another process, or a frame cannot be decoded.
    std::shared_ptr<Box> open(const QString &name);
    bool isOpen(const QString &name) const;
    // The open box of that name; throws Error when there is none.
    std::shared_ptr<Box> openedBox(const QString &name) const;
    // Closes every open box and waits until all are closed.
    void closeAll();
    // Removes the box's files; an open box is closed first. Throws Error when
    // another process has the box open.
    void deleteFiles(const QString &name);

    // The boxes that opening cut back at a damaged frame since this store
    // was made, each with the file that keeps the bytes cut (boxcut.h).
    QList<BoxCut> cuts() const;
    // Called with every later cut, on the thread that opens the box.
    void setCutListener(std::function<void(const BoxCut &)> listener);

    // The name as boxes are kept: lower case.
    static QString normalizedName(const QString &name);
    // The box file of `name` in the store's directory.
    QString boxFilePath(const QString &name) const;

private:
    QString checkedDirectory() const;

    std::shared_ptr<BoxStoreState> m_state;
    std::shared_ptr<AdapterRegistry> m_registry;
};

} // namespace ferovine
