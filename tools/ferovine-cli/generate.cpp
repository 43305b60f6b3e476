#include "cards.h"

namespace cli {

// ferovine-cli generate --count N [--batch B] [--dir D]: a batch of new cards.
int runGenerate(Arguments &args)
{
    const std::optional<QString> countText = args.takeOption(QStringLiteral("--count"));
    const QString batch = args.takeOption(QStringLiteral("--batch")).value_or(QString());
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    bool ok = false;
    const int count = countText ? countText->toInt(&ok) : 0;
    if (!ok || count < 1 || count > 10000)
        throw Failure(QStringLiteral("--count attend un nombre de 1 à 10000."));

    OpenCards cards(dir);
    const qint64 first = cards.book.nextCardNumber();
    const ferovine::BatchResult result = cards.book.generate(batch, count);
    if (!result.outcome)
        throw Failure(result.outcome.error, 1);
    print(QStringLiteral("%1 cartons créés (n° %2 à %3).").arg(count).arg(first).arg(first + count - 1));
    return 0;
}

} // namespace cli
