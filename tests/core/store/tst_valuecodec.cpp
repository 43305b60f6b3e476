// The stored form of single values and of the three records.
#include "models/error.h"
#include "models/game.h"
#include "models/ids.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/recordadapters.h"
#include "store/valuereader.h"
#include "store/valuewriter.h"
#include "testsupport/testenv.h"

#include <QFile>

#include <cmath>
#include <limits>

using namespace ferovine;

// QTest::addColumn and QFETCH below carry a Value through Qt's meta-type system, so the type is
// declared to it here. The macro specialises a Qt template and therefore has to stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(ferovine::Value)

namespace {

// Builds a fresh table for each caller, so no test depends on what another one registered. The ids
// seen in the bytes below are Game 1, LottoCard 2, Prize 3 and PrizeStatus 4.
std::shared_ptr<const AdapterTable> recordTable()
{
    auto table = std::make_shared<AdapterTable>();
    table->add(std::make_shared<GameAdapter>());
    table->add(std::make_shared<LottoCardAdapter>());
    table->add(std::make_shared<PrizeAdapter>());
    table->add(std::make_shared<PrizeStatusAdapter>());
    return table;
}

// Returns the bytes of exactly one value, from a writer of its own, so that the tests can compare
// or patch them from offset 0.
QByteArray encode(const Value &value, const AdapterTable &table)
{
    ValueWriter writer(table);
    writer.write(value);
    return writer.buffer();
}

// Reads one value from the start of the bytes and does not object to bytes left over; a caller
// that cares passes `end` and compares it with the size. When the read throws, the Error goes to
// the caller and `end` stays untouched.
Value decode(const QByteArray &bytes, const AdapterTable &table, qsizetype *end = nullptr)
{
    ValueReader reader(bytes.constData(), bytes.size(), table);
    Value v = reader.read();
    if (end)
        *end = reader.position();
    return v;
}

// A record value assembled field by field from already encoded values.
QByteArray recordBytes(int typeId, const QList<std::pair<int, QByteArray>> &fields)
{
    QByteArray out;
    // The kind byte of a record is 32 plus its type id: a Prize, id 3, starts with 35 (hex 23), a
    // Game, id 1, with 33.
    out.append(char(32 + typeId));
    // The field count takes one byte, and so does each index below, so a record made here can hold
    // at most 255 fields. No total length is written: the count alone tells the reader where the
    // record ends.
    out.append(char(fields.size()));
    for (const auto &[index, value] : fields) {
        out.append(char(index));
        out.append(value);
    }
    return out;
}

// The kind byte and value of every field of an encoded record, by index.
QMap<int, std::pair<int, Value>> fieldsOf(const QByteArray &record, const AdapterTable &table)
{
    // The reads follow the layout strictly: record kind, field count, then for each field its
    // index and its value. Dropping or swapping one would shift everything after it.
    ValueReader reader(record.constData(), record.size(), table);
    reader.readByte(); // record kind
    const int count = reader.readByte();
    QMap<int, std::pair<int, Value>> fields;
    for (int i = 0; i < count; ++i) {
        const int index = reader.readByte();
        // Peeks at the kind byte without consuming it, because read() needs to start on that byte.
        // It has to happen before read() moves the position on. The quint8 cast keeps kinds above
        // 127 from turning negative.
        const int kind = quint8(record.at(reader.position()));
        // QMap keeps one entry per index, so a repeated index would leave the last value, the same
        // rule the records follow.
        fields.insert(index, {kind, reader.read()});
    }
    return fields;
}

// A card with every optional field filled except the planche, so that its encoding has sixteen
// fields and none of them is absent. Tests that need a seventeenth field start from it.
LottoCard soldCard()
{
    LottoCard card(42, QStringLiteral("Série B"), QString(), CardState::Sold,
                   QStringLiteral("Comité des fêtes"), QStringLiteral("Zoé"), true,
                   QStringLiteral("zoe@example.org"), QStringLiteral("06 12"), 2.0);
    card.numbersList = {{1, 0, 23, 0, 45, 0, 67, 0, 89},
                        {0, 12, 0, 34, 0, 56, 0, 78, 90},
                        {5, 0, 27, 0, 0, 51, 63, 0, 84}};
    // The flat list is the three rows joined in order, 27 cells with the zeros kept; nothing here
    // derives it automatically, so a changed grid needs this line run again.
    card.flatNumbersList = card.numbersList[0] + card.numbersList[1] + card.numbersList[2];
    card.qrcodeImage = QStringLiteral("iVBORw0KGgo=");
    // The bytes include 00 and ff, so a codec that stopped at a zero byte or treated them as text
    // would fail the round trip.
    card.qrcodeImageBytes = QByteArray::fromHex("89504e470d0a1a0a00ff");
    card.notes = QStringLiteral("payé en espèces");
    return card;
}

} // namespace

