/*
 * Describes a box file frame by frame without opening it as a box. The file is read into memory
 * and passed to scanFrames, whose callback lists each frame and keeps a map from key to the frame
 * that holds its current value; the counts of live, superseded and deleted entries follow from
 * changes to that map. A damaged tail is searched for further intact frames, while a frame that
 * fails to decode ends the report with an error.
 */
#include "boxreport.h"

#include "boxstore.h"
#include "frame.h"

#include <QFile>
#include <QFileInfo>
#include <map>

namespace ferovine {

BoxFileReport readBoxReport(const QString &path, const AdapterTable &adapters)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not open %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    file.close();

    BoxFileReport report;
    report.fileSize = data.size();
    report.compactionFilePresent = QFileInfo::exists(path + QLatin1Char('c'));
    QString lockPath = path;
    // The lock file replaces the extension instead of following it: "cards.box" goes with
    // "cards.lock", but with "cards.boxc" for compaction. Only the presence of the lock file is
    // reported, not whether a process holds it.
    if (lockPath.endsWith(QLatin1StringView(BoxStore::FileExtension)))
        lockPath.chop(qsizetype(qstrlen(BoxStore::FileExtension)));
    report.lockFilePresent = QFileInfo::exists(lockPath + QLatin1StringView(BoxStore::LockExtension));

    // Key -> index of the frame that holds its current value.
    std::map<BoxKey, qsizetype> current;
    try {
        const FrameScan scan =
            scanFrames(data.constData(), data.size(), adapters, [&](DecodedFrame &&f) {
                BoxFrameSummary s;
                s.offset = f.offset;
                s.length = f.length;
                s.key = f.key.toString();
                s.deletion = !f.value.has_value();
                if (!s.deletion) {
                    // The kind byte follows the key: kind 0 has 4 key bytes, kind 1 a length byte.
                    const qsizetype keyStart = f.offset + 4;
                    // For a text key of 5 bytes in a frame at offset 100, the key starts at 104
                    // and the value at 104 + 2 + 5 = 111.
                    const qsizetype valueAt = data.at(keyStart) == 0
                                                  ? keyStart + 5
                                                  : keyStart + 2 + quint8(data.at(keyStart + 1));
                    s.valueKind = quint8(data.at(valueAt));
                }
                report.frames.append(s);
                const qsizetype index = report.frames.size() - 1;
                const auto it = current.find(f.key);
                // Storing A twice and then deleting it gives 1 superseded, 1 deleted and 0 live
                // entries. Deleting a key with no current value changes no count.
                if (it != current.end()) {
                    report.frames[it->second].current = false;
                    if (s.deletion)
                        ++report.deletedEntries;
                    else
                        ++report.supersededEntries;
                    current.erase(it);
                }
                if (!s.deletion) {
                    report.frames[index].current = true;
                    current.emplace(std::move(f.key), index);
                }
            });
        report.validLength = scan.end;
        if (scan.damaged) {
            report.damagedTailAt = scan.end;
            report.intactFramesBehindDamage =
                int(intactFrames(data.constData() + scan.end, data.size() - scan.end, adapters).size());
        }
    } catch (const FrameError &e) {
        // The frames before the bad one have already been reported and stay in the counts.
        // damagedTailAt remains unset, because scanFrames threw instead of returning its result.
        report.validLength = e.offset();
        report.errorAt = e.offset();
        report.error = e.message();
    }
    report.liveEntries = int(current.size());
    return report;
}

} // namespace ferovine
