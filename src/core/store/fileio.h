#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace ferovine::fileio {

// Thin POSIX wrappers for the box files. Every failure throws Error with the
// operation, the path and the system's reason.

// open(2) with O_CLOEXEC added.
int openFile(const QString &path, int flags, int mode = 0644);
void closeFile(int fd);
qint64 fileSize(int fd, const QString &path);
// The first `size` bytes of the file, in one buffer.
QByteArray readAll(int fd, qint64 size, const QString &path);
// Reads exactly `size` bytes at `offset`; returns fewer only at the end of the file.
qint64 readAt(int fd, char *data, qint64 size, qint64 offset, const QString &path);
// Writes all bytes at `offset`, retrying short writes.
void writeAt(int fd, const char *data, qint64 size, qint64 offset, const QString &path);
// Flushes the file's data (and the size) to the disk.
void syncData(int fd, const QString &path);
void truncate(int fd, qint64 size, const QString &path);
// Makes a created, renamed or deleted entry of `dir` durable.
void syncDirectory(const QString &dir);
bool exists(const QString &path);
void rename(const QString &from, const QString &to);
// Deletes the file if it exists.
void removeIfExists(const QString &path);

// Opens (creating and emptying) the lock file and takes an exclusive lock on
// it without waiting. Returns -1 when another process holds it.
int tryLock(const QString &lockPath);

// Replaces the writes and data flushes of the box files, for tests that
// inject failures. Empty functions restore the system calls. Set only while
// no box is writing.
struct Hooks {
    std::function<qint64(int fd, const char *data, qint64 size, qint64 offset)> write;
    std::function<int(int fd)> sync;
};
void setHooksForTesting(Hooks hooks);

} // namespace ferovine::fileio
