/*
 * Prints the state of the three box files, each with its counts, any damage and the cut files
 * lying beside it. The evening's store supplies only the paths and the adapters: each path goes to
 * readBoxReport, and no box is opened through the store. One flag, raised by damage in whichever
 * file, picks both the closing line and the exit status.
 */
#include "cli.h"

#include "evening/evening.h"

#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/boxreport.h"
#include "store/boxstore.h"
#include "store/frame.h"
#include "store/typeadapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cli {

namespace {

// The files that keep what earlier openings cut from the box at `path`.
void printCutFiles(const QString &path, const ferovine::AdapterTable &adapters)
{
    const QFileInfo box(path);
    // The filter is the full box file name plus a fixed suffix, so for x.box it matches
    // x.box.coupure-1 and not y.box.coupure-1. Sorting by name keeps the lines in a steady order.
    const auto files = box.dir().entryInfoList({box.fileName() + QStringLiteral(".coupure-*")},
                                               QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        QFile in(file.filePath());
        // A cut file that cannot be opened is passed over without a message and leaves the exit
        // status alone.
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = in.readAll();
        const auto frames = ferovine::intactFrames(data.constData(), data.size(), adapters);
        print(QStringLiteral("  coupure gardée : %1 (%2 octets, %3 trame(s) intacte(s) ; "
                             "ferovine-cli salvage la remet dans la boîte)")
                  .arg(file.fileName())
                  .arg(data.size())
                  .arg(frames.size()));
    }
}

} // namespace

// ferovine-cli check [--dir D]: reads the three box files without changing
// them. Exit status 1 when one of them is damaged.
int runCheck(Arguments &args)
{
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();

    ferovine::Evening evening = openEvening(dir);
    ferovine::BoxStore &store = evening.store();
    bool damaged = false;
    for (const char *name : {ferovine::CardsBoxName, ferovine::GamesBoxName, ferovine::PrizesBoxName}) {
        const QString path = store.boxFilePath(QString::fromLatin1(name));
        const QString file = QFileInfo(path).fileName();
        // An absent box is not damage: with the other files intact the command still returns 0.
        if (!QFileInfo::exists(path)) {
            print(QStringLiteral("%1 : absent").arg(file));
            continue;
        }
        ferovine::BoxFileReport r;
        try {
            r = ferovine::readBoxReport(path, *store.adapters());
        } catch (const ferovine::Error &e) {
            // Failure's default status 2 keeps an unreadable file apart from the 1 of a damaged
            // one. The remaining boxes are then not examined.
            throw Failure(QStringLiteral("%1 : lecture impossible : %2").arg(file, e.message()));
        }
        print(QStringLiteral("%1 : %2 trames, %3 entrées, %4 remplacées, %5 supprimées, %6 octets")
                  .arg(file)
                  .arg(r.frames.size())
                  .arg(r.liveEntries)
                  .arg(r.supersededEntries)
                  .arg(r.deletedEntries)
                  .arg(r.fileSize));
        if (r.errorAt) {
            damaged = true;
            print(QStringLiteral("  erreur de décodage à l'octet %1 : %2").arg(*r.errorAt).arg(r.error));
        } else if (r.damagedTailAt) {
            // The loss is counted from the damage to the end of the file: 1000 bytes damaged from
            // byte 940 give 60.
            damaged = true;
            print(QStringLiteral("  fin de fichier endommagée à partir de l'octet %1 (%2 octets perdus à la prochaine ouverture)")
                      .arg(*r.damagedTailAt)
                      .arg(r.fileSize - *r.damagedTailAt));
            print(QStringLiteral("  %1 trame(s) intacte(s) derrière l'endommagement (gardées à part à la prochaine ouverture)")
                      .arg(r.intactFramesBehindDamage));
        }
        // A compaction file is only mentioned; it does not set the damaged flag.
        if (r.compactionFilePresent)
            print(QStringLiteral("  un fichier de compactage est présent"));
        printCutFiles(path, *store.adapters());
    }
    print(damaged ? QStringLiteral("Des fichiers sont endommagés.")
                  : QStringLiteral("Tous les fichiers sont sains."));
    return damaged ? 1 : 0;
}

} // namespace cli
