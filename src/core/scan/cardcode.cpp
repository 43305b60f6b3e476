/*
 * Turns the text of a scanned code into a card number and grid, then matches them against known
 * cards. The reading starts from Foreign for a text that is not empty and returns at the first
 * check that fails, so number and grid are filled only when the whole shape holds.
 */
#include "cardcode.h"

#include <nlohmann/json.hpp>

namespace ferovine {

namespace {

constexpr int Rows = 3;
constexpr int Columns = 9;
constexpr qint64 HighestNumber = 90;

} // namespace

CardCode readCardCode(const QByteArray &text)
{
    CardCode code;
    if (text.isEmpty())
        return code;
    code.kind = CardCode::Kind::Foreign;
    // With exceptions turned off, broken JSON gives a discarded value, which fails is_object()
    // below.
    const nlohmann::json json = nlohmann::json::parse(text.constData(), text.constData() + text.size(),
                                                      nullptr, false);
    if (!json.is_object() || json.size() != 2)
        return code;
    const auto number = json.find("number");
    const auto numbers = json.find("numbers");
    if (number == json.end() || numbers == json.end() || !number->is_string() || !numbers->is_array()
        || numbers->size() != Rows)
        return code;

    const std::string &digits = number->get_ref<const std::string &>();
    // Digits only, 18 at most, so std::stoll below can neither throw nor overflow.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return code;
    const qint64 value = std::stoll(digits);
    if (value <= 0)
        return code;

    Grid grid;
    for (const nlohmann::json &row : *numbers) {
        if (!row.is_array() || row.size() != Columns)
            return code;
        QList<qint64> cells;
        for (const nlohmann::json &cell : row) {
            if (!cell.is_number_integer())
                return code;
            const qint64 n = cell.get<qint64>();
            if (n < 0 || n > HighestNumber)
                return code;
            cells.append(n);
        }
        grid.append(cells);
    }
    code.kind = CardCode::Kind::Card;
    code.number = value;
    code.grid = grid;
    return code;
}

std::shared_ptr<LottoCard> findScannedCard(const CardCode &code,
                                           const QList<std::shared_ptr<LottoCard>> &cards)
{
    if (code.kind != CardCode::Kind::Card)
        return {};
    for (const auto &card : cards) {
        // The first card with the number settles the search: when its grid differs the answer is
        // null, without trying the others.
        if (card && card->number == code.number)
            return card->numbersList == code.grid ? card : nullptr;
    }
    return {};
}

} // namespace ferovine
