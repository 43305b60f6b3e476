#pragma once

#include <QDateTime>
#include <QString>

namespace ferovine {

class AdapterTable;
class Box;

// What opening a box set aside when it cut the box file back at a damaged
// frame: the bytes from that frame to the end, copied durably to a file
// beside the box before the cut, so that the intact frames behind the damage
// can be brought back (salvageCutFile).
struct BoxCut {
    QString boxName;
    QString cutPath;      // "<box file>.coupure-<yyyy-MM-ddTHH-mm-ss>"
    qint64 offset = 0;    // where the box file now ends
    qint64 bytes = 0;     // how many bytes were set aside
    int intactFrames = 0; // whole frames among them
};

// The name of the file that keeps the bytes cut from `boxPath` at `moment`;
// a second cut within the same second gets "-2", "-3", ...
QString cutFilePath(const QString &boxPath, const QDateTime &moment);

// The box a cut file belongs to ("ferovine_cards" for
// ".../ferovine_cards.box.coupure-2026-12-15T21-04-05"); empty when the
// name is not that of a cut file.
QString boxNameOfCutFile(const QString &path);

// The French line of the start-up log and of the notice.
QString cutNoticeText(const BoxCut &cut);

// What salvageCutFile brought back.
struct Salvage {
    int frames = 0;   // intact frames found in the file
    int restored = 0; // records stored again
    int deleted = 0;  // records removed by a deletion frame of the file
};

// Brings the intact frames of the cut file at `path` back into `box`, in
// file order (a later frame wins, a deletion frame deletes, as at a normal
// opening), in one write. Throws Error when the file cannot be read or the
// write fails (nothing is changed then).
Salvage salvageCutFile(const QString &path, Box &box, const AdapterTable &adapters);

} // namespace ferovine
