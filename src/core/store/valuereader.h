#pragma once

#include "value.h"

#include <QByteArray>
#include <cstring>

namespace ferovine {

class AdapterTable;

// Reads values in their stored form from a byte range that it does not own.
// Reading stops at the limit (the end of the data, or of the current frame).
class ValueReader {
public:
    ValueReader(const char *data, qsizetype size, const AdapterTable &adapters)
        : m_data(data), m_limit(size), m_adapters(adapters)
    {
    }

    // One kind byte and its payload. Throws Error on truncation, an unknown
    // kind, invalid UTF-8 or an integer that does not fit 64 bits.
    Value read();

    qsizetype position() const { return m_pos; }
    void setPosition(qsizetype pos) { m_pos = pos; }
    qsizetype limit() const { return m_limit; }
    void setLimit(qsizetype limit) { m_limit = limit; }
    qsizetype remaining() const { return m_limit - m_pos; }

    quint8 readByte()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }
    quint32 readUint32()
    {
        need(4);
        const auto *p = reinterpret_cast<const uchar *>(m_data + m_pos);
        m_pos += 4;
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    double readDouble()
    {
        need(8);
        double v = readDoubleAt(m_pos);
        m_pos += 8;
        return v;
    }
    // A double truncated toward zero.
    qint64 readInteger() { return toInteger(readDouble()); }
    bool readBool() { return readByte() != 0; }
    QString readText();
    // `size` raw bytes (copied).
    QByteArray readBytes(qsizetype size);

    const AdapterTable &adapters() const { return m_adapters; }

    static qint64 toInteger(double v);

private:
    void need(qsizetype n) const
    {
        if (n < 0 || m_limit - m_pos < n)
            notEnoughBytes();
    }
    [[noreturn]] static void notEnoughBytes();
    double readDoubleAt(qsizetype pos) const
    {
        quint64 bits = 0;
        const auto *p = reinterpret_cast<const uchar *>(m_data + pos);
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | p[i];
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    Value readKind(quint8 kind);

    const char *m_data;
    qsizetype m_pos = 0;
    qsizetype m_limit;
    const AdapterTable &m_adapters;
    int m_depth = 0;
};

// True when `data` is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isValidUtf8(const char *data, qsizetype size);
// The text of well-formed UTF-8 bytes, a leading byte order mark included.
// Throws Error for bytes that are not UTF-8.
QString decodeUtf8(const char *data, qsizetype size);

} // namespace ferovine
