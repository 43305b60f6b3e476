#include "cli.h"

#include "models/lottocard.h"
#include "pages/loto.h"
#include "shell/preferences.h"
#include "store/boxstore.h"

#include <cstdio>

namespace cli {

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "ferovine-cli : %s\n", message.toUtf8().constData());
}

} // namespace

// ferovine-cli play N [N ...] [--dir D]: the draw page opened on the data,
// each number typed into its keyboard entry, each new winner printed as
// "winner <card number> <buyer>".
int runPlay(Arguments &args)
{
    const QString dir = args.takeDataDir();
    QStringList words;
    while (auto word = args.takePositional())
        words.append(*word);
    args.expectNothingLeft();
    if (words.isEmpty())
        throw Failure(QStringLiteral("Indiquez au moins un numéro à tirer."));
    for (const QString &word : words) {
        bool ok = false;
        word.toLongLong(&ok);
        if (!ok || word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')))
            throw Failure(QStringLiteral("Numéro illisible : %1").arg(word));
    }

    ferovine::BoxStore store;
    prepareStore(store, dir);
    ferovine::LotoPageState page(ferovine::Preferences::instance(), store);
    QStringList failures;
    QObject::connect(&page, &ferovine::LotoPageState::storageFailed,
                     [&failures](const QString &message) { failures.append(message); });
    page.start();
    page.waitForStorage();
    if (!failures.isEmpty())
        throw Failure(failures.join(QLatin1Char(' ')));

    bool refused = false;
    QObject::connect(&page, &ferovine::LotoPageState::notice, [&refused](const QString &text, bool) {
        printError(text);
        refused = true;
    });
    for (const QString &word : words) {
        const qsizetype known = page.winnersFound().size();
        page.submitKeyboardEntry(word);
        page.waitForStorage();
        for (const auto &card : page.winnersFound().mid(known)) {
            const QString buyer = card->buyer.value_or(QString());
            print(QStringLiteral("winner %1%2")
                      .arg(card->number)
                      .arg(buyer.isEmpty() ? QString() : QLatin1Char(' ') + buyer));
        }
    }
    page.closeBoxes();
    if (!failures.isEmpty()) {
        for (const QString &message : failures)
            printError(message);
        return 1;
    }
    return refused ? 1 : 0;
}

} // namespace cli
