/*
 * Runs the server that shows a draw page's session to phones, and gives the view its address,
 * network, QR code and error. A change of page, switch or port, and closing, lead to apply(),
 * which starts or stops the server and then calls refresh() to copy its state for the view. A
 * network change goes straight to refresh(). The settings must be read, by the second constructor
 * or classBegin(), before the switch or the port is changed, since both are written back through
 * m_settings.
 */
#include "ui/draw/phonesharestate.h"

#include "evening/evening.h"
#include "models/qrcode.h"
#include "ui/app/lotoapp.h"
#include "ui/draw/lotopagestate.h"

namespace ferovine {

PhoneShareState::PhoneShareState(QObject *parent) : QObject(parent)
{
    connect(&m_server, &PhoneServer::connectionCountChanged, this, &PhoneShareState::phoneCountChanged);
    connect(&m_server, &PhoneServer::networkChanged, this, &PhoneShareState::refresh);
}

PhoneShareState::PhoneShareState(Settings &settings, QList<QHostAddress> addresses, QObject *parent)
    : PhoneShareState(parent)
{
    QList<LocalAddress> fixed;
    for (const QHostAddress &address : addresses)
        fixed.append({address, QStringLiteral("lo"), LinkKind::Wired});
    m_source = [fixed] { return fixed; };
    readSettings(settings);
}

void PhoneShareState::classBegin()
{
    if (!m_settings)
        readSettings(eveningOf(this).settings());
}

void PhoneShareState::readSettings(Settings &settings)
{
    m_settings = &settings;
    m_active = settings.phoneBroadcast();
    m_port = settings.phoneBroadcastPort();
}

void PhoneShareState::setAddressSource(PhoneServer::AddressSource source)
{
    m_source = std::move(source);
}

PhoneShareState::~PhoneShareState()
{
    m_server.stop();
}

void PhoneShareState::setPage(LotoPageState *page)
{
    if (m_page == page)
        return;
    m_page = page;
    // The session is handed over before apply() may start serving; without a page it is cleared
    // and apply() stops the server.
    m_server.setSession(page ? page->session() : nullptr);
    emit pageChanged();
    apply();
}

void PhoneShareState::setActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    m_settings->setPhoneBroadcast(on);
    apply();
}

void PhoneShareState::setPort(int port)
{
    // A refused port is not stored, and a server already running keeps its own.
    if (port < 1024 || port > 65535) {
        m_error = PortRangeError;
        emit stateChanged();
        return;
    }
    // The current port goes through again after a refusal: with 8080 in use, typing 80 shows the
    // range error and typing 8080 again lets refresh() replace it.
    if (port == m_port && m_error != PortRangeError)
        return;
    m_port = port;
    m_settings->setPhoneBroadcastPort(port);
    if (m_active)
        m_server.stop(); // apply() listens again on the new port
    apply();
}

void PhoneShareState::close()
{
    // The saved switch is left alone, so closing the page does not turn sharing off in the
    // settings.
    m_closed = true;
    apply();
}

void PhoneShareState::apply()
{
    const bool wanted = m_active && m_page && !m_closed;
    if (!wanted)
        m_server.stop();
    else if (!m_server.isServing())
        m_server.serve(quint16(m_port), m_source); // follows the network from now on
    refresh();
}

void PhoneShareState::refresh()
{
    m_error = m_server.error();
    const QList<LocalAddress> &served = m_server.servedAddresses();
    m_network = describeNetwork(served);
    const QString address = served.isEmpty() ? QString() : PhoneServer::urlFor(served.constFirst().address, m_server.port());
    // The QR code is drawn again only for a new address, as refresh() also runs when nothing about
    // it changed.
    if (address != m_address) {
        m_address = address;
        m_qrSource.clear();
        if (!address.isEmpty()) {
            try {
                const QByteArray png = writeMonoPng(drawQrSymbol(encodeQrSymbol(address.toUtf8())));
                m_qrSource = QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
            } catch (...) {
                m_qrSource.clear(); // the address alone is shown
            }
        }
    }
    emit stateChanged();
    emit phoneCountChanged();
}

} // namespace ferovine
