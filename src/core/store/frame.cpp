/*
 * Writes and reads the frames of a box file: a 4-byte length, the key, an optional value and a
 * 4-byte checksum, where a missing value marks a deletion. encodeFrame appends one frame to a
 * buffer. scanFrames reads from the start and stops at the first damaged frame, checking all
 * boundaries before it decodes and delivers in file order. intactFrames instead searches byte by
 * byte and skips whatever is not a sound frame. Both decode through decodeSpan, which keeps errors
 * as data.
 */
#include "frame.h"

#include "valuereader.h"
#include "valuewriter.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace ferovine {

namespace {

// Little-endian, whatever the machine: the bytes 13, 0, 0, 0 give 13. The unsigned view prevents
// sign extension of bytes above 127.
quint32 readUint32At(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

BoxKey readKey(ValueReader &r)
{
    switch (r.readByte()) {
    case 0:
        return BoxKey(r.readUint32());
    case 1: {
        const quint8 size = r.readByte();
        const QByteArray bytes = r.readBytes(size);
        return BoxKey(decodeUtf8(bytes.constData(), bytes.size()));
    }
    default:
        throw Error(QStringLiteral("Unsupported key type. Frame might be corrupted."));
    }
}

} // namespace

// crc32_z takes a size_t length, so large frames are not limited by the narrower length type of
// crc32.
quint32 frameChecksum(const char *data, qsizetype size)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data), size_t(size)));
}

// The length counts the whole frame, itself and the checksum included: deleting an integer key
// takes 4 + 1 + 4 + 4 = 13 bytes. A null `value` writes such a deletion frame.
quint32 encodeFrame(ValueWriter &w, const BoxKey &key, const Value *value)
{
    const qsizetype start = w.size();
    try {
        // Holds the place of the length, which is known only once the key and value are written.
        w.writeUint32(0);
        if (key.isText()) {
            const QByteArray utf8 = key.text().toUtf8();
            if (utf8.size() > BoxKey::MaxTextBytes)
                throw Error(QStringLiteral("Key is longer than 255 bytes: %1").arg(key.text()));
            w.writeByte(1);
            w.writeByte(quint8(utf8.size()));
            w.writeRaw(utf8.constData(), utf8.size());
        } else {
            w.writeByte(0);
            w.writeUint32(key.number());
        }
        if (value)
            w.write(*value);
        const qsizetype length = w.size() - start + 4;
        if (length > qsizetype(0xffffffffu))
            throw Error(QStringLiteral("Value too large to be stored."));
        // The checksum covers the length field, so the length must be patched in first.
        w.patchUint32(start, quint32(length));
        w.writeUint32(frameChecksum(w.buffer().constData() + start, length - 4));
        return quint32(length);
    } catch (...) {
        // Drops the half-written frame, so frames already in the buffer stay usable.
        w.truncate(start);
        throw;
    }
}

namespace {

// A frame whose length and checksum are sound, not decoded yet.
struct FrameSpan {
    qsizetype offset;
    quint32 length;
};

// Decodes one checked frame; a decoding error is kept, not thrown, so that
// frames can be decoded out of order and the first error in file order
// reported.
struct FrameDecoding {
    DecodedFrame frame;
    QString error;
    bool failed = false;
};

void decodeSpan(const char *data, qsizetype size, const AdapterTable &adapters, const FrameSpan &span,
                FrameDecoding &out)
{
    // The reader sees the whole buffer, so positions are absolute; the limit keeps a bad value
    // from reading into the checksum or the next frame.
    ValueReader reader(data, size, adapters);
    out.frame.offset = span.offset;
    out.frame.length = span.length;
    const qsizetype valueEnd = span.offset + span.length - 4;
    try {
        reader.setLimit(valueEnd);
        reader.setPosition(span.offset + 4);
        out.frame.key = readKey(reader);
        // No bytes between key and checksum means a deletion, and the value stays empty.
        if (reader.position() < valueEnd)
            out.frame.value = reader.read();
    } catch (const Error &e) {
        out.failed = true;
        out.error = e.message();
    }
}

// Below this much data, threads cost more than they save.
constexpr qsizetype ParallelDecodeBytes = 1 << 20;

} // namespace

