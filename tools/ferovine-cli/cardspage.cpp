/*
 * Starts a cards page state on a prepared store and throws Failure if it has no box.
 */
#include "cardspage.h"

#include "shell/preferences.h"

namespace cli {

CardsPage::CardsPage(const QString &dir)
{
    prepareStore(store, dir);
    page = std::make_unique<ferovine::CardGeneratorPageState>(ferovine::Preferences::instance(),
                                                              store, dir);
    // Connected before start() so that notices emitted during it are collected.
    QObject::connect(page.get(), &ferovine::CardGeneratorPageState::notify, page.get(),
                     [this](const QString &message) { notices.append(message); });
    page->start();
    if (!page->hasBox())
        throw Failure(QStringLiteral("Impossible d'ouvrir les cartons dans %1 (le programme est-il "
                                     "ouvert ?)").arg(dir));
}

CardsPage::~CardsPage()
{
    // The page was built on the store, so it goes first.
    page.reset();
    store.closeAll();
}

} // namespace cli
