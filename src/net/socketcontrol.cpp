/*
 * Goes below Qt's socket class to the system's own calls on its descriptor. Without a descriptor,
 * the functions do nothing or return 0 or -1.
 */
#include "net/socketcontrol.h"

#include <QAbstractSocket>
#include <algorithm>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <cerrno>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#endif

namespace ferovine::SocketControl {

qint64 unacknowledgedBytes(const QAbstractSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return 0;
#if defined(Q_OS_LINUX)
    int queued = 0;
    // A failed query counts as nothing held.
    if (::ioctl(int(fd), SIOCOUTQ, &queued) == 0 && queued > 0)
        return queued;
#elif defined(Q_OS_MACOS)
    int queued = 0;
    socklen_t size = sizeof queued;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_NWRITE, &queued, &size) == 0 && queued > 0)
        return queued;
#endif
    return 0;
}

qint64 sendNow(const QAbstractSocket &socket, const char *bytes, qint64 size)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return -1;
    qint64 sent = 0;
    while (sent < size) {
#ifdef Q_OS_WIN
        // The length is an int here, so a piece is capped at 1 GiB and the loop sends the rest.
        const int n = ::send(SOCKET(fd), bytes + sent, int(std::min<qint64>(size - sent, 1 << 30)), 0);
        if (n == SOCKET_ERROR)
            return WSAGetLastError() == WSAEWOULDBLOCK ? sent : -1;
#else
        // MSG_NOSIGNAL turns a write to a broken connection into an error code instead of a signal
        // that would end the process.
        const ssize_t n = ::send(int(fd), bytes + sent, size_t(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A full buffer is no error: the bytes taken so far are returned, perhaps 0, and the
            // rest stays with the caller.
            return errno == EAGAIN || errno == EWOULDBLOCK ? sent : -1;
        }
#endif
        sent += n;
    }
    return sent;
}

void shutdownWrite(const QAbstractSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return;
#ifdef Q_OS_WIN
    ::shutdown(SOCKET(fd), SD_SEND);
#else
    ::shutdown(int(fd), SHUT_WR);
#endif
}

void resetOnClose(const QAbstractSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return;
    struct linger now {};
    // Lingering switched on with a time of 0 is what asks for the reset.
    now.l_onoff = 1;
    now.l_linger = 0;
#ifdef Q_OS_WIN
    ::setsockopt(SOCKET(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&now), sizeof now);
#else
    ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &now, sizeof now);
#endif
}

} // namespace ferovine::SocketControl
