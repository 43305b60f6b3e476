/*
 * Passes file operations on to the platform layer and turns its SystemError into the core's Error.
 * Writes, data flushes, replacements and directory flushes first look for a test hook, while
 * reads, truncation, deletion and locking go straight to the platform. The hooks are one shared
 * immutable set, so each operation takes its own reference and works with that set to its end.
 */
#include "fileio.h"

#include "models/error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace ferovine::fileio {

namespace {

std::mutex hooksMutex;
std::shared_ptr<const Hooks> hooks;

// The mutex covers only the copy of the pointer. The caller's reference keeps the set alive even
// if setHooksForTesting replaces it during the call.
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

// The path as the system's layer takes it: the local encoding on POSIX
// systems (as every other file of the program), UTF-8 on Windows.
std::string native(const QString &path)
{
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// Runs one call of the system's layer, turning its failure into the core's Error.
template<typename Call>
auto translated(Call &&call) -> decltype(call())
{
    try {
        return call();
    } catch (const platform::SystemError &e) {
        throw Error(QString::fromUtf8(e.what()), e.code());
    }
}

} // namespace

FileHandle openFile(const QString &path, OpenMode mode)
{
    return translated([&] { return platform::openFile(native(path), mode); });
}

void closeFile(FileHandle file) { platform::closeFile(file); }

qint64 fileSize(FileHandle file, const QString &path)
{
    return translated([&] { return platform::fileSize(file, native(path)); });
}

QByteArray readAll(FileHandle file, qint64 size, const QString &path)
{
    // The buffer starts uninitialized, so it must be cut to the bytes really read; a file shorter
    // than `size` would otherwise end in garbage.
    QByteArray data(size, Qt::Uninitialized);
    const qint64 got = readAt(file, data.data(), size, 0, path);
    data.truncate(got);
    return data;
}

qint64 readAt(FileHandle file, char *data, qint64 size, qint64 offset, const QString &path)
{
    return translated([&] { return platform::readAt(file, data, size, offset, native(path)); });
}

void writeAt(FileHandle file, const char *data, qint64 size, qint64 offset, const QString &path)
{
    const auto h = currentHooks();
    qint64 done = 0;
    // If 10 bytes are to go to offset 100 and the first call writes 4, the next one writes 6 at
    // offset 104. A failure leaves the bytes already written in the file.
    while (done < size) {
        int error = 0;
        qint64 n;
        if (h && h->write) {
            n = h->write(file, data + done, size - done, offset + done);
            // errno is read directly after the hook, before another call can change it; the
            // platform call hands its error back in `error` instead.
            error = n < 0 ? errno : 0;
        } else {
            n = platform::writeSomeAt(file, data + done, size - done, offset + done, error);
        }
        if (n < 0) {
            // An interrupted call wrote nothing and is simply repeated.
            if (error == EINTR)
                continue;
            fail("Could not write", path, error);
        }
        // No progress and no error would loop forever, so it is reported as an I/O error.
        if (n == 0)
            fail("Could not write", path, EIO);
        done += n;
    }
}

void syncData(FileHandle file, const QString &path)
{
    const auto h = currentHooks();
    int error;
    // The hook reports through errno, whereas the platform call returns the error number itself,
    // with 0 for success.
    if (h && h->sync)
        error = h->sync(file) == 0 ? 0 : errno;
    else
        error = platform::syncData(file);
    if (error != 0)
        fail("Could not flush", path, error);
}

void truncate(FileHandle file, qint64 size, const QString &path)
{
    translated([&] { platform::truncate(file, size, native(path)); });
}

// The hook returns nothing, so a test cannot report a failure through its result here.
void syncDirectory(const QString &dir)
{
    const auto h = currentHooks();
    if (h && h->syncDirectory)
        h->syncDirectory(dir);
    else
        platform::syncDirectory(native(dir));
}

bool exists(const QString &path) { return platform::exists(native(path)); }

void rename(const QString &from, const QString &to)
{
    const auto h = currentHooks();
    if (h && h->replace) {
        if (h->replace(from, to) != 0)
            fail("Could not rename", from, errno);
        return;
    }
    translated([&] { platform::replace(native(from), native(to)); });
}

void removeIfExists(const QString &path)
{
    translated([&] { platform::removeIfExists(native(path)); });
}

FileHandle tryLock(const QString &lockPath)
{
    return translated([&] { return platform::tryLock(native(lockPath)); });
}

void setHooksForTesting(Hooks h)
{
    std::lock_guard lock(hooksMutex);
    // Must be computed before `h` is moved from. A partly filled set replaces only the calls it
    // defines; a wholly empty one resets the pointer.
    const bool any = h.write || h.sync || h.replace || h.syncDirectory;
    hooks = any ? std::make_shared<const Hooks>(std::move(h)) : nullptr;
}

} // namespace ferovine::fileio
