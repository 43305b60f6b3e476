/*
 * Serves the draw to phones while the sockets live on a second thread. Once set up, the hub on
 * that thread is reached through queued or blocking calls. Session changes are gathered into one
 * numbered JSON state, made on the owner's thread and handed to the hub, and a timer compares the
 * local addresses with the last reading and has the hub listen again when they differ. serve()
 * begins with a stop(), and both wait for the hub, so the results they leave are settled when they
 * return.
 */
#include "net/phoneserver.h"

#include "draw/drawsession.h"
#include "net/phonefeed.h"
#include "net/phonehub.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPhones, "ferovine.phones")

namespace ferovine {

namespace {

// "'sha256-...'" of what lies between the first `open` and the next `close`.
QByteArray hashSource(const QByteArray &page, const QByteArray &open, const QByteArray &close)
{
    // The markers are left out of the hashed text, as a browser hashes just what stands between
    // the tags: "<style>" found at 10 makes the content start at 17. A missing marker gives
    // 'none', which allows no source.
    const qsizetype start = page.indexOf(open);
    const qsizetype end = start < 0 ? -1 : page.indexOf(close, start + open.size());
    if (end < 0)
        return "'none'";
    const QByteArray content = page.mid(start + open.size(), end - start - open.size());
    return "'sha256-" + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toBase64() + "'";
}

} // namespace

PhoneServer::PhoneServer(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("ferovine-phones"));
    // No parent is given, since an object with a parent cannot be moved to another thread.
    m_hub = new PhoneHub(m_connections, m_live);
    m_hub->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_hub, &QObject::deleteLater);
    connect(m_hub, &PhoneHub::countsChanged, this, &PhoneServer::connectionCountChanged);
    connect(m_hub, &PhoneHub::stateSent, this, &PhoneServer::stateSent);
    connect(&m_watch, &QTimer::timeout, this, &PhoneServer::watch);
    m_thread.start();
}

PhoneServer::~PhoneServer()
{
    // stop() makes a blocking call into the hub, so it comes before quit(), while that thread's
    // event loop still runs. wait() then keeps the members from going away under the running
    // thread.
    stop();
    m_thread.quit();
    m_thread.wait();
}

