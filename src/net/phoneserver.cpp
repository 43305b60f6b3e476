#include "net/phoneserver.h"

#include "draw/drawsession.h"
#include "net/phonefeed.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcPhones, "ferovine.phones")

namespace ferovine {

namespace {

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
    default: return "Erreur.\n";
    }
}

// What every answer says about itself: no caching, no sniffing, no referrer,
// and a page that may load nothing from anywhere else.
const QByteArray CommonHeaders =
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; "
    "script-src 'unsafe-inline'; connect-src 'self'; img-src data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'\r\n";

const QByteArray JsonType = "application/json; charset=utf-8";
const QByteArray TextType = "text/plain; charset=utf-8";

QHostAddress plainAddress(const QHostAddress &address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : address;
}

bool isToken(const QByteArray &word)
{
    if (word.isEmpty())
        return false;
    for (char c : word) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

} // namespace

PhoneServer::PhoneServer(QObject *parent) : QObject(parent)
{
    m_clock.start();
    connect(&m_sweep, &QTimer::timeout, this, &PhoneServer::sweep);
}

PhoneServer::~PhoneServer()
{
    stop();
}

void PhoneServer::setSession(DrawSession *session)
{
    if (m_session == session)
        return;
    disconnect(m_sessionConnection);
    m_session = session;
    if (session)
        m_sessionConnection = connect(session, &DrawSession::changed, this, &PhoneServer::scheduleBroadcast);
    scheduleBroadcast();
}

QByteArray PhoneServer::page()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(":/ferovine/phone/index.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

QByteArray PhoneServer::pageWithState() const
{
    // The state goes in the page itself, so that it shows before the live
    // channel opens. '<' is written \u003c: no text can close the script.
    QByteArray json = m_stateJson;
    json.replace('<', "\\u003c");
    QByteArray out = page();
    out.replace("<!--etat-->", "<script id=\"initial\" type=\"application/json\">" + json + "</script>");
    return out;
}

QList<QHostAddress> PhoneServer::localNetworkAddresses()
{
    QList<QHostAddress> v4;
    QList<QHostAddress> v6;
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if ((iface.flags() & wanted) != wanted || iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.isLoopback() || ip.isNull())
                continue;
            (ip.protocol() == QAbstractSocket::IPv4Protocol ? v4 : v6).append(ip);
        }
    }
    return v4 + v6;
}

QString PhoneServer::urlFor(const QHostAddress &address, quint16 port)
{
    QString host = address.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host.replace(QLatin1Char('%'), QLatin1String("%25")) + QLatin1Char(']');
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

QList<QHostAddress> PhoneServer::listeningAddresses() const
{
    QList<QHostAddress> out;
    for (const QTcpServer *server : m_servers)
        out.append(server->serverAddress());
    return out;
}

QString PhoneServer::start(quint16 port, const QList<QHostAddress> &addresses)
{
    stop();
    if (addresses.isEmpty())
        return PhoneText::NoNetwork;
    quint16 chosen = port;
    for (const QHostAddress &address : addresses) {
        auto *server = new QTcpServer(this);
        server->setListenBacklogSize(1024);
        server->setMaxPendingConnections(1024);
        if (!server->listen(address, chosen)) {
            const auto error = server->serverError();
            qCWarning(lcPhones) << "listen" << address << chosen << server->errorString();
            delete server;
            if (error == QAbstractSocket::AddressInUseError) {
                stop();
                return PhoneText::PortInUse.arg(port);
            }
            if (error == QAbstractSocket::SocketAccessError) {
                stop();
                return PhoneText::PortReserved.arg(port);
            }
            continue; // an address that went away meanwhile
        }
        chosen = server->serverPort();
        connect(server, &QTcpServer::newConnection, this, [this, server] { acceptPending(server); });
        m_servers.append(server);
    }
    if (m_servers.isEmpty())
        return PhoneText::CannotListen.arg(port);
    m_port = chosen;
    rebuildState();
    m_sweep.start(m_limits.sweepMs);
    qCInfo(lcPhones) << "listening on" << listeningAddresses() << "port" << m_port;
    return {};
}

void PhoneServer::stop()
{
    m_sweep.stop();
    const auto sockets = m_clients.keys();
    m_clients.clear();
    m_perAddress.clear();
    m_liveCount = 0;
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    for (QTcpServer *server : std::as_const(m_servers)) {
        server->close();
        server->deleteLater();
    }
    m_servers.clear();
    m_port = 0;
    if (!sockets.isEmpty())
        emit connectionCountChanged();
}

void PhoneServer::acceptPending(QTcpServer *server)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        const QHostAddress peer = plainAddress(socket->peerAddress());
        int &share = m_perAddress[peer];
        if (int(m_clients.size()) >= m_limits.maxConnections || share >= m_limits.maxPerAddress) {
            if (share == 0)
                m_perAddress.remove(peer);
            refuse(socket, 503);
            continue;
        }
        ++share;
        socket->setReadBufferSize(m_limits.maxHeaderBytes + 1);
        Client client;
        client.peer = peer;
        client.deadline = now() + m_limits.requestTimeoutMs;
        m_clients.insert(socket, client);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { drop(socket); });
        emit connectionCountChanged();
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

