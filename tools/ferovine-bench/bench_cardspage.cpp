// Cards page figures: a batch of 10 000 cards end to end, printing them, and
// filtering them on one keystroke, each against its bar.
#include "bench.h"

#include "models/qrcode.h"
#include "pages/cardgenerator.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <qrencode.h>

namespace bench {

namespace {

template <typename Signal, typename Action>
void runAndWait(ferovine::CardGeneratorPageState &page, Signal finished, Action action)
{
    QEventLoop loop;
    QObject::connect(&page, finished, &loop, [&loop] { loop.quit(); });
    action();
    if (page.busy())
        loop.exec();
}

} // namespace

void cardsPageFigures()
{
    constexpr int Cards = 10000;
    QTemporaryDir dir;
    ferovine::Preferences prefs(dir.filePath(QStringLiteral("prefs.json")));
    ferovine::BoxStore store;
    store.setDirectory(dir.path());
    ferovine::registerRecordAdapters(store);
    ferovine::CardGeneratorPageState page(prefs, store, dir.path());
    page.start();

    // Generation, end to end: grids, QR pictures, durable storage.
    QElapsedTimer timer;
    timer.start();
    runAndWait(page, &ferovine::CardGeneratorPageState::generationFinished,
               [&] { page.generateCards(QStringLiteral("Bench"), Cards); });
    const double generateSeconds = timer.nsecsElapsed() / 1e9;

    // The same cards' payloads through the bare encoder, one after another.
    std::vector<QByteArray> payloads;
    for (const auto &card : page.cardList())
        payloads.push_back(ferovine::qrPayloadText(card->number, card->numbersList));
    volatile int sink = 0;
    const double encodeSeconds = medianSeconds(3, [&] {
        for (const QByteArray &payload : payloads) {
            QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_L);
            sink = sink + code->width;
            QRcode_free(code);
        }
    });

    // Printing every card.
    timer.restart();
    runAndWait(page, &ferovine::CardGeneratorPageState::printFinished, [&] { page.printAll(); });
    const double printSeconds = timer.nsecsElapsed() / 1e9;
    qint64 pngBytes = 0;
    for (const auto &card : page.cardList())
        pngBytes += card->qrcodeImageBytes.value_or(QByteArray()).size();
    const qint64 pdfBytes = QFileInfo(page.pdfPath()).size();

    // One keystroke of the search field on 10 000 cards.
    int key = 0;
    const QStringList keys = {QStringLiteral("12"), QStringLiteral("vendu"), QStringLiteral("1"),
                              QStringLiteral("bench"), QStringLiteral("99")};
    const double filterSeconds = medianSeconds(25, [&] {
        page.setSearchText(keys.at(key++ % keys.size()));
    });
    page.setSearchText(QString());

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
