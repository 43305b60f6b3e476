#pragma once

#include "cli.h"

#include "evening/evening.h"
#include "games/gamebook.h"

namespace cli {

// The games of the data folder of a command, open for writing.
struct GamesData {
    explicit GamesData(const QString &dir)
        : evening(openEvening(dir)), book(evening.games())
    {
        book.open();
        if (!book.hasBox())
            throw Failure(QStringLiteral("Impossible d'ouvrir les parties dans %1 (le programme "
                                         "est-il ouvert ?)").arg(dir));
    }
    ~GamesData() { book.close(); }
    GamesData(const GamesData &) = delete;
    GamesData &operator=(const GamesData &) = delete;

    ferovine::Evening evening;
    ferovine::GameBook &book;
};

} // namespace cli
