/*
 * Draws the given numbers in order and prints the winners each one brings. The words are all
 * checked before the session is opened, so an unreadable one stops the command with nothing drawn.
 * Once drawing has begun, a refused number or a failed outcome is remembered while the loop goes
 * on, and gives status 1 after the session is closed.
 */
#include "cli.h"

#include "evening/evening.h"
#include "models/lottocard.h"
#include "store/boxstore.h"

#include <cstdio>

namespace cli {

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "ferovine-cli : %s\n", message.toUtf8().constData());
}

} // namespace

// ferovine-cli play N [N ...] [--dir D]: the draw opened on the data, each
// number read as the keyboard entry reads it and drawn, each new winner
// printed as "winner <card number> <buyer>" once its records are written.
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
        // The conversion accepts a leading sign, hence the two extra tests: "+5" parses but is
        // refused.
        if (!ok || word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')))
            throw Failure(QStringLiteral("Numéro illisible : %1").arg(word));
    }

    ferovine::Evening evening = openEvening(dir);
    ferovine::DrawSession &session = evening.draw();
    const QString opening = session.open();
    if (!opening.isEmpty())
        throw Failure(opening);

    bool refused = false;
    QStringList failures;
    for (const QString &word : words) {
        const ferovine::DrawSession::KeyboardEntry entry = session.readKeyboardEntry(word);
        if (!entry.notice.isEmpty()) {
            printError(entry.notice);
            refused = true;
            continue;
        }
        // No notice and no number means there is nothing to draw; the status is unaffected.
        if (entry.number == 0)
            continue;
        const ferovine::DrawSession::Draw draw = session.addNumber(entry.number);
        if (!draw.outcome)
            failures.append(draw.outcome.error);
        for (const auto &card : draw.newWinners) {
            const QString buyer = card->buyer.value_or(QString());
            // The space belongs to the buyer's part, so card 12 without a buyer prints "winner 12"
            // with no trailing blank.
            print(QStringLiteral("winner %1%2")
                      .arg(card->number)
                      .arg(buyer.isEmpty() ? QString() : QLatin1Char(' ') + buyer));
        }
    }
    session.close();
    if (!failures.isEmpty()) {
        for (const QString &message : failures)
            printError(message);
        return 1;
    }
    return refused ? 1 : 0;
}

} // namespace cli
