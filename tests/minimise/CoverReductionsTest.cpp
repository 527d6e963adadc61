#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "MinimiseTestSupport.h"
#include "minimise/CoverReductions.h"

namespace {

constexpr std::int64_t kNoCover = std::numeric_limits<std::int64_t>::max();

// The cheapest cover of the rows given that takes every chosen column and no
// excluded one, by trying every subset of the free columns.
std::int64_t Brute(const TCoverProblem& problem, const std::vector<signed char>& state, const std::vector<int>& rows,
                   const std::vector<int>& among)
{
    std::vector<int> free;
    std::int64_t fixedCost = 0;
    std::uint64_t fixedRows = 0;
    for (int c : among) {
        if (state[c] == 0) free.push_back(c);
        if (state[c] != 1) continue;
        fixedCost += problem.Costs[c];
        for (int r : problem.Columns[c]) fixedRows |= std::uint64_t{1} << r;
    }
    std::uint64_t need = 0;
    for (int r : rows) need |= std::uint64_t{1} << r;
    std::int64_t best = kNoCover;
    for (std::uint32_t set = 0; set < (1u << free.size()); ++set) {
        std::uint64_t covered = fixedRows;
        std::int64_t cost = fixedCost;
        for (std::size_t i = 0; i < free.size(); ++i)
            if ((set >> i) & 1) {
                cost += problem.Costs[free[i]];
                for (int r : problem.Columns[free[i]]) covered |= std::uint64_t{1} << r;
            }
        if ((covered & need) == need) best = std::min(best, cost);
    }
    return best;
}

std::vector<int> Range(int n)
{
    std::vector<int> all(n);
    for (int i = 0; i < n; ++i) all[i] = i;
    return all;
}

// Each rule on a row or column of its own: row 2 has one column (chosen,
// covering row 3 with it); column 1 covers less than column 0 at the same
// cost, column 3 less at more, column 5 the same as column 4 at more, column
// 7 the same as column 0 (the lower index stays): all excluded; row 5 holds
// row 4's columns and more (dropped), after which column 6 covers no live
// row. Rows 0 and 4 are then left with one column each, taken in the next
// round. The two cycles of rows 6–8 and 9–11 reduce no further and are the
// parts.
TEST(CoverReductionsTest, EachRuleOnAFixture)
{
    TCoverProblem problem;
    problem.RowCount = 12;
    problem.Columns = {{0, 1}, {0}, {2, 3}, {1}, {4, 5}, {4, 5}, {5}, {0, 1},
                       {6, 7}, {7, 8}, {6, 8}, {9, 10}, {10, 11}, {9, 11}};
    problem.Costs = {1, 1, 1, 2, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<signed char> state(problem.Columns.size(), 0);
    std::vector<std::pair<int, signed char>> fixed;
    TCoverReducer reducer(problem);
    ASSERT_TRUE(reducer.Reduce(state, fixed));
    const std::vector<std::pair<int, signed char>> expected = {{2, 1},  {1, -1}, {3, -1}, {5, -1},
                                                               {6, -1}, {7, -1}, {0, 1},  {4, 1}};
    EXPECT_EQ(fixed, expected);
    EXPECT_EQ(state, (std::vector<signed char>{1, -1, 1, -1, 1, -1, -1, -1, 0, 0, 0, 0, 0, 0}));
    const std::vector<TCoverPart> parts = reducer.Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Rows, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(parts[0].Columns, (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(parts[1].Rows, (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(parts[1].Columns, (std::vector<int>{11, 12, 13}));
    EXPECT_FALSE(reducer.Live(5));

    // A row whose every column is excluded cannot be covered.
    std::vector<signed char> blocked(problem.Columns.size(), 0);
    blocked[2] = -1;
    fixed.clear();
    EXPECT_FALSE(reducer.Reduce(blocked, fixed));
}

// On random problems under random partial choices: the reductions keep the
// cheapest cover's cost, say "no cover" exactly when there is none, and the
// parts share no column, hold every live row and every free column with a
// live row, and their cheapest covers add up to the whole one.
TEST(CoverReductionsTest, RandomProblemsKeepTheCheapestCover)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 400; ++trial) {
        const TCoverProblem problem = RandomCoverProblem(random, {3, 14, 3, 14, 5, 4});
        const int columns = static_cast<int>(problem.Columns.size());
        std::vector<signed char> state(columns, 0);
        for (int c = 0; c < columns; ++c) {
            const unsigned pick = random() % 8;
            state[c] = pick == 0 ? 1 : pick == 1 ? -1 : 0;
        }
        const std::string where = "trial " + std::to_string(trial);
        const std::vector<int> allRows = Range(problem.RowCount), allColumns = Range(columns);
        const std::int64_t before = Brute(problem, state, allRows, allColumns);
        TCoverReducer reducer(problem);
        std::vector<std::pair<int, signed char>> fixed;
        std::vector<signed char> reduced = state;
        const bool feasible = reducer.Reduce(reduced, fixed);
        ASSERT_EQ(feasible, before != kNoCover) << where;
        for (const auto& [c, value] : fixed) EXPECT_EQ(state[c], 0) << where << ": a column set twice";
        if (!feasible) continue;
        ASSERT_EQ(Brute(problem, reduced, allRows, allColumns), before) << where;

        std::int64_t sum = 0;
        std::vector<int> owner(columns, -1);
        std::vector<char> rowSeen(problem.RowCount, 0);
        for (int c = 0; c < columns; ++c)
            if (reduced[c] == 1) sum += problem.Costs[c];
        const std::vector<TCoverPart> parts = reducer.Parts();
        for (std::size_t p = 0; p < parts.size(); ++p) {
            for (int c : parts[p].Columns) {
                EXPECT_EQ(owner[c], -1) << where << ": column " << c << " in two parts";
                EXPECT_EQ(reduced[c], 0) << where;
                owner[c] = static_cast<int>(p);
            }
            for (int r : parts[p].Rows) {
                EXPECT_TRUE(reducer.Live(r)) << where;
                rowSeen[r] = 1;
            }
            std::vector<signed char> partState = reduced;
            for (int c = 0; c < columns; ++c)
                if (partState[c] == 1) partState[c] = -1;  // the chosen columns are counted once, above
            sum += Brute(problem, partState, parts[p].Rows, parts[p].Columns);
        }
        for (int r = 0; r < problem.RowCount; ++r) EXPECT_EQ(rowSeen[r] != 0, reducer.Live(r)) << where;
        for (int c = 0; c < columns; ++c)
            if (reduced[c] == 0) {
                EXPECT_NE(owner[c], -1) << where << ": free column " << c << " in no part";
            }
        EXPECT_EQ(sum, before) << where;
    }
}

}  // namespace