void PhoneServer::setSession(DrawSession *session)
{
    if (m_session == session)
        return;
    for (const auto &connection : std::as_const(m_sessionConnections))
        disconnect(connection);
    m_sessionConnections.clear();
    m_session = session;
    if (session) {
        m_sessionConnections.append(
            connect(session, &DrawSession::changed, this, &PhoneServer::scheduleBroadcast));
        // The cards are read again when the session opens or a game begins.
        m_sessionConnections.append(connect(session, &DrawSession::gameChanged, this, &PhoneServer::publishGrids));
    }
    // Done for a null session too, so that the phones lose the grids and the state of the old one.
    publishGrids();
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

QByteArray PhoneServer::contentSecurityPolicy()
{
    // The hashes come from the bytes page() gives, so the policy follows the page. The tags are
    // searched for without attributes, and the first of each kind is the one hashed.
    static const QByteArray policy = "default-src 'none'; style-src " + hashSource(page(), "<style>", "</style>")
                                     + "; script-src " + hashSource(page(), "<script>", "</script>")
                                     + "; connect-src 'self'; img-src data:; base-uri 'none'; "
                                       "form-action 'none'; frame-ancestors 'none'";
    return policy;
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
    for (const LocalAddress &entry : m_served)
        out.append(entry.address);
    return out;
}

QString PhoneServer::start(quint16 port, const QList<QHostAddress> &addresses)
{
    QList<LocalAddress> fixed;
    for (const QHostAddress &address : addresses)
        fixed.append({address, address.toString(), LinkKind::Wired});
    return serve(port, [fixed] { return fixed; });
}

QString PhoneServer::serve(quint16 port, AddressSource source)
{
    stop();
    m_source = std::move(source);
    m_requestedPort = port;
    m_serving = true;
    const PhoneServerLimits limits = m_limits;
    // Calls posted to the hub run in order, so the limits and the current state are in place
    // before the listen() of watch() below.
    QMetaObject::invokeMethod(m_hub, [hub = m_hub, limits] { hub->setLimits(limits); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_hub, [hub = m_hub, seq = m_seq, json = stateJson()] { hub->publish(seq, json); },
                              Qt::QueuedConnection);
    m_watch.start(m_limits.networkPollMs);
    watch();
    return m_error;
}

void PhoneServer::stop()
{
    m_watch.stop();
    m_serving = false;
    m_source = nullptr;
    // Waits until closeAll() has run on the hub's thread; called from that thread, stop() would
    // deadlock.
    QMetaObject::invokeMethod(m_hub, [hub = m_hub] { hub->closeAll(); }, Qt::BlockingQueuedConnection);
    const bool changed = !m_served.isEmpty() || !m_error.isEmpty();
    m_wanted.clear();
    m_served.clear();
    m_error.clear();
    m_port = 0;
    if (changed)
        emit networkChanged();
}

// The addresses read again; the listeners follow them. An address that
// could not be listened on is tried again at the next reading.
void PhoneServer::watch()
{
    if (!m_serving)
        return;
    const QList<LocalAddress> wanted = m_source();
    // Nothing to do when the addresses are the same and all are listened on. The last clause lets
    // a first empty reading through: it equals the empty m_wanted, yet the error still has to be
    // set.
    if (wanted == m_wanted && m_served.size() == wanted.size() && !(wanted.isEmpty() && m_error.isEmpty()))
        return;
    m_wanted = wanted;
    PhoneHub::Listening listening;
    // With port 0 requested, the first success fixes m_port, and later readings ask for it again,
    // even after all addresses were lost for a while.
    const quint16 port = m_port ? m_port : m_requestedPort;
    // Capturing locals by reference holds here because the call blocks until the hub has run it.
    QMetaObject::invokeMethod(
        m_hub, [&] { listening = m_hub->listen(wanted, port); }, Qt::BlockingQueuedConnection);
    QString error = listening.error;
    if (wanted.isEmpty())
        error = PhoneText::NoNetwork;
    else if (!listening.served.isEmpty())
        error.clear(); // served: some address only may wait for its turn
    const bool changed = listening.served != m_served || error != m_error;
    m_served = listening.served;
    m_error = error;
    if (!m_served.isEmpty())
        m_port = listening.port;
    if (changed) {
        if (m_error.isEmpty())
            qCInfo(lcPhones) << "serving" << listeningAddresses() << "port" << m_port;
        else
            qCWarning(lcPhones).noquote() << "not serving" << listeningAddresses() << m_error;
        emit networkChanged();
    }
}

void PhoneServer::scheduleBroadcast()
{
    if (m_broadcastPending)
        return;
    m_broadcastPending = true;
    // Queued, so the code that made the change finishes before the state is read; the flag drops
    // further requests until then.
    QMetaObject::invokeMethod(this, &PhoneServer::broadcast, Qt::QueuedConnection);
}

QByteArray PhoneServer::stateJson() const
{
    // The QPointer turns null when the session is destroyed, so the fallback covers that case as
    // well.
    if (m_session)
        return PhoneFeed::stateJson(*m_session, m_seq);
    return QByteArrayLiteral("{\"seq\":") + QByteArray::number(m_seq)
           + QByteArrayLiteral(",\"partie\":null,\"derniers\":[],\"tires\":[],\"gagnants\":[]}");
}

// One state for every change seen since the last one (a draw that finds
// winners changes the session twice), after the change: made once here,
// written to every live client on the server's thread.
void PhoneServer::broadcast()
{
    // Cleared first, so a later change schedules a new broadcast. The number rises before
    // stateJson() runs, as the state carries it.
    m_broadcastPending = false;
    ++m_seq;
    QMetaObject::invokeMethod(m_hub, [hub = m_hub, seq = m_seq, json = stateJson()] { hub->publish(seq, json); },
                              Qt::QueuedConnection);
}

void PhoneServer::publishGrids()
{
    // The grids are built on this thread, so the hub never has to read the session.
    PhoneFeed::SoldGrids grids = m_session ? PhoneFeed::soldGrids(*m_session) : PhoneFeed::SoldGrids();
    QMetaObject::invokeMethod(m_hub, [hub = m_hub, grids = std::move(grids)] { hub->setGrids(grids); },
                              Qt::QueuedConnection);
}

} // namespace ferovine
