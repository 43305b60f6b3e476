#pragma once

#include "cli.h"

#include "pages/cardgenerator.h"
#include "store/boxstore.h"

#include <QEventLoop>
#include <QObject>
#include <memory>

namespace cli {

// The cards page state over the data folder of a command, with the notices
// it shows collected for the command's output.
struct CardsPage {
    explicit CardsPage(const QString &dir);
    ~CardsPage();

    // Runs `action`, then waits for `finished` (a signal with a bool).
    template <typename Signal, typename Action>
    bool runAndWait(Signal finished, Action action)
    {
        QEventLoop loop;
        bool ok = false;
        bool ended = false;
        QObject::connect(page.get(), finished, &loop, [&](bool result) {
            ok = result;
            ended = true;
            loop.quit();
        });
        action();
        if (!ended && page->busy())
            loop.exec();
        return ended && ok;
    }

    ferovine::BoxStore store;
    std::unique_ptr<ferovine::CardGeneratorPageState> page;
    QStringList notices;
};

} // namespace cli
