#pragma once

#include "store/fileio.h"

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace ferovine::test {

// The name of the file that `fd` is open on (Linux), for hooks that treat
// files differently; empty when it cannot be told.
inline QString fileNameOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? QFileInfo(QString::fromLocal8Bit(target, int(n))).fileName() : QString();
}

// While alive, every write of a box file fails as on a full disk (ENOSPC),
// or every data flush fails with an I/O error (EIO). Half of a write may
// reach the file first, as on a real disk. Restores the system calls when
// it goes. Use it only while no box is writing on another thread.
class FailingDisk {
public:
    enum class Fault { FullDisk, FailedFlush };

    explicit FailingDisk(Fault fault = Fault::FullDisk)
    {
        fileio::Hooks hooks;
        if (fault == Fault::FullDisk) {
            hooks.write = [](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
                if (size > 1 && ::pwrite(fd, data, size_t(size / 2), offset) < 0)
                    return -1;
                errno = ENOSPC;
                return -1;
            };
        } else {
            hooks.sync = [](int) {
                errno = EIO;
                return -1;
            };
        }
        fileio::setHooksForTesting(std::move(hooks));
    }
    ~FailingDisk() { fileio::setHooksForTesting({}); }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;
};

} // namespace ferovine::test