// Over the limits: a short answer, then the connection goes whatever the
// client does.
void PhoneServer::refuse(QTcpSocket *socket, int status)
{
    const QByteArray body = refusalText(status);
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n"
                  "Content-Type: " + TextType + "\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nRetry-After: 5\r\nConnection: close\r\n\r\n" + body);
    socket->flush();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(2000, socket, [socket] { socket->abort(); socket->deleteLater(); });
    socket->disconnectFromHost();
}

void PhoneServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    Client &client = *it;
    if (client.phase != Phase::Reading) {
        socket->readAll(); // nothing more is expected from it
        return;
    }
    client.buffer += socket->read(qint64(m_limits.maxHeaderBytes) + 1 - client.buffer.size());

    const qsizetype lineEnd = client.buffer.indexOf("\r\n");
    if ((lineEnd < 0 && client.buffer.size() > m_limits.maxRequestLine) || lineEnd > m_limits.maxRequestLine)
        return respond(socket, client, 414, TextType, refusalText(414));
    const qsizetype headerEnd = client.buffer.indexOf("\r\n\r\n");
    if ((headerEnd < 0 && client.buffer.size() > m_limits.maxHeaderBytes)
        || headerEnd + 4 > m_limits.maxHeaderBytes)
        return respond(socket, client, 431, TextType, refusalText(431));
    if (headerEnd >= 0)
        handleRequest(socket, client, headerEnd);
}

void PhoneServer::handleRequest(QTcpSocket *socket, Client &client, qsizetype headerEnd)
{
    // Every line, the last header's included, ends with "\r\n".
    QList<QByteArray> lines = client.buffer.left(headerEnd + 2).split('\n');
    lines.removeLast();
    const QList<QByteArray> parts = lines.first().trimmed().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[2].startsWith("HTTP/1.")
        || !parts[1].startsWith('/'))
        return respond(socket, client, 400, TextType, refusalText(400));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !line.endsWith('\r'))
            return respond(socket, client, 400, TextType, refusalText(400));
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A GET carries no body.
        if (name == "transfer-encoding" || (name == "content-length" && value != "0"))
            return respond(socket, client, 400, TextType, refusalText(400));
    }
    if (parts[0] != "GET")
        return respond(socket, client, 405, TextType, refusalText(405), "Allow: GET\r\n");

    QByteArray path = parts[1];
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);

    if (path == "/" || path == "/index.html")
        return respond(socket, client, 200, "text/html; charset=utf-8", pageWithState());
    if (path == "/api/etat")
        return respond(socket, client, 200, JsonType, m_stateJson);
    if (path == "/api/flux")
        return beginLive(socket, client);
    static const QByteArray cardPrefix = "/api/carton/";
    if (path.startsWith(cardPrefix)) {
        const QByteArray digits = path.mid(cardPrefix.size());
        bool ok = digits.size() <= 9 && !digits.isEmpty();
        for (char c : digits)
            ok = ok && c >= '0' && c <= '9';
        const QByteArray card = ok && m_session ? PhoneFeed::cardJson(*m_session, digits.toLongLong()) : QByteArray();
        if (!card.isEmpty())
            return respond(socket, client, 200, JsonType, card);
        return respond(socket, client, 404, JsonType,
                       QByteArrayLiteral("{\"erreur\":\"Aucun carton vendu ne porte ce numéro.\"}"));
    }
    return respond(socket, client, 404, TextType, refusalText(404));
}

