// Cards figures: a batch of 10 000 cards end to end, printing them (time and
// memory), and filtering them on one keystroke, each against its goal.
#include "bench.h"
#include "child.h"

#include "cards/cardbook.h"
#include "evening/evening.h"
#include "models/qrcode.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <qrencode.h>

namespace bench {

namespace {

// The search of the cards page: the search entry of each card, then a scan
// of them for the typed text.
QStringList searchEntries(const QList<ferovine::CardPtr> &cards)
{
    QStringList entries;
    entries.reserve(cards.size());
    for (const auto &card : cards)
        entries.append(ferovine::CardBook::searchEntry(*card));
    return entries;
}

} // namespace

void cardsPageFigures()
{
    constexpr int Cards = 10000;
    constexpr int Runs = 3;
    volatile int sink = 0;
    std::vector<double> generateTimes, encodeTimes, printTimes;
    qint64 pdfBytes = 0;
    double filterSeconds = 0;
    double printRss = 0;

    // Each run on a fresh folder: the batch, the same payloads through the
    // bare encoder, then printing every card; interleaved so that a slow
    // spell of the machine hits all three.
    for (int run = 0; run < Runs; ++run) {
        QTemporaryDir dir;
        ferovine::Evening evening(dir.path(), QDir(dir.path()).filePath(QStringLiteral("preferences.json")));
        ferovine::CardBook &book = evening.cards();
        evening.openCards();

        // Generation, end to end: grids, QR pictures, durable storage.
        QElapsedTimer timer;
        timer.start();
        book.generate(QStringLiteral("Bench"), Cards);
        generateTimes.push_back(timer.nsecsElapsed() / 1e9);

        std::vector<QByteArray> payloads;
        for (const auto &card : book.cards())
            payloads.push_back(ferovine::qrPayloadText(card->number, card->numbersList));
        encodeTimes.push_back(medianSeconds(1, [&] {
            for (const QByteArray &payload : payloads) {
                QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_L);
                sink = sink + code->width;
                QRcode_free(code);
            }
        }));

        // Printing every card: the document, then the marks.
        const QString pdfPath = evening.cardsPdfPath();
        timer.restart();
        const ferovine::CardPrintJob job = evening.printJob(book.cards(), pdfPath);
        book.adoptPrint(job, job.run(), false);
        printTimes.push_back(timer.nsecsElapsed() / 1e9);
        pdfBytes = QFileInfo(pdfPath).size();

        if (run + 1 < Runs)
            continue;
        // One keystroke of the search field on 10 000 cards: a scan of their entries.
        const QStringList entries = searchEntries(book.cards());
        int key = 0;
        const QStringList keys = {QStringLiteral("12"), QStringLiteral("vendu"), QStringLiteral("1"),
                                  QStringLiteral("bench"), QStringLiteral("99")};
        filterSeconds = medianSeconds(25, [&] {
            const QString needle = keys.at(key++ % keys.size());
            int shown = 0;
            for (const QString &entry : entries)
                shown += ferovine::CardBook::entryMatches(entry, needle) ? 1 : 0;
            sink = sink + shown;
        });
        book.close();
        evening.closeBoxes();

        // The memory printing takes, in a process of its own: the command
        // that prints every card of this folder, as the page does.
        const ChildRun print = runChild(QStringLiteral(FEROVINE_CLI_PATH),
                                        {QStringLiteral("print"), QStringLiteral("--all"),
                                         QStringLiteral("--dir"), dir.path(), QStringLiteral("--out"),
                                         QDir(dir.path()).filePath(QStringLiteral("cli.pdf"))});
        if (print.exitCode != 0)
            std::fprintf(stderr, "ferovine-cli print failed: %s\n", print.output.constData());
        printRss = print.maxRssMegabytes;
    }
    const double generateSeconds = median(generateTimes);
    const double encodeSeconds = median(encodeTimes);
    const double printSeconds = median(printTimes);

    figure(QStringLiteral("batch of 10000 cards"), generateSeconds, QStringLiteral("s"));
    figure(QStringLiteral("10000 bare QR encodes, one after another"), encodeSeconds, QStringLiteral("s"));
    figure(QStringLiteral("print 10000 cards"), printSeconds, QStringLiteral("s"));
    goal(QStringLiteral("print 10000 cards / batch of 10000 cards"), printSeconds / generateSeconds, 0.5,
         QStringLiteral("%1 s / %2 s").arg(printSeconds, 0, 'f', 2).arg(generateSeconds, 0, 'f', 2));
    goal(QStringLiteral("max RSS of ferovine-cli print --all, 10000 cards (MB)"), printRss, 120,
         QStringLiteral("%1 MB").arg(printRss, 0, 'f', 0));
    goal(QStringLiteral("batch of 10000 cards / 10000 serial bare QR encodes"), generateSeconds / encodeSeconds,
         0.6, QStringLiteral("%1 s / %2 s on %3 cores")
                  .arg(generateSeconds, 0, 'f', 2)
                  .arg(encodeSeconds, 0, 'f', 2)
                  .arg(QThread::idealThreadCount()));
    figure(QStringLiteral("PDF size"), pdfBytes / 1e6, QStringLiteral("MB"));
    ratio(QStringLiteral("PDF KB per card / 2 KB"), double(pdfBytes) / Cards / 1024.0 / 2, 1.0);
    figure(QStringLiteral("filter 10000 cards"), filterSeconds * 1e3, QStringLiteral("ms"));
    ratio(QStringLiteral("filter / (1/8 of a 60 Hz frame)"), filterSeconds / (1.0 / 60 / 8), 1.0);
}

} // namespace bench
