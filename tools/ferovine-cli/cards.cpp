/*
 * Opens a command's cards, or throws Failure when they cannot be opened.
 */
#include "cards.h"

namespace cli {

OpenCards::OpenCards(const QString &dir)
    : evening(openEvening(dir)), book(evening.cards())
{
    if (!evening.openCards())
        throw Failure(QStringLiteral("Impossible d'ouvrir les cartons dans %1 (le programme est-il "
                                     "ouvert ?)").arg(dir));
}

OpenCards::~OpenCards()
{
    // The book is closed before the boxes.
    book.close();
    evening.closeBoxes();
}

} // namespace cli
