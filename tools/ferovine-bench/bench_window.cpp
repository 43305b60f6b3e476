// Window figures, with 10 000 cards stored: the application's start to the
// dashboard's first frame with its figures, against the floor of the engine
// itself (an empty Qt Quick Controls window in the same style, started the
// same way in the same run) and against the box's own open + read; and the
// cards route to the cards page's first frame with its list. The windows run
// in child processes (ferovine-bench-window) on a throw-away home folder;
// without a display they render off screen.
#include "bench.h"
#include "child.h"

#include "cards/cardbook.h"
#include "evening/evening.h"
#include "models/lottocard.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

namespace {

// "name: 12.5" lines of the child's output.
double valueOf(const QByteArray &output, const char *name)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name)) + 1).trimmed().toDouble();
    return -1;
}

} // namespace

void windowFigures()
{
    constexpr int Cards = 10000;
    constexpr int Runs = 7;
    QTemporaryDir home;
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);

    ferovine::Evening evening(documents, QDir(home.path()).filePath(QStringLiteral("bench-preferences.json")));
    ferovine::BoxStore &store = evening.store();
    evening.openCards();
    evening.cards().generate(QStringLiteral("Bench"), Cards);
    evening.cards().close();
    evening.closeBoxes();

    const QString cardsBox = QString::fromLatin1(ferovine::CardsBoxName);
    const auto openBox = [&] {
        QElapsedTimer timer;
        timer.start();
        auto box = store.open(cardsBox);
        const QList<ferovine::Value> values = box->values();
        const double seconds = timer.nsecsElapsed() / 1e9;
        box->close();
        return values.size() == Cards ? seconds : -1.0;
    };

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home.path()).filePath(QStringLiteral(".cache")));
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> boxTimes, dashboardTimes, cardsTimes, loadedTimes, emptyTimes, labelTimes;
    openBox(); // warm the page cache
    // The first start of each also warms the caches (shaders, fonts, libraries).
    runChild(QStringLiteral(FEROVINE_BENCH_WINDOW_PATH), {QStringLiteral("--empty")}, env);
    runChild(QStringLiteral(FEROVINE_BENCH_WINDOW_PATH), {QStringLiteral("--label")}, env);
    runChild(QStringLiteral(FEROVINE_BENCH_WINDOW_PATH), {}, env);
    for (int run = 0; run < Runs; ++run) {
        boxTimes.push_back(openBox());
        const ChildRun empty = runChild(QStringLiteral(FEROVINE_BENCH_WINDOW_PATH), {QStringLiteral("--empty")}, env);
        const ChildRun label = runChild(QStringLiteral(FEROVINE_BENCH_WINDOW_PATH), {QStringLiteral("--label")}, env);
        const ChildRun window = runChild(QStringLiteral(FEROVINE_BENCH_WINDOW_PATH), {}, env);
        if (window.exitCode != 0 || empty.exitCode != 0 || label.exitCode != 0) {
            std::fprintf(stderr, "ferovine-bench-window failed (%d, %d, %d): %s%s%s\n", window.exitCode,
                         empty.exitCode, label.exitCode, window.output.constData(), empty.output.constData(),
                         label.output.constData());
            return;
        }
        emptyTimes.push_back(valueOf(empty.output, "start to empty window frame:") / 1e3);
        labelTimes.push_back(valueOf(label.output, "start to label window frame:") / 1e3);
        dashboardTimes.push_back(valueOf(window.output, "start to dashboard frame:") / 1e3);
        cardsTimes.push_back(valueOf(window.output, "route to cards frame:") / 1e3);
        loadedTimes.push_back(valueOf(window.output, "window loaded:") / 1e3);
    }
    const double box = median(boxTimes);
    const double dashboard = median(dashboardTimes);
    const double cards = median(cardsTimes);
    const double floor = median(emptyTimes);
    figure(QStringLiteral("window: open box of 10000 cards and read every value"), box * 1e3, "ms");
    figure(QStringLiteral("window: application start to Main.qml loaded"), median(loadedTimes) * 1e3, "ms");
    figure(QStringLiteral("window: application start to the dashboard's first frame"), dashboard * 1e3, "ms");
    figure(QStringLiteral("window: empty Qt Quick Controls window, start to first frame"), floor * 1e3, "ms");
    // What showing any text costs at start (the fonts, their engines, the
    // glyphs and the text shaders), beyond the empty window: for reading the
    // goal below, not a goal of its own.
    const double withText = median(labelTimes);
    figure(QStringLiteral("window: the same window with our fonts and one label, start to first frame"),
           withText * 1e3, "ms");
    figure(QStringLiteral("window: start to dashboard first frame / one-label window first frame"),
           dashboard / withText, "");
    figure(QStringLiteral("window: cards route to the cards page's first frame with its list"), cards * 1e3,
           "ms");
    goal(QStringLiteral("cards page first frame, 10000 cards / box open + read"), cards / box, 1.5,
         QStringLiteral("%1 ms / %2 ms").arg(cards * 1e3, 0, 'f', 0).arg(box * 1e3, 0, 'f', 0));
    goal(QStringLiteral("start to dashboard first frame, 10000 cards / box open + read"), dashboard / box, 1.5,
         QStringLiteral("%1 ms / %2 ms").arg(dashboard * 1e3, 0, 'f', 0).arg(box * 1e3, 0, 'f', 0));
    goal(QStringLiteral("start to dashboard first frame / empty Qt Quick window first frame"), dashboard / floor,
         1.5, QStringLiteral("%1 ms / %2 ms, 10000 cards").arg(dashboard * 1e3, 0, 'f', 0).arg(floor * 1e3, 0, 'f', 0));
}

} // namespace bench
