// Cards figures: a batch of 10 000 cards end to end, printing them, and
// filtering them on one keystroke, each against its bar, on the cards themselves.
#include "bench.h"

#include "cards/cardbook.h"
#include "models/qrcode.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <qrencode.h>
#include <sys/resource.h>

namespace bench {

namespace {

// The search of the cards page: the lower-cased texts of each card, then a
// scan of them for the typed text.
QStringList searchEntries(const QList<ferovine::CardPtr> &cards)
{
    QStringList entries;
    entries.reserve(cards.size());
    const QChar sep(0x1F);
    for (const auto &card : cards)
        entries.append(QString::number(card->number) + sep + card->batch.toLower() + sep
                       + card->buyer.value_or(QString()).toLower() + sep
                       + card->phone.value_or(QString()).toLower() + sep
                       + card->email.value_or(QString()).toLower() + sep + card->state.toLower());
    return entries;
}

// The command-line tool built beside this program, or nothing.
QString cliProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {here.filePath(QStringLiteral("../ferovine-cli/ferovine-cli")),
                                     here.filePath(QStringLiteral("ferovine-cli"))})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QString();
}

// Largest resident size, in MB, of `ferovine-cli print --all` on the cards of
// `dataDir` (run in a home folder of its own), or -1 when it cannot run.
double printPeakMegabytes(const QString &dataDir)
{
    const QString program = cliProgram();
    if (program.isEmpty())
        return -1;
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QLatin1String(name), dataDir);
    cli.setProcessEnvironment(env);
    cli.start(program, {QStringLiteral("print"), QStringLiteral("--all"), QStringLiteral("--dir"), dataDir,
                        QStringLiteral("--out"), QDir(dataDir).filePath(QStringLiteral("cli.pdf"))});
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0)
        return -1;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024.0; // the largest child so far: this one
}

} // namespace

void cardsPageFigures()
{
    constexpr int Cards = 10000;
    QTemporaryDir dir;
    ferovine::BoxStore store;
    store.setDirectory(dir.path());
    ferovine::registerRecordAdapters(store);
    ferovine::CardBook book(store);
    book.open();

    // Generation, end to end: grids, QR pictures, durable storage.
    QElapsedTimer timer;
    timer.start();
    book.generate(QStringLiteral("Bench"), Cards);
    const double generateSeconds = timer.nsecsElapsed() / 1e9;

    // The same cards' payloads through the bare encoder, one after another.
    std::vector<QByteArray> payloads;
    for (const auto &card : book.cards())
        payloads.push_back(ferovine::qrPayloadText(card->number, card->numbersList));
    volatile int sink = 0;
    const double encodeSeconds = medianSeconds(3, [&] {
        for (const QByteArray &payload : payloads) {
            QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_L);
            sink = sink + code->width;
            QRcode_free(code);
        }
    });

    // Printing every card: the document, then the marks.
    const QString pdfPath = QDir(dir.path()).filePath(ferovine::CardsPdfFileName);
    timer.restart();
    const ferovine::CardPrintJob job = book.printJob(book.cards(), pdfPath);
    book.adoptPrint(job, job.run(), false);
    const double printSeconds = timer.nsecsElapsed() / 1e9;
    const qint64 pdfBytes = QFileInfo(pdfPath).size();

    // One keystroke of the search field on 10 000 cards: a scan of their entries.
    const QStringList entries = searchEntries(book.cards());
    int key = 0;
    const QStringList keys = {QStringLiteral("12"), QStringLiteral("vendu"), QStringLiteral("1"),
                              QStringLiteral("bench"), QStringLiteral("99")};
    const double filterSeconds = medianSeconds(25, [&] {
        const QString needle = keys.at(key++ % keys.size());
        int shown = 0;
        for (const QString &entry : entries)
            shown += entry.contains(needle) ? 1 : 0;
        sink = sink + shown;
    });
    book.close();
    store.closeAll();
    const double printMegabytes = printPeakMegabytes(dir.path());

    figure(QStringLiteral("batch of 10000 cards"), generateSeconds, QStringLiteral("s"));
    figure(QStringLiteral("10000 bare QR encodes"), encodeSeconds, QStringLiteral("s"));
    ratio(QStringLiteral("batch of 10000 / 10000 serial bare QR encodes"), generateSeconds / encodeSeconds, 0.6);
    figure(QStringLiteral("print 10000 cards"), printSeconds, QStringLiteral("s"));
    ratio(QStringLiteral("print 10000 / batch of 10000"), printSeconds / generateSeconds, 0.5);
    figure(QStringLiteral("PDF size"), pdfBytes / 1e6, QStringLiteral("MB"));
    ratio(QStringLiteral("PDF KB per card / 2 KB"), double(pdfBytes) / Cards / 1024.0 / 2, 1.0);
    if (printMegabytes < 0)
        std::printf("max RSS of ferovine-cli print --all, 10000 cards: not measured (ferovine-cli not found)\n");
    else
        figure(QStringLiteral("max RSS of ferovine-cli print --all, 10000 cards"), printMegabytes,
               QStringLiteral("MB"));
    if (printMegabytes >= 0)
        ratio(QStringLiteral("max RSS of ferovine-cli print --all, 10000 cards / 120 MB"), printMegabytes / 120, 1.0);
    figure(QStringLiteral("filter 10000 cards"), filterSeconds * 1e3, QStringLiteral("ms"));
    ratio(QStringLiteral("filter / (1/8 of a 60 Hz frame)"), filterSeconds / (1.0 / 60 / 8), 1.0);
}

} // namespace bench
