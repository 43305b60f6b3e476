#pragma once

#include "value.h"

#include <QByteArray>
#include <cstring>

namespace ferovine {

class AdapterTable;

// Appends values in their stored form (little-endian) to a growing buffer.
class ValueWriter {
public:
    explicit ValueWriter(const AdapterTable &adapters, qsizetype reserve = 4096);

    // One kind byte and its payload. Throws Error, before writing anything,
    // for a record or enumeration without a registered adapter.
    void write(const Value &value);

    void writeByte(quint8 byte) { m_buffer.append(char(byte)); }
    void writeUint32(quint32 v)
    {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        m_buffer.append(bytes, 4);
    }
    void writeDouble(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = char(bits >> (8 * i));
        m_buffer.append(bytes, 8);
    }
    // Integers are stored as doubles.
    void writeInteger(qint64 v) { writeDouble(double(v)); }
    void writeBool(bool v) { writeByte(v ? 1 : 0); }
    // Count of UTF-8 bytes, then the bytes.
    void writeText(const QString &text);
    // Count, then the bytes.
    void writeByteList(const QByteArray &bytes);
    void writeRaw(const char *data, qsizetype size) { m_buffer.append(data, size); }

    // A count field: throws Error when `count` does not fit 32 bits.
    void writeCount(qsizetype count);

    qsizetype size() const { return m_buffer.size(); }
    const QByteArray &buffer() const { return m_buffer; }
    char *data() { return m_buffer.data(); }
    void patchUint32(qsizetype at, quint32 v);
    void truncate(qsizetype size) { m_buffer.truncate(size); }
    void clear() { m_buffer.resize(0); }

    const AdapterTable &adapters() const { return m_adapters; }

private:
    void checkWritable(const Value &value) const;
    void writeUnchecked(const Value &value);

    const AdapterTable &m_adapters;
    QByteArray m_buffer;
};

} // namespace ferovine
