#pragma once

#include "net/phoneserver.h"
#include "ui/draw/lotopagestate.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

class Settings;

// "Diffuser sur les téléphones" on the draw page: the switch and the port,
// remembered in the evening's settings, the server that follows the page's
// draw session, and the address with its QR code for the organiser and the hall.
class PhoneShareState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ferovine::LotoPageState *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY stateChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY stateChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY stateChanged)
    Q_PROPERTY(QString address READ address NOTIFY stateChanged)
    Q_PROPERTY(QString network READ network NOTIFY stateChanged)
    Q_PROPERTY(QUrl qrSource READ qrSource NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int phoneCount READ phoneCount NOTIFY phoneCountChanged)

public:
    static constexpr int DefaultPort = 8090; // as Settings::DefaultPhonePort
    static inline const QString PortRangeError =
        QStringLiteral("Choisissez un port entre 1024 et 65535.");
    static inline const QString Invitation = QStringLiteral("Suivez le tirage sur votre téléphone");

    // For QML: the settings of the engine's evening.
    explicit PhoneShareState(QObject *parent = nullptr);
    // Tests: explicit settings, and the addresses to listen on in place
    // of the local network's.
    PhoneShareState(Settings &settings, QList<QHostAddress> addresses, QObject *parent = nullptr);
    ~PhoneShareState() override;

    void classBegin() override;
    void componentComplete() override {}

    LotoPageState *page() const { return m_page; }
    void setPage(LotoPageState *page);

    bool active() const { return m_active; }
    // The switch: stored, then the server starts or stops.
    void setActive(bool on);
    int port() const { return m_port; }
    // Kept only in 1024..65535; a running server moves to the new port.
    void setPort(int port);
    bool listening() const { return m_server.isListening(); }
    // "http://192.168.1.20:8090/" while listening.
    QString address() const { return m_address; }
    // The interfaces and addresses served: "Wi-Fi « wlp2s0 » (192.168.1.20)".
    QString network() const { return m_network; }
    QUrl qrSource() const { return m_qrSource; }
    QString error() const { return m_error; }
    int phoneCount() const { return m_server.liveCount(); }

    PhoneServer &server() { return m_server; }
    // Tests: the local network as it comes and goes.
    void setAddressSource(PhoneServer::AddressSource source);

    // Leaving the draw page: every connection is closed (the switch stays as
    // the organiser left it for the next time).
    Q_INVOKABLE void close();

signals:
    void pageChanged();
    void stateChanged();
    void phoneCountChanged();

private:
    void apply();
    void readSettings(Settings &settings);
    void refresh();

    Settings *m_settings = nullptr;
    PhoneServer::AddressSource m_source = &localNetworkAddresses;
    LotoPageState *m_page = nullptr;
    PhoneServer m_server;
    bool m_active = false;
    bool m_closed = false;
    int m_port = DefaultPort;
    QString m_address;
    QString m_network;
    QUrl m_qrSource;
    QString m_error;
};

} // namespace ferovine
