// Cards figures: a batch of 10 000 cards end to end, printing them, and
// filtering them on one keystroke, each against its bar, on the cards themselves.
#include "bench.h"

#include "cards/cardbook.h"
#include "models/qrcode.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <qrencode.h>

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
    qint64 pngBytes = 0;
    for (const auto &card : book.cards())
        pngBytes += card->qrcodeImageBytes.value_or(QByteArray()).size();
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

    figure(QStringLiteral("batch of 10000 cards"), generateSeconds, QStringLiteral("s"));
    figure(QStringLiteral("10000 bare QR encodes"), encodeSeconds, QStringLiteral("s"));
    ratio(QStringLiteral("batch / bare encodes"), generateSeconds / encodeSeconds, 0.7);
    figure(QStringLiteral("print 10000 cards"), printSeconds, QStringLiteral("s"));
    ratio(QStringLiteral("print / batch"), printSeconds / generateSeconds, 1.0);
    figure(QStringLiteral("PDF size"), pdfBytes / 1e6, QStringLiteral("MB"));
    ratio(QStringLiteral("PDF KB per card beyond PNG / 1.5"),
          double(pdfBytes - pngBytes) / Cards / 1024.0 / 1.5, 1.0);
    figure(QStringLiteral("filter 10000 cards"), filterSeconds * 1e3, QStringLiteral("ms"));
    ratio(QStringLiteral("filter / (1/8 of a 60 Hz frame)"), filterSeconds / (1.0 / 60 / 8), 1.0);
}

} // namespace bench