FrameScan scanFrames(const char *data, qsizetype size, const AdapterTable &adapters,
                     const std::function<void(DecodedFrame &&)> &onFrame)
{
    // First the frame boundaries and checksums, in order, up to a damaged frame.
    std::vector<FrameSpan> spans;
    FrameScan scan{0, false};
    qsizetype p = 0;
    while (p < size) {
        const qsizetype left = size - p;
        if (left < 4) {
            scan.damaged = true;
            break;
        }
        const quint32 length = readUint32At(data + p);
        // The order matters: the length must be in range before `length - 4` is computed and the
        // checksum read, or both could reach outside the data. A frame cut short and one with
        // altered bytes are treated alike.
        if (length < Frame::MinLength || qsizetype(length) > left
            || frameChecksum(data + p, length - 4) != readUint32At(data + p + length - 4)) {
            scan.damaged = true;
            break;
        }
        spans.push_back({p, length});
        p += length;
    }
    // Equals `size` when nothing is damaged, otherwise the start of the damaged frame; empty data
    // gives 0 and no damage.
    scan.end = p;

    // Then the values, on every core for a large file: each frame stands
    // alone once its boundaries are known.
    std::vector<FrameDecoding> decoded(spans.size());
    if (p >= ParallelDecodeBytes && spans.size() > 1) {
        const int parts = std::max(1, std::min(QThread::idealThreadCount(), 8));
        std::vector<int> slices(size_t(parts), 0);
        for (int i = 0; i < parts; ++i)
            slices[size_t(i)] = i;
        const size_t n = spans.size();
        // Ten frames in 4 parts split at 0, 2, 5, 7 and 10, with no gap or overlap. The call
        // blocks until all slices are done, which keeps the captured references valid. `adapters`
        // is used by several threads at once.
        QtConcurrent::blockingMap(slices, [&](int slice) {
            const size_t from = n * size_t(slice) / size_t(parts);
            const size_t to = n * size_t(slice + 1) / size_t(parts);
            for (size_t i = from; i < to; ++i)
                decodeSpan(data, size, adapters, spans[i], decoded[i]);
        });
    } else {
        for (size_t i = 0; i < spans.size(); ++i)
            decodeSpan(data, size, adapters, spans[i], decoded[i]);
    }

    // Finally the frames in file order; the first undecodable one stops the scan.
    for (FrameDecoding &d : decoded) {
        if (d.failed)
            throw FrameError(d.frame.offset, d.error);
        onFrame(std::move(d.frame));
    }
    return scan;
}

QList<DecodedFrame> intactFrames(const char *data, qsizetype size, const AdapterTable &adapters)
{
    QList<DecodedFrame> frames;
    qsizetype p = 0;
    while (size - p >= Frame::MinLength) {
        const quint32 length = readUint32At(data + p);
        // The cast matters where char is signed: a byte such as 0xF0 would be negative and pass
        // the test for at most 1. The test spares most wrong positions a checksum.
        const auto keyKind = uchar(data[p + 4]);
        if (length >= Frame::MinLength && qsizetype(length) <= size - p && keyKind <= 1
            && frameChecksum(data + p, length - 4) == readUint32At(data + p + length - 4)) {
            FrameDecoding decoded;
            // With damage at 0 and a sound 30-byte frame at 40, the search steps to 40 and then
            // jumps to 70. A frame that fails to decode is stepped over one byte at a time.
            decodeSpan(data, size, adapters, FrameSpan{p, length}, decoded);
            if (!decoded.failed) {
                frames.append(std::move(decoded.frame));
                p += length;
                continue;
            }
        }
        ++p; // not a frame here: try the next byte
    }
    return frames;
}

} // namespace ferovine
