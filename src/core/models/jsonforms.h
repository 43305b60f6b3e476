#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>

// Helpers for the exchange files, which hold compact JSON arrays of the
// records' JSON forms (LottoCard::toJson, Game::toJson).
namespace ferovine {

// `value` as compact UTF-8 JSON text: no indentation, no spaces between tokens.
QByteArray toCompactJson(const nlohmann::ordered_json &value);

// The compact JSON array of the forms of `records`, in their order. The
// elements may be records or pointers to records.
template <typename Range>
QByteArray toCompactJsonArray(const Range &records)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto &record : records) {
        if constexpr (requires { record->toJson(); })
            array.push_back(record->toJson());
        else
            array.push_back(record.toJson());
    }
    return toCompactJson(array);
}

// Decodes UTF-8 JSON text, keeping the order of object members.
// Throws Error naming the place of the fault when the text is not JSON. A
// number too large for a double (1e400) does not spoil the whole text: the
// record that holds it is refused by LottoCard::fromJson or Game::fromJson,
// which name its member.
nlohmann::ordered_json parseJson(const QByteArray &text);

} // namespace ferovine
