/*
 * Turns cards and games into JSON and back, and JSON into text and back. Reading has two stages:
 * parseJson makes a tree from the bytes, then LottoCard::fromJson or Game::fromJson takes the
 * members one at a time through helpers that check kind and range and throw Error naming the
 * refused key. A number too large for a double crosses from the first stage to the second as a
 * marker string, so texts must be tested with isText and integers read with readInteger. Writing
 * builds an ordered object in toJson and dumps it in toCompactJson.
 */
#include "jsonforms.h"

#include "error.h"
#include "game.h"
#include "ids.h"
#include "integerrange.h"
#include "lottocard.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace ferovine {

using Json = nlohmann::ordered_json;

namespace {

// What a member must hold, as said in the messages.
namespace Expected {
// Each text completes the sentence `"key" doit être ...`, hence the leading article. They hold
// UTF-8 and must be decoded as such.
const char *const Integer = "un entier";
const char *const Text = "un texte";
const char *const Boolean = "un booléen (true ou false)";
const char *const Number = "un nombre";
const char *const IntegerList = "une liste d'entiers";
const char *const TextList = "une liste de textes";
const char *const Rows = "une liste de lignes, chacune une liste d'entiers";
const char *const Planche = "une liste [numéro de planche à partir de 1, place du carton, cartons de la planche (3 ou 6)]";
} // namespace Expected

[[noreturn]] void refuse(const char *key, const QString &expected)
{
    // Both places are filled in one arg call, so a percent sign inside the first value is not
    // taken for the second place.
    throw Error(QStringLiteral("\"%1\" doit être %2").arg(QLatin1String(key), expected));
}

[[noreturn]] void refuse(const char *key, const char *expected)
{
    refuse(key, QString::fromUtf8(expected));
}

[[noreturn]] void refuseRange(const char *key, IntegerRange range)
{
    throw Error(range.refusal(QLatin1String(key)));
}

// Being noreturn, this lets required() dereference its pointer right after the null test.
[[noreturn]] void refuseMissing(const char *key, const char *expected)
{
    throw Error(QStringLiteral("\"%1\" manque : il doit être %2")
                    .arg(QLatin1String(key), QString::fromUtf8(expected)));
}

// The member `key`, or nullptr when it is absent or null.
const Json *member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // Null counts as absent, so the nulls written by toJson read back as empty optionals. The
    // pointer leads into `object` and lasts no longer than it.
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// parseJson puts this text in place of a number too large for a double, so
// that the member holding it is refused by name, like any other value.
const std::string OverflowMark = "\x01nombre hors limites";
// The same, as JSON text.
const char *const OverflowMarkJson = "\"\\u0001nombre hors limites\"";

bool isOverflow(const Json &value)
{
    // The kind is tested first because get_ref throws on a value that is not a string.
    return value.is_string() && value.get_ref<const std::string &>() == OverflowMark;
}

// Leaves out the mark: with "title": 1e400 the tree holds a string, yet the member must be refused
// as not being a text.
bool isText(const Json &value)
{
    return value.is_string() && !isOverflow(value);
}

// The two failures stay apart because they give different messages: the expected kind, or the
// allowed bounds.
enum class Reading { Read, NotInteger, OutOfRange };

// Integers only: 7.0 is refused. An integer outside `range` (beyond 2^53,
// beyond 64 bits, too large for a double) is out of range.
Reading readInteger(const Json &value, IntegerRange range, qint64 &out)
{
    // Must come before the integer test: the mark is a string and would otherwise be reported as
    // the wrong kind instead of out of range.
    if (isOverflow(value))
        return Reading::OutOfRange;
    if (!value.is_number_integer())
        return Reading::NotInteger;
    qint64 number = 0;
    // The parser stores integers without a minus sign as unsigned and the others as signed, so
    // each is fetched in its own type.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        // Compared before the cast, which would turn 18446744073709551615 into -1.
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max()))
            return Reading::OutOfRange;
        number = qint64(unsignedValue);
    } else {
        number = value.get<std::int64_t>();
    }
    if (!range.contains(number))
        return Reading::OutOfRange;
    // Written only on success, so a caller's initial value survives a refusal.
    out = number;
    return Reading::Read;
}

QString toText(const Json &value)
{
    // The value must already have passed isText; get_ref throws on any other kind.
    return QString::fromStdString(value.get_ref<const std::string &>());
}

