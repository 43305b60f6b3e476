/*
 * Accepts connections on the wanted local addresses, answers one GET on each and closes it, or
 * keeps it open as an event stream that receives each published state. A connection enters
 * m_clients through acceptPending or refuseAtDoor; its phase goes from Reading to Answering then
 * Draining, or from Reading to Live. Socket signals, publish and the sweep timer drive these
 * phases. Each removal goes through forget, which keeps m_counted, m_live, m_refusing and m_perKey
 * in step with m_clients. Removing an entry invalidates iterators, so loops over m_clients collect
 * sockets first and act on them afterwards.
 */
#include "net/phonehub.h"

#include "net/socketcontrol.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcPhones)

namespace ferovine {

namespace {

// Covers the statuses parseRequest refuses with, and those set in this class: 200, 404 for an
// unknown path or card, 408 from sweep, 503 when places run out. A new status needs its line here
// and in refusalText, or it goes out as "Error".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

// The French line shown in the body of a refusal.
QByteArray refusalText(int status)
{
    switch (status) {
    case 400: return "Requête invalide.\n";
    case 404: return "Page introuvable.\n";
    case 405: return "Seule la lecture est permise.\n";
    case 408: return "Requête trop lente.\n";
    case 414: return "Adresse trop longue.\n";
    case 431: return "En-têtes trop longs.\n";
    case 503: return "Trop de connexions : réessayez dans un instant.\n";
    case 505: return "Version du protocole non prise en charge.\n";
    default: return "Erreur.\n";
    }
}

// What every answer says about itself: no caching, no sniffing, no referrer,
// and a page that may run and load nothing but its own.
const QByteArray &commonHeaders()
{
    // Built at the first answer, then shared. The block ends with its own CRLF, so callers append
    // the next header directly after it.
    static const QByteArray headers = "Cache-Control: no-store\r\n"
                                      "X-Content-Type-Options: nosniff\r\n"
                                      "Referrer-Policy: no-referrer\r\n"
                                      "Content-Security-Policy: "
                                      + PhoneServer::contentSecurityPolicy() + "\r\n";
    return headers;
}

const QByteArray JsonType = "application/json; charset=utf-8";
const QByteArray TextType = "text/plain; charset=utf-8";
// A named event: a browser's EventSource does not hand it to the handler of plain messages, so a
// keep-alive is not mistaken for a state. It has no id line, so the last id the browser holds
// stays that of the last state.
const QByteArray Ping = "event: ping\ndata: 0\n\n";

// A client that keeps sending after its answer is cut off past this.
constexpr qint64 MaxDrained = 1024 * 1024;

bool sameHost(const QHostAddress &a, const QHostAddress &b)
{
    bool aIs4 = false;
    bool bIs4 = false;
    const quint32 a4 = a.toIPv4Address(&aIs4);
    const quint32 b4 = b.toIPv4Address(&bIs4);
    if (aIs4 || bIs4)
        return aIs4 && bIs4 && a4 == b4;
    const Q_IPV6ADDR a6 = a.toIPv6Address();
    const Q_IPV6ADDR b6 = b.toIPv6Address();
    return std::memcmp(a6.c, b6.c, sizeof a6.c) == 0;
}

} // namespace

// Both counters are held by reference and must outlive the hub, whose destructor still stores to
// them through closeAll. The clock started here is the zero of every deadline and write time, in
// milliseconds; being an elapsed timer and not the wall clock, it is meant for measuring
// durations. The sweep timer is only created here: listen starts it.
PhoneHub::PhoneHub(std::atomic<int> &connections, std::atomic<int> &live)
    : m_connections(connections), m_liveCount(live)
{
    m_clock.start();
    m_sweep = new QTimer(this);
    connect(m_sweep, &QTimer::timeout, this, &PhoneHub::sweep);
    // The owner hears of the counts at most every 20 ms, whatever the flood.
    m_countsTimer = new QTimer(this);
    m_countsTimer->setSingleShot(true);
    m_countsTimer->setInterval(20);
    connect(m_countsTimer, &QTimer::timeout, this, &PhoneHub::countsChanged);
}

PhoneHub::~PhoneHub()
{
    closeAll();
}

void PhoneHub::setLimits(const PhoneServerLimits &limits)
{
    m_limits = limits;
    // Filled by position, so the order must follow the fields of RequestLimits: request line,
    // header bytes, header lines. All three are ints, and a swap would compile silently.
    m_requestLimits = {limits.maxRequestLine, limits.maxHeaderBytes, limits.maxHeaderLines};
}

// Brings the listeners in line with `wanted` and may be called again and again: those still wanted
// are left alone with their connections, and an address that failed before gets another try. A
// failure on one address does not stop the others, so the result can hold served addresses and an
// error together.
PhoneHub::Listening PhoneHub::listen(const QList<LocalAddress> &wanted, quint16 port)
{
    // Addresses lost: their listener and the connections that came through it.
    for (qsizetype i = m_listeners.size() - 1; i >= 0; --i) {
        if (wanted.contains(m_listeners[i].first))
            continue;
        // Read before the listener is deleted, as the connections to close are found by the local
        // address they came in on.
        const QHostAddress lost = m_listeners[i].second->serverAddress();
        delete m_listeners[i].second;
        m_listeners.removeAt(i);
        QList<QTcpSocket *> gone;
        for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
            if (sameHost(it->local, lost))
                gone.append(it.key());
        for (QTcpSocket *socket : std::as_const(gone))
            drop(socket);
        qCInfo(lcPhones) << "no longer listening on" << lost;
    }

    // All listeners share one port. While one is left from before, its port wins over the `port`
    // argument. With none left and `port` 0, the system picks one for the first address, say
    // 49731, and line by line the following addresses then ask for 49731 as well.
    quint16 chosen = m_listeners.isEmpty() ? port : m_listeners.constFirst().second->serverPort();
    Listening out;
    bool inUse = false;
    bool reserved = false;
    bool failed = false;
    for (const LocalAddress &entry : wanted) {
        const bool listening = std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                                           [&](const auto &l) { return l.first == entry; });
        if (listening)
            continue;
        auto *server = new QTcpServer(this);
        server->setListenBacklogSize(1024);
        server->setMaxPendingConnections(1024);
        if (!server->listen(entry.address, chosen)) {
            const auto error = server->serverError();
            // Tried again at each reading of the network: the owner says it once.
            qCDebug(lcPhones) << "listen" << entry.address << chosen << server->errorString();
            delete server;
            inUse = inUse || error == QAbstractSocket::AddressInUseError;
            reserved = reserved || error == QAbstractSocket::SocketAccessError;
            failed = true;
            continue;
        }
        chosen = server->serverPort();
        connect(server, &QTcpServer::newConnection, this, [this, server] { acceptPending(server); });
        m_listeners.append({entry, server});
    }
    // Built from `wanted` and not from m_listeners, so that the caller gets its own order back,
    // with the addresses that were already listening included.
    for (const LocalAddress &entry : wanted)
        for (const auto &l : std::as_const(m_listeners))
            if (l.first == entry)
                out.served.append(entry);
    out.port = m_listeners.isEmpty() ? port : chosen;
    // The message names the port that was asked for; with 0 asked, it names the one the first
    // listener got, if there is one. When addresses fail for different reasons, only one is told:
    // in use comes before reserved, and reserved before any other.
    const quint16 shown = port ? port : chosen;
    if (inUse)
        out.error = PhoneText::PortInUse.arg(shown);
    else if (reserved)
        out.error = PhoneText::PortReserved.arg(shown);
    else if (failed)
        out.error = PhoneText::CannotListen.arg(shown);
    // The interval is read only when the timer starts: a new sweepMs from setLimits takes effect
    // after closeAll and the next listen.
    if (!m_listeners.isEmpty() && !m_sweep->isActive())
        m_sweep->start(m_limits.sweepMs);
    return out;
}

