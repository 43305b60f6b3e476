// Where the phones are served: which interfaces, which addresses, in which
// order, how connections are counted per address, and what the organiser
// reads. Interfaces as the system describes them on Linux and on Windows.
#include "net/localnetwork.h"
#include "testsupport/testenv.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <unistd.h>

using namespace ferovine;

namespace {

using Type = QNetworkInterface::InterfaceType;
// What a working cable or Wi-Fi link reports; the rows for dead or tunnel links pass other flags.
const QNetworkInterface::InterfaceFlags UpRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning
                                                    | QNetworkInterface::CanBroadcast;

// A Linux interface: its name, what sysfs says of it, its addresses.
InterfaceFacts linuxIface(const QString &name, Type type, std::optional<bool> hardware, const QString &deviceType = {},
                          QNetworkInterface::InterfaceFlags flags = UpRunning, const QStringList &addresses = {})
{
    InterfaceFacts facts;
    facts.name = name;
    facts.displayName = name;
    facts.type = type;
    facts.flags = flags;
    // Three states: real hardware, virtual, or empty when the system does not say.
    facts.hardware = hardware;
    // Derived from the device type, so a row cannot claim one without the other.
    facts.wireless = deviceType == QLatin1String("wlan");
    facts.deviceType = deviceType;
    for (const QString &address : addresses)
        facts.addresses.append(QHostAddress(address));
    return facts;
}

// A Windows adapter: an internal name, the name the user sees, no hardware facts.
InterfaceFacts windowsIface(const QString &shown, Type type)
{
    InterfaceFacts facts;
    // The same internal name for every adapter, so nothing can be decided from it: only the type
    // and the shown name vary between the Windows rows.
    facts.name = QStringLiteral("ethernet_32777");
    facts.displayName = shown;
    facts.type = type;
    facts.flags = UpRunning;
    return facts;
}

} // namespace

