/*
 * Decodes tagged values from a byte buffer while m_pos moves forward. read() takes the kind byte
 * and tracks nesting, then readKind decodes the built-in kinds itself and passes kinds from 32 up
 * to an adapter, which calls back into the same reader for its fields. Counts are checked with
 * need() before memory is set aside for them, and malformed content ends in an Error.
 */
#include "valuereader.h"

#include "models/error.h"
#include "typeadapter.h"

#include <QStringDecoder>
#include <cmath>
#include <cstring>

namespace ferovine {

namespace {
// Nested lists and maps deeper than this are refused rather than read
// recursively until the stack runs out.
constexpr int MaxDepth = 256;
// Collects the bits of all bytes and tests once at the end. The mask picks the top bit of each
// byte in the word; the leftover bytes fall into the lowest one, where 0x80 covers them.
bool isAscii(const char *p, qsizetype size)
{
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        // Copied rather than cast, because p + i need not be aligned for a quint64.
        std::memcpy(&word, p + i, 8);
        any |= word;
    }
    for (; i < size; ++i)
        any |= uchar(p[i]);
    return (any & 0x8080808080808080ull) == 0;
}

} // namespace

void ValueReader::notEnoughBytes()
{
    throw Error(QStringLiteral("Not enough bytes available."));
}

// The upper bound is exclusive because 2^63 is one more than the largest qint64, and converting an
// out-of-range double is undefined. For example, -1.5 gives -1.
qint64 ValueReader::toInteger(double v)
{
    // -2^63 <= v < 2^63; NaN fails both tests.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        throw Error(QStringLiteral("Cannot read integer: the stored number is out of range."));
    return qint64(v); // truncates toward zero
}

QString ValueReader::readText()
{
    const quint32 size = readUint32();
    need(size);
    const char *p = m_data + m_pos;
    m_pos += size;
    // ASCII bytes mean the same in Latin-1 and UTF-8, so validation can be skipped. An empty text
    // takes this path too.
    if (isAscii(p, size))
        return QString::fromLatin1(p, size);
    return decodeUtf8(p, size);
}

QString decodeUtf8(const char *data, qsizetype size)
{
    // Checked beforehand because the decoder would put replacement characters in place of bad
    // bytes instead of failing.
    if (!isValidUtf8(data, size))
        throw Error(QStringLiteral("Cannot read text: the bytes are not valid UTF-8."));
    // A leading byte order mark is part of the text: keep it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

QByteArray ValueReader::readBytes(qsizetype size)
{
    need(size);
    QByteArray bytes(m_data + m_pos, size);
    m_pos += size;
    return bytes;
}

Value ValueReader::read()
{
    const quint8 kind = readByte();
    // Lowers the depth on every exit, including the throw just below and errors from nested
    // values, so the count stays balanced.
    struct DepthGuard {
        int &depth;
        ~DepthGuard() { --depth; }
    } guard{++m_depth};
    // Records count as levels too, since adapters read their fields through read(). Level 256 is
    // still accepted, 257 is not.
    if (m_depth > MaxDepth)
        throw Error(QStringLiteral("Cannot read value: lists are nested too deeply."));
    return readKind(kind);
}

Value ValueReader::readKind(quint8 kind)
{
    switch (ValueKind(kind)) {
    case ValueKind::Absent:
        return {};
    case ValueKind::Integer:
        return readInteger();
    case ValueKind::Real:
        return readDouble();
    case ValueKind::Bool:
        return readBool();
    case ValueKind::Text:
        return readText();
    case ValueKind::Bytes:
        return readBytes(readUint32());
    case ValueKind::IntegerList: {
        const quint32 n = readUint32();
        // Widened before multiplying: in 32 bits, a count of 0x20000000 times 8 would wrap to 0
        // and pass the check.
        need(qsizetype(n) * 8);
        QList<qint64> list(n);
        qint64 *out = list.data();
        // List integers are stored as doubles, so each one passes the range check. Offsets count
        // from the list's start, as m_pos moves only after the loop.
        for (quint32 i = 0; i < n; ++i)
            out[i] = toInteger(readDoubleAt(m_pos + qsizetype(i) * 8));
        m_pos += qsizetype(n) * 8;
        return list;
    }
    case ValueKind::RealList: {
        const quint32 n = readUint32();
        need(qsizetype(n) * 8);
        QList<double> list(n);
        for (quint32 i = 0; i < n; ++i)
            list[i] = readDoubleAt(m_pos + qsizetype(i) * 8);
        m_pos += qsizetype(n) * 8;
        return list;
    }
    case ValueKind::BoolList: {
        const quint32 n = readUint32();
        need(n);
        QList<bool> list(n);
        for (quint32 i = 0; i < n; ++i)
            list[i] = m_data[m_pos + i] != 0;
        m_pos += n;
        return list;
    }
    case ValueKind::TextList: {
        const quint32 n = readUint32();
        need(qsizetype(n) * 4); // every text has at least its count
        QStringList list;
        list.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            list.append(readText());
        return list;
    }
    case ValueKind::List: {
        const quint32 n = readUint32();
        need(n); // every value has at least its kind byte
        ValueList list;
        list.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            list.push_back(read());
        return list;
    }
    case ValueKind::Map: {
        const quint32 n = readUint32();
        // A pair is two values, each with at least its kind byte.
        need(qsizetype(n) * 2);
        ValueMap map;
        map.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            // Read in its own statement because the order of evaluating function arguments is not
            // fixed; key and value could otherwise be swapped.
            Value key = read();
            map.emplace_back(std::move(key), read());
        }
        return map;
    }
    case ValueKind::RecordRefs: {
        const quint32 n = readUint32();
        // Each reference takes at least 6 bytes: the name's length, the key
        // kind and, for a text key, its length (name and key may be empty).
        need(qsizetype(n) * 6);
        RecordRefList refs;
        refs.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            QString box = readText();
            const quint8 keyKind = readByte();
            if (keyKind == 0) {
                refs.append({std::move(box), BoxKey(readUint32())});
            } else if (keyKind == 1) {
                // A text key has a one-byte length, unlike the four-byte length of the box name
                // before it.
                const quint8 size = readByte();
                need(size);
                const char *p = m_data + m_pos;
                m_pos += size;
                refs.append({std::move(box), BoxKey(decodeUtf8(p, size))});
            } else {
                throw Error(QStringLiteral("Unsupported key type. Frame might be corrupted."));
            }
        }
        return refs;
    }
    default:
        break;
    }
    // Kind 34, for example, gives id 2. The unassigned kinds 13 to 31 get no adapter and end in
    // the error below.
    const TypeAdapter *adapter =
        kind >= quint8(ValueKind::RecordBase) ? m_adapters.byId(kind - int(ValueKind::RecordBase))
                                              : nullptr;
    if (!adapter)
        throw Error(QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?")
                        .arg(kind));
    // The adapter advances this same reader, so it must consume exactly its payload for the next
    // value to start in the right place.
    return adapter->read(*this);
}

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const uchar *>(data);
    qsizetype i = 0;
    while (i < size) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        // The lead byte sets how many bytes follow, and `min` is the smallest code point that
        // needs that length. A continuation byte in lead position matches no pattern and is
        // refused.
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
            min = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
            min = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // The lead byte is among the remaining bytes, so more than `extra` must be left: a
        // three-byte sequence with two bytes left fails.
        if (size - i <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uchar cc = p[i + k];
            if ((cc & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29
            // = 0xE9.
            cp = cp << 6 | (cc & 0x3f);
        }
        // Refuses overlong forms (C0 80 would give 0, below 0x80), surrogates and values beyond
        // the Unicode range.
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace ferovine