void PhoneHub::closeAll()
{
    m_sweep->stop();
    for (const auto &l : std::as_const(m_listeners))
        delete l.second;
    m_listeners.clear();
    // A copy of the keys, because drop erases from m_clients at each turn.
    const QList<QTcpSocket *> sockets = m_clients.keys();
    for (QTcpSocket *socket : sockets)
        drop(socket);
}

void PhoneHub::acceptPending(QTcpServer *server)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        // Its own, not its listener's: a listener closed leaves it to us.
        socket->setParent(this);
        const QByteArray key = addressShareKey(socket->peerAddress());
        const QByteArray network = networkShareKey(socket->peerAddress());
        // The shares are tested before the total, so a client over its own share gets a refusal
        // without costing anyone else a place. Eviction runs only when the total is the one
        // obstacle, and its success has already lowered m_counted. value() gives 0 for an unknown
        // key without adding it to the hash.
        if (m_perKey.value(key) >= m_limits.maxPerAddress
            || (!network.isEmpty() && m_perKey.value(network) >= m_limits.maxPerNetwork)
            || (m_counted >= m_limits.maxConnections && !evictOldestUnfinished())) {
            refuseAtDoor(socket);
            continue;
        }
        ++m_perKey[key];
        if (!network.isEmpty())
            ++m_perKey[network];
        ++m_counted;
        Client client;
        client.shareKey = key;
        client.networkKey = network;
        client.order = ++m_accepted;
        client.deadline = now() + m_limits.requestTimeoutMs;
        client.local = socket->localAddress();
        // One byte more than the bound, so that an oversized head can be seen as such: with 8192
        // allowed, the 8193rd byte is what puts the buffer over. The rest waits in the system, not
        // in our memory.
        socket->setReadBufferSize(m_limits.maxHeaderBytes + 1);
        m_clients.insert(socket, client);
        watch(socket);
        countsMoved();
        // Bytes may have arrived before watch connected the signals, and readyRead is not repeated
        // for them; without this call such a request could wait until its deadline.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

