#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace ferovine {

class DrawSession;

// Texts of the phone sharing shown to the organiser.
namespace PhoneText {
inline const QString PortInUse =
    QStringLiteral("Le port %1 est déjà utilisé par un autre programme : choisissez-en un autre.");
inline const QString PortReserved =
    QStringLiteral("Le port %1 est réservé au système : choisissez un port entre 1024 et 65535.");
inline const QString NoNetwork = QStringLiteral(
    "Aucun réseau local : connectez l'ordinateur au Wi-Fi de la salle ou ouvrez son point d'accès.");
inline const QString CannotListen =
    QStringLiteral("La diffusion n'a pas pu démarrer sur le port %1.");
} // namespace PhoneText

// The bounds that keep one phone, or one address, from holding the others back.
struct PhoneServerLimits {
    int maxConnections = 500; // open connections in all, live channels included
    int maxPerAddress = 50;   // of them from one address
    int maxRequestLine = 2048; // bytes of "GET /path HTTP/1.1" (414 beyond)
    int maxHeaderBytes = 8192; // bytes of the request line and headers (431 beyond)
    int requestTimeoutMs = 10000; // a request not complete by then gets 408
    int closingTimeoutMs = 10000; // an answer not taken by then is dropped
    int keepAliveMs = 15000;      // a comment on the live channel when nothing else was sent
    int stallTimeoutMs = 30000;   // a live client that takes nothing for that long is dropped
    qint64 maxBacklog = 256 * 1024; // unsent bytes a live client may hold before it is dropped
    int sweepMs = 500;             // how often the timeouts are checked
};

// A read-only web server for the players' phones: the page, the state of the
// draw, the grid of one card, and a live channel (Server-Sent Events) that
// carries the state after every change of the draw session.
//
// Only GET is served (405 for any other method, 404 for an unknown path,
// 414 / 431 for oversized requests, 400 for malformed ones); every answer
// but the live channel closes its connection. All on the owner's thread with
// non-blocking sockets: a slow or silent client is dropped by a timeout, and
// a live client that does not take its updates is dropped, never waited for.
class PhoneServer : public QObject {
    Q_OBJECT

public:
    explicit PhoneServer(QObject *parent = nullptr);
    ~PhoneServer() override;

    void setLimits(const PhoneServerLimits &limits) { m_limits = limits; }
    const PhoneServerLimits &limits() const { return m_limits; }

    // The session the phones follow; may change or go away at any time.
    void setSession(DrawSession *session);

    // Listens on `addresses` at `port` (0: a free port chosen by the system,
    // the same for every address). Returns the French error, empty on success.
    QString start(quint16 port, const QList<QHostAddress> &addresses);
    // Closes every connection and stops listening.
    void stop();
    bool isListening() const { return !m_servers.isEmpty(); }
    quint16 port() const { return m_port; }
    QList<QHostAddress> listeningAddresses() const;

    int connectionCount() const { return int(m_clients.size()); }
    int liveCount() const { return m_liveCount; }
    // The number of the last state sent (one more for each change).
    quint64 sequence() const { return m_seq; }

    // The addresses of the local network: the non-loopback IPv4 and IPv6
    // addresses of the interfaces that are up and running (IPv4 first).
    static QList<QHostAddress> localNetworkAddresses();
    // "http://192.168.1.20:8090/" ("[fe80::1]" for IPv6).
    static QString urlFor(const QHostAddress &address, quint16 port);
    // The phone page, as served.
    static QByteArray page();

signals:
    void connectionCountChanged();
    // A new state went out to every live client.
    void stateSent(quint64 seq);

private:
    enum class Phase { Reading, Live, Closing };
    struct Client {
        QByteArray buffer;
        QHostAddress peer;
        Phase phase = Phase::Reading;
        qint64 deadline = 0;     // Reading, Closing: when it is dropped
        qint64 stalledSince = -1; // Live: when its unsent bytes stopped draining
        qint64 lastSent = 0;
    };

    QByteArray pageWithState() const;
    void acceptPending(QTcpServer *server);
    void onReadyRead(QTcpSocket *socket);
    void handleRequest(QTcpSocket *socket, Client &client, qsizetype headerEnd);
    void respond(QTcpSocket *socket, Client &client, int status, const QByteArray &type,
                 const QByteArray &body, const QByteArray &extraHeaders = {});
    void refuse(QTcpSocket *socket, int status);
    void beginLive(QTcpSocket *socket, Client &client);
    void drop(QTcpSocket *socket);
    void sweep();
    void scheduleBroadcast();
    void broadcast();
    void rebuildState();
    qint64 now() const { return m_clock.elapsed(); }

    PhoneServerLimits m_limits;
    QPointer<DrawSession> m_session;
    QMetaObject::Connection m_sessionConnection;
    QList<QTcpServer *> m_servers;
    quint16 m_port = 0;
    QHash<QTcpSocket *, Client> m_clients;
    QHash<QHostAddress, int> m_perAddress;
    int m_liveCount = 0;
    quint64 m_seq = 0;
    QByteArray m_stateJson;
    bool m_broadcastPending = false;
    QTimer m_sweep;
    QElapsedTimer m_clock;
};

} // namespace ferovine