// The tests work from both sides: values written by the program are compared with fixed bytes, and
// bytes patched or assembled by hand are read back. Together they pin the stored format, so a
// changed expectation here means that files already written would read differently.
class TestValueCodec : public QObject {
    Q_OBJECT

private slots:
    // Every kind written and read back, with its exact bytes.
    void valueBytes_data()
    {
        QTest::addColumn<Value>("value");
        // Compared with toHex(), so the digits must be lower case. Numbers are 8-byte
        // little-endian doubles after the kind byte: 5 is 0x4014000000000000, hence 01 and then 00
        // 00 00 00 00 00 14 40. Counts are 4 bytes, also little-endian.
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("absent") << Value() << QByteArray("00");
        QTest::newRow("integer 5") << Value(5) << QByteArray("010000000000001440");
        QTest::newRow("negative integer") << Value(qint64(-1)) << QByteArray("01000000000000f0bf");
        QTest::newRow("real 2.5") << Value(2.5) << QByteArray("020000000000000440");
        // Integers and reals share the same 8-byte payload, so only the kind byte, 01 or 02, tells
        // them apart. Choosing the kind by whether the number is whole would lose the type of 2.0.
        QTest::newRow("integral real stays real") << Value(2.0) << QByteArray("020000000000000040");
        QTest::newRow("true") << Value(true) << QByteArray("0301");
        QTest::newRow("false") << Value(false) << QByteArray("0300");
        QTest::newRow("text Quine") << Value(QStringLiteral("Quine")) << QByteArray("04050000005175696e65");
        // The count is in UTF-8 bytes, not characters: one letter gives a count of 2.
        QTest::newRow("accented text") << Value(QStringLiteral("é")) << QByteArray("0402000000c3a9");
        // The BOM counts as text: three bytes for it and one for the "a" give the count 4. A
        // decoder that strips a leading BOM would fail the comparison on the way back.
        QTest::newRow("text with BOM kept") << Value(QStringLiteral("\uFEFFa"))
                                            << QByteArray("0404000000efbbbf61");
        QTest::newRow("bytes") << Value(QByteArray::fromHex("00ff")) << QByteArray("050200000000ff");
        QTest::newRow("empty integer list") << Value(QList<qint64>{}) << QByteArray("0600000000");
        // A typed list writes its kind once and then bare elements, here two doubles of 8 bytes.
        QTest::newRow("integer list") << Value(QList<qint64>{1, 90})
                                      << QByteArray("0602000000000000000000f03f0000000000805640");
        QTest::newRow("real list") << Value(QList<double>{0.5}) << QByteArray("0701000000000000000000e03f");
        QTest::newRow("bool list") << Value(QList<bool>{true, false}) << QByteArray("08020000000100");
        QTest::newRow("text list") << Value(QStringList{"a", ""}) << QByteArray("0902000000010000006100000000");
        // In a general list each element carries its own kind byte, which is what lets an absent
        // element (00) stand beside an integer (01).
        QTest::newRow("list with absent element")
            << Value(ValueList{Value(1), Value()}) << QByteArray("0a0200000001000000000000f03f00");
        QTest::newRow("list of lists") << Value(ValueList{Value(QList<qint64>{})})
                                       << QByteArray("0a010000000600000000");
        QTest::newRow("map") << Value(ValueMap{{Value("k"), Value(true)}})
                             << QByteArray("0b0100000004010000006b0301");
        // Each reference is a box name with a 4-byte count, then a key. A key starts with its own
        // kind: 01 for a text with a one-byte length, so "x" is 01 01 78, and 00 for a 4-byte
        // number, so 7 is 00 07 00 00 00.
        QTest::newRow("references") << Value(RecordRefList{{"games", BoxKey("x")}, {"b", BoxKey(7u)}})
                                    << QByteArray("0c02000000" "0500000067616d6573" "010178"
                                                  "0100000062" "0007000000");
        QTest::newRow("references with short names")
            << Value(RecordRefList{{"", BoxKey("")}, {"b", BoxKey("k")}})
            << QByteArray("0c02000000" "000000000100" "0100000062" "01016b");
        // An enum value has a kind byte of 32 plus its id, like a record, but no field count: 36
        // (hex 24) and then a single byte for the status.
        QTest::newRow("prize status") << Value(PrizeStatus::validated) << QByteArray("2402");
    }
    void valueBytes()
    {
        QFETCH(Value, value);
        QFETCH(QByteArray, hex);
        const auto table = recordTable();
        const QByteArray bytes = encode(value, *table);
        QCOMPARE(bytes.toHex(), hex);
        qsizetype end = 0;
        QCOMPARE(decode(bytes, *table, &end), value);
        // The value alone would not show a reader that stops too early or runs on, which matters
        // because the next field or list element is read from this position.
        QCOMPARE(end, bytes.size());
    }

