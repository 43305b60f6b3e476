/*
 * Turns a Value into its stored bytes, a kind byte followed by its payload, appended to one
 * growing buffer. A write makes two walks over the value: the first looks for records and
 * PrizeStatus values that have no adapter, the second appends bytes and may then use the adapters
 * without testing for null. Lists and maps recurse, so their elements carry their own kind bytes,
 * while the typed lists store one kind byte for all their elements. Adapters receive this same
 * writer and append their payload in place.
 */
#include "valuewriter.h"

#include "models/error.h"
#include "typeadapter.h"

namespace ferovine {

namespace {

// Merges several lambdas into one visitor. Overload resolution prefers an exact parameter type to
// a generic one, so a `const auto &` lambda only takes what no other lambda names.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
// Lets `Overloaded{...}` deduce its base types from the lambdas passed to it.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

[[noreturn]] void unknownType(const Value &value)
{
    throw Error(QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                    .arg(valueTypeName(value)));
}

} // namespace

ValueWriter::ValueWriter(const AdapterTable &adapters, qsizetype reserve) : m_adapters(adapters)
{
    // Capacity only: the size stays 0, so positions still count from the first byte written.
    m_buffer.reserve(reserve);
}

void ValueWriter::write(const Value &value)
{
    // Refuse unknown types before any byte of this value is appended.
    checkWritable(value);
    // Nested values are written through writeUnchecked too, so a deep list is checked once here
    // and not again at each level.
    writeUnchecked(value);
}

// Walks lists and maps down to their leaves and throws at the first value without an adapter. For
// a record only the existence of its adapter is checked, not the fields that the adapter will
// write.
void ValueWriter::checkWritable(const Value &value) const
{
    std::visit(Overloaded{
                   [&](const ValueList &list) {
                       for (const Value &v : list)
                           checkWritable(v);
                   },
                   [&](const ValueMap &map) {
                       for (const auto &[k, v] : map) {
                           // Keys are values like any other, so one of them may need an adapter as
                           // well.
                           checkWritable(k);
                           checkWritable(v);
                       }
                   },
                   [&](const std::shared_ptr<Record> &) {
                       if (!m_adapters.forValue(value))
                           unknownType(value);
                   },
                   [&](PrizeStatus) {
                       if (!m_adapters.forValue(value))
                           unknownType(value);
                   },
                   [](const auto &) {},
               },
               value.data());
}

// Requires that checkWritable has accepted the value, since the adapter pointers below are used
// untested. There is no catch-all lambda as in checkWritable, so a new alternative that no lambda
// accepts fails to compile instead of being skipped.
void ValueWriter::writeUnchecked(const Value &value)
{
    auto kind = [this](ValueKind k) { writeByte(quint8(k)); };
    std::visit(Overloaded{
                   [&](std::monostate) { kind(ValueKind::Absent); },
                   [&](qint64 v) {
                       kind(ValueKind::Integer);
                       writeInteger(v);
                   },
                   [&](double v) {
                       kind(ValueKind::Real);
                       writeDouble(v);
                   },
                   [&](bool v) {
                       kind(ValueKind::Bool);
                       writeBool(v);
                   },
                   [&](const QString &v) {
                       kind(ValueKind::Text);
                       writeText(v);
                   },
                   [&](const QByteArray &v) {
                       kind(ValueKind::Bytes);
                       writeByteList(v);
                   },
                   [&](const QList<qint64> &v) {
                       kind(ValueKind::IntegerList);
                       // The elements follow without kind bytes: {1, 2} takes 1 + 4 + 2 * 8 = 21
                       // bytes, where a ValueList of the same integers takes 1 + 4 + 2 * 9 = 23.
                       writeCount(v.size());
                       for (qint64 i : v)
                           writeInteger(i);
                   },
                   [&](const QList<double> &v) {
                       kind(ValueKind::RealList);
                       writeCount(v.size());
                       for (double d : v)
                           writeDouble(d);
                   },
                   [&](const QList<bool> &v) {
                       kind(ValueKind::BoolList);
                       writeCount(v.size());
                       for (bool b : v)
                           writeBool(b);
                   },
                   [&](const QStringList &v) {
                       kind(ValueKind::TextList);
                       writeCount(v.size());
                       for (const QString &s : v)
                           writeText(s);
                   },
                   [&](const ValueList &v) {
                       kind(ValueKind::List);
                       writeCount(qsizetype(v.size()));
                       for (const Value &e : v)
                           writeUnchecked(e);
                   },
                   [&](const ValueMap &v) {
                       kind(ValueKind::Map);
                       // Counts pairs, not values: a map of 2 entries stores 2, then four values
                       // in the order key, value, key, value.
                       writeCount(qsizetype(v.size()));
                       for (const auto &[k, e] : v) {
                           writeUnchecked(k);
                           writeUnchecked(e);
                       }
                   },
                   [&](const RecordRefList &v) {
                       // Each reference: the box name as a text, then the key as in a frame.
                       kind(ValueKind::RecordRefs);
                       writeCount(v.size());
                       for (const RecordRef &ref : v) {
                           writeText(ref.box);
                           if (ref.key.isText()) {
                               // The limit applies to UTF-8 bytes, not characters, because the
                               // length is stored in a single byte: 128 times "é" is already 256
                               // bytes.
                               const QByteArray utf8 = ref.key.text().toUtf8();
                               if (utf8.size() > BoxKey::MaxTextBytes)
                                   throw Error(QStringLiteral("Key is longer than 255 bytes: %1")
                                                   .arg(ref.key.text()));
                               // This byte tells the two key forms apart: 1 for a length byte and
                               // text, 0 for a number of four bytes.
                               writeByte(1);
                               writeByte(quint8(utf8.size()));
                               writeRaw(utf8.constData(), utf8.size());
                           } else {
                               writeByte(0);
                               writeUint32(ref.key.number());
                           }
                       }
                   },
                   [&](const std::shared_ptr<Record> &) {
                       const TypeAdapter *adapter = m_adapters.forValue(value);
                       // The kind byte names the adapter, so RecordBase plus the type id must stay
                       // within 255, or the cast would wrap it onto another kind.
                       writeByte(quint8(int(ValueKind::RecordBase) + adapter->typeId()));
                       adapter->write(*this, value);
                   },
                   [&](PrizeStatus) {
                       const TypeAdapter *adapter = m_adapters.forValue(value);
                       writeByte(quint8(int(ValueKind::RecordBase) + adapter->typeId()));
                       adapter->write(*this, value);
                   },
               },
               value.data());
}

void ValueWriter::writeText(const QString &text)
{
    // The byte count is known only after encoding, so four bytes are held here and patched at the
    // end. For "né" the scan stops at the second unit, toUtf8 gives three bytes, and the count
    // becomes 03 00 00 00.
    const qsizetype countAt = m_buffer.size();
    writeUint32(0);
    // Short ASCII texts (ids, words) are copied directly.
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = u[i] < 0x80;
    if (ascii) {
        const qsizetype start = m_buffer.size();
        m_buffer.resize(start + n);
        // Taken after the resize, which may move the buffer.
        char *out = m_buffer.data() + start;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(u[i]);
    } else {
        const QByteArray utf8 = text.toUtf8();
        m_buffer.append(utf8);
    }
    const qsizetype bytes = m_buffer.size() - countAt - 4;
    if (bytes > qsizetype(0xffffffffu)) {
        // Takes back the text and its count field, leaving the buffer as it was when this call
        // began.
        m_buffer.truncate(countAt);
        throw Error(QStringLiteral("Text too long to be stored."));
    }
    patchUint32(countAt, quint32(bytes));
}

void ValueWriter::writeByteList(const QByteArray &bytes)
{
    writeCount(bytes.size());
    m_buffer.append(bytes);
}

void ValueWriter::writeCount(qsizetype count)
{
    // Checked before the cast below, which would turn a count of 4294967296 into 0.
    if (count < 0 || count > qsizetype(0xffffffffu))
        throw Error(QStringLiteral("List too long to be stored."));
    writeUint32(quint32(count));
}

// Overwrites four existing bytes in the order writeUint32 uses. It does not grow the buffer, so
// `at` + 4 must not exceed its size.
void ValueWriter::patchUint32(qsizetype at, quint32 v)
{
    char *p = m_buffer.data() + at;
    p[0] = char(v);
    p[1] = char(v >> 8);
    p[2] = char(v >> 16);
    p[3] = char(v >> 24);
}

} // namespace ferovine
