#include "ui/draw/phonesharestate.h"

#include "models/qrcode.h"
#include "shell/preferences.h"
#include "ui/draw/lotopagestate.h"

namespace ferovine {

PhoneShareState::PhoneShareState(QObject *parent) : PhoneShareState(Preferences::instance(), {}, parent)
{
    m_source = &localNetworkAddresses;
}

PhoneShareState::PhoneShareState(Preferences &prefs, QList<QHostAddress> addresses, QObject *parent)
    : QObject(parent), m_prefs(prefs)
{
    QList<LocalAddress> fixed;
    for (const QHostAddress &address : addresses)
        fixed.append({address, QStringLiteral("lo"), LinkKind::Wired});
    m_source = [fixed] { return fixed; };
    m_active = prefs.getBool(PhoneShareKeys::enabled).value_or(false);
    const int stored = int(prefs.getDouble(PhoneShareKeys::port).value_or(DefaultPort));
    m_port = stored >= 1024 && stored <= 65535 ? stored : DefaultPort;
    connect(&m_server, &PhoneServer::connectionCountChanged, this, &PhoneShareState::phoneCountChanged);
    connect(&m_server, &PhoneServer::networkChanged, this, &PhoneShareState::refresh);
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
    m_server.setSession(page ? page->session() : nullptr);
    emit pageChanged();
    apply();
}

void PhoneShareState::setActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    m_prefs.setBool(PhoneShareKeys::enabled, on);
    apply();
}

void PhoneShareState::setPort(int port)
{
    if (port < 1024 || port > 65535) {
        m_error = PortRangeError;
        emit stateChanged();
        return;
    }
    if (port == m_port && m_error != PortRangeError)
        return;
    m_port = port;
    m_prefs.setDouble(PhoneShareKeys::port, port);
    if (m_active)
        m_server.stop(); // apply() listens again on the new port
    apply();
}

void PhoneShareState::close()
{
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
