/*
 * Keeps a key-to-value box in memory and records each change as a frame appended to a file, so
 * reads touch no disk. load() takes the lock file, replays the frames into an ordered index, and
 * has to succeed before the box is used. A write encodes its frames, changes the index, then
 * appends; a failed append is rolled back. Replaced and removed entries stay in the file as dead
 * frames until compaction copies the live ones to a new file. Writers queue on m_writeMutex and
 * then take m_indexMutex for short spells, in that order, while value and key reads share
 * m_indexMutex alone.
 */
#include "box.h"

#include "boxcut.h"
#include "boxstore.h"
#include "fileio.h"
#include "frame.h"
#include "models/error.h"
#include "storelog.h"
#include "typeadapter.h"
#include "valuewriter.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <algorithm>
#include <vector>

namespace ferovine {

namespace {

// Compaction reads and writes through buffers of this size.
constexpr qint64 CopyChunk = 64000;

const QString &closedMessage()
{
    static const QString text = QStringLiteral("Box has already been closed.");
    return text;
}

} // namespace

// Only works out the paths; no file is touched before load(). m_path is built from m_dir and
// m_name, and m_compactPath from m_path, so the class has to declare them in that order: members
// are initialised in declaration order, not in the order of this list.
Box::Box(QString name, QString dir, std::shared_ptr<AdapterRegistry> registry,
         std::weak_ptr<BoxStoreState> store)
    : m_name(std::move(name)),
      m_dir(std::move(dir)),
      m_path(QDir(m_dir).filePath(m_name + QLatin1StringView(BoxStore::FileExtension))),
      m_compactPath(m_path + QLatin1Char('c')),
      m_lockPath(QDir(m_dir).filePath(m_name + QLatin1StringView(BoxStore::LockExtension))),
      m_registry(std::move(registry)),
      m_store(std::move(store))
{
}

// Does nothing after close(), which leaves both handles at noFile. An Error is logged here because
// an exception that escapes a destructor ends the program.
Box::~Box()
{
    if (m_fd != fileio::noFile || m_lockFd != fileio::noFile) {
        try {
            shutDown(false);
        } catch (const Error &e) {
            qCWarning(lcStore) << "Closing box" << m_name << "failed:" << e.message();
        }
    }
}

// Takes neither m_writeMutex nor m_indexMutex, so no other thread may use the box until this
// returns. On failure after the lock was obtained, everything opened is given back and the box
// counts as closed.
void Box::load()
{
    if (!QDir().mkpath(m_dir))
        throw Error(QStringLiteral("Could not create the directory %1.").arg(m_dir));

    // The lock comes first, so that a copy of the program that finds the box
    // in use never touches the files of the one that holds it.
    m_lockFd = fileio::tryLock(m_lockPath);
    if (m_lockFd == fileio::noFile)
        throwBoxInUse(m_name);

    try {
        const bool haveBox = fileio::exists(m_path);
        const bool haveCompacted = fileio::exists(m_compactPath);
        if (haveBox && haveCompacted) {
            // A compaction was cut short before its rename: the box file is whole.
            fileio::removeIfExists(m_compactPath);
        } else if (!haveBox && haveCompacted) {
            // Only the compacted copy is left, so its rename is finished now. This has to come
            // before the open below, which would otherwise create an empty box file beside the
            // real data.
            qCInfo(lcStore, "Restoring compacted file.");
            fileio::rename(m_compactPath, m_path);
            fileio::syncDirectory(m_dir);
        }
        m_fd = fileio::openFile(m_path, fileio::OpenMode::ReadWriteCreate);
        if (!haveBox && !haveCompacted)
            fileio::syncDirectory(m_dir);

        // The whole file is held in one buffer until the end of the load, because a damaged tail
        // is copied out of it after the scan.
        const QByteArray data = fileio::readAll(m_fd, fileio::fileSize(m_fd, m_path), m_path);
        const auto table = m_registry->table();
        // Collect the current entries in a hash first and build the ordered
        // index once, from sorted keys: far cheaper than a tree insert per frame.
        struct Loaded {
            BoxKey key;
            Entry entry;
            bool live;
        };
        // `where` maps a key to its position in `loaded`. A removed entry is therefore marked dead
        // in place rather than erased, which would shift the positions after it.
        std::vector<Loaded> loaded;
        QHash<BoxKey, size_t> where;
        // A guess from the file size avoids most regrowth for record boxes.
        const size_t guess = size_t(std::min<qint64>(data.size() / 512, 1 << 20));
        // A file of 1 MiB reserves 2048 places; the cap of 1 << 20 keeps a huge file from
        // reserving without limit.
        loaded.reserve(guess);
        where.reserve(qsizetype(guess));
        const FrameScan scan =
            scanFrames(data.constData(), data.size(), *table, [&](DecodedFrame &&frame) {
                const auto it = where.constFind(frame.key);
                if (frame.value) {
                    Entry entry{std::move(*frame.value), frame.offset, frame.length};
                    if (it != where.cend()) {
                        // Counts one dead frame for each value replaced or removed, as
                        // putEntries() and removeMany() do. Writing a key twice and then removing
                        // it gives 2; removing a key that is not present adds nothing.
                        ++m_deleted;
                        loaded[*it].entry = std::move(entry);
                    } else {
                        where.insert(frame.key, loaded.size());
                        // The key is moved only now, after `where` has taken its copy.
                        loaded.push_back({std::move(frame.key), std::move(entry), true});
                    }
                } else if (it != where.cend()) {
                    ++m_deleted;
                    // If the same key is written again later, it gets a new element at the end,
                    // since `where` no longer knows this one.
                    loaded[*it] = {BoxKey(quint32(0)), {}, false};
                    where.erase(it);
                }
            });
        where.clear();
        // Sort on the first code units, packed into integers, before whole keys.
        struct Sorted {
            quint64 head[3];
            Loaded *loaded;
        };
        std::vector<Sorted> live;
        live.reserve(loaded.size());
        for (Loaded &l : loaded) {
            if (!l.live)
                continue;
            // head[0] puts number keys (0) before text keys (1). The heads have to agree with the
            // order of BoxKey, or the hints given to the index below would be wrong and each
            // insertion would cost a search.
            Sorted s{{0, 0, 0}, &l};
            if (l.key.isText()) {
                s.head[0] = 1;
                const QString &text = l.key.text();
                const qsizetype n = std::min<qsizetype>(text.size(), 8);
                // Packs four code units into each integer, the first in the highest bits. Adding 1
                // tells a character from the end of the text: "ab" gives 0x0062 0063 0000 0000,
                // which sorts before "abc" with 0x0062 0063 0064 0000.
                for (qsizetype i = 0; i < n; ++i)
                    s.head[1 + i / 4] |= quint64(text[i].unicode() + 1) << (16 * (3 - i % 4));
            } else {
                s.head[1] = l.key.number();
            }
            live.push_back(s);
        }
        std::sort(live.begin(), live.end(), [](const Sorted &a, const Sorted &b) {
            for (int i = 0; i < 3; ++i)
                if (a.head[i] != b.head[i])
                    return a.head[i] < b.head[i];
            // Reached when the heads are equal, as for two texts that share their first eight code
            // units.
            return a.loaded->key < b.loaded->key;
        });
        for (const Sorted &s : live)
            m_index.emplace_hint(m_index.end(), std::move(s.loaded->key), std::move(s.loaded->entry));
        if (scan.damaged) {
            qCInfo(lcStore, "Recovering corrupted box.");
            // What the cut drops may hold whole records behind the damage:
            // kept beside the box, on the disk, before anything is cut.
            const BoxCut cut = setAsideTail(data, scan.end, *table);
            fileio::truncate(m_fd, scan.end, m_path);
            fileio::syncData(m_fd, m_path);
            reportCut(cut);
        }
        // The next write starts right after the last frame that was read whole, which is also the
        // file's end once a damaged tail has been cut.
        m_appendPos = scan.end;

        // Records read from the file learn where they are stored, so that putEntries() can refuse
        // to store the same record a second time elsewhere.
        for (auto &[key, entry] : m_index) {
            if (const TypeAdapter *adapter = table->forValue(entry.value))
                if (auto *link = adapter->boxLink(entry.value))
                    *link = BoxLink{m_name, key.toString()};
        }
    } catch (...) {
        m_index.clear();
        fileio::closeFile(m_fd);
        m_fd = fileio::noFile;
        // A lock file that cannot be deleted is ignored, so that the caller receives the error
        // that stopped the load.
        try {
            fileio::removeIfExists(m_lockPath);
        } catch (const Error &) {
        }
        fileio::closeFile(m_lockFd);
        m_lockFd = fileio::noFile;
        m_closed = true;
        throw;
    }
}

void Box::checkOpen() const
{
    if (m_closed.load())
        throw Error(closedMessage());
}

// Copies the values in key order under the shared lock; the list stays usable when a writer
// changes the index afterwards.
QList<Value> Box::values() const
{
    std::shared_lock lock(m_indexMutex);
    checkOpen();
    QList<Value> out;
    out.reserve(qsizetype(m_index.size()));
    for (const auto &[key, entry] : m_index)
        out.append(entry.value);
    return out;
}

QList<BoxKey> Box::keys() const
{
    std::shared_lock lock(m_indexMutex);
    checkOpen();
    QList<BoxKey> out;
    out.reserve(qsizetype(m_index.size()));
    for (const auto &[key, entry] : m_index)
        out.append(key);
    return out;
}

qsizetype Box::count() const
{
    std::shared_lock lock(m_indexMutex);
    checkOpen();
    return qsizetype(m_index.size());
}

std::optional<Value> Box::get(const BoxKey &key) const
{
    std::shared_lock lock(m_indexMutex);
    checkOpen();
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return std::nullopt;
    return it->second.value;
}

bool Box::contains(const BoxKey &key) const
{
    std::shared_lock lock(m_indexMutex);
    checkOpen();
    return m_index.count(key) != 0;
}

// The number of dead frames since the last compaction. Unlike the other reads it does not throw on
// a closed box.
int Box::deletedEntries() const
{
    std::shared_lock lock(m_indexMutex);
    return m_deleted;
}

// Waits for a write in progress, because m_appendPos belongs to m_writeMutex. It also answers on a
// closed box.
qint64 Box::fileLength() const
{
    std::lock_guard lock(m_writeMutex);
    return m_appendPos;
}

void Box::put(const BoxKey &key, const Value &value) { putMany({{key, value}}); }

void Box::remove(const BoxKey &key) { removeMany({key}); }

void Box::putMany(const QList<std::pair<BoxKey, Value>> &entries) { putEntries(entries, true); }

// The new values can be read at once, but may be lost in a power cut until sync() or a later
// flushed write has returned.
void Box::putManyUnflushed(const QList<std::pair<BoxKey, Value>> &entries) { putEntries(entries, false); }

void Box::sync()
{
    checkOpen();
    std::lock_guard lock(m_writeMutex);
    // Checked again under the mutex: close() sets m_closed before it waits for m_writeMutex, so a
    // writer that passes this check keeps its file handle until it has finished.
    checkOpen();
    fileio::syncData(m_fd, m_path);
}

// Works in four stages: encode, link the records, change the index, append. Each stage undoes the
// earlier ones if it fails, so the entries of one call are stored together or not at all.
void Box::putEntries(const QList<std::pair<BoxKey, Value>> &entries, bool flush)
{
    checkOpen();
    if (entries.isEmpty())
        return;
    const auto table = m_registry->table();
    // Encode first: a value that cannot be written changes nothing.
    ValueWriter writer(*table);
    QList<std::pair<BoxKey, quint32>> frames;
    frames.reserve(entries.size());
    for (const auto &[key, value] : entries)
        frames.append({key, encodeFrame(writer, key, &value)});

    std::unique_lock lock(m_writeMutex);
    checkOpen();

    // Cards and prizes remember where they are stored; refuse a second place.
    std::vector<LinkUndo> links;
    for (const auto &[key, value] : entries) {
        const TypeAdapter *adapter = table->forValue(value);
        std::optional<BoxLink> *link = adapter ? adapter->boxLink(value) : nullptr;
        if (!link)
            continue;
        const QString keyText = key.toString();
        // Storing again under the same box and key is allowed; that is how a changed record is
        // saved. One record given under keys "a" and "b" in a single call is refused at "b", and
        // the link just set for "a" is taken back.
        if (*link && ((*link)->box != m_name || (*link)->key != keyText)) {
            const BoxLink held = **link;
            for (auto it = links.rbegin(); it != links.rend(); ++it)
                *it->link = it->previous;
            throw Error(QStringLiteral("This record is already stored in box \"%1\" under key \"%2\"; "
                                       "it cannot be stored in box \"%3\" under key \"%4\".")
                            .arg(held.box, held.key, m_name, keyText));
        }
        links.push_back({link, *link});
        *link = BoxLink{m_name, keyText};
    }

    std::vector<Undo> undo;
    undo.reserve(size_t(entries.size()));
    const int deletedBefore = m_deleted;
    {
        std::unique_lock index(m_indexMutex);
        for (const auto &[key, value] : entries) {
            auto [it, inserted] = m_index.try_emplace(key);
            if (inserted) {
                undo.push_back({key, std::nullopt});
            } else {
                undo.push_back({key, it->second});
                // Also counts a key given twice in this call: its first frame is dead as soon as
                // the second is written.
                ++m_deleted;
            }
            // Offset and length stay 0 until applyFrames() knows where the frame landed. Readers
            // already see the new value from here on.
            it->second = Entry{value, 0, 0};
        }
    }
    applyFrames(writer.buffer(), frames, undo, deletedBefore, links, flush);
}

void Box::removeMany(const QList<BoxKey> &keys)
{
    checkOpen();
    std::unique_lock lock(m_writeMutex);
    checkOpen();
    const auto table = m_registry->table();
    ValueWriter writer(*table);
    QList<std::pair<BoxKey, quint32>> frames;
    std::vector<Undo> undo;
    const int deletedBefore = m_deleted;
    {
        std::unique_lock index(m_indexMutex);
        for (const BoxKey &key : keys) {
            auto it = m_index.find(key);
            // Absent keys write no frame, and neither does the second mention of a key in the same
            // list. When nothing is left, the call returns without touching the file.
            if (it == m_index.end())
                continue;
            quint32 length;
            try {
                // A null value encodes a removal, which load() recognises by the frame having no
                // value.
                length = encodeFrame(writer, key, nullptr);
            } catch (...) {
                // revert() locks m_indexMutex itself, so holding it here would block this thread
                // for good.
                index.unlock();
                revert(undo, deletedBefore);
                throw;
            }
            frames.append({key, length});
            undo.push_back({key, std::move(it->second)});
            m_index.erase(it);
            ++m_deleted;
        }
    }
    if (frames.isEmpty())
        return;
    std::vector<LinkUndo> links;
    applyFrames(writer.buffer(), frames, undo, deletedBefore, links);
}

// Appends the encoded frames in one write and flushes them; on failure the
// file is cut back and the index and links are restored. Runs under m_writeMutex;
// without `flush` the frames are written but not waited for.
void Box::applyFrames(const QByteArray &buffer, const QList<std::pair<BoxKey, quint32>> &frames,
                      std::vector<Undo> &undo, int deletedBefore, std::vector<LinkUndo> &links,
                      bool flush)
{
    try {
        fileio::writeAt(m_fd, buffer.constData(), buffer.size(), m_appendPos, m_path);
        if (flush)
            fileio::syncData(m_fd, m_path);
    } catch (...) {
        try {
            // Removes whatever part of the frames reached the file. m_appendPos has not moved yet,
            // so the next write starts at the same place even if this cut fails.
            fileio::truncate(m_fd, m_appendPos, m_path);
        } catch (const Error &e) {
            qCWarning(lcStore) << "Could not cut back" << m_path << ":" << e.message();
        }
        revert(undo, deletedBefore);
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            *it->link = it->previous;
        throw;
    }
    {
        // With m_appendPos at 1000, frames of 120 and 80 bytes get offsets 1000 and 1120, and the
        // next write starts at 1200. A removed key is no longer in the index, so its frame only
        // moves the offset on.
        std::unique_lock index(m_indexMutex);
        qint64 offset = m_appendPos;
        for (const auto &[key, length] : frames) {
            // A key given twice in one call holds the value of its last frame.
            auto it = m_index.find(key);
            if (it != m_index.end()) {
                it->second.offset = offset;
                it->second.length = length;
            }
            offset += length;
        }
        m_appendPos = offset;
    }
    if (needsCompaction())
        compactLocked();
}

void Box::revert(std::vector<Undo> &undo, int deletedBefore)
{
    std::unique_lock index(m_indexMutex);
    // Undone from last to first because a key may occur twice. For a new key A written as v1 then
    // v2, the steps restore v1 and then erase A; the other way round, v1 would stay behind.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->previous)
            m_index.insert_or_assign(it->key, std::move(*it->previous));
        else
            m_index.erase(it->key);
    }
    m_deleted = deletedBefore;
}

