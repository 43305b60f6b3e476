/*
 * Finds the addresses at which this machine can be reached on its local Wi-Fi or Ethernet, and
 * words them for display. probeInterfaces gathers plain facts from the system, and servedAddresses
 * filters and sorts them without asking the system again, so the rules also work on facts made by
 * hand. An interface must pass servedLinkKind and each address isPrivateOrLinkLocal. Apart from
 * that, two functions turn an address into bytes that serve as a key for the address or for its
 * network.
 */
#include "net/localnetwork.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>

namespace ferovine {

namespace {

// Interfaces that virtual machines, containers and VPNs create, by the
// start of their name (where the system tells nothing of their hardware).
constexpr std::array VirtualPrefixes{"docker", "br-", "virbr", "veth", "vmnet", "vboxnet", "tun", "tap",
                                     "utun", "wg", "zt", "tailscale", "vethernet", "lxc", "lxd", "cni",
                                     "flannel", "podman", "vnet", "ipsec", "ppp"};
// ... and by a word anywhere in their name (Windows names its adapters).
constexpr std::array VirtualWords{"virtualbox", "vmware", "hyper-v", "tap-", "wireguard", "openvpn",
                                  "tailscale", "zerotier", "wintun", "vpn", "npcap", "loopback"};

// Compares in lower case, as the tables are written: "vEthernet (Default Switch)" matches the
// prefix "vethernet".
bool looksVirtual(const QString &name)
{
    const QString lower = name.toLower();
    for (const char *prefix : VirtualPrefixes)
        if (lower.startsWith(QLatin1String(prefix)))
            return true;
    for (const char *word : VirtualWords)
        if (lower.contains(QLatin1String(word)))
            return true;
    return false;
}

bool isIPv4(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

// The order of the addresses shown: private IPv4, IPv4 link-local,
// unique-local IPv6, link-local IPv6.
int addressRank(const QHostAddress &address)
{
    // 0xa9fe is 169.254, the link-local range.
    if (isIPv4(address))
        return (address.toIPv4Address() >> 16) == 0xa9fe ? 1 : 0;
    // Relies on the address having passed isPrivateOrLinkLocal: an IPv6 address then starts with
    // fc or fd (unique-local) or with fe (link-local), so the first byte is enough.
    return address.toIPv6Address()[0] == 0xfe ? 3 : 2;
}

QString kindWord(LinkKind kind)
{
    return kind == LinkKind::Wireless ? QStringLiteral("Wi-Fi") : QStringLiteral("Ethernet");
}

} // namespace

bool isPrivateOrLinkLocal(const QHostAddress &address)
{
    if (isIPv4(address)) {
        const quint32 v4 = address.toIPv4Address();
        return (v4 >> 24) == 10                 // 10.0.0.0/8
               || (v4 >> 20) == 0xac1           // 172.16.0.0/12
               || (v4 >> 16) == 0xc0a8          // 192.168.0.0/16
               || (v4 >> 16) == 0xa9fe;         // 169.254.0.0/16
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    return (v6[0] & 0xfe) == 0xfc                      // fc00::/7
           || (v6[0] == 0xfe && (v6[1] & 0xc0) == 0x80); // fe80::/10
}

// Returns nothing for an interface that must not be served. The tests go from flags and type to
// device facts and end with the name, so an interface has to pass all of them.
std::optional<LinkKind> servedLinkKind(const InterfaceFacts &facts)
{
    // Both flags are required: an interface can be enabled (up) without being operational
    // (running).
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    if ((facts.flags & wanted) != wanted || facts.flags.testFlag(QNetworkInterface::IsLoopBack)
        || facts.flags.testFlag(QNetworkInterface::IsPointToPoint))
        return std::nullopt;
    const bool radio = facts.type == QNetworkInterface::Wifi || facts.type == QNetworkInterface::Ieee80211;
    if (facts.type != QNetworkInterface::Ethernet && !radio)
        return std::nullopt;
    // probeInterfaces sets this to false on Linux when the interface has an entry in sysfs but no
    // device behind it, as with a software bridge.
    if (facts.hardware == false)
        return std::nullopt;
    static const QStringList neverServed{QStringLiteral("wwan"), QStringLiteral("bridge"), QStringLiteral("vlan"),
                                         QStringLiteral("bond"), QStringLiteral("wireguard"), QStringLiteral("vxlan"),
                                         QStringLiteral("macsec"), QStringLiteral("team")};
    // An empty device type is not in the list and passes.
    if (neverServed.contains(facts.deviceType.toLower()))
        return std::nullopt;
    if (looksVirtual(facts.name) || looksVirtual(facts.displayName))
        return std::nullopt;
    // The condition is the whole chain before the question mark. An interface of type Ethernet is
    // thus still Wireless when sysfs shows it to be one.
    return radio || facts.wireless || facts.deviceType == QLatin1String("wlan") ? LinkKind::Wireless
                                                                                 : LinkKind::Wired;
}

QList<LocalAddress> servedAddresses(const QList<InterfaceFacts> &interfaces)
{
    QList<LocalAddress> out;
    for (const InterfaceFacts &facts : interfaces) {
        const std::optional<LinkKind> kind = servedLinkKind(facts);
        if (!kind)
            continue;
        const QString shown = facts.displayName.isEmpty() ? facts.name : facts.displayName;
        for (const QHostAddress &address : facts.addresses) {
            if (!isPrivateOrLinkLocal(address))
                continue;
            LocalAddress entry{address, shown, *kind};
            // Drops an entry equal to one already collected.
            if (!out.contains(entry))
                out.append(entry);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const LocalAddress &a, const LocalAddress &b) {
        const int ra = addressRank(a.address);
        const int rb = addressRank(b.address);
        if (ra != rb)
            return ra < rb;
        return a.kind == LinkKind::Wireless && b.kind != LinkKind::Wireless;
    });
    return out;
}

// Only Linux fills in the hardware, wireless and device type facts, and only for interfaces with
// an entry in sysfs. Elsewhere they keep their defaults, and servedLinkKind decides by flags, type
// and names.
QList<InterfaceFacts> probeInterfaces()
{
    QList<InterfaceFacts> out;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        InterfaceFacts facts;
        facts.name = iface.name();
        facts.displayName = iface.humanReadableName();
        facts.type = iface.type();
        facts.flags = iface.flags();
#ifdef Q_OS_LINUX
        const QString sys = QStringLiteral("/sys/class/net/") + facts.name;
        if (QFileInfo::exists(sys)) {
            facts.hardware = QFileInfo::exists(sys + QStringLiteral("/device"));
            facts.wireless = QFileInfo::exists(sys + QStringLiteral("/wireless"))
                             || QFileInfo::exists(sys + QStringLiteral("/phy80211"));
            QFile uevent(sys + QStringLiteral("/uevent"));
            if (uevent.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : uevent.readAll().split('\n'))
                    if (line.startsWith("DEVTYPE="))
                        facts.deviceType = QString::fromLatin1(line.mid(8)).trimmed();
            }
        }
#endif
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            facts.addresses.append(entry.ip());
        out.append(facts);
    }
    return out;
}

QList<LocalAddress> localNetworkAddresses()
{
    return servedAddresses(probeInterfaces());
}

QByteArray addressShareKey(const QHostAddress &address)
{
    bool mapped = false;
    // The flag is set for a plain IPv4 address too, not just for a mapped one.
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        const char bytes[4] = {char(v4 >> 24), char(v4 >> 16), char(v4 >> 8), char(v4)};
        return QByteArray(bytes, 4);
    }
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char *>(v6.c), 16);
}

