/*
 * Turns games, lotto cards, prizes and prize statuses into the tagged byte form kept in a box, and
 * back. A record's write method emits a field count, then an index byte and a kind-tagged value
 * for each field. Its read method collects those values by index in a Fields array, checks their
 * kinds there and then builds the object. A field is known on disk by its index alone, so the
 * numbers in a write method, its read method and its name table must agree. A prize status is a
 * bare byte, and a prize nests it as a value of its own.
 */
#include "recordadapters.h"

#include "boxstore.h"
#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "valuereader.h"
#include "valuewriter.h"

#include <array>

namespace ferovine {

namespace {

// ---- writing ---------------------------------------------------------------

void writeKind(ValueWriter &w, ValueKind kind) { w.writeByte(quint8(kind)); }

// One kind-tagged value must follow each call, because readFields consumes exactly such pairs. The
// cast keeps the low eight bits, so an index has to stay within 0 to 255.
void fieldIndex(ValueWriter &w, int index) { w.writeByte(quint8(index)); }

void writeText(ValueWriter &w, int index, const QString &text)
{
    fieldIndex(w, index);
    writeKind(w, ValueKind::Text);
    w.writeText(text);
}

// A missing text still takes an index and a kind byte, which keeps the field count written earlier
// correct. An empty text goes out as Text, so it stays distinct from a missing one.
void writeText(ValueWriter &w, int index, const std::optional<QString> &text)
{
    if (text) {
        writeText(w, index, *text);
    } else {
        fieldIndex(w, index);
        writeKind(w, ValueKind::Absent);
    }
}

void writeInteger(ValueWriter &w, int index, qint64 v)
{
    fieldIndex(w, index);
    writeKind(w, ValueKind::Integer);
    w.writeInteger(v);
}

void writeBool(ValueWriter &w, int index, bool v)
{
    fieldIndex(w, index);
    writeKind(w, ValueKind::Bool);
    w.writeBool(v);
}

// Writes no index, unlike the helpers above: a caller with a field calls fieldIndex first, while
// the rows nested in a card's numbersList have no index at all.
void writeIntegerList(ValueWriter &w, const QList<qint64> &list)
{
    writeKind(w, ValueKind::IntegerList);
    w.writeCount(list.size());
    for (qint64 v : list)
        w.writeInteger(v);
}

// ---- reading ---------------------------------------------------------------

// The fields of one record as read: the last value given for each known index.
template <int N> struct Fields {
    // Slots start out absent, so a field that was not in the record and one written as Absent look
    // the same to the accessors.
    std::array<Value, N> values;
    const char *record;
    // Must point to at least N names, because typeError indexes it without a check.
    const char *const *names;

    Value &operator[](int i) { return values[i]; }

    // The accessors end with this call instead of a return, which is valid only because it never
    // returns.
    [[noreturn]] void typeError(int index, const char *expected) const
    {
        throw Error(QStringLiteral("Type error: field %1 (%2) of %3 must be %4.")
                        .arg(index)
                        .arg(QLatin1StringView(names[index]), QLatin1StringView(record),
                             QLatin1StringView(expected)));
    }

    // Moves the text out of its slot, so fetch each index once; a second call would find a
    // moved-from string. Absent is an error here, which is what makes a field required.
    QString text(int i)
    {
        if (auto *v = values[i].template getIf<QString>())
            return std::move(*v);
        typeError(i, "a text");
    }
    std::optional<QString> optionalText(int i)
    {
        if (values[i].isAbsent())
            return std::nullopt;
        if (auto *v = values[i].template getIf<QString>())
            return std::move(*v);
        typeError(i, "a text or absent");
    }
    // Kinds are not converted: a field holding the real number 5.0 is a type error here, just as
    // the integer 5 is one in real().
    qint64 integer(int i)
    {
        if (auto *v = values[i].template getIf<qint64>())
            return *v;
        typeError(i, "an integer");
    }
    std::optional<qint64> optionalInteger(int i)
    {
        if (values[i].isAbsent())
            return std::nullopt;
        if (auto *v = values[i].template getIf<qint64>())
            return *v;
        typeError(i, "an integer or absent");
    }
    double real(int i)
    {
        if (auto *v = values[i].template getIf<double>())
            return *v;
        typeError(i, "a real number");
    }
    std::optional<double> optionalReal(int i)
    {
        if (values[i].isAbsent())
            return std::nullopt;
        if (auto *v = values[i].template getIf<double>())
            return *v;
        typeError(i, "a real number or absent");
    }
    bool boolean(int i)
    {
        if (auto *v = values[i].template getIf<bool>())
            return *v;
        typeError(i, "true or false");
    }
};

// Number of elements when `v` is a list of any kind.
std::optional<qsizetype> listSize(const Value &v)
{
    return std::visit(
        [](const auto &x) -> std::optional<qsizetype> {
            using T = std::decay_t<decltype(x)>;
            // ValueMap is left out, so an empty map has no list size and is refused where an empty
            // list of another kind would pass.
            if constexpr (std::is_same_v<T, QByteArray> || std::is_same_v<T, QList<qint64>> ||
                          std::is_same_v<T, QList<double>> || std::is_same_v<T, QList<bool>> ||
                          std::is_same_v<T, QStringList> || std::is_same_v<T, ValueList> ||
                          std::is_same_v<T, RecordRefList>)
                return qsizetype(x.size());
            else
                return std::nullopt;
        },
        v.data());
}

// A list of integers from any list kind whose elements are all integers.
std::optional<QList<qint64>> integerList(Value &v)
{
    if (auto *list = v.getIf<QList<qint64>>())
        return std::move(*list);
    // Going through uchar keeps the elements in 0 to 255: the byte 0xFF becomes 255, not -1, even
    // where char is signed.
    if (auto *bytes = v.getIf<QByteArray>()) {
        QList<qint64> out;
        out.reserve(bytes->size());
        for (char c : *bytes)
            out.append(uchar(c));
        return out;
    }
    // A single element of another kind rejects the whole list; nothing is skipped or converted.
    if (auto *values = v.getIf<ValueList>()) {
        QList<qint64> out;
        out.reserve(qsizetype(values->size()));
        for (const Value &e : *values) {
            const auto *i = e.getIf<qint64>();
            if (!i)
                return std::nullopt;
            out.append(*i);
        }
        return out;
    }
    // An empty list of another kind, such as a RealList with count 0, contains nothing that
    // contradicts integers and counts as an empty result. A non-empty one, or a value that is no
    // list, gives nullopt.
    if (listSize(v) == 0)
        return QList<qint64>();
    return std::nullopt;
}

// Follows the same rules as integerList, without the bytes case. Texts are moved out one by one,
// so after a nullopt from a mixed list `v` may be partly emptied; the caller in this file throws
// then.
std::optional<QStringList> textList(Value &v)
{
    if (auto *list = v.getIf<QStringList>())
        return std::move(*list);
    if (auto *values = v.getIf<ValueList>()) {
        QStringList out;
        out.reserve(qsizetype(values->size()));
        for (Value &e : *values) {
            auto *s = e.getIf<QString>();
            if (!s)
                return std::nullopt;
            out.append(std::move(*s));
        }
        return out;
    }
    if (listSize(v) == 0)
        return QStringList();
    return std::nullopt;
}

// Only the outer list must be a ValueList. Each row goes through integerList, so rows may mix
// integer lists, bytes and empty lists, and may differ in length.
std::optional<Grid> grid(Value &v)
{
    if (auto *rows = v.getIf<ValueList>()) {
        Grid out;
        out.reserve(qsizetype(rows->size()));
        for (Value &row : *rows) {
            auto cells = integerList(row);
            if (!cells)
                return std::nullopt;
            out.append(std::move(*cells));
        }
        return out;
    }
    if (listSize(v) == 0)
        return Grid();
    return std::nullopt;
}

template <int N> void readFields(ValueReader &r, Fields<N> &fields)
{
    const int count = r.readByte();
    for (int i = 0; i < count; ++i) {
        const int index = r.readByte();
        // Read even when the index turns out to be unknown: this moves the reader past the value,
        // to the next index byte.
        Value value = r.read();
        if (index < N)
            fields[index] = std::move(value);
    }
}

// Used for error messages only. The position in each table is the field index, so new names go at
// the end; Fields takes a plain pointer, so the compiler does not compare a table's length with N.
constexpr const char *CardFieldNames[] = {
    "id",    "number", "numbersList",     "batch",       "date",
    "state", "title",  "buyer",           "phone",       "email",
    "winner", "flatNumbersList", "qrcodeImage", "qrcodeImageBytes", "notes",
    "price", "planche"};
constexpr const char *GameFieldNames[] = {
    "id",    "number",           "title",      "type",      "prize",  "started",  "done",
    "state", "drawnNumbersList", "typeManual", "resetGame", "winner", "prizeIds"};
constexpr const char *PrizeFieldNames[] = {"id",     "name",   "provider", "purchasePrice",
                                           "additionalInfo", "status", "number"};

} // namespace

// ---- Game --------------------------------------------------------------------

std::type_index GameAdapter::type() const { return typeid(Game); }

void GameAdapter::write(ValueWriter &w, const Value &value) const
{
    // The value must hold a Game, otherwise record() yields null. The reference outlives the
    // temporary shared pointer because `value` still owns the record.
    const Game &g = *value.record<Game>();
    // Has to equal the number of index and value pairs written below. With 12, readFields would
    // stop before prizeIds, and whatever is read next would start at that leftover index byte.
    w.writeByte(13);
    writeText(w, 0, g.id);
    writeInteger(w, 1, g.number);
    writeText(w, 2, g.title);
    writeText(w, 3, g.type);
    writeText(w, 4, g.prize);
    writeBool(w, 5, g.started);
    writeBool(w, 6, g.done);
    writeText(w, 7, g.state);
    fieldIndex(w, 8);
    writeIntegerList(w, g.drawnNumbersList);
    writeText(w, 9, g.typeManual);
    writeBool(w, 10, g.resetGame);
    writeText(w, 11, g.winner);
    fieldIndex(w, 12);
    // Elements of a TextList share this one kind byte, so the texts follow with their own lengths
    // but without kinds.
    writeKind(w, ValueKind::TextList);
    w.writeCount(g.prizeIds.size());
    for (const QString &id : g.prizeIds)
        w.writeText(id);
}

Value GameAdapter::read(ValueReader &r) const
{
    Fields<13> f{{}, "Game", GameFieldNames};
    readFields(r, f);
    // Required: an absent value is no list, so integerList returns nullopt and the read fails.
    auto drawn = integerList(f[8]);
    if (!drawn)
        f.typeError(8, "a list of integers");
    QStringList prizeIds;
    // An absent list is accepted and leaves prizeIds empty.
    if (!f[12].isAbsent()) {
        auto ids = textList(f[12]);
        if (!ids)
            f.typeError(12, "a list of texts or absent");
        prizeIds = std::move(*ids);
    }
    // The order in which these arguments are evaluated is not fixed, so when several fields are
    // bad, which one the error names can vary. Each index is fetched once, so the moves do not
    // disturb each other.
    auto game = std::make_shared<Game>(f.integer(1), f.text(2), f.text(3), f.text(4),
                                       f.boolean(5), f.boolean(6), f.text(7), std::move(*drawn),
                                       f.text(9), f.boolean(10), f.text(11), std::move(prizeIds));
    game->id = f.text(0);
    return game;
}

// ---- LottoCard ---------------------------------------------------------------

std::type_index LottoCardAdapter::type() const { return typeid(LottoCard); }

void LottoCardAdapter::write(ValueWriter &w, const Value &value) const
{
    const LottoCard &c = *value.record<LottoCard>();
    // A card outside any planche is written with its sixteen fields only,
    // exactly as before planches existed.
    w.writeByte(c.planche ? 17 : 16);
    writeText(w, 0, c.id);
    writeInteger(w, 1, c.number);
    fieldIndex(w, 2);
    // A List, since the rows bring their own kind bytes. The rows {1, 2} and {3} become kind 10,
    // count 2, then kind 6, count 2, 1, 2, then kind 6, count 1, 3.
    writeKind(w, ValueKind::List);
    w.writeCount(c.numbersList.size());
    for (const auto &row : c.numbersList)
        writeIntegerList(w, row);
    writeText(w, 3, c.batch);
    writeText(w, 4, c.date);
    writeText(w, 5, c.state);
    writeText(w, 6, c.title);
    writeText(w, 7, c.buyer);
    writeText(w, 8, c.phone);
    writeText(w, 9, c.email);
    writeBool(w, 10, c.winner);
    fieldIndex(w, 11);
    if (c.flatNumbersList)
        writeIntegerList(w, *c.flatNumbersList);
    else
        writeKind(w, ValueKind::Absent);
    writeText(w, 12, c.qrcodeImage);
    fieldIndex(w, 13);
    if (c.qrcodeImageBytes) {
        writeKind(w, ValueKind::Bytes);
        w.writeByteList(*c.qrcodeImageBytes);
    } else {
        writeKind(w, ValueKind::Absent);
    }
    writeText(w, 14, c.notes);
    fieldIndex(w, 15);
    if (c.price) {
        writeKind(w, ValueKind::Real);
        w.writeDouble(*c.price);
    } else {
        writeKind(w, ValueKind::Absent);
    }
    // Must test the same condition as the field count above, which promises a seventeenth pair
    // exactly when there is a planche.
    if (c.planche) {
        fieldIndex(w, 16);
        writeIntegerList(w, c.planche->toList());
    }
}

Value LottoCardAdapter::read(ValueReader &r) const
{
    Fields<17> f{{}, "LottoCard", CardFieldNames};
    readFields(r, f);
    auto numbers = grid(f[2]);
    if (!numbers)
        f.typeError(2, "a list of integer lists");
    std::optional<QList<qint64>> flat;
    if (!f[11].isAbsent()) {
        flat = integerList(f[11]);
        if (!flat)
            f.typeError(11, "a list of integers or absent");
    }
    std::optional<PlancheSeat> planche;
    // A record of sixteen fields never fills this slot, so it reads as a card without planche.
    if (!f[16].isAbsent()) {
        const auto list = integerList(f[16]);
        // A value that is not a list of integers and a list that fromList turns down both end as
        // nullopt, and so in the same type error.
        planche = list ? PlancheSeat::fromList(*list) : std::nullopt;
        if (!planche)
            f.typeError(16, "a planche [number, position, size] or absent");
    }
    std::optional<QByteArray> qrBytes;
    if (!f[13].isAbsent()) {
        // Only the Bytes kind is accepted here; a list of small integers is not converted.
        auto *bytes = f[13].getIf<QByteArray>();
        if (!bytes)
            f.typeError(13, "bytes or absent");
        qrBytes = std::move(*bytes);
    }
    // The constructor's order is not the index order: email (9) comes before phone (8), and winner
    // (10) before both. Both contact fields are optional texts, so swapping them would still
    // compile.
    auto card = std::make_shared<LottoCard>(f.integer(1), f.text(3), f.text(4), f.text(5),
                                            f.text(6), f.optionalText(7), f.boolean(10),
                                            f.optionalText(9), f.optionalText(8),
                                            f.optionalReal(15));
    // The fields the constructor does not take are set here. The box link is not among the written
    // fields, so reading does not restore it.
    card->id = f.text(0);
    card->numbersList = std::move(*numbers);
    card->flatNumbersList = std::move(flat);
    card->qrcodeImage = f.optionalText(12);
    card->qrcodeImageBytes = std::move(qrBytes);
    card->notes = f.optionalText(14);
    card->planche = planche;
    return card;
}

// Points into the record itself, so a change through the pointer is seen by everyone sharing that
// card. It stays valid only while something owns the card, and is null when the value holds no
// LottoCard.
std::optional<BoxLink> *LottoCardAdapter::boxLink(const Value &value) const
{
    auto card = value.record<LottoCard>();
    return card ? &card->boxLink : nullptr;
}

// ---- Prize -------------------------------------------------------------------

std::type_index PrizeAdapter::type() const { return typeid(Prize); }

void PrizeAdapter::write(ValueWriter &w, const Value &value) const
{
    const Prize &p = *value.record<Prize>();
    w.writeByte(7);
    writeText(w, 0, p.id);
    writeText(w, 1, p.name);
    writeText(w, 2, p.provider);
    fieldIndex(w, 3);
    writeKind(w, ValueKind::Real);
    w.writeDouble(p.purchasePrice);
    writeText(w, 4, p.additionalInfo);
    fieldIndex(w, 5);
    // No writeKind here: write() emits a complete value including its kind. A status goes out as
    // kind 36 (32 + 4) and its byte, an empty one as Absent.
    w.write(p.status ? Value(*p.status) : Value());
    fieldIndex(w, 6);
    if (p.number) {
        writeKind(w, ValueKind::Integer);
        w.writeInteger(*p.number);
    } else {
        writeKind(w, ValueKind::Absent);
    }
}

Value PrizeAdapter::read(ValueReader &r) const
{
    Fields<7> f{{}, "Prize", PrizeFieldNames};
    readFields(r, f);
    std::optional<PrizeStatus> status;
    if (!f[5].isAbsent()) {
        // The status was already decoded while readFields ran, through the adapter for its kind; a
        // plain integer in this field is a type error.
        const auto *s = f[5].getIf<PrizeStatus>();
        if (!s)
            f.typeError(5, "a PrizeStatus or absent");
        status = *s;
    }
    // The price is required and must be a Real, while number, id and status may be absent. The id
    // is passed to the constructor here, unlike for games and cards.
    return std::make_shared<Prize>(f.text(1), f.text(2), f.real(3), status,
                                   f.optionalInteger(6), f.optionalText(0), f.text(4));
}

std::optional<BoxLink> *PrizeAdapter::boxLink(const Value &value) const
{
    auto prize = value.record<Prize>();
    return prize ? &prize->boxLink : nullptr;
}

// ---- PrizeStatus -------------------------------------------------------------

std::type_index PrizeStatusAdapter::type() const { return typeid(PrizeStatus); }

// Stores the enumerator's own number, which has to match the cases in read(). Renumbering
// PrizeStatus would change the meaning of bytes already on disk.
void PrizeStatusAdapter::write(ValueWriter &w, const Value &value) const
{
    w.writeByte(quint8(*value.getIf<PrizeStatus>()));
}

Value PrizeStatusAdapter::read(ValueReader &r) const
{
    switch (r.readByte()) {
    case 1:
        return PrizeStatus::pending;
    case 2:
        return PrizeStatus::validated;
    default:
        return PrizeStatus::draft;
    }
}

// PrizeStatus needs its own adapter although it is no record, because a prize with a status nests
// a value of that type.
void registerRecordAdapters(BoxStore &store)
{
    store.registerAdapter(std::make_shared<GameAdapter>());
    store.registerAdapter(std::make_shared<LottoCardAdapter>());
    store.registerAdapter(std::make_shared<PrizeAdapter>());
    store.registerAdapter(std::make_shared<PrizeStatusAdapter>());
}

} // namespace ferovine