bool Box::needsCompaction() const
{
    if (m_deleted <= 60)
        return false;
    // More than 60 dead frames and more than 15% of the live count are both needed: 61 dead frames
    // trigger with 406 live entries (0.1502) but not with 407 (0.1499). The empty case is tested
    // first to avoid a division by zero.
    return m_index.empty() || double(m_deleted) / double(m_index.size()) > 0.15;
}

void Box::compact()
{
    std::unique_lock lock(m_writeMutex);
    checkOpen();
    compactLocked();
}

// Runs under m_writeMutex, which keeps the file and the entry pointers below stable. Readers go on
// during the copy, as m_indexMutex is taken only to change the offsets at the end.
void Box::compactLocked()
{
    if (m_deleted == 0 || m_compactionBlocked)
        return;

    struct Item {
        qint64 offset;
        quint32 length;
        Entry *entry;
    };
    std::vector<Item> items;
    items.reserve(m_index.size());
    for (auto &[key, entry] : m_index)
        items.push_back({entry.offset, entry.length, &entry});
    // In file order the read window only moves forward, and neighbouring frames are served by a
    // single read.
    std::sort(items.begin(), items.end(),
              [](const Item &a, const Item &b) { return a.offset < b.offset; });

    fileio::FileHandle out = fileio::noFile;
    qint64 written = 0;
    try {
        out = fileio::openFile(m_compactPath, fileio::OpenMode::WriteCreateTruncate);
        QByteArray window;
        qint64 windowStart = 0;
        qint64 windowLength = 0;
        QByteArray pending;
        pending.reserve(2 * CopyChunk);
        for (const Item &item : items) {
            if (item.offset < windowStart ||
                item.offset + item.length > windowStart + windowLength) {
                // A frame longer than the usual chunk gets a window of its own size, so a frame is
                // never split between two reads.
                const qint64 want = std::max<qint64>(CopyChunk, item.length);
                window.resize(want);
                windowStart = item.offset;
                windowLength = fileio::readAt(m_fd, window.data(), want, item.offset, m_path);
                // Reading less than the window asked for is normal near the end of the file; only
                // a frame that is itself incomplete is an error.
                if (windowLength < item.length)
                    throw Error(QStringLiteral("Could not compact box: Unexpected EOF."));
            }
            pending.append(window.constData() + (item.offset - windowStart), item.length);
            if (pending.size() >= CopyChunk) {
                fileio::writeAt(out, pending.constData(), pending.size(), written, m_compactPath);
                written += pending.size();
                pending.resize(0);
            }
        }
        fileio::writeAt(out, pending.constData(), pending.size(), written, m_compactPath);
        written += pending.size();
        // The copy has to be on the disk before it takes the place of the old file; otherwise a
        // power cut could leave the new name on unfinished data.
        fileio::syncData(out, m_compactPath);
        fileio::closeFile(out);
        out = fileio::noFile;
        // Not every system replaces a file that is open (Windows refuses): the old
        // box is let go first, and taken back if the replacement fails.
        fileio::closeFile(m_fd);
        m_fd = fileio::noFile;
        fileio::rename(m_compactPath, m_path);
        fileio::syncDirectory(m_dir);
    } catch (...) {
        fileio::closeFile(out);
        // After one failure this box object does not try again, so later writes do not repeat a
        // copy that is likely to fail; compact() then returns without doing anything.
        m_compactionBlocked = true;
        if (m_fd == fileio::noFile)
            m_fd = fileio::openFile(m_path, fileio::OpenMode::ReadWrite);
        throw;
    }

    // The old file is gone; write on from the end of the new one.
    m_fd = fileio::openFile(m_path, fileio::OpenMode::ReadWrite);

    std::unique_lock index(m_indexMutex);
    // Live frames of 100, 40 and 60 bytes get offsets 0, 100 and 140, and the next write starts at
    // 200, whatever gaps lay between them before.
    qint64 offset = 0;
    for (const Item &item : items) {
        item.entry->offset = offset;
        offset += item.length;
    }
    m_appendPos = offset;
    m_deleted = 0;
}