// Every place is taken. First to give its place: an answer already all
// delivered, whose connection only waits to close (the phone has what it
// asked for); then the oldest request still coming in (a silent or a slow
// client, most likely); else the oldest answer not yet taken. Live channels
// keep theirs.
bool PhoneHub::evictOldestUnfinished()
{
    QTcpSocket *delivered = nullptr;
    QTcpSocket *oldestReading = nullptr;
    QTcpSocket *oldest = nullptr;
    quint64 deliveredOrder = 0;
    quint64 readingOrder = 0;
    quint64 order = 0;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (!it->counted || it->phase == Phase::Live)
            continue;
        // Draining, the write side is shut: its end counts for one byte
        // in what the system has not seen acknowledged.
        if (it->phase == Phase::Draining && (!delivered || it->order < deliveredOrder)
            && SocketControl::unacknowledgedBytes(*it.key()) <= 1) {
            delivered = it.key();
            deliveredOrder = it->order;
        }
        if (it->phase == Phase::Reading && (!oldestReading || it->order < readingOrder)) {
            oldestReading = it.key();
            readingOrder = it->order;
        }
        if (!oldest || it->order < order) {
            oldest = it.key();
            order = it->order;
        }
    }
    // Falls back in the order delivered, reading, oldest of any. `oldest` also takes in draining
    // answers with bytes not yet acknowledged. It stays null only when every counted client is
    // live, and the newcomer is then refused.
    QTcpSocket *victim = delivered ? delivered : oldestReading ? oldestReading : oldest;
    if (!victim)
        return false;
    drop(victim);
    return true;
}

