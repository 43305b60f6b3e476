#pragma once

#include "cli.h"

#include "pages/editor.h"
#include "store/boxstore.h"

namespace cli {

// The game editor's state over the data folder of a command.
struct GamesPage {
    explicit GamesPage(const QString &dir)
    {
        prepareStore(store, dir);
        page.start();
        if (!page.hasBox())
            throw Failure(QStringLiteral("Impossible d'ouvrir les parties dans %1 (le programme "
                                         "est-il ouvert ?)").arg(dir));
    }

    ferovine::BoxStore store;
    ferovine::EditorPageState page{store};
};

} // namespace cli
