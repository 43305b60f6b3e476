#pragma once

#include "boxkey.h"
#include "models/error.h"
#include "value.h"

#include <QList>
#include <functional>
#include <optional>

namespace ferovine {

class AdapterTable;
class ValueWriter;

// A frame of a box file: length (u32, whole frame), key, value (none for a
// deletion), CRC-32 of everything before it.
namespace Frame {
inline constexpr int MinLength = 8;
// The frame that deletes a text key of 36 ASCII characters.
inline constexpr int IdDeletionLength = 46;
} // namespace Frame

// A frame whose checksum is right but whose content cannot be decoded.
class FrameError : public Error {
public:
    FrameError(qint64 offset, const QString &message) : Error(message), m_offset(offset) {}
    qint64 offset() const { return m_offset; }

private:
    qint64 m_offset;
};

struct DecodedFrame {
    qint64 offset = 0;
    quint32 length = 0;
    BoxKey key = BoxKey(quint32(0));
    std::optional<Value> value; // none for a deletion
};

// Where decoding of a file stopped: `end` is the length of the valid frames;
// `damaged` tells that a damaged frame starts there.
struct FrameScan {
    qint64 end = 0;
    bool damaged = false;
};

// Appends one frame to `writer`. Throws Error (with nothing appended) for a
// text key longer than 255 UTF-8 bytes, a value without adapter or a frame
// too large for its length field.
quint32 encodeFrame(ValueWriter &writer, const BoxKey &key, const Value *value);

// The checksum of a frame's first `size` bytes.
quint32 frameChecksum(const char *data, qsizetype size);

// Decodes the frames of `data` from offset 0, calling `onFrame` for each in
// file order. Stops at a damaged frame (cut short, bad length, bad
// checksum); throws FrameError when a frame with a right checksum cannot be
// decoded.
FrameScan scanFrames(const char *data, qsizetype size, const AdapterTable &adapters,
                     const std::function<void(DecodedFrame &&)> &onFrame);

// The frames of `data` that are whole: length, checksum and content sound.
// Damaged bytes are skipped one at a time until a sound frame starts, then
// frames follow each other as in a box file. For the bytes set aside when a
// box was cut back at a damaged frame.
QList<DecodedFrame> intactFrames(const char *data, qsizetype size, const AdapterTable &adapters);

} // namespace ferovine
