#pragma once

#include "boxkey.h"
#include "fileio.h"
#include "value.h"

#include <QList>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>

namespace ferovine {

class AdapterRegistry;
struct BoxStoreState;
struct BoxCut;
class AdapterTable;

// One open box: a persistent map from keys to values kept in one file of
// frames. Every value is held in memory. Safe to use from several threads:
// writes are serialised and each returns once its frames are on the disk;
// reads never wait for the disk.
class Box {
public:
    ~Box();
    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    const QString &name() const { return m_name; }
    const QString &filePath() const { return m_path; }

    // False once the box has been closed or its files deleted.
    bool isOpen() const { return !m_closed.load(); }

    // All current values in key order. Throws Error once closed, as every
    // operation below does.
    QList<Value> values() const;
    // The records of type T among the values, in key order.
    template <class T> QList<std::shared_ptr<T>> valuesOf() const
    {
        QList<std::shared_ptr<T>> out;
        for (const Value &v : values())
            if (auto r = v.record<T>())
                out.append(std::move(r));
        return out;
    }
    QList<BoxKey> keys() const;
    qsizetype count() const;
    // The value under `key`, or nothing when the key is not in the box.
    std::optional<Value> get(const BoxKey &key) const;
    bool contains(const BoxKey &key) const;

    // Stores one value: putMany with one entry.
    void put(const BoxKey &key, const Value &value);
    // Stores several values in one append. A card or prize that is already
    // stored under another box name or key is refused before anything changes.
    void putMany(const QList<std::pair<BoxKey, Value>> &entries);
    // Stores values without waiting for the disk: the frames are written at
    // once (a killed program keeps them) and flushed with the next durable
    // write of the box, by sync(), or whenever the system writes its cache
    // back. For values a power cut may lose because they can be worked out
    // again, such as the cards of a sale whose journal entry is durable.
    void putManyUnflushed(const QList<std::pair<BoxKey, Value>> &entries);
    // Waits until every frame written so far is on the disk.
    void sync();
    // Deletes one key: removeMany with one key.
    void remove(const BoxKey &key);
    // Deletes several keys in one append; keys not in the box are ignored.
    void removeMany(const QList<BoxKey> &keys);

    // Waits for pending work, then closes the file and deletes the lock file.
    // Closing a closed box does nothing.
    void close();

    // Superseded and deleted entries since the file was loaded or compacted.
    int deletedEntries() const;
    // Length of the file as far as it holds valid frames.
    qint64 fileLength() const;

    // Copies the current frames to a fresh file that replaces the box file.
    // Does nothing when there is nothing to drop. Called after writes when
    // more than 60 entries and more than 15 % of the live ones are dropped.
    void compact();

private:
    friend class BoxStore;

    struct Entry {
        Value value;
        qint64 offset = 0;
        quint32 length = 0;
    };
    struct Undo {
        BoxKey key;
        std::optional<Entry> previous;
    };
    struct LinkUndo {
        std::optional<BoxLink> *link;
        std::optional<BoxLink> previous;
    };

    Box(QString name, QString dir, std::shared_ptr<AdapterRegistry> registry,
        std::weak_ptr<BoxStoreState> store);
    // Steps of opening: the lock, the compaction file, reading the frames.
    void load();
    // Closes handles and, when `deleteFiles`, removes the box file and its
    // compaction file; then deletes the lock file.
    void shutDown(bool deleteFiles);
    void checkOpen() const;
    // Copies the bytes from `from` to the end durably to a cut file beside
    // the box; throws Error (nothing cut then) when it cannot.
    BoxCut setAsideTail(const QByteArray &data, qint64 from, const AdapterTable &adapters) const;
    void reportCut(const BoxCut &cut) const;
    void putEntries(const QList<std::pair<BoxKey, Value>> &entries, bool flush);
    void applyFrames(const QByteArray &buffer, const QList<std::pair<BoxKey, quint32>> &frames,
                     std::vector<Undo> &undo, int deletedBefore, std::vector<LinkUndo> &links,
                     bool flush = true);
    void revert(std::vector<Undo> &undo, int deletedBefore);
    void compactLocked();
    bool needsCompaction() const;

    const QString m_name;
    const QString m_dir;
    const QString m_path;
    const QString m_compactPath;
    const QString m_lockPath;
    const std::shared_ptr<AdapterRegistry> m_registry;
    const std::weak_ptr<BoxStoreState> m_store;

    // Held by writes, compaction and closing; taken before m_indexMutex.
    mutable std::mutex m_writeMutex;
    mutable std::shared_mutex m_indexMutex;
    std::map<BoxKey, Entry> m_index;
    int m_deleted = 0;
    qint64 m_appendPos = 0;
    fileio::FileHandle m_fd = fileio::noFile;
    fileio::FileHandle m_lockFd = fileio::noFile;
    // Set when a compaction failed: no further attempt until the box is opened again.
    bool m_compactionBlocked = false;
    std::atomic<bool> m_closed{false};
};

} // namespace ferovine