// The key is the first 64 bits of an IPv6 address, so addresses that differ only in their last 64
// bits share it. IPv4 addresses, mapped ones included, have no such key and give an empty array.
QByteArray networkShareKey(const QHostAddress &address)
{
    bool mapped = false;
    address.toIPv4Address(&mapped);
    if (mapped || address.protocol() != QAbstractSocket::IPv6Protocol)
        return {};
    // Eight bytes: never equal to an address's key (four or sixteen).
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char *>(v6.c), 8);
}

QString describeNetwork(const QList<LocalAddress> &addresses)
{
    QStringList parts;
    // A QHash has no dependable order, so this list keeps the interfaces in the order of their
    // first address.
    QStringList order;
    QHash<QString, QStringList> byInterface;
    QHash<QString, LinkKind> kinds;
    for (const LocalAddress &entry : addresses) {
        if (!byInterface.contains(entry.interfaceName))
            order.append(entry.interfaceName);
        QHostAddress plain = entry.address;
        // Without this, a link-local address would be printed with its scope, as in
        // "fe80::1%wlan0".
        plain.setScopeId(QString());
        byInterface[entry.interfaceName].append(plain.toString());
        kinds.insert(entry.interfaceName, entry.kind);
    }
    for (const QString &name : std::as_const(order)) {
        const QString word = kindWord(kinds.value(name));
        // An interface simply named "Ethernet" or "wi-fi" is shown by the kind word alone, so that
        // the word does not appear twice.
        const QString label = name.compare(word, Qt::CaseInsensitive) == 0
                                  ? word
                                  : QStringLiteral("%1 « %2 »").arg(word, name);
        parts.append(QStringLiteral("%1 (%2)").arg(label, byInterface.value(name).join(QStringLiteral(", "))));
    }
    return parts.join(QStringLiteral(" ; "));
}

} // namespace ferovine
