#pragma once

#include <QtGlobal>

class QAbstractSocket;

namespace ferovine::SocketControl {

// Bytes the system still holds for the peer: written to the socket and not
// yet acknowledged (0 where the system does not tell).
qint64 unacknowledgedBytes(const QAbstractSocket &socket);

// Sends the end of the stream after what was written, while the socket
// still reads what the peer sends.
void shutdownWrite(const QAbstractSocket &socket);

// Makes the next close reset the connection, so that the system drops what
// it still holds for the peer at once.
void resetOnClose(const QAbstractSocket &socket);

} // namespace ferovine::SocketControl