void Box::close()
{
    // The exchange lets exactly one caller do the closing, even when several threads call at once.
    if (m_closed.exchange(true))
        return;
    // Dropped at the end of this call, after the box is shut down.
    std::shared_ptr<Box> keep;
    if (auto store = m_store.lock()) {
        std::lock_guard lock(store->mutex);
        const auto it = store->open.find(m_name);
        // The store may hold another box under this name by now; only the entry for this very
        // object is removed.
        if (it != store->open.end() && it->second.get() == this) {
            // The store's pointer may be the last one. Without this copy, erasing the entry would
            // destroy the box while its own method is still running.
            keep = std::move(it->second);
            store->open.erase(it);
        }
    }
    try {
        shutDown(false);
    } catch (const Error &e) {
        qCWarning(lcStore) << "Closing box" << m_name << "failed:" << e.message();
    }
}

// Waits for a write in progress, then closes the file before any deletion, since Windows does not
// normally delete an open file.
void Box::shutDown(bool deleteFiles)
{
    std::unique_lock lock(m_writeMutex);
    fileio::closeFile(m_fd);
    m_fd = fileio::noFile;
    {
        std::unique_lock index(m_indexMutex);
        m_index.clear();
    }
    // Delete the lock file while it is still locked, then let go of the lock.
    struct ReleaseLock {
        fileio::FileHandle &fd;
        ~ReleaseLock()
        {
            fileio::closeFile(fd);
            fd = fileio::noFile;
        }
    } release{m_lockFd};
    if (deleteFiles) {
        fileio::removeIfExists(m_path);
        fileio::removeIfExists(m_compactPath);
    }
    if (m_lockFd != fileio::noFile)
        fileio::removeIfExists(m_lockPath);
    if (deleteFiles)
        fileio::syncDirectory(m_dir);
}

