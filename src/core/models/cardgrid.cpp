#include "error.h"
#include "lottocard.h"
#include "randomdraw.h"

#include <array>

namespace ferovine {

namespace {

constexpr int Rows = 3;
constexpr int Columns = 9;
constexpr int NumbersPerRow = 5;
constexpr int NumbersPerGrid = 15;
constexpr int FirstPhaseColumns = Columns;
constexpr int SecondPhasePlacements = NumbersPerGrid - FirstPhaseColumns;

// The numbers still free in one column, in ascending order at the start.
struct ColumnPool {
    std::array<quint8, 11> numbers{};
    int size = 0;

    // Takes the number at `index` out of the pool, keeping the others in order.
    quint8 take(int index)
    {
        const quint8 number = numbers[index];
        for (int i = index + 1; i < size; ++i)
            numbers[i - 1] = numbers[i];
        --size;
        return number;
    }
};

template <typename Draw>
Grid generateGrid(Draw &&drawBelow)
{
    std::array<ColumnPool, Columns> pools;
    for (int c = 0; c < Columns; ++c) {
        const ColumnRange range = columnRange(c);
        for (int n = range.first; n <= range.last; ++n)
            pools[c].numbers[pools[c].size++] = quint8(n);
    }
    std::array<std::array<quint8, Columns>, Rows> cells{};
    std::array<int, Rows> rowCounts{};

    // One number in every column, each in a row that still has room.
    for (int c = 0; c < Columns; ++c) {
        ColumnPool &pool = pools[c];
        const quint8 number = pool.take(int(drawBelow(quint32(pool.size))));
        int row;
        do {
            row = int(drawBelow(Rows));
        } while (cells[row][c] != 0 || rowCounts[row] >= NumbersPerRow);
        cells[row][c] = number;
        ++rowCounts[row];
    }

    // Six more numbers in random columns. A number drawn for an occupied cell
    // is lost for this grid.
    const auto placementPossible = [&] {
        for (int c = 0; c < Columns; ++c) {
            if (pools[c].size == 0)
                continue;
            for (int r = 0; r < Rows; ++r) {
                if (rowCounts[r] < NumbersPerRow && cells[r][c] == 0)
                    return true;
            }
        }
        return false;
    };
    int remaining = SecondPhasePlacements;
    while (remaining > 0) {
        const int c = int(drawBelow(Columns));
        ColumnPool &pool = pools[c];
        if (pool.size == 0) {
            // Once every column that could still take a number has run dry,
            // no draw can finish the grid: stop and let the checks report it.
            if (!placementPossible())
                break;
            continue;
        }
        const quint8 number = pool.take(int(drawBelow(quint32(pool.size))));
        int row;
        do {
            row = int(drawBelow(Rows));
        } while (rowCounts[row] >= NumbersPerRow);
        if (cells[row][c] != 0)
            continue;
        cells[row][c] = number;
        ++rowCounts[row];
        --remaining;
    }

    Grid grid;
    grid.reserve(Rows);
    for (const auto &rowCells : cells) {
        QList<qint64> row;
        row.reserve(Columns);
        for (const quint8 value : rowCells)
            row.append(value);
        grid.append(std::move(row));
    }
    LottoCard::checkGeneratedGrid(grid);
    return grid;
}

} // namespace

ColumnRange columnRange(int column)
{
    if (column < 0 || column >= Columns)
        return {1, 0};
    return {column == 0 ? 1 : 10 * column, column == Columns - 1 ? 90 : 10 * column + 9};
}

Grid LottoCard::generateCardNumbers()
{
    return generateGrid(SystemSeededDraw());
}

Grid LottoCard::generateCardNumbers(const IndexDraw &drawBelow)
{
    return generateGrid(InjectedDraw{drawBelow});
}

void LottoCard::checkGeneratedGrid(const Grid &grid)
{
    for (int r = 0; r < Rows; ++r) {
        const qsizetype count =
            r < grid.size() ? grid[r].size() - grid[r].count(0) : 0;
        if (count != NumbersPerRow)
            throw Error(QStringLiteral("Erreur : La ligne %1 n'a pas exactement 5 numéros.").arg(r + 1));
    }
    const QList<qint64> flat = flattenNumbersList(grid);
    if (flat.size() - flat.count(0) != NumbersPerGrid)
        throw Error(QStringLiteral("Erreur : La grille ne contient pas exactement 15 numéros."));
}

QList<qint64> LottoCard::flattenNumbersList(const Grid &grid)
{
    QList<qint64> flat;
    qsizetype total = 0;
    for (const auto &row : grid)
        total += row.size();
    flat.reserve(total);
    for (const auto &row : grid)
        flat.append(row);
    return flat;
}

} // namespace ferovine
