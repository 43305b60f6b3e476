#include "cards.h"

#include "shell/preferences.h"

namespace cli {

OpenCards::OpenCards(const QString &dir)
{
    prepareStore(store, dir);
    book.setTitle(ferovine::Preferences::instance()
                      .getString(ferovine::PrefKey::companyName)
                      .value_or(QString()));
    if (!book.open())
        throw Failure(QStringLiteral("Impossible d'ouvrir les cartons dans %1 (le programme est-il "
                                     "ouvert ?)").arg(dir));
}

OpenCards::~OpenCards()
{
    book.close();
    store.closeAll();
}

} // namespace cli
