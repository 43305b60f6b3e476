#pragma once

#include "models/lottocard.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace ferovine {

// The numbers drawn, as one bit per number 1..90.
class DrawnSet {
public:
    static bool inRange(qint64 n) { return n >= 1 && n <= 90; }
    // The numbers of `numbers` that are in 1..90.
    template <class List> static DrawnSet of(const List &numbers)
    {
        DrawnSet set;
        for (auto n : numbers)
            if (inRange(n))
                set.insert(n);
        return set;
    }

    bool contains(qint64 n) const
    {
        if (!inRange(n))
            return false;
        return n < 64 ? (m_low >> n) & 1u : (m_high >> (n - 64)) & 1u;
    }
    // n must be in 1..90.
    void insert(qint64 n) { n < 64 ? m_low |= bit(n) : m_high |= bit(n - 64); }
    void remove(qint64 n) { n < 64 ? m_low &= ~bit(n) : m_high &= ~bit(n - 64); }
    void clear() { m_low = m_high = 0; }

    quint64 low() const { return m_low; }
    quint64 high() const { return m_high; }

private:
    static quint64 bit(qint64 n) { return quint64(1) << n; }
    quint64 m_low = 0;  // numbers 0..63 (0 is never drawn)
    quint64 m_high = 0; // numbers 64..90
};

// How many complete rows a sold card needs to win a game of a given type.
enum class WinningRule { Never, OneRow, TwoRows, AllRows };

// "Quine": at least one row, "Double Quine": at least two, "Carton plein": all
// three; any other text (a custom type) never wins.
WinningRule winningRuleFor(const QString &type);
// The complete rows the rule asks for: 1, 2 or 3; 0 for Never.
int rowsNeeded(WinningRule rule);

// Where a card stands in the draw: its complete rows and, for the rule, the
// numbers still to draw. The rows counted for the rule are those with the
// fewest numbers missing (the upper one first on a tie); a row holding a
// number outside 1..90 can never complete and comes last. Blank cells (0)
// are ignored. A grid that is not three rows of nine cells never wins.
struct CardProgress {
    bool regular = false;
    int completeRows = 0;
    QList<int> missing; // ascending; empty when the card already wins
};
CardProgress cardProgress(const Grid &grid, const DrawnSet &drawn, WinningRule rule);

// The sold cards of the draw page, prepared once when the page opens so that
// the search after each draw only compares bits: each row of a card is the
// set of its numbers, and a row is complete when that set is inside the
// numbers drawn (blank cells are ignored, so a row of blanks is complete).
// A cell outside 0..90 can never be drawn: its row never completes. Cards
// whose grid is not three rows of nine cells never win.
class WinnerIndex {
public:
    // Keeps the cards of `cards` whose state is "Vendu", in the order given.
    void build(const QList<std::shared_ptr<LottoCard>> &cards);

    // The positions, in the list given to build(), of the cards that win
    // under `rule` with the numbers `drawn`, in ascending order.
    QList<int> winners(const DrawnSet &drawn, WinningRule rule) const;

    // How many of those cards miss exactly one number to win under `rule`.
    int nearWinCount(const DrawnSet &drawn, WinningRule rule) const;

    // Sold cards that can win (a grid of three rows of nine cells).
    int candidateCount() const { return int(m_positions.size()); }

private:
    struct Row {
        quint64 low;
        quint64 high;
    };
    std::vector<Row> m_rows; // three per candidate
    std::vector<int> m_positions;
};

} // namespace ferovine
