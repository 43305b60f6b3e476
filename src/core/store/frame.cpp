#include "frame.h"

#include "valuereader.h"
#include "valuewriter.h"

#include <zlib.h>

namespace ferovine {

namespace {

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

quint32 frameChecksum(const char *data, qsizetype size)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data), size_t(size)));
}

quint32 encodeFrame(ValueWriter &w, const BoxKey &key, const Value *value)
{
    const qsizetype start = w.size();
    try {
        w.writeUint32(0);
        if (key.isText()) {
            const QByteArray utf8 = key.text().toUtf8();
            if (utf8.size() > 255)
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
        w.patchUint32(start, quint32(length));
        w.writeUint32(frameChecksum(w.buffer().constData() + start, length - 4));
        return quint32(length);
    } catch (...) {
        w.truncate(start);
        throw;
    }
}

FrameScan scanFrames(const char *data, qsizetype size, const AdapterTable &adapters,
                     const std::function<void(DecodedFrame &&)> &onFrame)
{
    ValueReader reader(data, size, adapters);
    qsizetype p = 0;
    while (p < size) {
        const qsizetype left = size - p;
        if (left < 4)
            return {p, true};
        const quint32 length = readUint32At(data + p);
        if (length < Frame::MinLength || qsizetype(length) > left)
            return {p, true};
        if (frameChecksum(data + p, length - 4) != readUint32At(data + p + length - 4))
            return {p, true};

        DecodedFrame frame;
        frame.offset = p;
        frame.length = length;
        const qsizetype valueEnd = p + length - 4;
        try {
            reader.setLimit(valueEnd);
            reader.setPosition(p + 4);
            frame.key = readKey(reader);
            if (reader.position() < valueEnd)
                frame.value = reader.read();
        } catch (const Error &e) {
            throw FrameError(p, e.message());
        }
        onFrame(std::move(frame));
        p += length;
    }
    return {p, false};
}

} // namespace ferovine
