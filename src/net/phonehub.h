#pragma once

#include "net/httprequest.h"
#include "net/localnetwork.h"
#include "net/phonefeed.h"
#include "net/phoneserver.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <deque>

class QTcpServer;
class QTcpSocket;

namespace ferovine {

// The phone server's sockets, on the server's thread: the listeners, every
// connection, the requests, the answers and the live channels. It knows the
// draw only by the state and the grids it is handed.
class PhoneHub : public QObject {
    Q_OBJECT

public:
    // What listen() found.
    struct Listening {
        QList<LocalAddress> served;
        quint16 port = 0;
        QString error; // why some wanted address is not listened on
    };

    PhoneHub(std::atomic<int> &connections, std::atomic<int> &live);
    ~PhoneHub() override;

    void setLimits(const PhoneServerLimits &limits);
    // Listens on every address of `wanted` not listened on yet, at `port`
    // (0: the first listener's choice, then that one); closes the listeners
    // of the addresses no longer wanted, and the connections they took.
    Listening listen(const QList<LocalAddress> &wanted, quint16 port);
    // Every listener and every connection.
    void closeAll();

    // A new state: kept for the next requests, sent to every live client.
    void publish(quint64 seq, const QByteArray &json);
    void setGrids(const PhoneFeed::SoldGrids &grids) { m_grids = grids; }

signals:
    void countsChanged();
    void stateSent(quint64 seq);

private:
    enum class Phase { Reading, Answering, Draining, Live };
    struct Sent {
        qint64 end;  // offset of its last byte in the stream
        qint64 time; // when it was written
    };
    struct Client {
        Phase phase = Phase::Reading;
        QByteArray shareKey;   // its address
        QByteArray networkKey; // its IPv6 /64 network (empty for IPv4)
        bool counted = true; // holds a place (a refusal at the door does not)
        quint64 order = 0;   // of acceptance
        qint64 deadline = 0; // Reading: the request's; Answering, Draining: the answer's
        qint64 drainSince = 0;
        qint64 drained = 0;
        QByteArray buffer; // Reading: the request so far
        bool lineSeen = false;
        QHostAddress local;
        // Live: bytes written in all, and the writes not yet taken.
        qint64 written = 0;
        std::deque<Sent> unread;
        qint64 lastSent = 0;
    };

    void acceptPending(QTcpServer *server);
    void watch(QTcpSocket *socket);
    bool evictOldestUnfinished();
    void refuseAtDoor(QTcpSocket *socket);
    void onReadyRead(QTcpSocket *socket);
    void route(QTcpSocket *socket, Client &client, const HttpRequest &request);
    void answer(QTcpSocket *socket, Client &client, int status, const QByteArray &type, const QByteArray &body,
                const QByteArray &extraHeaders = {});
    void refuse(QTcpSocket *socket, Client &client, int status);
    void onWritten(QTcpSocket *socket);
    void beginLive(QTcpSocket *socket, Client &client);
    // Hands bytes to the system, or to the socket's buffer for what the
    // system does not take now; false when the connection is broken.
    bool send(QTcpSocket *socket, const QByteArray &bytes);
    bool writeLive(QTcpSocket *socket, Client &client, const QByteArray &bytes);
    qint64 pendingLive(QTcpSocket *socket, Client &client);
    // Bad or lost clients: reset, so that nothing they did not take stays behind.
    void drop(QTcpSocket *socket);
    // Clients served: closed as usual.
    void finish(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    void sweep();
    void countsMoved();
    QByteArray pageWithState();
    qint64 now() const { return m_clock.elapsed(); }

    std::atomic<int> &m_connections;
    std::atomic<int> &m_liveCount;
    PhoneServerLimits m_limits;
    RequestLimits m_requestLimits;
    QList<std::pair<LocalAddress, QTcpServer *>> m_listeners;
    QHash<QTcpSocket *, Client> m_clients;
    QHash<QByteArray, int> m_perKey;
    int m_counted = 0;
    int m_live = 0;
    int m_refusing = 0;
    quint64 m_accepted = 0;
    quint64 m_seq = 0;
    QByteArray m_stateJson;
    QByteArray m_page; // with the state, made again after each one
    PhoneFeed::SoldGrids m_grids;
    QTimer *m_sweep = nullptr;
    QTimer *m_countsTimer = nullptr;
    QElapsedTimer m_clock;
};

} // namespace ferovine
