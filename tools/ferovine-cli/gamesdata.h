#pragma once

#include "cli.h"

#include "games/gamebook.h"
#include "store/boxstore.h"

namespace cli {

// The games of the data folder of a command, open for writing.
struct GamesData {
    explicit GamesData(const QString &dir)
    {
        prepareStore(store, dir);
        book.open();
        if (!book.hasBox())
            throw Failure(QStringLiteral("Impossible d'ouvrir les parties dans %1 (le programme "
                                         "est-il ouvert ?)").arg(dir));
    }
    ~GamesData() { book.close(); }
    GamesData(const GamesData &) = delete;
    GamesData &operator=(const GamesData &) = delete;

    ferovine::BoxStore store;
    ferovine::GameBook book{store};
};

} // namespace cli
