// A second process for the box tests.
//   hold <dir> <box>   opens the box, prints "ready", waits for a line on
//                      stdin, closes, prints "closed <lock file left: 0|1>"
//   try <dir> <box>    prints "opened" or "error <message>"
//   write <dir> <box> <run>
//                      runs the writer steps of boxtesting.h one by one and
//                      prints "ack <step>" once each is stored; runs until killed
#include "boxtesting.h"
#include "models/error.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QFileInfo>
#include <cstdio>
#include <cstring>

using namespace ferovine;

int main(int argc, char **argv)
{
    if (argc < 4)
        return 64;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    BoxStore store;
    store.setDirectory(QString::fromLocal8Bit(argv[2]));
    registerRecordAdapters(store);
    const QString name = QString::fromLocal8Bit(argv[3]);
    try {
        if (mode == QLatin1StringView("try")) {
            store.open(name);
            std::printf("opened\n");
            return 0;
        }
        auto box = store.open(name);
        if (mode == QLatin1StringView("hold")) {
            std::printf("ready\n");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 65;
            const QString lock = store.directory() + QLatin1Char('/') + box->name() + QLatin1StringView(".lock");
            box->close();
            std::printf("closed %d\n", QFileInfo::exists(lock) ? 1 : 0);
            return 0;
        }
        if (mode == QLatin1StringView("write") && argc >= 5) {
            const int run = std::atoi(argv[4]);
            for (int step = 0; step < 1000000; ++step) {
                const test::WriterStep s = test::writerStep(run, step);
                if (s.remove)
                    box->remove(s.key);
                else
                    box->put(s.key, test::makeCard(s.number, test::writerPictureSize(s.number)));
                std::printf("ack %d\n", step);
                std::fflush(stdout);
            }
            return 0;
        }
    } catch (const Error &e) {
        std::printf("error %s\n", qPrintable(e.message()));
        return 1;
    }
    return 64;
}
