#pragma once

#include "net/localnetwork.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>

namespace ferovine {

class DrawSession;
class PhoneHub;

// Texts of the phone sharing shown to the organiser.
namespace PhoneText {
inline const QString PortInUse =
    QStringLiteral("Le port %1 est déjà utilisé par un autre programme : choisissez-en un autre.");
inline const QString PortReserved =
    QStringLiteral("Le port %1 est réservé au système : choisissez un port entre 1024 et 65535.");
inline const QString NoNetwork = QStringLiteral(
    "Aucun réseau local : connectez l'ordinateur au Wi-Fi de la salle ou ouvrez son point d'accès. "
    "La diffusion commencera d'elle-même.");
inline const QString CannotListen =
    QStringLiteral("La diffusion n'a pas pu démarrer sur le port %1.");
} // namespace PhoneText

// The bounds that keep one phone, or one address, from holding the others back.
struct PhoneServerLimits {
    int maxConnections = 600; // open connections in all, live channels included
    // Places live channels never take: page loads and state requests always
    // find one (the oldest unfinished request is closed when all are taken).
    int liveReserve = 100;
    int maxPerAddress = 12;    // connections from one address (IPv4 or IPv6)
    // Connections from one IPv6 /64 network in all. One device may take many
    // addresses of its network, but every phone of an IPv6-only hall shares
    // that network too: half the places, not one device's share.
    int maxPerNetwork = 300;
    int maxRequestLine = 2048; // bytes of "GET /path HTTP/1.1" (414 beyond)
    int maxHeaderBytes = 8192; // bytes of the request line and headers (431 beyond)
    int maxHeaderLines = 100;  // header fields (431 beyond)
    int requestTimeoutMs = 10000; // a request not complete by then gets 408
    int closingTimeoutMs = 10000; // an answer not taken by then is dropped
    int drainMs = 1000;           // after an answer, what the client still sends is read and dropped that long
    int keepAliveMs = 15000;      // a comment on the live channel when nothing else was sent
    int stallTimeoutMs = 30000;   // a live client that has not taken what was sent that long ago is dropped
    qint64 maxBacklog = 256 * 1024; // bytes a live client has not taken (ours and the system's) before it is dropped
    int liveSendBuffer = 8 * 1024;  // the system's send buffer of a live channel
    int maxRefusing = 64;          // refused connections being answered at once; beyond, closed at once
    int sweepMs = 500;             // how often the timeouts are checked
    int networkPollMs = 2000;      // how often the local network is read again
};

// A read-only web server for the players' phones: the page, the state of the
// draw, the grid of one card, and a live channel (Server-Sent Events) that
// carries the state after every change of the draw session.
//
// Only GET is served (405 for any other method, 404 for an unknown path,
// 414 / 431 for oversized requests, 400 for malformed ones); every answer
// but the live channel closes its connection once the client has read it.
//
// The sockets live on a thread of their own: the owner's thread only turns
// each change of the session into its state, once, after the change, and
// hands it over; a flood of requests or a slow phone never holds up the
// draw. A slow or silent client is dropped by a timeout, and a live client
// that does not take its updates is dropped, never waited for.
class PhoneServer : public QObject {
    Q_OBJECT

public:
    // The addresses to serve, read again every networkPollMs.
    using AddressSource = std::function<QList<LocalAddress>()>;

    explicit PhoneServer(QObject *parent = nullptr);
    ~PhoneServer() override;

    // Taken at the next start.
    void setLimits(const PhoneServerLimits &limits) { m_limits = limits; }
    const PhoneServerLimits &limits() const { return m_limits; }

    // The session the phones follow; may change or go away at any time.
    void setSession(DrawSession *session);

    // Serves at `port` (0: a free port chosen by the system, then kept) on
    // the addresses `source` gives, now and as they change: a new address is
    // listened on, a lost one closed with its connections, and with no
    // address at all the server waits for one. Returns the French error of
    // now (also given by error()), empty when it listens.
    QString serve(quint16 port, AddressSource source);
    // serve() on fixed addresses.
    QString start(quint16 port, const QList<QHostAddress> &addresses);
    // Closes every connection and stops listening and watching.
    void stop();
    // Between serve() and stop(), listening or waiting for a network.
    bool isServing() const { return m_serving; }
    bool isListening() const { return !m_served.isEmpty(); }
    quint16 port() const { return m_port; }
    QList<QHostAddress> listeningAddresses() const;
    // The addresses listened on, the one to show first.
    const QList<LocalAddress> &servedAddresses() const { return m_served; }
    // Why it does not listen (empty while it does).
    QString error() const { return m_error; }

    int connectionCount() const { return m_connections.load(); }
    int liveCount() const { return m_live.load(); }
    // The number of the last state made (one more for each change).
    quint64 sequence() const { return m_seq; }

    // "http://192.168.1.20:8090/" ("[fe80::1]" for IPv6).
    static QString urlFor(const QHostAddress &address, quint16 port);
    // The phone page, as served.
    static QByteArray page();
    // The content security policy of every answer: the page's own script
    // and style, by their hashes, and nothing from anywhere else.
    static QByteArray contentSecurityPolicy();

signals:
    void connectionCountChanged();
    // A new state went out to every live client.
    void stateSent(quint64 seq);
    // The addresses served or the error changed.
    void networkChanged();

private:
    void watch();
    void scheduleBroadcast();
    void broadcast();
    void publishGrids();
    QByteArray stateJson() const;

    PhoneServerLimits m_limits;
    QPointer<DrawSession> m_session;
    QList<QMetaObject::Connection> m_sessionConnections;
    QThread m_thread;
    PhoneHub *m_hub = nullptr;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_live{0};
    AddressSource m_source;
    QList<LocalAddress> m_wanted;
    QList<LocalAddress> m_served;
    QString m_error;
    bool m_serving = false;
    quint16 m_requestedPort = 0;
    quint16 m_port = 0;
    quint64 m_seq = 0;
    bool m_broadcastPending = false;
    QTimer m_watch;
};

} // namespace ferovine
