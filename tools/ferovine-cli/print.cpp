/*
 * Writes the chosen cards to a PDF, then has the card book take over the result. The choice, the
 * path and the layout go into a print job; running it and adopting it are separate steps, in that
 * order.
 */
#include "cards.h"


#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace cli {

// ferovine-cli print (--all | --new) [--per-page 2|6] [--out FILE] [--dir D]:
// writes the cards PDF and marks the printed cards, as the page does; opens nothing.
int runPrint(Arguments &args)
{
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const bool fresh = args.takeFlag(QStringLiteral("--new"));
    const std::optional<QString> out = args.takeOption(QStringLiteral("--out"));
    const QString perPage = args.takeOption(QStringLiteral("--per-page")).value_or(QStringLiteral("2"));
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    // Equal flags mean that both were given or neither, so one test covers the two mistakes.
    if (all == fresh)
        throw Failure(QStringLiteral("Choisissez --all ou --new."));
    if (perPage != QLatin1String("2") && perPage != QLatin1String("6"))
        throw Failure(QStringLiteral("--per-page attend 2 ou 6 (une planche de six par page)."));
    const ferovine::PrintLayout layout =
        perPage == QLatin1String("6") ? ferovine::PrintLayout::SixPerPage : ferovine::PrintLayout::TwoPerPage;

    OpenCards cards(dir);
    // A relative --out is resolved against the current directory, so the closing line names the
    // full path.
    const QString path = out ? QFileInfo(*out).absoluteFilePath() : cards.evening.cardsPdfPath();
    const QList<ferovine::CardPtr> chosen = all ? cards.book.cards() : cards.book.newCards();
    if (chosen.isEmpty())
        throw Failure(all ? ferovine::CardTexts::NoMarkedCard : ferovine::CardTexts::NoNewCard, 1);

    const ferovine::CardPrintJob job = cards.evening.printJob(chosen, path, layout);
    const ferovine::CardPrintJob::Result result = job.run();
    // The result of run() is not tested here: adoptPrint receives it with the job, and its outcome
    // decides whether the command fails.
    const ferovine::Outcome outcome = cards.book.adoptPrint(job, result, false);
    if (!outcome)
        throw Failure(outcome.error, 1);
    // A warning goes to standard error and leaves the status at 0.
    if (!result.warning.isEmpty())
        std::fprintf(stderr, "ferovine-cli : %s\n", result.warning.toUtf8().constData());
    print(QStringLiteral("%1 carton(s) imprimé(s) dans %2").arg(job.size()).arg(path));
    return 0;
}

} // namespace cli
