// netprobe: what the interface probe finds where it runs, one line each:
//   "iface <name> hardware=<0|1|?> running=<0|1> served=<0|1> <address>..."
// Run by tst_localnetwork inside a network namespace of its own.
#include "net/localnetwork.h"

#include <cstdio>

using namespace ferovine;

int main()
{
    for (const InterfaceFacts &facts : probeInterfaces()) {
        const auto running = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
        QByteArray line = "iface " + facts.name.toUtf8() + " hardware="
                          + (facts.hardware ? (*facts.hardware ? "1" : "0") : "?")
                          + " running=" + ((facts.flags & running) == running ? "1" : "0")
                          + " served=" + (servedLinkKind(facts) ? "1" : "0");
        for (const QHostAddress &address : facts.addresses)
            line += ' ' + address.toString().toUtf8();
        std::printf("%s\n", line.constData());
    }
    for (const LocalAddress &entry : localNetworkAddresses())
        std::printf("served %s\n", qPrintable(entry.address.toString()));
    return 0;
}
