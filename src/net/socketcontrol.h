#pragma once

#include <QtGlobal>

class QAbstractSocket;

namespace ferovine::SocketControl {

// Bytes the system still holds for the peer: written to the socket and not
// yet acknowledged (0 where the system does not tell).
qint64 unacknowledgedBytes(const QAbstractSocket &socket);

// Hands `bytes` to the system at once, as much as it takes without waiting:
// the bytes taken, or -1 when the connection is broken. Only while the
// socket's own buffer is empty, so that nothing overtakes what it holds.
// Writing this way spares the event loop a notifier for each write.
qint64 sendNow(const QAbstractSocket &socket, const char *bytes, qint64 size);

// Sends the end of the stream after what was written, while the socket
// still reads what the peer sends.
void shutdownWrite(const QAbstractSocket &socket);

// Makes the next close reset the connection, so that the system drops what
// it still holds for the peer at once.
void resetOnClose(const QAbstractSocket &socket);

} // namespace ferovine::SocketControl
