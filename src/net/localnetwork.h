#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <optional>

namespace ferovine {

// What the system says of one network interface.
struct InterfaceFacts {
    QString name;        // "wlp2s0"; on Windows an internal name
    QString displayName; // "wlp2s0"; on Windows the name the user sees ("Wi-Fi", "Ethernet 2")
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QNetworkInterface::InterfaceFlags flags;
    // A device on a bus behind it (Linux: /sys/class/net/<name>/device);
    // unknown where the system does not say.
    std::optional<bool> hardware;
    bool wireless = false; // Linux: /sys/class/net/<name>/wireless or phy80211
    QString deviceType;    // Linux: DEVTYPE of its uevent ("wlan", "wwan", "bridge"...)
    QList<QHostAddress> addresses;
};

enum class LinkKind { Wired, Wireless };

// An address the phones may be served on, with the interface it belongs to.
struct LocalAddress {
    QHostAddress address;
    QString interfaceName; // as the organiser knows it
    LinkKind kind = LinkKind::Wired;
    bool operator==(const LocalAddress &other) const
    {
        return address == other.address && address.scopeId() == other.address.scopeId()
               && interfaceName == other.interfaceName && kind == other.kind;
    }
};

// Private and link-local addresses only: IPv4 10/8, 172.16/12, 192.168/16,
// 169.254/16; IPv6 fc00::/7 and fe80::/10. Never a global address.
bool isPrivateOrLinkLocal(const QHostAddress &address);

// How the phones reach an interface, or nothing when it is never served:
// down, loopback, point-to-point (VPN, mobile modem), a tunnel, a bridge or
// a virtual pair (containers, virtual machines), anything without hardware
// behind it, mobile data, or a name of a known virtual or VPN adapter.
std::optional<LinkKind> servedLinkKind(const InterfaceFacts &facts);

// The addresses to serve: the private and link-local addresses of the
// served interfaces. Private IPv4 first, then IPv4 link-local, unique-local
// IPv6 and link-local IPv6; Wi-Fi before cable within each; else in the
// system's order. The first is the one shown.
QList<LocalAddress> servedAddresses(const QList<InterfaceFacts> &interfaces);

// The system's interfaces now.
QList<InterfaceFacts> probeInterfaces();

// servedAddresses(probeInterfaces()).
QList<LocalAddress> localNetworkAddresses();

// The key under which connections from one address are counted: an IPv4
// address (also when given as an IPv4-mapped IPv6 address) or an IPv6 one.
QByteArray addressShareKey(const QHostAddress &address);
// The key under which an IPv6 address's /64 network is counted (one device may
// hold many addresses of its network); empty for an IPv4 address.
QByteArray networkShareKey(const QHostAddress &address);

// "Wi-Fi « wlp2s0 » (192.168.1.20, fd00::2)", one part per interface,
// joined by " ; ".
QString describeNetwork(const QList<LocalAddress> &addresses);

} // namespace ferovine
