#include "cli.h"

#include "evening/evening.h"

#include "models/error.h"
#include "store/boxcut.h"
#include "store/boxstore.h"

#include <QFileInfo>

namespace cli {

// ferovine-cli salvage FICHIER [--dir D]: brings the intact frames of a file
// that an opening cut from a box back into that box (in D), and says how many
// records came back.
int runSalvage(Arguments &args)
{
    const QString dir = args.takeDataDir();
    const auto file = args.takePositional();
    args.expectNothingLeft();
    if (!file)
        throw Failure(QStringLiteral("indiquez le fichier de coupure à récupérer"));
    const QString boxName = ferovine::boxNameOfCutFile(*file);
    if (boxName.isEmpty())
        throw Failure(QStringLiteral("%1 n'est pas un fichier de coupure (nom attendu : "
                                     "<boîte>%2.coupure-<date>)")
                          .arg(QFileInfo(*file).fileName(), QLatin1String(ferovine::BoxStore::FileExtension)));
    if (!QFileInfo(*file).isFile())
        throw Failure(QStringLiteral("le fichier %1 n'existe pas").arg(*file));

    ferovine::Evening evening = openEvening(dir);
    ferovine::BoxStore &store = evening.store();
    ferovine::Salvage salvage;
    try {
        auto box = store.open(boxName);
        salvage = ferovine::salvageCutFile(*file, *box, *store.adapters());
        store.closeAll();
    } catch (const ferovine::Error &e) {
        throw Failure(QStringLiteral("récupération impossible : %1").arg(e.message()), 1);
    }
    print(QStringLiteral("%1 trame(s) intacte(s) dans %2 : %3 enregistrement(s) remis dans %4, %5 supprimé(s).")
              .arg(salvage.frames)
              .arg(QFileInfo(*file).fileName())
              .arg(salvage.restored)
              .arg(boxName + QLatin1String(ferovine::BoxStore::FileExtension))
              .arg(salvage.deleted));
    return 0;
}

} // namespace cli
