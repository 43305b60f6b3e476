#pragma once

#include "cli.h"

#include "cards/cardbook.h"
#include "evening/evening.h"

namespace cli {

// The cards of the data folder of a command, opened as the cards page opens
// them (the association's name titles new cards); the boxes are closed at the end.
struct OpenCards {
    explicit OpenCards(const QString &dir);
    ~OpenCards();

    ferovine::Evening evening;
    ferovine::CardBook &book;
};

} // namespace cli