    void integersAreDoublesTruncatedTowardZero_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<qint64>("read");
        QTest::newRow("2.9") << 2.9 << qint64(2);
        QTest::newRow("-2.9") << -2.9 << qint64(-2);
        // Up to 2^53 every whole number has a double of its own; beyond it neighbours begin to
        // share one, so these two rows are the ends of the range in which all integers survive
        // storage.
        QTest::newRow("2^53") << 9007199254740992.0 << qint64(9007199254740992);
        QTest::newRow("-2^53") << -9007199254740992.0 << qint64(-9007199254740992);
    }
    void integersAreDoublesTruncatedTowardZero()
    {
        QFETCH(double, stored);
        QFETCH(qint64, read);
        const auto table = recordTable();
        QByteArray bytes = encode(Value(stored), *table);
        // Only the kind byte is changed, which works because the payload of a real and of an
        // integer is the same. This is how a fraction such as 2.9 gets into a value marked as an
        // integer.
        bytes[0] = char(ValueKind::Integer);
        QCOMPARE(decode(bytes, *table), Value(read));
        bytes[0] = char(ValueKind::IntegerList);
        // Puts a count of 1 between the kind and the double, so the same 8 bytes become the only
        // element of an integer list. Both paths must truncate alike: -2.9 gives -2, not -3.
        bytes.insert(1, QByteArray::fromHex("01000000"));
        QCOMPARE(decode(bytes, *table), Value(QList<qint64>{read}));
    }

    // The writer emits 00 or 01, but the reader tests against zero instead of comparing with 01,
    // both for a single value and inside a list.
    void anyNonZeroBoolByteIsTrue()
    {
        const auto table = recordTable();
        QCOMPARE(decode(QByteArray::fromHex("0307"), *table), Value(true));
        QCOMPARE(decode(QByteArray::fromHex("0801000000ff"), *table), Value(QList<bool>{true}));
    }

    void readErrors_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<qsizetype>("limit"); // -1: whole buffer
        QTest::addColumn<QString>("message");
        const QString short_ = QStringLiteral("Not enough bytes available.");
        QTest::newRow("empty") << QByteArray("") << qsizetype(-1) << short_;
        QTest::newRow("cut double") << QByteArray("01000000") << qsizetype(-1) << short_;
        // The text announces 5 bytes and only one follows.
        QTest::newRow("text count past end") << QByteArray("040500000051") << qsizetype(-1) << short_;
        // All four count bytes are ff while a single byte is left, so the count cannot be
        // believed; the reader has to answer with the ordinary short-data error.
        QTest::newRow("huge list count") << QByteArray("0affffffff00") << qsizetype(-1) << short_;
        QTest::newRow("integer list past end") << QByteArray("0602000000000000000000f03f")
                                               << qsizetype(-1) << short_;
        // All 9 bytes are in the buffer, but the reader is told of 8. It has to respect the size
        // it was given, or it would read on into the next frame of a file.
        QTest::newRow("past the frame limit") << QByteArray("010000000000001440") << qsizetype(8) << short_;
        QTest::newRow("unknown kind 13")
            << QByteArray("0d") << qsizetype(-1)
            << QStringLiteral("Cannot read, unknown typeId: 13. Did you forget to register an adapter?");
        // Hex 63 is 99, which would be record id 67. The message names the raw kind byte, not the
        // id with 32 taken off.
        QTest::newRow("unregistered record id")
            << QByteArray("6300") << qsizetype(-1)
            << QStringLiteral("Cannot read, unknown typeId: 99. Did you forget to register an adapter?");
        // c3 opens a two-byte sequence, but 28 is not a continuation byte.
        QTest::newRow("invalid UTF-8") << QByteArray("0402000000c328") << qsizetype(-1)
                                       << QStringLiteral("Cannot read text: the bytes are not valid UTF-8.");
        // ed a0 80 would be U+D800, half of a surrogate pair, which UTF-8 does not allow on its
        // own.
        QTest::newRow("encoded surrogate") << QByteArray("0403000000eda080") << qsizetype(-1)
                                           << QStringLiteral("Cannot read text: the bytes are not valid UTF-8.");
        const QString range = QStringLiteral("Cannot read integer: the stored number is out of range.");
        QTest::newRow("integer NaN") << QByteArray("01000000000000f87f") << qsizetype(-1) << range;
        // 2^63 is the first whole number above the range of qint64. Converting such a double, or a
        // NaN, to an integer is undefined in C++, so the range must be checked before the cast.
        QTest::newRow("integer 2^63") << QByteArray("01000000000000e043") << qsizetype(-1) << range;
        QTest::newRow("integer -inf in a list") << QByteArray("0601000000000000000000f0ff")
                                                << qsizetype(-1) << range;
        // The reference names box "b" properly, but its key kind is 02, while keys are written
        // with 00 or 01.
        QTest::newRow("bad reference key kind")
            << QByteArray("0c0100000001000000620200000000") << qsizetype(-1)
            << QStringLiteral("Unsupported key type. Frame might be corrupted.");
        // 300 list headers of one element each, every one holding the next and the innermost an
        // absent value. The bytes are complete, so depth is the only reason to refuse them; the
        // test does not pin the exact limit, only that it lies below this.
        QByteArray deep;
        for (int i = 0; i < 300; ++i)
            deep += "0a01000000";
        QTest::newRow("nesting too deep") << deep + "00" << qsizetype(-1)
                                          << QStringLiteral("Cannot read value: lists are nested too deeply.");
    }
    void readErrors()
    {
        QFETCH(QByteArray, hex);
        QFETCH(qsizetype, limit);
        QFETCH(QString, message);
        const auto table = recordTable();
        const QByteArray bytes = QByteArray::fromHex(hex);
        // The reader is built here and not through decode(), because decode() always passes the
        // full size and the limit column may be shorter.
        ValueReader reader(bytes.constData(), limit < 0 ? bytes.size() : limit, *table);
        try {
            reader.read();
            QFAIL("read succeeded");
        } catch (const Error &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // A record type without adapter is refused before any byte is written,
    // also when it sits deep inside a list.
    void unknownTypeIsRefusedBeforeWriting()
    {
        AdapterTable empty;
        ValueWriter writer(empty);
        // Something valid goes in first, so that the check after each refusal compares with known
        // content and not just with an empty buffer.
        writer.write(Value(1));
        const auto game = std::make_shared<Game>(1, "Partie 1", "Quine", "", false, false, "draft",
                                                 QList<qint64>{}, "");
        // The same writer serves all three values, so leftovers of one refusal would show up in
        // the next check. In the nested case a 2 comes before the game: a writer that found the
        // unknown type only on reaching it would already have put out the list header and that 2.
        for (const Value &v : {Value(game), Value(ValueList{Value(2), Value(ValueList{Value(game)})}),
                               Value(PrizeStatus::pending)}) {
            try {
                writer.write(v);
                QFAIL("write succeeded");
            } catch (const Error &e) {
                const QString name = v.getIf<PrizeStatus>() ? "PrizeStatus" : "Game";
                QCOMPARE(e.message(), QStringLiteral("Cannot write, unknown type: %1. Did you forget "
                                                     "to register an adapter?")
                                          .arg(name));
            }
            QCOMPARE(writer.buffer().toHex(), QByteArray("01000000000000f03f"));
        }
    }

    void adapterTableRefusesBadIds()
    {
        // Borrows everything from GameAdapter except the id, so that any id can be offered to the
        // table.
        struct Fake : GameAdapter {
            int id;
            explicit Fake(int i) : id(i) {}
            int typeId() const override { return id; }
        };
        AdapterTable table;
        table.add(std::make_shared<Fake>(0));
        // 223 is the highest id possible, as 32 + 223 = 255 still fits the kind byte and 224 would
        // not. In the loop below 223 is refused for another reason: it is already taken.
        table.add(std::make_shared<Fake>(223));
        for (int id : {-1, 224, 223}) {
            try {
                table.add(std::make_shared<Fake>(id));
                QFAIL(qPrintable(QString::number(id)));
            } catch (const Error &e) {
                QVERIFY(e.message().contains(QString::number(id)));
            }
        }
        // The refused additions have left the earlier entries in place, and an id nobody
        // registered gives null.
        QVERIFY(table.byId(0) && table.byId(223) && !table.byId(1));
    }

    void cardRoundTrip()
    {
        const auto table = recordTable();
        auto card = std::make_shared<LottoCard>(soldCard());
        const QByteArray bytes = encode(Value(card), *table);
        QCOMPARE(quint8(bytes.at(0)), quint8(34));
        QCOMPARE(quint8(bytes.at(1)), quint8(16));
        const auto fields = fieldsOf(bytes, *table);
        QCOMPARE(fields.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        // Expected kinds in the order of the field indices, for instance 10 (general list) for the
        // grid at 2, 3 (boolean) for the winner at 10 and 2 (real) for the price at 15. Changing
        // one would make cards already stored unreadable for a strict field.
        const int kinds[] = {4, 1, 10, 4, 4, 4, 4, 4, 4, 4, 3, 6, 4, 5, 4, 2};
        for (int i = 0; i < 16; ++i)
            QCOMPARE(fields[i].first, kinds[i]);
        const Value grid = fields[2].second;
        // The grid is a general list whose rows are integer lists. Holding it in `grid` keeps the
        // list alive while the loop walks through it by pointer.
        for (const Value &row : *grid.getIf<ValueList>())
            QVERIFY(row.getIf<QList<qint64>>());

        const auto back = decode(bytes, *table).record<LottoCard>();
        // Compares the pointers, not the contents: decoding must produce a new object, or the
        // field checks below would only compare the card with itself.
        QVERIFY(back && back != card);
        QCOMPARE(back->id, card->id);
        QCOMPARE(back->number, 42);
        QCOMPARE(back->numbersList, card->numbersList);
        QCOMPARE(back->batch, card->batch);
        QCOMPARE(back->date, QString());
        QCOMPARE(back->state, CardState::Sold);
        QCOMPARE(back->title, card->title);
        QCOMPARE(back->buyer, card->buyer);
        QCOMPARE(back->phone, card->phone);
        QCOMPARE(back->email, card->email);
        QCOMPARE(back->winner, true);
        QCOMPARE(back->flatNumbersList, card->flatNumbersList);
        QCOMPARE(back->qrcodeImage, card->qrcodeImage);
        QCOMPARE(back->qrcodeImageBytes, card->qrcodeImageBytes);
        QCOMPARE(back->notes, card->notes);
        QCOMPARE(back->price, std::optional<double>(2.0));
        QVERIFY(!back->boxLink);
    }

    void handEnteredCardKeepsAbsentFields()
    {
        const auto table = recordTable();
        auto card = std::make_shared<LottoCard>(7, "", "", CardState::New, "", std::nullopt, false);
        card->numbersList = {{1, 0, 0, 0, 0, 0, 0, 0, 80}};
        const QByteArray bytes = encode(Value(card), *table);
        const auto fields = fieldsOf(bytes, *table);
        // Kind 0 is the absent value. These eight indices belong to the optional fields left unset
        // above; they must come back as unset and not as empty texts or lists.
        for (int i : {7, 8, 9, 11, 12, 13, 14, 15})
            QCOMPARE(fields[i].first, 0);
        const auto back = decode(bytes, *table).record<LottoCard>();
        QVERIFY(!back->buyer && !back->phone && !back->email && !back->flatNumbersList);
        QVERIFY(!back->qrcodeImage && !back->qrcodeImageBytes && !back->notes && !back->price);
        QCOMPARE(back->numbersList, card->numbersList);
    }

    // A card of a planche carries one more field, 16, as a list of three
    // integers; every other card is written as before planches existed: the
    // card of an older file reads back without a planche and is written
    // again byte for byte.
    void plancheFieldOnlyOnPlancheCards()
    {
        const auto table = recordTable();
        // The macro must expand to a string literal, since it is joined with the rest of the path
        // at compile time.
        QFile older(QStringLiteral(FEROVINE_CORPUS "/fuzz_valuereader/card.bin"));
        QVERIFY(older.open(QIODevice::ReadOnly));
        const QByteArray before = older.readAll();
        const auto old = decode(before, *table).record<LottoCard>();
        QVERIFY(old && !old->planche);
        // Reading and writing again must not add, drop or reorder anything, so a card that is
        // merely rewritten keeps its old form.
        QCOMPARE(encode(Value(old), *table), before);

        auto card = std::make_shared<LottoCard>(soldCard());
        const QByteArray plain = encode(Value(card), *table);
        card->planche = PlancheSeat{12, 3, 6};
        const QByteArray bytes = encode(Value(card), *table);
        QCOMPARE(quint8(bytes.at(1)), quint8(17));
        // The sixteen fields as before, then field 16.
        QCOMPARE(bytes.mid(2, plain.size() - 2), plain.mid(2));
        // The count byte changes its value but not its width, so the new field starts exactly at
        // the old size: index 16 (hex 10), integer list, count 3, then 12, 3 and 6 as doubles.
        QCOMPARE(bytes.mid(plain.size()).toHex(),
                 QByteArray("10" "0603000000" "0000000000002840" "0000000000000840" "0000000000001840"));
        const auto back = decode(bytes, *table).record<LottoCard>();
        QCOMPARE(back->planche, std::optional(PlancheSeat{12, 3, 6}));
        QCOMPARE(back->planche->label(), QStringLiteral("Planche 12 · 3/6"));
    }

    // Field 16 as another list kind is taken; anything but a planche is a
    // type error, as for every other field.
    void plancheFieldReading_data()
    {
        QTest::addColumn<QByteArray>("hex");
        // -1 stands for a card that is accepted but has no planche; a positive value is the
        // planche number expected.
        QTest::addColumn<int>("number"); // 0: refused
        const QByteArray three = "0000000000000840";
        const QByteArray six = "0000000000001840";
        const QByteArray one = "000000000000f03f";
        QTest::newRow("absent") << QByteArray("00") << -1;
        QTest::newRow("integer list") << QByteArray("0603000000" + six + one + three) << 6;
        // Each element brings its own kind byte here. The seat is 3 of 3, so the last place of a
        // sheet is accepted too.
        QTest::newRow("list of values") << QByteArray("0a0300000001" + three + "01" + three + "01" + three) << 3;
        // The text is "6"; a digit in a text is not converted to a number.
        QTest::newRow("text") << QByteArray("040100000036") << 0;
        QTest::newRow("two integers") << QByteArray("0602000000" + one + six) << 0;
        // The middle double is 7, one past a size of 6.
        QTest::newRow("place beyond the size") << QByteArray("0603000000" + one + "0000000000001c40" + six) << 0;
        QTest::newRow("place 0") << QByteArray("0603000000" + one + "0000000000000000" + three) << 0;
        // Number and position are both 1, so the size of 4 is the only thing that can cause the
        // refusal.
        QTest::newRow("size 4") << QByteArray("0603000000" + one + one + "0000000000001040") << 0;
        QTest::newRow("planche 0") << QByteArray("0603000000" "0000000000000000" + one + six) << 0;
    }

    void plancheFieldReading()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, number);
        const auto table = recordTable();
        QByteArray bytes = encode(Value(std::make_shared<LottoCard>(soldCard())), *table);
        // Raising the count makes the reader take the field appended on the next line. With 16
        // left in place it would stop before those bytes and the card would pass without a
        // planche.
        bytes[1] = char(17);
        bytes += QByteArray::fromHex("10" + hex);
        if (number == 0) {
            try {
                decode(bytes, *table);
                QFAIL("the planche should be refused");
            } catch (const Error &e) {
                QCOMPARE(e.message(), QStringLiteral("Type error: field 16 (planche) of LottoCard must be a planche "
                                                     "[number, position, size] or absent."));
            }
            return;
        }
        const auto card = decode(bytes, *table).record<LottoCard>();
        QCOMPARE(card->planche.has_value(), number > 0);
        if (number > 0)
            QCOMPARE(card->planche->number, qint64(number));
    }

    void gameRoundTrip()
    {
        const auto table = recordTable();
        auto game = std::make_shared<Game>(3, "Partie 3", "Autre", "Un jambon", true, false,
                                           GameState::Started, QList<qint64>{}, "Coin", false);
        QByteArray bytes = encode(Value(game), *table);
        const auto fields = fieldsOf(bytes, *table);
        QCOMPARE(fields.size(), 13);
        QCOMPARE(fields[8].first, 6);
        QCOMPARE(fields[12].first, 9);
        // Field 12 (hex 0c) comes last, and an empty list of prizes is written as a text list with
        // count 0, not as absent.
        QVERIFY(bytes.endsWith(QByteArray::fromHex("0c0900000000")));

        // Deliberately not in ascending order: the list records the order of the draw, and a codec
        // that sorted it would fail below.
        game->drawnNumbersList = {90, 1, 45};
        game->winner = "12, 7";
        game->prizeIds = {"p1", "p2"};
        const auto back = decode(encode(Value(game), *table), *table).record<Game>();
        QCOMPARE(back->id, game->id);
        QCOMPARE(back->number, 3);
        QCOMPARE(back->title, game->title);
        QCOMPARE(back->type, game->type);
        QCOMPARE(back->prize, game->prize);
        QCOMPARE(back->started, true);
        QCOMPARE(back->done, false);
        QCOMPARE(back->state, GameState::Started);
        QCOMPARE(back->drawnNumbersList, game->drawnNumbersList);
        QCOMPARE(back->typeManual, game->typeManual);
        QCOMPARE(back->resetGame, false);
        QCOMPARE(back->winner, game->winner);
        QCOMPARE(back->prizeIds, game->prizeIds);
    }

    void prizeRoundTrip()
    {
        const auto table = recordTable();
        auto prize = std::make_shared<Prize>("Panier", "Épicerie", 25.5, PrizeStatus::validated,
                                             std::nullopt, std::nullopt, "à retirer");
        const QByteArray bytes = encode(Value(prize), *table);
        QVERIFY(bytes.startsWith(QByteArray::fromHex("2307"))); // 35, 7 fields
        // Field 5, kind 36 and status byte 2: inside a record the enum has the same form as on its
        // own.
        QVERIFY(bytes.contains(QByteArray::fromHex("052402")));
        const auto back = decode(bytes, *table).record<Prize>();
        QCOMPARE(back->id, prize->id);
        QCOMPARE(back->name, prize->name);
        QCOMPARE(back->provider, prize->provider);
        QCOMPARE(back->purchasePrice, 25.5);
        QCOMPARE(back->additionalInfo, prize->additionalInfo);
        QCOMPARE(back->status, std::optional(PrizeStatus::validated));
        QCOMPARE(back->number, std::nullopt);
    }

    // Payloads written by hand: the reading rules for records.
    void recordReadingRules()
    {
        const auto table = recordTable();
        // The C++ type of the argument picks the stored kind: 1.5 becomes a real and 4 an integer.
        // The record readers are strict about that, so a price written as enc(2) would be refused.
        const auto enc = [&](const Value &v) { return encode(v, *table); };
        const QList<std::pair<int, QByteArray>> prizeFields = {
            {0, enc("id-1")}, {1, enc("Lot")}, {2, enc("Moi")}, {3, enc(1.5)},
            {4, enc("")},     {5, enc(PrizeStatus::pending)}, {6, enc(4)}};

        // Later duplicates win; unknown indices are ignored.
        auto fields = prizeFields;
        // Index 1 now occurs twice, first as "Lot" and then as "Autre lot".
        fields.append({1, enc("Autre lot")});
        // An unknown field has no length to jump over, so its value still has to be decoded before
        // the next one can be found. The value must therefore be well formed even though it is
        // thrown away.
        fields.append({200, enc(ValueMap{})});
        auto prize = decode(recordBytes(3, fields), *table).record<Prize>();
        QCOMPARE(prize->name, QStringLiteral("Autre lot"));
        QCOMPARE(prize->id, QStringLiteral("id-1"));
        QCOMPARE(prize->status, std::optional(PrizeStatus::pending));
        QCOMPARE(prize->number, std::optional<qint64>(4));

        // Without id: a new random id; a status byte of 7 reads as draft.
        fields = prizeFields.mid(1);
        // The subscript is a place in the list, not a field index: with the id cut off at the
        // front, place 4 holds field 5, the status.
        fields[4] = {5, QByteArray::fromHex("2407")};
        prize = decode(recordBytes(3, fields), *table).record<Prize>();
        QVERIFY(isVersion4Id(prize->id));
        QCOMPARE(prize->status, std::optional(PrizeStatus::draft));

        // Without status and number: draft and absent.
        prize = decode(recordBytes(3, prizeFields.mid(0, 5)), *table).record<Prize>();
        QCOMPARE(prize->status, std::optional(PrizeStatus::draft));
        QCOMPARE(prize->number, std::nullopt);

        // Lists of any list kind are taken when their elements fit.
        const QList<std::pair<int, QByteArray>> gameFields = {
            {0, enc("g")},         {1, enc(1)},      {2, enc("t")},     {3, enc("Quine")},
            {4, enc("")},          {5, enc(false)},  {6, enc(false)},   {7, enc("draft")},
            {8, enc(ValueList{Value(5), Value(6)})}, {9, enc("")},      {10, enc(true)},
            {11, enc("")}};
        auto game = decode(recordBytes(1, gameFields), *table).record<Game>();
        QCOMPARE(game->drawnNumbersList, (QList<qint64>{5, 6}));
        // The record above has no field 12 at all, which reads as an empty list.
        QCOMPARE(game->prizeIds, QStringList());
        fields = gameFields;
        // An empty text list passes as a list of integers because there is no element that fails
        // to fit. Here place and index agree, since the list starts at field 0 without gaps.
        fields[8] = {8, enc(QStringList{})};
        fields.append({12, enc(ValueList{Value("a")})});
        game = decode(recordBytes(1, fields), *table).record<Game>();
        QCOMPARE(game->drawnNumbersList, QList<qint64>());
        QCOMPARE(game->prizeIds, QStringList{"a"});
    }

    void recordTypeErrors_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("index");   // field replaced
        QTest::addColumn<QByteArray>("hex"); // its value, empty: field left out
        QTest::addColumn<QString>("message");
        // The bytes hold 2.0 either way; the integer kind alone makes the price wrong. No
        // conversion between number kinds takes place, and the same holds the other way round for
        // the game number.
        QTest::newRow("card price as integer") << 2 << 15 << QByteArray("010000000000000040")
                                               << "field 15 (price) of LottoCard must be a real number or absent.";
        // A missing field counts as absent, and a field that does not allow absent is refused
        // instead of taking a default.
        QTest::newRow("card without winner") << 2 << 10 << QByteArray()
                                             << "field 10 (winner) of LottoCard must be true or false.";
        QTest::newRow("card row with a text") << 2 << 2 << QByteArray("0a01000000090100000000000000")
                                              << "field 2 (numbersList) of LottoCard must be a list of integer lists.";
        QTest::newRow("card qr bytes as text") << 2 << 13 << QByteArray("0400000000")
                                               << "field 13 (qrcodeImageBytes) of LottoCard must be bytes or absent.";
        QTest::newRow("game number as real") << 1 << 1 << QByteArray("02000000000000f03f")
                                             << "field 1 (number) of Game must be an integer.";
        // Unlike the prize ids, the drawn numbers may not be absent, although they may be empty.
        QTest::newRow("game drawn numbers absent") << 1 << 8 << QByteArray("00")
                                                   << "field 8 (drawnNumbersList) of Game must be a list of integers.";
        QTest::newRow("game drawn numbers with a text")
            << 1 << 8 << QByteArray("0a010000000400000000")
            << "field 8 (drawnNumbersList) of Game must be a list of integers.";
        QTest::newRow("game prize ids of integers") << 1 << 12 << QByteArray("0601000000000000000000f03f")
                                                    << "field 12 (prizeIds) of Game must be a list of texts or absent.";
        QTest::newRow("prize without additional info") << 3 << 4 << QByteArray()
                                                       << "field 4 (additionalInfo) of Prize must be a text.";
        // The number is 2, which is also the byte of a valid status, but it has to come with the
        // PrizeStatus kind.
        QTest::newRow("prize status as integer") << 3 << 5 << QByteArray("010000000000000040")
                                                 << "field 5 (status) of Prize must be a PrizeStatus or absent.";
    }
    void recordTypeErrors()
    {
        QFETCH(int, typeId);
        QFETCH(int, index);
        QFETCH(QByteArray, hex);
        QFETCH(QString, message);
        const auto table = recordTable();
        Value record;
        if (typeId == 1)
            record = std::make_shared<Game>(1, "t", "Quine", "", false, false, "draft", QList<qint64>{1}, "");
        else if (typeId == 2)
            record = std::make_shared<LottoCard>(soldCard());
        else
            record = std::make_shared<Prize>("n", "p", 1.0, PrizeStatus::pending, 1);
        // Takes a valid record apart, so that the row under test differs from a good one in a
        // single field and the message can only be about that field.
        auto fields = fieldsOf(encode(record, *table), *table);
        QList<std::pair<int, QByteArray>> parts;
        // The map runs in ascending index order, so the rebuilt record keeps the fields in the
        // order they were written.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() != index)
                parts.append({it.key(), encode(it.value().second, *table)});
            else if (!hex.isEmpty())
                parts.append({it.key(), QByteArray::fromHex(hex)});
        }
        const QByteArray bytes = recordBytes(typeId, parts);
        try {
            decode(bytes, *table);
            QFAIL("read succeeded");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Type error: ") + message);
        }
    }
};

// The test class sits in this .cpp with Q_OBJECT, so the moc output has to be included after the
// class definition, at the end.
FEROVINE_TEST_MAIN(TestValueCodec)
#include "tst_valuecodec.moc"
