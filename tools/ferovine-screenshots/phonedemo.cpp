// ferovine-phone-demo: serves the phone page on loopback over a demo evening
// with a game under way, for the phone pictures of scripts/screenshots.
// Prints "port <n>" and "carton <n>" (a sold card that is not a winner),
// then serves until killed or for `--seconds` (60 by default).
#include "demodata.h"
#include "draw/drawsession.h"
#include "evening/evening.h"
#include "models/lottocard.h"
#include "net/phoneserver.h"
#include "store/boxstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace ferovine;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    const int seconds = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 60;

    QTemporaryDir dir;
    Evening evening(dir.path(), QDir(dir.path()).filePath(QStringLiteral("preferences.json")));
    QString why;
    if (!fillDemoEvening(evening.store(), &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    evening.closeBoxes();
    DrawSession &session = evening.draw();
    const QString error = session.open();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Two rows of the first sold card, then a few more: a winner of the
    // quine or the double quine whichever game is in play.
    std::shared_ptr<LottoCard> winner;
    std::shared_ptr<LottoCard> other;
    for (const auto &card : session.cards()) {
        if (card->state != CardState::Sold)
            continue;
        (winner ? other : winner) = card;
        if (other)
            break;
    }
    if (winner) {
        for (int row = 0; row < 2; ++row)
            for (qint64 n : winner->numbersList.at(row))
                if (n > 0 && !session.drawnSet().contains(n))
                    session.addNumber(int(n));
    }
    for (int n : {7, 18, 29, 41, 63, 85, 90, 33, 66})
        if (!session.drawnSet().contains(n))
            session.addNumber(n);

    PhoneServer server;
    server.setSession(&session);
    const QString failure = server.start(0, {QHostAddress(QHostAddress::LocalHost)});
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    std::printf("port %d\ncarton %lld\n", int(server.port()), other ? other->number : 1LL);
    std::fflush(stdout);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
