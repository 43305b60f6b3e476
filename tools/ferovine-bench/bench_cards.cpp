// Card figures: grid generation speed, and the cost of a card's QR picture
// against the bare QR encoder and against the grid.
#include "bench.h"

#include "models/lottocard.h"
#include "models/planche.h"
#include "models/qrcode.h"

#include <qrencode.h>

#include <vector>

namespace bench {

namespace {

// Cards numbered from 1 to count, each with a grid of its own, prepared outside the timed work.
std::vector<ferovine::LottoCard> makeCards(int count)
{
    std::vector<ferovine::LottoCard> cards;
    cards.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        cards.emplace_back(i, QStringLiteral("Lot A"), QString(), ferovine::CardState::New,
                           QStringLiteral("Club"), std::nullopt, false);
        cards.back().numbersList = ferovine::LottoCard::generateCardNumbers();
    }
    return cards;
}

} // namespace

// Times three workloads over several runs, takes the median of each, and compares them per item so
// that the ratios depend less on the machine than the raw times do.
void cardFigures()
{
    constexpr int Grids = 10000;
    constexpr int Pictures = 10000;
    constexpr int Runs = 5;

    // Every workload adds its result here; being volatile, it keeps the compiler from dropping
    // work whose result is otherwise unused.
    volatile qsizetype sink = 0;
    const auto tenThousandGrids = [&] {
        for (int i = 0; i < Grids; ++i)
            sink = sink + ferovine::LottoCard::generateCardNumbers().size();
    };

    std::vector<ferovine::LottoCard> cards = makeCards(Pictures);
    // Built ahead of time, so that the bare measure covers the encoder alone, on the same payloads
    // as the cards.
    std::vector<QByteArray> payloads;
    payloads.reserve(cards.size());
    for (const auto &card : cards)
        payloads.push_back(ferovine::qrPayloadText(card.number, card.numbersList));

    // Version 0 lets the encoder pick the smallest symbol that fits. Each returned code belongs to
    // the caller and is freed at once.
    const auto bareEncodes = [&] {
        for (const QByteArray &payload : payloads) {
            QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_L);
            sink = sink + code->width;
            QRcode_free(code);
        }
    };
    const auto pictures = [&] {
        for (auto &card : cards)
            sink = sink + card.generateQrCodeImage().size();
    };

    // Interleave the runs so that a slow spell of the machine hits all three.
    std::vector<double> gridTimes, encodeTimes, pictureTimes;
    for (int run = 0; run < Runs; ++run) {
        // A single call per measure: the median is taken later, over the interleaved runs.
        gridTimes.push_back(medianSeconds(1, tenThousandGrids));
        encodeTimes.push_back(medianSeconds(1, bareEncodes));
        pictureTimes.push_back(medianSeconds(1, pictures));
    }
    // Works on a copy, so sorting leaves the caller's list alone. With 5 runs it returns index 2,
    // the third smallest time.
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double gridSeconds = median(gridTimes);
    const double encodeSeconds = median(encodeTimes);
    const double pictureSeconds = median(pictureTimes);

    figure(QStringLiteral("card grids per second"), Grids / gridSeconds, QStringLiteral("grids/s"));
    // Seconds for the whole batch become microseconds per code: 0.5 s over 10000 gives 50 us.
    figure(QStringLiteral("bare QR encode"), encodeSeconds / Pictures * 1e6, QStringLiteral("us"));
    figure(QStringLiteral("QR picture (encode + draw + PNG + Base64)"),
           pictureSeconds / Pictures * 1e6, QStringLiteral("us"));
    // One extra picture, made outside the timed runs.
    figure(QStringLiteral("QR picture PNG size"), double(cards.front().generateQrCodeImage().size()),
           QStringLiteral("bytes"));
    ratio(QStringLiteral("QR picture / bare QR encode"), pictureSeconds / encodeSeconds, 1.5);
    // Each side is divided by its own count, so the ratio holds even if the two constants differ.
    ratio(QStringLiteral("10000 grids / 10000 QR pictures"),
          (gridSeconds / Grids) / (pictureSeconds / Pictures), 0.05);

    // Planches, drawn on this thread only: the goal is 100 000 planches of
    // six a second on one core.
    constexpr int Planches = 100000;
    std::vector<double> sixTimes, threeTimes;
    // Both sizes are timed in the same run, for the same reason as above.
    for (int run = 0; run < Runs; ++run) {
        sixTimes.push_back(medianSeconds(1, [&] {
            for (int i = 0; i < Planches; ++i)
                sink = sink + ferovine::generatePlanche(ferovine::PlancheOfSix).size();
        }));
        threeTimes.push_back(medianSeconds(1, [&] {
            for (int i = 0; i < Planches; ++i)
                sink = sink + ferovine::generatePlanche(ferovine::PlancheOfThree).size();
        }));
    }
    const double sixSeconds = median(sixTimes);
    const double threeSeconds = median(threeTimes);
    figure(QStringLiteral("planches of 6 per second, one core"), Planches / sixSeconds, QStringLiteral("planches/s"));
    figure(QStringLiteral("planches of 3 per second, one core"), Planches / threeSeconds, QStringLiteral("planches/s"));
    // The value is the time per planche in units of 10 us: 0.8 s for 100000 planches is 8 us each,
    // hence 0.8 against a limit of 1.0. Unlike ratio(), goal() also keeps the line for the final
    // table.
    goal(QStringLiteral("planche of 6 grids / 10 us (100 000 a second, one core)"), sixSeconds / Planches / 10e-6, 1.0,
         QStringLiteral("%1 us a planche of 6, %2 us a planche of 3")
             .arg(sixSeconds / Planches * 1e6, 0, 'f', 2)
             .arg(threeSeconds / Planches * 1e6, 0, 'f', 2));
    // Six grids need six pictures, so the time of one picture counts six times: 8 us against 6
    // pictures of 100 us gives about 0.013.
    ratio(QStringLiteral("planche of 6 grids / its 6 QR pictures"),
          (sixSeconds / Planches) / (6 * pictureSeconds / Pictures), 0.05);
}

} // namespace bench
