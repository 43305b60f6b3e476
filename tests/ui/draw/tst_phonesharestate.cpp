// "Diffuser sur les téléphones" on the draw page's state: the switch and the
// port remembered, the address and its QR code, the French refusals, and
// every connection closed when the page is left.
#include "lotofixture.h"

#include "../../net/phoneclient.h"
#include "testsupport/testenv.h"
#include "ui/draw/phonesharestate.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace ferovine;
using namespace lototest;

namespace {

const QList<QHostAddress> Loopback{QHostAddress(QHostAddress::LocalHost)};

// A port free at the time of asking.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestPhoneShareState : public QObject {
    Q_OBJECT

private slots:
    void offByDefaultThenRemembered()
    {
        DrawEvening evening;
        evening.addCard(7);
        auto page = evening.open();
        const int port = freePort();
        {
            PhoneShareState share(evening.settings(), Loopback);
            share.setPage(page.get());
            QVERIFY(!share.active());
            QVERIFY(!share.listening());
            QCOMPARE(share.port(), PhoneShareState::DefaultPort);
            share.setPort(port);
            share.setActive(true);
            QVERIFY2(share.listening(), qPrintable(share.error()));
            QCOMPARE(share.address(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
            QVERIFY(share.qrSource().toString().startsWith(QLatin1String("data:image/png;base64,")));
            QVERIFY(share.error().isEmpty());
        }
        // The next opening of the page shares at once, on the same port.
        PhoneShareState again(evening.settings(), Loopback);
        QCOMPARE(again.port(), port);
        QVERIFY(again.active());
        QVERIFY(!again.listening()); // not before it has a page
        again.setPage(page.get());
        QVERIFY(again.listening());
        again.setActive(false);
        QVERIFY(!again.listening());
        QVERIFY(again.address().isEmpty());
        QCOMPARE(evening.prefs().getBool(PrefKey::phoneBroadcast), std::optional<bool>(false));
    }

    void refusalsInFrench()
    {
        DrawEvening evening;
        auto page = evening.open();
        PhoneShareState share(evening.settings(), Loopback);
        share.setPage(page.get());
        share.setPort(80);
        QCOMPARE(share.error(), PhoneShareState::PortRangeError);
        QCOMPARE(share.port(), PhoneShareState::DefaultPort);

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        share.setPort(taken.serverPort());
        share.setActive(true);
        QVERIFY(!share.listening());
        QCOMPARE(share.error(), PhoneText::PortInUse.arg(taken.serverPort()));
        // Another port: the switch, still on, listens there.
        share.setPort(freePort());
        QVERIFY2(share.listening(), qPrintable(share.error()));
        QVERIFY(share.error().isEmpty());

        PhoneShareState noNetwork(evening.settings(), {});
        noNetwork.setPage(page.get());
        QCOMPARE(noNetwork.error(), PhoneText::NoNetwork);
    }

    // Switched on with no network, it waits and starts by itself when one
    // comes, showing which; when the network goes, it says so again.
    void waitsForTheNetwork()
    {
        DrawEvening evening;
        auto page = evening.open();
        PhoneShareState share(evening.settings(), {});
        QList<LocalAddress> network;
        share.setAddressSource([&] { return network; });
        PhoneServerLimits limits;
        limits.networkPollMs = 50;
        share.server().setLimits(limits);
        share.setPage(page.get());
        const int port = freePort();
        share.setPort(port);
        share.setActive(true);
        QCOMPARE(share.error(), PhoneText::NoNetwork);
        QVERIFY(!share.listening());

        network = {{QHostAddress(QHostAddress::LocalHost), QStringLiteral("wlp2s0"), LinkKind::Wireless}};
        QTRY_VERIFY(share.listening());
        QCOMPARE(share.error(), QString());
        QCOMPARE(share.address(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
        QCOMPARE(share.network(), QStringLiteral("Wi-Fi « wlp2s0 » (127.0.0.1)"));
        QVERIFY(!share.qrSource().isEmpty());

        network.clear();
        QTRY_COMPARE(share.error(), PhoneText::NoNetwork);
        QVERIFY(share.address().isEmpty());
        QVERIFY(share.network().isEmpty());
    }

    // The phones follow the page's own session; leaving the page closes them.
    void followsThePageAndClosesOnLeaving()
    {
        DrawEvening evening;
        evening.addCard(7);
        auto page = evening.open();
        PhoneShareState share(evening.settings(), Loopback);
        share.setPage(page.get());
        share.setPort(freePort());
        share.setActive(true);
        QVERIFY(share.listening());
        QSignalSpy count(&share, &PhoneShareState::phoneCountChanged);
        test::LiveClient phone(share.server().port());
        QTRY_COMPARE(share.phoneCount(), 1);
        // The count is stored by the server's thread before its signal crosses to this one.
        QTRY_VERIFY(count.count() >= 1);
        DrawEvening::draw(*page, {12, 45});
        QTRY_VERIFY(!phone.states().isEmpty()
                    && phone.states().last().value(QLatin1String("tires")).toArray().size() == 2);
        share.close();
        QVERIFY(!share.listening());
        QTRY_VERIFY(phone.closed());
        QCOMPARE(share.phoneCount(), 0);
        QVERIFY(share.active()); // the switch stays as it was for the next time
    }
};

FEROVINE_TEST_MAIN(TestPhoneShareState)
#include "tst_phonesharestate.moc"