// `out` is usable only when the result is Read: it stops short at an element of the wrong kind and
// holds 0 in place of one out of range.
Reading readIntegerList(const Json &value, IntegerRange range, QList<qint64> &out)
{
    if (!value.is_array())
        return Reading::NotInteger;
    out.clear();
    out.reserve(qsizetype(value.size()));
    Reading reading = Reading::Read;
    for (const Json &element : value) {
        qint64 number = 0;
        const Reading one = readInteger(element, range, number);
        // A value of the wrong kind is named before one out of range.
        if (one == Reading::NotInteger)
            return one;
        // Noted, but the scan goes on: in [1e400, "x"] the first element is out of range, and the
        // second still makes the whole result NotInteger.
        if (one == Reading::OutOfRange)
            reading = one;
        out.append(number);
    }
    return reading;
}

QString listExpected(IntegerRange range)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(Expected::IntegerList), range.bounds());
}

// Returns only for Reading::Read; both other results throw.
void checkInteger(Reading reading, const char *key, IntegerRange range)
{
    if (reading == Reading::NotInteger)
        refuse(key, Expected::Integer);
    if (reading == Reading::OutOfRange)
        refuseRange(key, range);
}

qint64 integerOr(const Json &object, const char *key, IntegerRange range, qint64 absent)
{
    const Json *value = member(object, key);
    // The fallback is returned as given when the member is absent; it is not checked against
    // `range`.
    qint64 number = absent;
    if (value)
        checkInteger(readInteger(*value, range, number), key, range);
    return number;
}

QString textOr(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    // An absent member and an empty text both come out as an empty QString; optionalText keeps the
    // two apart.
    if (!value)
        return QString();
    if (!isText(*value))
        refuse(key, Expected::Text);
    return toText(*value);
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!isText(*value))
        refuse(key, Expected::Text);
    return toText(*value);
}

bool booleanOr(const Json &object, const char *key, bool absent)
{
    const Json *value = member(object, key);
    if (!value)
        return absent;
    // No conversion is made: 0, 1 and "true" are refused.
    if (!value->is_boolean())
        refuse(key, Expected::Boolean);
    return value->get<bool>();
}

QList<qint64> integerListOr(const Json &object, const char *key, IntegerRange range)
{
    QList<qint64> numbers;
    const Json *value = member(object, key);
    // An absent member gives the same empty list as [].
    if (!value)
        return numbers;
    const Reading reading = readIntegerList(*value, range, numbers);
    if (reading == Reading::NotInteger)
        refuse(key, Expected::IntegerList);
    if (reading == Reading::OutOfRange)
        refuse(key, listExpected(range));
    return numbers;
}

// The reference points into `object`. A null member is reported as missing, not as being of the
// wrong kind.
const Json &required(const Json &object, const char *key, const char *expected)
{
    const Json *value = member(object, key);
    if (!value)
        refuseMissing(key, expected);
    return *value;
}

qint64 requiredInteger(const Json &object, const char *key, IntegerRange range)
{
    qint64 number = 0;
    checkInteger(readInteger(required(object, key, Expected::Integer), range, number), key, range);
    return number;
}

QString requiredText(const Json &object, const char *key)
{
    const Json &value = required(object, key, Expected::Text);
    if (!isText(value))
        refuse(key, Expected::Text);
    return toText(value);
}

bool requiredBoolean(const Json &object, const char *key)
{
    const Json &value = required(object, key, Expected::Boolean);
    if (!value.is_boolean())
        refuse(key, Expected::Boolean);
    return value.get<bool>();
}

Json text(const QString &value)
{
    // The library keeps strings as UTF-8, which toStdString produces. A null QString becomes "",
    // not null.
    return value.toStdString();
}

Json optionalText(const std::optional<QString> &value)
{
    // Nothing is written as an explicit null, so the key stays in the object.
    return value ? text(*value) : Json(nullptr);
}

Json integers(const QList<qint64> &numbers)
{
    Json array = Json::array();
    for (const qint64 number : numbers)
        array.push_back(number);
    return array;
}

