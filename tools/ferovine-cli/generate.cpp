/*
 * Creates either loose cards or whole planches, depending on --planches. The arguments are checked
 * before the cards are opened, so a wrong count or size changes nothing. A size of 0 stands for
 * loose cards from there on.
 */
#include "cards.h"

#include "models/planche.h"

namespace cli {

// ferovine-cli generate --count N [--planches 6|3] [--batch B] [--dir D]: a
// batch of new cards, or of N planches of three or six cards.
int runGenerate(Arguments &args)
{
    const std::optional<QString> countText = args.takeOption(QStringLiteral("--count"));
    const std::optional<QString> plancheText = args.takeOption(QStringLiteral("--planches"));
    const QString batch = args.takeOption(QStringLiteral("--batch")).value_or(QString());
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    int size = 0;
    if (plancheText) {
        bool sizeOk = false;
        size = plancheText->toInt(&sizeOk);
        if (!sizeOk || !ferovine::isPlancheSize(size))
            throw Failure(QStringLiteral("--planches attend 6 (les 90 numéros) ou 3 (45 numéros différents)."));
    }
    // MaxBatch counts cards, so planches share it out: a limit of 10000 allows 1666 planches of
    // six or 3333 of three.
    const int most = size > 0 ? ferovine::CardBook::MaxBatch / size : ferovine::CardBook::MaxBatch;
    bool ok = false;
    // Without --count, ok stays false and the range test below refuses it like an unreadable
    // number.
    const int count = countText ? countText->toInt(&ok) : 0;
    if (!ok || count < 1 || count > most)
        throw Failure(QStringLiteral("--count attend un nombre de 1 à %1.").arg(most));

    OpenCards cards(dir);
    // Read before generating, because the printed range starts here: first 101 and count 20 give
    // 101 to 120.
    const qint64 first = cards.book.nextCardNumber();
    if (size == 0) {
        const ferovine::BatchResult result = cards.book.generate(batch, count);
        if (!result.outcome)
            throw Failure(result.outcome.error, 1);
        print(QStringLiteral("%1 cartons créés (n° %2 à %3).").arg(count).arg(first).arg(first + count - 1));
        return 0;
    }
    const qint64 firstPlanche = cards.book.nextPlancheNumber();
    const ferovine::BatchResult result = cards.book.generatePlanches(batch, count, size);
    if (!result.outcome)
        throw Failure(result.outcome.error, 1);
    // Two planches of six from card 101 end at 101 + 12 - 1 = 112. The count is widened to qint64
    // before it is multiplied.
    print(QStringLiteral("%1 planches de %2 créées (planches n° %3 à %4, cartons n° %5 à %6).")
              .arg(count)
              .arg(size)
              .arg(firstPlanche)
              .arg(firstPlanche + count - 1)
              .arg(first)
              .arg(first + qint64(count) * size - 1));
    return 0;
}

} // namespace cli
