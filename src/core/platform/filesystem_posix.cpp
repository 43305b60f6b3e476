/*
 * Carries out the file operations with POSIX calls on plain descriptors. Reads and writes pass
 * their own offset, so they neither use nor move the descriptor's file position. Most failures go
 * through fail(), which throws with the errno value, while writeSomeAt and syncData hand the code
 * back to the caller. The lock relies on flock together with a check that the locked file is still
 * the one at the path.
 */
#include "filesystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferovine::platform {

namespace {

[[noreturn]] void fail(const char *what, const std::string &path, int code)
{
    throw SystemError(std::string(what) + ' ' + path + ": " + std::strerror(code), code);
}

int flagsOf(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadOnly: return O_RDONLY;
    case OpenMode::ReadWrite: return O_RDWR;
    case OpenMode::ReadWriteCreate: return O_RDWR | O_CREAT;
    case OpenMode::WriteCreateTruncate: return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::WriteCreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

int fd(FileHandle file) { return int(file); }

} // namespace

FileHandle openFile(const std::string &path, OpenMode mode)
{
    int result;
    do {
        // O_CLOEXEC keeps the descriptor, and any flock held through it, from passing to a program
        // started by exec.
        result = ::open(path.c_str(), flagsOf(mode) | O_CLOEXEC, 0644);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        fail("Could not open", path, errno);
    return result;
}

void closeFile(FileHandle file)
{
    if (file >= 0)
        ::close(fd(file));
}

std::int64_t fileSize(FileHandle file, const std::string &path)
{
    struct stat st;
    if (::fstat(fd(file), &st) != 0)
        fail("Could not read the size of", path, errno);
    return st.st_size;
}

std::int64_t readAt(FileHandle file, char *data, std::int64_t size, std::int64_t offset,
                    const std::string &path)
{
    std::int64_t done = 0;
    // pread may return less than asked before the end of the file, so reading goes on until size
    // is reached or it returns 0. With 100 bytes asked and 60 left in the file, the passes give 60
    // then 0, and 60 is returned.
    while (done < size) {
        const ssize_t n = ::pread(fd(file), data + done, size_t(size - done), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Could not read", path, errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t writeSomeAt(FileHandle file, const char *data, std::int64_t size, std::int64_t offset,
                         int &error)
{
    ssize_t n;
    do {
        n = ::pwrite(fd(file), data, size_t(size), offset);
    } while (n < 0 && errno == EINTR);
    // Read errno only after a failure, since a successful call leaves an old value there.
    error = n < 0 ? errno : 0;
    return n;
}

int syncData(FileHandle file) { return ::fdatasync(fd(file)) == 0 ? 0 : errno; }

void truncate(FileHandle file, std::int64_t size, const std::string &path)
{
    int rc;
    do {
        rc = ::ftruncate(fd(file), size);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        fail("Could not cut", path, errno);
}

void syncDirectory(const std::string &dir)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return; // best effort: the entry itself is in place
    ::fsync(dirFd);
    ::close(dirFd);
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void replace(const std::string &from, const std::string &to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail("Could not rename", from, errno);
}

void removeIfExists(const std::string &path)
{
    // A file already gone counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        fail("Could not delete", path, errno);
}

FileHandle tryLock(const std::string &lockPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int lockFd = int(openFile(lockPath, OpenMode::WriteCreateTruncate));
        if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, because close() may overwrite errno.
            const int error = errno;
            ::close(lockFd);
            if (error == EWOULDBLOCK)
                return noFile;
            fail("Could not lock", lockPath, error);
        }
        // Between the open and the flock, the previous holder may have deleted the file and
        // another process created a new one. The lock would then sit on an unlinked file and
        // exclude nobody, so device and inode must match those at the path; otherwise the
        // descriptor is closed and the next attempt opens the path again.
        struct stat held;
        struct stat current;
        if (::fstat(lockFd, &held) == 0 && ::stat(lockPath.c_str(), &current) == 0 &&
            held.st_dev == current.st_dev && held.st_ino == current.st_ino)
            return lockFd;
        ::close(lockFd);
    }
    // Reached only after 100 attempts that each locked a file no longer confirmed at its path.
    fail("Could not lock", lockPath, EAGAIN);
}

} // namespace ferovine::platform
