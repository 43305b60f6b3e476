#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace ferovine {

class AdapterTable;

// One frame of a box file as found on disk.
struct BoxFrameSummary {
    qint64 offset = 0;
    quint32 length = 0;
    QString key;
    bool deletion = false;
    int valueKind = -1;   // the kind byte of the value; -1 for a deletion
    bool current = false; // the frame holds a value that is still current
};

// What a box file holds, read without changing anything.
struct BoxFileReport {
    qint64 fileSize = 0;
    qint64 validLength = 0; // length of the frames that decode
    QList<BoxFrameSummary> frames;
    int liveEntries = 0;
    int supersededEntries = 0; // values stored again under the same key
    int deletedEntries = 0;    // values removed by a deletion frame
    std::optional<qint64> damagedTailAt; // where a cut or damaged frame begins
    int intactFramesBehindDamage = 0;    // whole frames after that point, lost by the cut
    std::optional<qint64> errorAt;       // a frame with a right checksum that does not decode
    QString error;
    bool compactionFilePresent = false;
    bool lockFilePresent = false;
};

// Decodes the box file at `path` with `adapters` and reports its frames.
// Opens the file read-only: no recovery, no lock. Throws Error when the file
// cannot be read.
BoxFileReport readBoxReport(const QString &path, const AdapterTable &adapters);

} // namespace ferovine