// Over its address's share, or every place held by live channels: a short
// 503, drained like any answer, without a place of its own. Past
// maxRefusing such answers at once, the connection is only reset.
void PhoneHub::refuseAtDoor(QTcpSocket *socket)
{
    if (m_refusing >= m_limits.maxRefusing) {
        SocketControl::resetOnClose(*socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Taken back by forget, which knows from `counted` being false that this client is in
    // m_refusing and not in m_counted. Its share keys stay empty, so no address share is touched
    // either.
    ++m_refusing;
    Client client;
    client.counted = false;
    client.local = socket->localAddress();
    socket->setReadBufferSize(m_limits.maxHeaderBytes + 1);
    auto it = m_clients.insert(socket, client);
    watch(socket);
    countsMoved();
    refuse(socket, *it, 503);
}

// All four connections have the hub as receiver, so one socket->disconnect(this) cuts them
// together. An error and a disconnection may both be reported for one socket; forget ignores the
// second.
void PhoneHub::watch(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onWritten(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        // The client closed its side: what is still to be written goes
        // first, then the socket says it is disconnected.
        if (error != QAbstractSocket::RemoteHostClosedError || socket->bytesToWrite() == 0)
            forget(socket);
    });
}

void PhoneHub::onReadyRead(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    Client &client = *it;
    if (client.phase != Phase::Reading) {
        // Nothing more is expected: read and dropped, so that closing does
        // not reset the connection before the client has read its answer.
        client.drained += socket->readAll().size();
        if (client.drained > MaxDrained)
            drop(socket);
        return;
    }
    // Asks for no more than what brings the buffer to maxHeaderBytes + 1, so the buffer never
    // grows past that, however much is waiting.
    const QByteArray chunk = socket->read(qint64(m_limits.maxHeaderBytes) + 1 - client.buffer.size());
    client.buffer += chunk;
    // Parsed again only when a line ends or a bound is passed: a client
    // sending one byte at a time costs a parse per line, not per byte.
    const bool lineEnded = chunk.contains('\n');
    client.lineSeen = client.lineSeen || lineEnded;
    // The extra byte on the request line leaves room for a CR whose LF has not come. With a bound
    // of 2048, 2049 bytes may be a full line and its CR, while 2050 bytes without a line end are
    // too long whatever follows.
    const bool overBound = client.buffer.size() > m_limits.maxHeaderBytes
                           || (!client.lineSeen && client.buffer.size() > m_limits.maxRequestLine + 1);
    if (!lineEnded && !overBound)
        return;
    const RequestParse parse = parseRequest(client.buffer, m_requestLimits);
    switch (parse.outcome) {
    case RequestParse::Outcome::Incomplete:
        return;
    case RequestParse::Outcome::Refused:
        return refuse(socket, client, parse.status);
    case RequestParse::Outcome::Complete:
        return route(socket, client, parse.request);
    }
}

void PhoneHub::route(QTcpSocket *socket, Client &client, const HttpRequest &request)
{
    const QByteArray &path = request.path;
    if (path == "/" || path == "/index.html")
        return answer(socket, client, 200, "text/html; charset=utf-8", pageWithState());
    if (path == "/api/etat")
        return answer(socket, client, 200, JsonType, m_stateJson);
    if (path == "/api/flux")
        return beginLive(socket, client);
    static const QByteArray cardPrefix = "/api/carton/";
    if (path.startsWith(cardPrefix)) {
        const QByteArray digits = path.mid(cardPrefix.size());
        // Nine digits at most, so the conversion cannot overflow. Leading zeros are accepted:
        // "007" looks up card 7, and the answer carries 7 because it is written from the key
        // found. A malformed number and an unsold card get the same 404.
        bool ok = digits.size() <= 9 && !digits.isEmpty();
        for (char c : digits)
            ok = ok && c >= '0' && c <= '9';
        const auto grid = ok ? m_grids.constFind(digits.toLongLong()) : m_grids.cend();
        if (grid != m_grids.cend())
            return answer(socket, client, 200, JsonType, PhoneFeed::cardJson(grid.key(), *grid));
        return answer(socket, client, 404, JsonType,
                      QByteArrayLiteral("{\"erreur\":\"Aucun carton vendu ne porte ce numéro.\"}"));
    }
    return refuse(socket, client, 404);
}

void PhoneHub::refuse(QTcpSocket *socket, Client &client, int status)
{
    QByteArray extra;
    if (status == 405)
        extra = "Allow: GET\r\n";
    else if (status == 503)
        extra = "Retry-After: 5\r\n";
    answer(socket, client, status, TextType, refusalText(status), extra);
}

// The answer, then the end of the stream once it is all handed to the
// system; what the client still sends is drained until it closes.
void PhoneHub::answer(QTcpSocket *socket, Client &client, int status, const QByteArray &type,
                      const QByteArray &body, const QByteArray &extraHeaders)
{
    // Set before anything is written, since onWritten ignores other phases and onReadyRead must
    // now discard input. The deadline set below covers both the sending and the draining;
    // onWritten does not renew it.
    client.phase = Phase::Answering;
    client.buffer = QByteArray();
    client.deadline = now() + m_limits.closingTimeoutMs;
    if (!send(socket, "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n"
                          "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                          + "\r\n" + commonHeaders() + extraHeaders + "Connection: close\r\n\r\n" + body))
        return drop(socket);
    // When the system took every byte at once, nothing went through the socket's buffer and no
    // bytesWritten will come, so the end of the stream is checked here. From send onward `client`
    // is not used again: the socket may have been forgotten, hence the new lookup. Input already
    // waiting is then drained, as readyRead will not announce it again.
    onWritten(socket);
    if (m_clients.contains(socket) && socket->bytesAvailable() > 0)
        onReadyRead(socket);
}

void PhoneHub::onWritten(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    // bytesToWrite counts our buffer only; the system may still hold part of the answer. That is
    // why draining looks at the unacknowledged bytes before it ends.
    if (it == m_clients.end() || it->phase != Phase::Answering || socket->bytesToWrite() > 0)
        return;
    SocketControl::shutdownWrite(*socket);
    it->phase = Phase::Draining;
    it->drainSince = now();
}

void PhoneHub::beginLive(QTcpSocket *socket, Client &client)
{
    // Live channels stay open, so some places are kept out of their reach for ordinary requests.
    // With maxConnections 200 and liveReserve 20, 180 channels are accepted and the next gets 503.
    if (m_live >= m_limits.maxConnections - m_limits.liveReserve)
        return refuse(socket, client, 503);
    client.phase = Phase::Live;
    client.buffer = QByteArray();
    ++m_live;
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, m_limits.liveSendBuffer);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    countsMoved();
    // The current state goes out with the headers, so a phone that reconnects is up to date at
    // once and no missed event has to be replayed. "retry" is the browser's delay before
    // reconnecting, in milliseconds. The JSON must hold no line break, as one would end the data
    // line early.
    if (!writeLive(socket, client,
                   "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n" + commonHeaders()
                       + "Connection: keep-alive\r\n\r\nretry: 2000\n\nid: " + QByteArray::number(m_seq)
                       + "\ndata: " + m_stateJson + "\n\n"))
        drop(socket);
}

bool PhoneHub::send(QTcpSocket *socket, const QByteArray &bytes)
{
    qint64 sent = 0;
    // The system is offered bytes directly only when our buffer is empty; otherwise they would
    // overtake those still queued. If it takes 3000 of 5000 bytes, the other 2000 go to the
    // socket's buffer.
    if (socket->bytesToWrite() == 0) {
        sent = SocketControl::sendNow(*socket, bytes.constData(), bytes.size());
        if (sent < 0)
            return false;
    }
    if (sent < bytes.size()) {
        socket->write(bytes.constData() + sent, bytes.size() - sent);
        socket->flush();
    }
    return true;
}

bool PhoneHub::writeLive(QTcpSocket *socket, Client &client, const QByteArray &bytes)
{
    // Offsets count from the first byte of the stream, HTTP headers included, so that they can be
    // compared with what is still pending.
    client.written += bytes.size();
    client.lastSent = now();
    client.unread.push_back({client.written, client.lastSent});
    return send(socket, bytes);
}

// What the live client has not taken yet, in our buffer and the system's;
// the writes it has taken are forgotten.
qint64 PhoneHub::pendingLive(QTcpSocket *socket, Client &client)
{
    const qint64 pending = socket->bytesToWrite() + SocketControl::unacknowledgedBytes(*socket);
    // With writes ending at 900, 1500 and 2100 and 700 bytes pending, 1400 are taken: the first
    // write is forgotten, the second stays because its end is not reached. The front is thus the
    // oldest write not fully taken, and its time is what sweep measures a stall from.
    const qint64 taken = client.written - pending;
    while (!client.unread.empty() && client.unread.front().end <= taken)
        client.unread.pop_front();
    return pending;
}

void PhoneHub::publish(quint64 seq, const QByteArray &json)
{
    m_seq = seq;
    m_stateJson = json;
    // Emptied, not rebuilt: pageWithState makes it again at the next request, so a run of states
    // without a page request costs nothing.
    m_page.clear();
    if (m_live > 0) {
        const QByteArray frame = "id: " + QByteArray::number(seq) + "\ndata: " + json + "\n\n";
        QList<QTcpSocket *> behind;
        for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
            if (it->phase != Phase::Live)
                continue;
            // A client too far behind is cut off instead of being queued more and more states.
            // With a maxBacklog of 65536, 60000 bytes pending and a frame of 6000, it is dropped
            // without the frame being written.
            if (pendingLive(it.key(), *it) + frame.size() > m_limits.maxBacklog
                || !writeLive(it.key(), *it, frame))
                behind.append(it.key());
        }
        for (QTcpSocket *socket : std::as_const(behind))
            drop(socket);
    }
    emit stateSent(seq);
}

void PhoneHub::drop(QTcpSocket *socket)
{
    if (!m_clients.contains(socket))
        return;
    // Disconnected first, so that the signals abort may raise do not reach forget while the socket
    // is being closed. The reset option must be set before abort, which does the closing.
    socket->disconnect(this);
    SocketControl::resetOnClose(*socket);
    socket->abort();
    forget(socket);
}

void PhoneHub::finish(QTcpSocket *socket)
{
    if (!m_clients.contains(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    // The same steps as drop, without the reset. Sweep calls it once nothing is left
    // unacknowledged, so the client already has its whole answer.
    forget(socket);
}

// The one place where a client leaves the books. It may be reached twice for the same socket, from
// its signals or from drop and finish; the lookup makes the second call do nothing, so each count
// goes down once.
void PhoneHub::forget(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    if (it->phase == Phase::Live)
        --m_live;
    if (it->counted) {
        --m_counted;
        for (const QByteArray &k : {it->shareKey, it->networkKey}) {
            if (k.isEmpty())
                continue;
            auto share = m_perKey.find(k);
            // A share that falls to zero is erased, so the hash holds the addresses connected now
            // and not all those ever seen.
            if (share != m_perKey.end() && --*share <= 0)
                m_perKey.erase(share);
        }
    } else {
        --m_refusing;
    }
    m_clients.erase(it);
    socket->disconnect(this);
    // Deferred, because forget may be running inside a signal of this very socket.
    socket->deleteLater();
    countsMoved();
}

// Applies every time limit, at the pace of the timer: a deadline takes effect at the first sweep
// after it, not at the exact millisecond.
void PhoneHub::sweep()
{
    const qint64 t = now();
    QList<QTcpSocket *> late;
    QList<QTcpSocket *> bad;
    QList<QTcpSocket *> done;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        QTcpSocket *socket = it.key();
        Client &client = it.value();
        switch (client.phase) {
        case Phase::Reading:
            if (t > client.deadline)
                late.append(socket);
            break;
        case Phase::Answering:
            if (t > client.deadline)
                bad.append(socket);
            break;
        case Phase::Draining:
            // The deadline wins over a clean end: a client that has not taken its answer by then
            // is reset. Before it, the connection is kept for at least drainMs, and until
            // everything is acknowledged.
            if (t > client.deadline)
                bad.append(socket);
            else if (t - client.drainSince >= m_limits.drainMs && SocketControl::unacknowledgedBytes(*socket) == 0)
                done.append(socket);
            break;
        case Phase::Live:
            // Called to bring `unread` up to date; its result is not needed. A ping goes out only
            // when the client has taken everything and nothing was sent for keepAliveMs. The ping
            // is itself recorded as a write, so a vanished phone fails to take it and is dropped
            // as stalled.
            pendingLive(socket, client);
            if (!client.unread.empty()) {
                if (t - client.unread.front().time > m_limits.stallTimeoutMs)
                    bad.append(socket);
            } else if (t - client.lastSent >= m_limits.keepAliveMs && !writeLive(socket, client, Ping)) {
                bad.append(socket);
            }
            break;
        }
    }
    // Late requests still get an answer, a 408 with a fresh deadline, where the bad ones are
    // reset.
    for (QTcpSocket *socket : std::as_const(late)) {
        auto it = m_clients.find(socket);
        if (it != m_clients.end())
            refuse(socket, *it, 408);
    }
    for (QTcpSocket *socket : std::as_const(bad))
        drop(socket);
    for (QTcpSocket *socket : std::as_const(done))
        finish(socket);
}

void PhoneHub::countsMoved()
{
    // The atomics change at once, while the signal waits for the timer. A running timer is not
    // restarted, since under a steady flood each change would push the signal back and it might
    // never come.
    m_connections.store(int(m_clients.size()));
    m_liveCount.store(m_live);
    if (!m_countsTimer->isActive())
        m_countsTimer->start();
}

QByteArray PhoneHub::pageWithState()
{
    if (m_page.isEmpty()) {
        // The state goes in the page itself, so that it shows before the
        // live channel opens. '<' is written \u003c: no text can close the script.
        QByteArray json = m_stateJson;
        json.replace('<', "\\u003c");
        m_page = PhoneServer::page();
        m_page.replace("<!--etat-->", "<script id=\"initial\" type=\"application/json\">" + json + "</script>");
    }
    return m_page;
}

} // namespace ferovine
