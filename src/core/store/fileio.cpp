#include "fileio.h"

#include "models/error.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferovine::fileio {

namespace {

std::mutex hooksMutex;
std::shared_ptr<const Hooks> hooks;

std::shared_ptr<const Hooks> currentHooks()
{
    std::lock_guard lock(hooksMutex);
    return hooks;
}

[[noreturn]] void fail(const char *what, const QString &path, int error)
{
    throw Error(QStringLiteral("%1 %2: %3")
                    .arg(QLatin1StringView(what), path, QString::fromLocal8Bit(std::strerror(error))),
                error);
}

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

} // namespace

int openFile(const QString &path, int flags, int mode)
{
    int fd;
    do {
        fd = ::open(encoded(path).constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fail("Could not open", path, errno);
    return fd;
}

void closeFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

qint64 fileSize(int fd, const QString &path)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail("Could not read the size of", path, errno);
    return st.st_size;
}

QByteArray readAll(int fd, qint64 size, const QString &path)
{
    QByteArray data(size, Qt::Uninitialized);
    const qint64 got = readAt(fd, data.data(), size, 0, path);
    data.truncate(got);
    return data;
}

qint64 readAt(int fd, char *data, qint64 size, qint64 offset, const QString &path)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), offset + done);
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

void writeAt(int fd, const char *data, qint64 size, qint64 offset, const QString &path)
{
    const auto h = currentHooks();
    qint64 done = 0;
    while (done < size) {
        const qint64 n = h && h->write
                             ? h->write(fd, data + done, size - done, offset + done)
                             : qint64(::pwrite(fd, data + done, size_t(size - done), offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Could not write", path, errno);
        }
        if (n == 0)
            fail("Could not write", path, EIO);
        done += n;
    }
}

void syncData(int fd, const QString &path)
{
    const auto h = currentHooks();
    const int rc = h && h->sync ? h->sync(fd) : ::fdatasync(fd);
    if (rc != 0)
        fail("Could not flush", path, errno);
}

void truncate(int fd, qint64 size, const QString &path)
{
    int rc;
    do {
        rc = ::ftruncate(fd, size);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        fail("Could not cut", path, errno);
}

void syncDirectory(const QString &dir)
{
    const int fd = ::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // best effort: the entry itself is in place
    ::fsync(fd);
    ::close(fd);
}

bool exists(const QString &path)
{
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0;
}

void rename(const QString &from, const QString &to)
{
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        fail("Could not rename", from, errno);
}

void removeIfExists(const QString &path)
{
    if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
        fail("Could not delete", path, errno);
}

int tryLock(const QString &lockPath)
{
    // The holder deletes the lock file before it lets go of the lock, so a
    // lock taken on a file that is no longer at its path is stale: retry.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = openFile(lockPath, O_WRONLY | O_CREAT | O_TRUNC);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return -1;
            fail("Could not lock", lockPath, error);
        }
        struct stat held;
        struct stat current;
        if (::fstat(fd, &held) == 0 && ::stat(encoded(lockPath).constData(), &current) == 0 &&
            held.st_dev == current.st_dev && held.st_ino == current.st_ino)
            return fd;
        ::close(fd);
    }
    fail("Could not lock", lockPath, EAGAIN);
}

void setHooksForTesting(Hooks h)
{
    std::lock_guard lock(hooksMutex);
    hooks = (h.write || h.sync) ? std::make_shared<const Hooks>(std::move(h)) : nullptr;
}

} // namespace ferovine::fileio