// Whether a JSON number token is too large for a double (one too close to 0
// reads as 0 and is no fault).
bool overflows(std::string_view token)
{
    double value = 0;
    // from_chars gives this one error both for too large and for too close to 0, so the digits
    // below must tell them apart. Any other result, malformed tokens included, is left to the
    // parser.
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc::result_out_of_range)
        return false;
    // The power of ten of the first significant digit decides between the two.
    qint64 digitsBeforePoint = 0;
    qint64 firstSignificant = -1; // among all digits of the mantissa
    qint64 digitIndex = 0;
    qint64 exponent = 0;
    bool inFraction = false;
    std::size_t i = token.starts_with('-') ? 1 : 0;
    for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
        if (token[i] == '.') {
            inFraction = true;
            continue;
        }
        // The point is skipped without being counted, so in 0.05 the first significant digit has
        // index 2.
        if (firstSignificant < 0 && token[i] != '0')
            firstSignificant = digitIndex;
        ++digitIndex;
        if (!inFraction)
            ++digitsBeforePoint;
    }
    // A mantissa made only of zeros is 0 whatever its exponent.
    if (firstSignificant < 0)
        return false;
    if (i < token.size()) {
        ++i;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        // Stopping at a billion keeps the value under ten billion, far from overflowing 64 bits,
        // while its sign and size still decide the result.
        for (; i < token.size() && exponent < 1'000'000'000; ++i)
            exponent = exponent * 10 + (token[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    // For 1e400 this is 1 - 1 - 0 + 400 = 400, so too large; for 0.001e-400 it is 1 - 1 - 3 - 400
    // = -403, so too small.
    return digitsBeforePoint - 1 - firstSignificant + exponent >= 0;
}

// `text` with every number too large for a double replaced by the overflow
// mark. Strings are copied unchanged.
std::string markOverflows(const QByteArray &text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    const std::string_view all(text.constData(), std::size_t(text.size()));
    // Tracks whether the scan is inside a string, so that a text such as "1e400" is not taken for
    // a number.
    bool inString = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < all.size())
                out += all[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            // Takes the longest run of characters that a number can contain, without checking its
            // grammar; a malformed run is copied as it is for the parser to refuse.
            while (end < all.size() && std::string_view("0123456789+-.eE").find(all[end]) != std::string_view::npos)
                ++end;
            const std::string_view token = all.substr(i, end - i);
            if (overflows(token))
                out += OverflowMarkJson;
            else
                out += token;
            // The loop's own increment then lands on the first character after the token.
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

Json LottoCard::toJson() const
{
    Json rows = Json::array();
    for (const auto &row : numbersList)
        rows.push_back(integers(row));

    // The object keeps insertion order, so the order of these lines is the order in the file.
    // qrcodeImageBytes and boxLink are not written.
    Json object = Json::object();
    object["id"] = text(id);
    object["number"] = number;
    object["numbersList"] = std::move(rows);
    object["batch"] = text(batch);
    object["date"] = text(date);
    object["state"] = text(state);
    object["title"] = text(title);
    object["buyer"] = optionalText(buyer);
    object["phone"] = optionalText(phone);
    object["email"] = optionalText(email);
    object["winner"] = winner;
    object["flatNumbersList"] = flatNumbersList ? integers(*flatNumbersList) : Json(nullptr);
    object["qrcodeImage"] = optionalText(qrcodeImage);
    object["notes"] = optionalText(notes);
    object["price"] = price ? Json(*price) : Json(nullptr);
    // Only on the cards of a planche, so that other cards are written as
    // they always were.
    if (planche)
        object["planche"] = integers(planche->toList());
    return object;
}

LottoCard LottoCard::fromJson(const Json &object)
{
    // Needed because member() finds nothing in an array or a number, which would then read as a
    // card full of defaults.
    if (!object.is_object())
        throw Error(QStringLiteral("Un carton doit être un objet JSON"));

    // Members are read in their order, so that the first refused one is named.
    const std::optional<QString> id = optionalText(object, "id");
    // A card without a number gets 0.
    const qint64 number = integerOr(object, "number", IntegerRanges::CardNumber, 0);
    Grid grid;
    if (const Json *rows = member(object, "numbersList")) {
        // Kind and range are checked here, not the shape: the numbers of rows and cells are kept
        // as found.
        if (!rows->is_array())
            refuse("numbersList", Expected::Rows);
        grid.reserve(qsizetype(rows->size()));
        bool outOfRange = false;
        for (const Json &row : *rows) {
            QList<qint64> cells;
            const Reading reading = readIntegerList(row, IntegerRanges::GridCell, cells);
            if (reading == Reading::NotInteger)
                refuse("numbersList", Expected::Rows);
            // Carried across the rows, so that a wrong kind in a later row is reported before a
            // range fault in an earlier one.
            outOfRange = outOfRange || reading == Reading::OutOfRange;
            grid.append(std::move(cells));
        }
        if (outOfRange)
            refuse("numbersList", QStringLiteral("%1 %2").arg(QString::fromUtf8(Expected::Rows),
                                                              IntegerRanges::GridCell.bounds()));
    }
    QString batch = textOr(object, "batch");
    QString date = textOr(object, "date");
    QString state = textOr(object, "state");
    QString title = textOr(object, "title");
    std::optional<QString> buyer = optionalText(object, "buyer");
    std::optional<QString> phone = optionalText(object, "phone");
    std::optional<QString> email = optionalText(object, "email");
    const bool winner = booleanOr(object, "winner", false);
    QList<qint64> flat = integerListOr(object, "flatNumbersList", IntegerRanges::GridCell);
    std::optional<QString> qrcodeImage = optionalText(object, "qrcodeImage");
    std::optional<QString> notes = optionalText(object, "notes");
    std::optional<double> price;
    if (const Json *value = member(object, "price")) {
        // A number too large for a double is no number either.
        if (!value->is_number())
            refuse("price", Expected::Number);
        // A price written as an integer is accepted too: 5 reads as 5.0.
        price = value->get<double>();
    }
    std::optional<PlancheSeat> planche;
    if (const Json *value = member(object, "planche")) {
        QList<qint64> list;
        // fromList runs only on a list that was read whole, and its result stays in `planche`.
        // [12, 3, 6] gives card 3 of 6; every failure gives the same message.
        if (readIntegerList(*value, IntegerRange{}, list) != Reading::Read
            || !(planche = PlancheSeat::fromList(list)))
            refuse("planche", Expected::Planche);
    }

    // Arguments go by position, with email before phone, unlike the field order. Both have the
    // same type, so a swap would compile unnoticed.
    LottoCard card(number, std::move(batch), std::move(date), std::move(state), std::move(title),
                   std::move(buyer), winner, std::move(email), std::move(phone), price);
    // The constructor has already given a new id, which a card without "id" keeps.
    if (id)
        card.id = *id;
    card.numbersList = std::move(grid);
    // Set even when the member was absent or null, so a card read from JSON holds an empty list
    // here rather than none.
    card.flatNumbersList = std::move(flat);
    card.qrcodeImage = std::move(qrcodeImage);
    card.notes = std::move(notes);
    card.planche = planche;
    return card;
}

Json Game::toJson() const
{
    Json prizes = Json::array();
    for (const QString &prizeId : prizeIds)
        prizes.push_back(text(prizeId));

    Json object = Json::object();
    object["id"] = text(id);
    object["number"] = number;
    object["title"] = text(title);
    object["type"] = text(type);
    object["prize"] = text(prize);
    object["started"] = started;
    object["done"] = done;
    object["state"] = text(state);
    object["drawnNumbersList"] = integers(drawnNumbersList);
    object["typeManual"] = text(typeManual);
    object["resetGame"] = resetGame;
    object["winner"] = text(winner);
    object["prizeIds"] = std::move(prizes);
    return object;
}

// Stricter than the card's reading: a missing member is refused, except drawnNumbersList and
// prizeIds, which then read as empty lists. Required texts may be empty.
Game Game::fromJson(const Json &object)
{
    if (!object.is_object())
        throw Error(QStringLiteral("Une partie doit être un objet JSON"));

    // Members are read in their order, so that the first refused one is named.
    // "id" is not read: an imported game is always a new game.
    const qint64 number = requiredInteger(object, "number", IntegerRanges::GameNumber);
    QString title = requiredText(object, "title");
    QString type = requiredText(object, "type");
    QString prize = requiredText(object, "prize");
    const bool started = requiredBoolean(object, "started");
    const bool done = requiredBoolean(object, "done");
    QString state = requiredText(object, "state");
    QList<qint64> drawn = integerListOr(object, "drawnNumbersList", IntegerRanges::DrawnNumber);
    QString typeManual = requiredText(object, "typeManual");
    const bool resetGame = requiredBoolean(object, "resetGame");
    QString winner = requiredText(object, "winner");
    QStringList prizes;
    if (const Json *value = member(object, "prizeIds")) {
        if (!value->is_array())
            refuse("prizeIds", Expected::TextList);
        for (const Json &prizeId : *value) {
            if (!isText(prizeId))
                refuse("prizeIds", Expected::TextList);
            prizes.append(toText(prizeId));
        }
    }
    // Several neighbouring arguments share a type, so only their order ties them to the right
    // fields.
    return Game(number, std::move(title), std::move(type), std::move(prize), started, done,
                std::move(state), std::move(drawn), std::move(typeManual), resetGame,
                std::move(winner), std::move(prizes));
}

QByteArray toCompactJson(const Json &value)
{
    // -1 turns indentation off and false leaves accented letters unescaped. With `replace`,
    // invalid UTF-8 becomes the replacement character instead of making dump throw.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json parseJson(const QByteArray &text)
{
    try {
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::parse_error &error) {
        // Caught ahead of the general exception type, since only a parse_error carries a byte
        // position.
        throw Error(QStringLiteral("Le texte n'est pas du JSON valide (octet %1)").arg(error.byte));
    } catch (const Json::out_of_range &) {
        // A number too large for a double (such as 1e400): read again with
        // a mark in its place, which the reading of a record refuses by name.
    } catch (const Json::exception &) {
        throw Error(QStringLiteral("Le texte n'est pas du JSON valide (nombre hors limites)"));
    }
    try {
        // This can still fail, for instance on a syntax fault after the large number, because the
        // first reading stopped at that number.
        return Json::parse(markOverflows(text));
    } catch (const Json::exception &) {
        throw Error(QStringLiteral("Le texte n'est pas du JSON valide (nombre hors limites)"));
    }
}

} // namespace ferovine
