/*
 * Names the files that keep bytes cut from a damaged box file, words the notice about a cut, and
 * brings such bytes back. cutFilePath and boxNameOfCutFile share one naming rule, so a change to
 * the pattern of one needs the same change in the other. salvageCutFile reads a cut file whole,
 * has intactFrames find the frames in it, and applies the final state of each key to a box.
 */
#include "boxcut.h"

#include "box.h"
#include "boxstore.h"
#include "fileio.h"
#include "frame.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace ferovine {

namespace {

const QString CutMark = QStringLiteral(".coupure-");

} // namespace

QString cutFilePath(const QString &boxPath, const QDateTime &moment)
{
    const QString base = boxPath + CutMark + moment.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    QString path = base;
    // The plain name is tried first. Nothing is created here, so the name is only known to be free
    // at the moment of the check.
    for (int n = 2; fileio::exists(path); ++n)
        path = base + QLatin1Char('-') + QString::number(n);
    return path;
}

QString boxNameOfCutFile(const QString &path)
{
    // Both fixed parts are escaped because a bare dot would match any character; the optional last
    // group accepts the suffix of a repeated cut.
    static const QRegularExpression pattern(
        QStringLiteral("^(.+)%1%2\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}(-\\d+)?$")
            .arg(QRegularExpression::escape(QLatin1String(BoxStore::FileExtension)),
                 QRegularExpression::escape(CutMark)));
    const auto match = pattern.match(QFileInfo(path).fileName());
    return match.hasMatch() ? match.captured(1) : QString();
}

QString cutNoticeText(const BoxCut &cut)
{
    // French uses the singular for 0 as well as for 1.
    const QString frames = cut.intactFrames <= 1
                               ? QStringLiteral("%1 enregistrement intact").arg(cut.intactFrames)
                               : QStringLiteral("%1 enregistrements intacts").arg(cut.intactFrames);
    return QStringLiteral("Le fichier %1 était endommagé à l'octet %2 : il a été coupé à cet endroit. "
                          "Les %3 octets coupés (%4) sont gardés dans %5 ; "
                          "« ferovine-cli salvage » les remet dans la boîte.")
        .arg(cut.boxName + QLatin1String(BoxStore::FileExtension))
        .arg(cut.offset)
        .arg(cut.bytes)
        .arg(frames, QFileInfo(cut.cutPath).fileName());
}

Salvage salvageCutFile(const QString &path, Box &box, const AdapterTable &adapters)
{
    const fileio::FileHandle fd = fileio::openFile(path, fileio::OpenMode::ReadOnly);
    QByteArray data;
    try {
        data = fileio::readAll(fd, fileio::fileSize(fd, path), path);
    } catch (...) {
        fileio::closeFile(fd);
        throw;
    }
    fileio::closeFile(fd);

    const QList<DecodedFrame> frames = intactFrames(data.constData(), data.size(), adapters);
    // The last frame of each key decides, as when a box file is loaded.
    std::map<BoxKey, const DecodedFrame *> last;
    for (const DecodedFrame &frame : frames)
        last[frame.key] = &frame;
    QList<std::pair<BoxKey, Value>> stored;
    QList<BoxKey> deleted;
    // A deletion counts only if the box holds the key. Frames A=1, A=2 and a deletion of B, with
    // no B in the box, give 3 frames, 1 restored and 0 deleted.
    for (const auto &[key, frame] : last) {
        if (frame->value)
            stored.append({key, *frame->value});
        else if (box.contains(key))
            deleted.append(key);
    }
    box.putMany(stored);
    box.removeMany(deleted);
    return {int(frames.size()), int(stored.size()), int(deleted.size())};
}

} // namespace ferovine