void PhoneServer::respond(QTcpSocket *socket, Client &client, int status, const QByteArray &type,
                          const QByteArray &body, const QByteArray &extraHeaders)
{
    client.phase = Phase::Closing;
    client.buffer.clear();
    client.deadline = now() + m_limits.closingTimeoutMs;
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n"
                  "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\n" + CommonHeaders + extraHeaders + "Connection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void PhoneServer::beginLive(QTcpSocket *socket, Client &client)
{
    client.phase = Phase::Live;
    client.buffer.clear();
    client.lastSent = now();
    ++m_liveCount;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n" + CommonHeaders
                  + "Connection: keep-alive\r\n\r\nretry: 2000\n\nid: " + QByteArray::number(m_seq)
                  + "\ndata: " + m_stateJson + "\n\n");
    emit connectionCountChanged();
}

void PhoneServer::drop(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    if (it->phase == Phase::Live)
        --m_liveCount;
    auto share = m_perAddress.find(it->peer);
    if (share != m_perAddress.end() && --*share <= 0)
        m_perAddress.erase(share);
    m_clients.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit connectionCountChanged();
}

void PhoneServer::sweep()
{
    const qint64 t = now();
    QList<QTcpSocket *> late;
    QList<QTcpSocket *> slow;
    const QByteArray ping = "event: ping\ndata: 0\n\n";
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        QTcpSocket *socket = it.key();
        Client &client = it.value();
        switch (client.phase) {
        case Phase::Reading:
            if (t > client.deadline)
                late.append(socket);
            break;
        case Phase::Closing:
            if (t > client.deadline)
                slow.append(socket);
            break;
        case Phase::Live:
            if (socket->bytesToWrite() > 0) {
                if (client.stalledSince < 0)
                    client.stalledSince = t;
                else if (t - client.stalledSince > m_limits.stallTimeoutMs)
                    slow.append(socket);
            } else {
                client.stalledSince = -1;
                if (t - client.lastSent >= m_limits.keepAliveMs) {
                    socket->write(ping);
                    client.lastSent = t;
                }
            }
            break;
        }
    }
    for (QTcpSocket *socket : std::as_const(late)) {
        auto it = m_clients.find(socket);
        if (it != m_clients.end())
            respond(socket, *it, 408, TextType, refusalText(408));
    }
    for (QTcpSocket *socket : std::as_const(slow))
        drop(socket);
}

void PhoneServer::scheduleBroadcast()
{
    if (m_broadcastPending)
        return;
    m_broadcastPending = true;
    QMetaObject::invokeMethod(this, &PhoneServer::broadcast, Qt::QueuedConnection);
}

void PhoneServer::rebuildState()
{
    if (m_session) {
        m_stateJson = PhoneFeed::stateJson(*m_session, m_seq);
    } else {
        m_stateJson = QByteArrayLiteral("{\"seq\":") + QByteArray::number(m_seq)
                      + QByteArrayLiteral(",\"partie\":null,\"derniers\":[],\"tires\":[],\"gagnants\":[]}");
    }
}

// One state for every change seen since the last one (a draw that finds
// winners changes the session twice): built once, written to every live client.
void PhoneServer::broadcast()
{
    m_broadcastPending = false;
    ++m_seq;
    rebuildState();
    if (m_liveCount == 0) {
        emit stateSent(m_seq);
        return;
    }
    const QByteArray frame = "id: " + QByteArray::number(m_seq) + "\ndata: " + m_stateJson + "\n\n";
    const qint64 t = now();
    QList<QTcpSocket *> full;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->phase != Phase::Live)
            continue;
        QTcpSocket *socket = it.key();
        if (socket->bytesToWrite() + frame.size() > m_limits.maxBacklog) {
            full.append(socket);
            continue;
        }
        socket->write(frame);
        it->lastSent = t;
    }
    for (QTcpSocket *socket : std::as_const(full))
        drop(socket);
    emit stateSent(m_seq);
}

} // namespace ferovine
