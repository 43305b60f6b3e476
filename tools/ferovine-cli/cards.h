#pragma once

#include "cli.h"

#include "cards/cardbook.h"
#include "store/boxstore.h"

namespace cli {

// The cards of the data folder of a command, opened as the cards page opens
// them (the association's name titles new cards); the boxes are closed at the end.
struct OpenCards {
    explicit OpenCards(const QString &dir);
    ~OpenCards();

    ferovine::BoxStore store;
    ferovine::CardBook book{store};
};

} // namespace cli
