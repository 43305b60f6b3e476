// ferovine-bench: prints one line per figure. Ratios are measured in the same
// run, so they hold on a noisy machine where absolute times do not.
#include "bench.h"

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool all = args.size() < 2;
    if (all || args.contains(QStringLiteral("cards")))
        bench::cardFigures();
    if (all || args.contains(QStringLiteral("store")))
        bench::storeFigures();
    if (all || args.contains(QStringLiteral("door")))
        bench::doorFigures();
    if (all || args.contains(QStringLiteral("cardspage")))
        bench::cardsPageFigures();
    if (all || args.contains(QStringLiteral("draw")))
        bench::drawFigures();
    if (all || args.contains(QStringLiteral("window")))
        bench::windowFigures();
    if (all || args.contains(QStringLiteral("phones")))
        bench::phoneFigures();
    bench::printGoals();
    return 0;
}
