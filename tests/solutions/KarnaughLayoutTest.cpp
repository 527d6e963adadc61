// The one Karnaugh layout every picture of the map is drawn from, against
// what a map must be: each table row in one cell, neighbours (round the
// edges, and block beside block) one variable apart, and each group's pieces
// covering exactly its cells, open only where it goes on round an edge.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "solutions/KarnaughLayout.h"

namespace {

int Bits(std::uint64_t x) { return __builtin_popcountll(x); }

TEST(KarnaughLayout, EveryRowOnceAndNeighboursOneVariableApart)
{
    for (int n = 1; n <= TKarnaughLayout::MaxVariables; ++n) {
        const TKarnaughLayout l(n);
        EXPECT_EQ(l.BlockVariables() + l.RowVariables() + l.ColumnVariables(), n);
        EXPECT_LE(l.Rows(), 4);
        EXPECT_LE(l.Columns(), 4);
        std::set<std::uint64_t> seen;
        for (int b = 0; b < l.BlockCount(); ++b)
            for (int r = 0; r < l.Rows(); ++r)
                for (int c = 0; c < l.Columns(); ++c) {
                    const std::uint64_t row = l.TableRow(b, r, c);
                    EXPECT_LT(row, std::uint64_t{1} << n);
                    EXPECT_TRUE(seen.insert(row).second) << "n=" << n << " row " << row;
                    const TKarnaughLayout::TCell cell = l.CellOf(row);
                    EXPECT_EQ(std::tie(cell.Block, cell.Row, cell.Column), std::tie(b, r, c)) << "n=" << n;
                    // Right and down, round the edge of the block.
                    if (l.Columns() > 1) EXPECT_EQ(Bits(row ^ l.TableRow(b, r, (c + 1) % l.Columns())), 1) << n;
                    if (l.Rows() > 1) EXPECT_EQ(Bits(row ^ l.TableRow(b, (r + 1) % l.Rows(), c)), 1) << n;
                    // The same cell of the block beside it or below it.
                    for (int other = 0; other < l.BlockCount(); ++other) {
                        const int across = std::abs(l.BlockAcross(other) - l.BlockAcross(b)),
                                  down = std::abs(l.BlockDown(other) - l.BlockDown(b));
                        if (across + down == 1) EXPECT_EQ(Bits(row ^ l.TableRow(other, r, c)), 1) << n;
                    }
                }
        EXPECT_EQ(seen.size(), std::size_t{1} << n);
        // The axes' codes are the rows' digits.
        for (int c = 0; c < l.Columns(); ++c) {
            const std::uint64_t row = l.TableRow(0, 0, c);
            std::string digits;
            for (int k = l.ColumnVariables() - 1; k >= 0; --k) digits += (row >> k) & 1 ? '1' : '0';
            EXPECT_EQ(l.ColumnCode(c), digits);
        }
    }
    EXPECT_THROW(TKarnaughLayout(0), std::invalid_argument);
    EXPECT_THROW(TKarnaughLayout(7), std::invalid_argument);
}

TEST(KarnaughLayout, PiecesCoverExactlyTheGroupsCells)
{
    std::mt19937 random(30);
    for (int trial = 0; trial < 600; ++trial) {
        const int n = 1 + trial % TKarnaughLayout::MaxVariables;
        const TKarnaughLayout l(n);
        TCube cube;
        for (int j = 0; j < n; ++j) {
            const unsigned pick = random() % 3;  // absent, negated, plain
            if (pick) cube.Mask |= 1u << j;
            if (pick == 2) cube.Positive |= 1u << j;
        }
        const bool clause = trial % 2 == 1;
        // The cells it outlines: where a term is 1, or where a clause is 0 (each literal false).
        std::set<std::uint64_t> expected;
        for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
            bool inside = true;
            for (int j = 0; j < n; ++j) {
                if (!((cube.Mask >> j) & 1)) continue;
                const bool digit = (row >> (n - 1 - j)) & 1, positive = (cube.Positive >> j) & 1;
                inside = inside && (clause ? digit != positive : digit == positive);
            }
            if (inside) expected.insert(row);
        }
        std::set<std::uint64_t> covered;
        const std::string what = "trial " + std::to_string(trial);
        for (const TKarnaughLayout::TPiece& p : l.Pieces(cube, clause)) {
            ASSERT_GE(p.Row, 0);
            ASSERT_LE(p.Row + p.Rows, l.Rows()) << what;
            ASSERT_LE(p.Column + p.Columns, l.Columns()) << what;
            for (int r = p.Row; r < p.Row + p.Rows; ++r)
                for (int c = p.Column; c < p.Column + p.Columns; ++c)
                    EXPECT_TRUE(covered.insert(l.TableRow(p.Block, r, c)).second) << what << ": pieces overlap";
            // Open only at an edge it touches, and only where the group goes on at the far edge.
            const auto holds = [&](int r, int c) { return expected.count(l.TableRow(p.Block, r, c)) != 0; };
            EXPECT_EQ(p.Open[0], p.Row == 0 && p.Rows < l.Rows() && holds(l.Rows() - 1, p.Column)) << what;
            EXPECT_EQ(p.Open[2], p.Row + p.Rows == l.Rows() && p.Rows < l.Rows() && holds(0, p.Column)) << what;
            EXPECT_EQ(p.Open[3], p.Column == 0 && p.Columns < l.Columns() && holds(p.Row, l.Columns() - 1)) << what;
            EXPECT_EQ(p.Open[1], p.Column + p.Columns == l.Columns() && p.Columns < l.Columns() && holds(p.Row, 0)) << what;
        }
        EXPECT_EQ(covered, expected) << what;
    }
}

TEST(KarnaughLayout, OnePaletteWithNames)
{
    EXPECT_STREQ(KarnaughColour(0), "#d61818");
    EXPECT_STREQ(KarnaughColour(8), KarnaughColour(0));
    EXPECT_STREQ(KarnaughColourName(0), "красный");
    EXPECT_STREQ(KarnaughColourName(2), "синий");
}

}  // namespace
