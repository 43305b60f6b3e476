#include "jsonforms.h"

#include "error.h"
#include "game.h"
#include "ids.h"
#include "lottocard.h"

#include <limits>

namespace ferovine {

using Json = nlohmann::ordered_json;

namespace {

// What a member must hold, as said in the messages.
namespace Expected {
const char *const Integer = "un entier";
const char *const Text = "un texte";
const char *const Boolean = "un booléen (true ou false)";
const char *const Number = "un nombre";
const char *const IntegerList = "une liste d'entiers";
const char *const TextList = "une liste de textes";
const char *const Rows = "une liste de lignes, chacune une liste d'entiers";
} // namespace Expected

[[noreturn]] void refuse(const char *key, const char *expected)
{
    throw Error(QStringLiteral("\"%1\" doit être %2").arg(QLatin1String(key), QString::fromUtf8(expected)));
}

[[noreturn]] void refuseMissing(const char *key, const char *expected)
{
    throw Error(QStringLiteral("\"%1\" manque : il doit être %2")
                    .arg(QLatin1String(key), QString::fromUtf8(expected)));
}

// The member `key`, or nullptr when it is absent or null.
const Json *member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Integers only: 7.0 is refused, and so is a value beyond the 64-bit range.
bool readInteger(const Json &value, qint64 &out)
{
    if (!value.is_number_integer())
        return false;
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max()))
            return false;
        out = qint64(unsignedValue);
    } else {
        out = value.get<std::int64_t>();
    }
    return true;
}

QString toText(const Json &value)
{
    return QString::fromStdString(value.get_ref<const std::string &>());
}

bool readIntegerList(const Json &value, QList<qint64> &out)
{
    if (!value.is_array())
        return false;
    out.clear();
    out.reserve(qsizetype(value.size()));
    for (const Json &element : value) {
        qint64 number = 0;
        if (!readInteger(element, number))
            return false;
        out.append(number);
    }
    return true;
}

qint64 integerOr(const Json &object, const char *key, qint64 absent)
{
    const Json *value = member(object, key);
    qint64 number = absent;
    if (value && !readInteger(*value, number))
        refuse(key, Expected::Integer);
    return number;
}

QString textOr(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return QString();
    if (!value->is_string())
        refuse(key, Expected::Text);
    return toText(*value);
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        refuse(key, Expected::Text);
    return toText(*value);
}

bool booleanOr(const Json &object, const char *key, bool absent)
{
    const Json *value = member(object, key);
    if (!value)
        return absent;
    if (!value->is_boolean())
        refuse(key, Expected::Boolean);
    return value->get<bool>();
}

QList<qint64> integerListOr(const Json &object, const char *key)
{
    QList<qint64> numbers;
    const Json *value = member(object, key);
    if (value && !readIntegerList(*value, numbers))
        refuse(key, Expected::IntegerList);
    return numbers;
}

const Json &required(const Json &object, const char *key, const char *expected)
{
    const Json *value = member(object, key);
    if (!value)
        refuseMissing(key, expected);
    return *value;
}

qint64 requiredInteger(const Json &object, const char *key)
{
    qint64 number = 0;
    if (!readInteger(required(object, key, Expected::Integer), number))
        refuse(key, Expected::Integer);
    return number;
}

QString requiredText(const Json &object, const char *key)
{
    const Json &value = required(object, key, Expected::Text);
    if (!value.is_string())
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
    return value.toStdString();
}

Json optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : Json(nullptr);
}

Json integers(const QList<qint64> &numbers)
{
    Json array = Json::array();
    for (const qint64 number : numbers)
        array.push_back(number);
    return array;
}

} // namespace

Json LottoCard::toJson() const
{
    Json rows = Json::array();
    for (const auto &row : numbersList)
        rows.push_back(integers(row));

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
    return object;
}

LottoCard LottoCard::fromJson(const Json &object)
{
    if (!object.is_object())
        throw Error(QStringLiteral("Un carton doit être un objet JSON"));

    // Members are read in their order, so that the first refused one is named.
    const std::optional<QString> id = optionalText(object, "id");
    const qint64 number = integerOr(object, "number", 0);
    Grid grid;
    if (const Json *rows = member(object, "numbersList")) {
        if (!rows->is_array())
            refuse("numbersList", Expected::Rows);
        grid.reserve(qsizetype(rows->size()));
        for (const Json &row : *rows) {
            QList<qint64> cells;
            if (!readIntegerList(row, cells))
                refuse("numbersList", Expected::Rows);
            grid.append(std::move(cells));
        }
    }
    QString batch = textOr(object, "batch");
    QString date = textOr(object, "date");
    QString state = textOr(object, "state");
    QString title = textOr(object, "title");
    std::optional<QString> buyer = optionalText(object, "buyer");
    std::optional<QString> phone = optionalText(object, "phone");
    std::optional<QString> email = optionalText(object, "email");
    const bool winner = booleanOr(object, "winner", false);
    QList<qint64> flat = integerListOr(object, "flatNumbersList");
    std::optional<QString> qrcodeImage = optionalText(object, "qrcodeImage");
    std::optional<QString> notes = optionalText(object, "notes");
    std::optional<double> price;
    if (const Json *value = member(object, "price")) {
        if (!value->is_number())
            refuse("price", Expected::Number);
        price = value->get<double>();
    }

    LottoCard card(number, std::move(batch), std::move(date), std::move(state), std::move(title),
                   std::move(buyer), winner, std::move(email), std::move(phone), price);
    if (id)
        card.id = *id;
    card.numbersList = std::move(grid);
    card.flatNumbersList = std::move(flat);
    card.qrcodeImage = std::move(qrcodeImage);
    card.notes = std::move(notes);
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

Game Game::fromJson(const Json &object)
{
    if (!object.is_object())
        throw Error(QStringLiteral("Une partie doit être un objet JSON"));

    // Members are read in their order, so that the first refused one is named.
    // "id" is not read: an imported game is always a new game.
    const qint64 number = requiredInteger(object, "number");
    QString title = requiredText(object, "title");
    QString type = requiredText(object, "type");
    QString prize = requiredText(object, "prize");
    const bool started = requiredBoolean(object, "started");
    const bool done = requiredBoolean(object, "done");
    QString state = requiredText(object, "state");
    QList<qint64> drawn = integerListOr(object, "drawnNumbersList");
    QString typeManual = requiredText(object, "typeManual");
    const bool resetGame = requiredBoolean(object, "resetGame");
    QString winner = requiredText(object, "winner");
    QStringList prizes;
    if (const Json *value = member(object, "prizeIds")) {
        if (!value->is_array())
            refuse("prizeIds", Expected::TextList);
        for (const Json &prizeId : *value) {
            if (!prizeId.is_string())
                refuse("prizeIds", Expected::TextList);
            prizes.append(toText(prizeId));
        }
    }
    return Game(number, std::move(title), std::move(type), std::move(prize), started, done,
                std::move(state), std::move(drawn), std::move(typeManual), resetGame,
                std::move(winner), std::move(prizes));
}

QByteArray toCompactJson(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json parseJson(const QByteArray &text)
{
    try {
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::parse_error &error) {
        throw Error(QStringLiteral("Le texte n'est pas du JSON valide (octet %1)").arg(error.byte));
    } catch (const Json::exception &) {
        // A number beyond the range of a double (such as 1e600) is refused like any other fault.
        throw Error(QStringLiteral("Le texte n'est pas du JSON valide (nombre hors limites)"));
    }
}

} // namespace ferovine
