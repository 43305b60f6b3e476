#pragma once

#include "platform/filesystem.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace ferovine::fileio {

// The box files through the system's file layer (platform/filesystem.h). Every
// failure throws Error with the operation, the path, the system's reason and its
// errno value.

using FileHandle = platform::FileHandle;
using platform::noFile;
using platform::OpenMode;

FileHandle openFile(const QString &path, OpenMode mode);
void closeFile(FileHandle file);
qint64 fileSize(FileHandle file, const QString &path);
// The first `size` bytes of the file, in one buffer.
QByteArray readAll(FileHandle file, qint64 size, const QString &path);
// Reads exactly `size` bytes at `offset`; returns fewer only at the end of the file.
qint64 readAt(FileHandle file, char *data, qint64 size, qint64 offset, const QString &path);
// Writes all bytes at `offset`, retrying short writes.
void writeAt(FileHandle file, const char *data, qint64 size, qint64 offset, const QString &path);
// Flushes the file's data (and the size) to the disk.
void syncData(FileHandle file, const QString &path);
void truncate(FileHandle file, qint64 size, const QString &path);
// Makes a created, renamed or deleted entry of `dir` durable.
void syncDirectory(const QString &dir);
bool exists(const QString &path);
// Moves `from` over `to`, replacing it atomically.
void rename(const QString &from, const QString &to);
// Deletes the file if it exists.
void removeIfExists(const QString &path);

// Opens (creating) the lock file and takes an exclusive lock on it without
// waiting. Returns noFile when another process holds it.
FileHandle tryLock(const QString &lockPath);

// Replaces the writes, data flushes, replacements and folder flushes of the
// box files, for tests that inject failures or record what reaches the disk.
// A hook reports a failure as -1 (write) or non-zero (sync, replace) with
// errno set. Empty functions restore the system's. Set only while no box is
// writing.
struct Hooks {
    std::function<qint64(FileHandle file, const char *data, qint64 size, qint64 offset)> write;
    std::function<int(FileHandle file)> sync;
    std::function<int(const QString &from, const QString &to)> replace;
    std::function<void(const QString &dir)> syncDirectory;
};
void setHooksForTesting(Hooks hooks);

} // namespace ferovine::fileio