class TestLocalNetwork : public QObject {
    Q_OBJECT

private slots:
    void interfaces_data()
    {
        QTest::addColumn<InterfaceFacts>("facts");
        // An int rather than an optional, so that "not served" fits in the same column as the link
        // kinds.
        QTest::addColumn<int>("kind"); // -1 never served, else LinkKind

        const int never = -1;
        const int wired = int(LinkKind::Wired);
        const int wireless = int(LinkKind::Wireless);
        // The type says Ethernet and only the device type says wireless. The next row is the
        // reverse, so either source must be enough.
        QTest::newRow("laptop Wi-Fi") << linuxIface("wlp2s0", Type::Ethernet, true, "wlan") << wireless;
        QTest::newRow("Wi-Fi said by Qt") << linuxIface("wlan0", Type::Wifi, true) << wireless;
        QTest::newRow("wired") << linuxIface("enp3s0", Type::Ethernet, true) << wired;
        QTest::newRow("USB cable adapter") << linuxIface("enx001122334455", Type::Ethernet, true) << wired;
        QTest::newRow("down") << linuxIface("enp3s0", Type::Ethernet, true, {}, QNetworkInterface::CanBroadcast)
                              << never;
        // Up but not running, as with an unplugged cable: being enabled is not enough to be
        // served.
        QTest::newRow("up, no link") << linuxIface("enp3s0", Type::Ethernet, true, {}, QNetworkInterface::IsUp)
                                     << never;
        QTest::newRow("loopback") << linuxIface("lo", Type::Loopback, false, {},
                                                UpRunning | QNetworkInterface::IsLoopBack) << never;
        QTest::newRow("container bridge") << linuxIface("docker0", Type::Ethernet, false, "bridge") << never;
        // Nothing in the name gives the bridge away, so it has to be refused on the facts.
        QTest::newRow("bridge with a plain name") << linuxIface("lan", Type::Ethernet, false, "bridge") << never;
        // Differs from the wired row only in its name and in being virtual; type and flags are the
        // same.
        QTest::newRow("virtual pair") << linuxIface("veth3a1b", Type::Ethernet, false) << never;
        QTest::newRow("virtual machines' bridge") << linuxIface("virbr0", Type::Ethernet, false, "bridge") << never;
        QTest::newRow("VPN tunnel") << linuxIface("tun0", Type::Virtual, false, {},
                                                  UpRunning | QNetworkInterface::IsPointToPoint) << never;
        QTest::newRow("VPN tap") << linuxIface("tap0", Type::Ethernet, false) << never;
        QTest::newRow("WireGuard") << linuxIface("wg0", Type::Unknown, false, "wireguard") << never;
        QTest::newRow("mesh VPN") << linuxIface("tailscale0", Type::Virtual, false) << never;
        // Real hardware is not enough either: a modem link is refused here, and so is mobile data
        // below.
        QTest::newRow("modem over PPP") << linuxIface("ppp0", Type::Ppp, true, {},
                                                      UpRunning | QNetworkInterface::IsPointToPoint) << never;
        QTest::newRow("mobile data") << linuxIface("wwan0", Type::Ethernet, true, "wwan") << never;
        QTest::newRow("Windows Wi-Fi") << windowsIface("Wi-Fi", Type::Wifi) << wireless;
        QTest::newRow("Windows cable") << windowsIface("Ethernet", Type::Ethernet) << wired;
        // The name Windows gives its hotspot says nothing of Wi-Fi, so the type must decide.
        QTest::newRow("Windows hotspot") << windowsIface("Connexion au réseau local* 10", Type::Wifi) << wireless;
        // This row and the next two match the "Ethernet" cable above in type, flags and internal
        // name. Only the name shown to the user tells them apart, so the rule must look at it.
        QTest::newRow("Windows WSL switch") << windowsIface("vEthernet (WSL)", Type::Ethernet) << never;
        QTest::newRow("Windows VirtualBox") << windowsIface("VirtualBox Host-Only Network", Type::Ethernet) << never;
        QTest::newRow("Windows VPN") << windowsIface("NordVPN", Type::Ethernet) << never;
        QTest::newRow("Windows tunnel") << windowsIface("Teredo", Type::Virtual) << never;
    }
    void interfaces()
    {
        QFETCH(InterfaceFacts, facts);
        QFETCH(int, kind);
        const std::optional<LinkKind> served = servedLinkKind(facts);
        // An empty optional becomes -1, the table's value for never served.
        QCOMPARE(served ? int(*served) : -1, kind);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("served");
        const std::initializer_list<std::pair<const char *, bool>> table{
            {"10.0.0.1", true},        {"10.255.255.255", true}, {"172.16.0.1", true},  {"172.31.255.254", true},
            {"172.15.255.255", false}, {"172.32.0.1", false},    {"192.168.1.20", true}, {"192.169.0.1", false},
            {"169.254.3.4", true},     {"100.64.0.1", false},    {"8.8.8.8", false},     {"192.0.2.2", false},
            {"127.0.0.1", false},      {"0.0.0.0", false},       {"fd00::2", true},      {"fc00::1", true},
            {"fe80::1", true},         {"febf::1", true},        {"fec0::1", false},     {"2001:db8::1", false},
            {"2a01:e34::1", false},    {"::1", false},           {"::", false},          {"ff02::1", false}};
        // The address itself names the row, so a failure shows which one is wrong.
        for (const auto &[address, served] : table)
            QTest::newRow(address) << QString::fromLatin1(address) << served;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, served);
        QCOMPARE(isPrivateOrLinkLocal(QHostAddress(address)), served);
    }

    // A laptop on the hall's box by cable and on its own hotspot, with a
    // container bridge and a VPN: only the private addresses of the two
    // real links, private IPv4 first, Wi-Fi before cable.
    void servedAddressesInOrder()
    {
        // The cable is listed before the Wi-Fi, so the expected order cannot come from the input
        // order. The bridge and the tunnel hold private addresses, which shows that the link is
        // judged as well as the address.
        const QList<InterfaceFacts> system{
            linuxIface("lo", Type::Loopback, false, {}, UpRunning | QNetworkInterface::IsLoopBack,
                       {"127.0.0.1", "::1"}),
            linuxIface("enp3s0", Type::Ethernet, true, {}, UpRunning,
                       {"192.168.1.5", "2a01:e34::5", "fe80::5", "fd12::5"}),
            linuxIface("docker0", Type::Ethernet, false, "bridge", UpRunning, {"172.17.0.1"}),
            linuxIface("tun0", Type::Virtual, false, {}, UpRunning | QNetworkInterface::IsPointToPoint,
                       {"10.8.0.2"}),
            linuxIface("wlp2s0", Type::Ethernet, true, "wlan", UpRunning, {"169.254.7.7", "10.42.0.1", "fe80::7"}),
        };
        QStringList got;
        for (const LocalAddress &entry : servedAddresses(system))
            got.append(entry.address.toString() + QLatin1Char(' ') + entry.interfaceName);
        QCOMPARE(got, (QStringList{"10.42.0.1 wlp2s0", "192.168.1.5 enp3s0", "169.254.7.7 wlp2s0", "fd12::5 enp3s0",
                                   "fe80::7 wlp2s0", "fe80::5 enp3s0"}));
        // Loopback alone gives an empty list.
        QCOMPARE(servedAddresses({system.first()}), QList<LocalAddress>{});
    }

    // Checks the two keys under which connections are counted: one for the exact address and, for
    // IPv6, one for its network.
    void shareKeys()
    {
        const auto key = [](const char *address) { return addressShareKey(QHostAddress(QString::fromLatin1(address))); };
        const auto net = [](const char *address) { return networkShareKey(QHostAddress(QString::fromLatin1(address))); };
        // An IPv4 client seen through an IPv6 socket arrives in the mapped form. Without one key
        // for both forms it would get two shares.
        QCOMPARE(key("192.168.1.20"), key("::ffff:192.168.1.20"));
        QVERIFY(key("192.168.1.20") != key("192.168.1.21"));
        // IPv4 has no network key, in either form; an empty key stands for that.
        QVERIFY(net("192.168.1.20").isEmpty());
        QVERIFY(net("::ffff:192.168.1.20").isEmpty());
        // Each address has its own share; a device's temporary addresses share
        // their network's, which another network does not.
        QVERIFY(key("fd00:1:2:3:a::1") != key("fd00:1:2:3:b::2"));
        // The first 64 bits, fd00:1:2:3, are equal and the rest differs. Two lines down, changing
        // the fourth group to 4 gives another network.
        QCOMPARE(net("fd00:1:2:3:a::1"), net("fd00:1:2:3:b::2"));
        QCOMPARE(net("fe80::1"), net("fe80::2"));
        QVERIFY(net("fd00:1:2:3::1") != net("fd00:1:2:4::1"));
        // Both addresses are 1 as plain numbers, so the key must also keep the two families apart.
        QVERIFY(key("0.0.0.1") != key("::1"));
        // The two kinds of key never meet in the one count.
        QVERIFY(net("fd00::1") != key("fd00::1"));
        // Keys of different length cannot be equal, so no IPv6 network can share a count with an
        // IPv4 address.
        QVERIFY(net("fd00::1").size() != key("10.0.0.1").size());
    }

    void describedForTheOrganiser()
    {
        // A scoped address normally prints as "fe80::7%wlp2s0". The expected text below has no
        // suffix, so the description must leave the scope out.
        QHostAddress scoped(QStringLiteral("fe80::7"));
        scoped.setScopeId(QStringLiteral("wlp2s0"));
        // Addresses are grouped by interface in order of first appearance: the third entry joins
        // the first group although the cable stands between them.
        QCOMPARE(describeNetwork({{QHostAddress(QStringLiteral("10.42.0.1")), "wlp2s0", LinkKind::Wireless},
                                  {QHostAddress(QStringLiteral("192.168.1.5")), "enp3s0", LinkKind::Wired},
                                  {scoped, "wlp2s0", LinkKind::Wireless}}),
                 QStringLiteral("Wi-Fi « wlp2s0 » (10.42.0.1, fe80::7) ; Ethernet « enp3s0 » (192.168.1.5)"));
        // When the interface is itself called "Wi-Fi", the name is not repeated in quotes after
        // the kind.
        QCOMPARE(describeNetwork({{QHostAddress(QStringLiteral("192.168.137.1")), "Wi-Fi", LinkKind::Wireless}}),
                 QStringLiteral("Wi-Fi (192.168.137.1)"));
        QCOMPARE(describeNetwork({}), QString());
    }

    // This machine's own interfaces go through the same rule.
    void systemProbeKeepsTheRule()
    {
        // The result depends on the machine, so only rules that hold everywhere are checked. With
        // no network the loop has nothing to go through, and the test passes.
        for (const LocalAddress &entry : localNetworkAddresses()) {
            QVERIFY2(isPrivateOrLinkLocal(entry.address), qPrintable(entry.address.toString()));
            QVERIFY(!entry.address.isLoopback());
        }
        for (const InterfaceFacts &facts : probeInterfaces()) {
            if (facts.flags.testFlag(QNetworkInterface::IsLoopBack))
                QVERIFY(!servedLinkKind(facts));
        }
    }

    // A network namespace of its own with what containers and virtual
    // machines make (a bridge and a virtual pair), up and running with
    // private addresses: the probe, run inside, serves none of them.
    // Needs root (CI has it); skipped otherwise.
    void virtualInterfacesOfTheSystemAreNotServed()
    {
        if (::geteuid() != 0)
            QSKIP("network namespaces need root");
        // The process id keeps the names of two runs at the same time from clashing.
        const QString ns = QStringLiteral("ferovine-t%1").arg(::getpid());
        // Runs one ip command inside the namespace; true only if it ended normally, in time, with
        // exit code 0.
        const auto ip = [&](const QStringList &args) {
            QProcess p;
            p.start(QStringLiteral("ip"), QStringList{QStringLiteral("-n"), ns} + args);
            return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        {
            QProcess add;
            add.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), ns});
            // Being unable to make a namespace is a limit of the machine and skips the test. Once
            // it exists, a failing set-up step is an error.
            if (!add.waitForFinished(10000) || add.exitCode() != 0)
                QSKIP("no network namespaces here");
        }
        // Placed after the creation succeeded, so it only deletes a namespace this test made. A
        // failed QVERIFY returns early, and the guard still runs then.
        const auto cleanup = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("del"), ns});
        });
        // The order matters: a link must exist before it is attached or given an address. The
        // bridge gets w7 as its port, and v7 is the other end of that pair, so both ends must be
        // up before v7 and br7 can be running.
        const QList<QStringList> setup{
            {"link", "add", "br7", "type", "bridge"},
            {"link", "add", "v7", "type", "veth", "peer", "name", "w7"},
            {"link", "set", "w7", "master", "br7"},
            {"addr", "add", "192.168.77.1/24", "dev", "br7"},
            {"addr", "add", "10.77.0.1/24", "dev", "v7"},
            {"addr", "add", "fd77::1/64", "dev", "v7"},
            {"link", "set", "lo", "up"},
            {"link", "set", "w7", "up"},
            {"link", "set", "v7", "up"},
            {"link", "set", "br7", "up"},
        };
        for (const QStringList &step : setup)
            QVERIFY2(ip(step), qPrintable(step.join(QLatin1Char(' '))));

        // Kept outside the lambda so the checks below can read the output of the last attempt.
        QByteArray out;
        // Links take a moment to be running.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            // A new process for each attempt, since every try needs a fresh look at the
            // interfaces.
            QProcess probe;
            probe.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns,
                                               QStringLiteral(FEROVINE_NETPROBE_PATH)});
            probe.waitForFinished(10000);
            out = probe.readAllStandardOutput();
            // Waits until both links are running, not merely listed. A link that was down would be
            // refused for that reason and prove nothing about virtual ones.
            return out.contains("iface br7 hardware=0 running=1") && out.contains("iface v7 hardware=0 running=1");
        }(), 5000);
        // Shows that the probe did see the private addresses, so their absence from the served
        // list is a decision and not a lack of data.
        QVERIFY2(out.contains("192.168.77.1") && out.contains("10.77.0.1"),
                 out.constData());
        // The probe reports in two ways: "served=1" on an interface line and "served " with a
        // space before each address offered. Neither may appear; "served=0" matches neither text.
        QVERIFY2(!out.contains("served=1") && !out.contains("served "), out.constData());
    }
};

FEROVINE_TEST_MAIN(TestLocalNetwork)
#include "tst_localnetwork.moc"