// Saves everything from `from` to the end of the data: with 10000 bytes read and damage at 9700,
// the last 300. An exception leaves the box file uncut, because load() truncates only after this
// has returned.
BoxCut Box::setAsideTail(const QByteArray &data, qint64 from, const AdapterTable &adapters) const
{
    BoxCut cut;
    cut.boxName = m_name;
    cut.offset = from;
    cut.bytes = data.size() - from;
    cut.intactFrames = int(intactFrames(data.constData() + from, cut.bytes, adapters).size());
    cut.cutPath = cutFilePath(m_path, QDateTime::currentDateTime());
    const fileio::FileHandle fd = fileio::openFile(cut.cutPath, fileio::OpenMode::WriteCreateNew);
    try {
        fileio::writeAt(fd, data.constData() + from, cut.bytes, 0, cut.cutPath);
        fileio::syncData(fd, cut.cutPath);
    } catch (...) {
        fileio::closeFile(fd);
        // An incomplete copy is not left behind, where it could pass for the whole tail.
        fileio::removeIfExists(cut.cutPath);
        throw;
    }
    fileio::closeFile(fd);
    fileio::syncDirectory(m_dir);
    return cut;
}

void Box::reportCut(const BoxCut &cut) const
{
    qCWarning(lcStore).noquote() << cutNoticeText(cut);
    std::function<void(const BoxCut &)> listener;
    if (const auto store = m_store.lock()) {
        std::lock_guard lock(store->mutex);
        store->cuts.append(cut);
        listener = store->cutListener;
    }
    // Called after the store's mutex is released, so that a listener that takes this mutex does
    // not block itself.
    if (listener)
        listener(cut);
}

} // namespace ferovine
