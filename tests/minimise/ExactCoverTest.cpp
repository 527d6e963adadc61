#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "MinimiseTestSupport.h"
#include "minimise/CoverLocalSearch.h"
#include "minimise/ExactCover.h"
#include "minimise/LpCover.h"
#include "minimise/SearchControl.h"

namespace {

// The cheapest cover by trying every subset of the columns.
std::int64_t BruteCover(const TCoverProblem& problem)
{
    const int columns = static_cast<int>(problem.Columns.size());
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::uint32_t set = 0; set < (1u << columns); ++set) {
        std::uint64_t covered = 0;
        std::int64_t cost = 0;
        for (int c = 0; c < columns; ++c)
            if ((set >> c) & 1) {
                cost += problem.Costs[c];
                for (int r : problem.Columns[c]) covered |= std::uint64_t{1} << r;
            }
        if (covered == (std::uint64_t{1} << problem.RowCount) - 1) best = std::min(best, cost);
    }
    return best;
}

TCoverProblem RandomProblem(std::mt19937& random)
{
    return RandomCoverProblem(random, {4, 12, 4, 13, 4, 5});
}

std::string CoverFault(const TCoverProblem& problem, const TCoverSolution& solution)
{
    std::int64_t cost = 0;
    std::vector<int> count(problem.RowCount, 0);
    for (int c : solution.Columns) {
        cost += problem.Costs[c];
        for (int r : problem.Columns[c]) ++count[r];
    }
    if (cost != solution.Cost) return "cost " + std::to_string(cost) + " reported " + std::to_string(solution.Cost);
    for (int r = 0; r < problem.RowCount; ++r)
        if (count[r] == 0) return "row " + std::to_string(r) + " uncovered";
    return "";
}

// The LP search alone, in each of its ways (cuts, strong branching, the dive,
// the local search, best bound first, the node reductions and parts, the node
// store, the two passes of packed costs, each off in turn), from no incumbent and from a
// poor one (every column), proves the same minimum, never below its own bound.
TEST(ExactCoverTest, LpSearchAgainstEverySubset)
{
    struct TWay {
        const char* Name;
        TLpOptions Options;
        bool Packed;  // costs primary × unit + 1, the unit above the column count
    };
    TLpOptions noCuts, noStrong, oneObjective, noDive, noLocalSearch, depthFirst, noReductions, noParts, fullStore;
    noCuts.Cuts = false;
    noStrong.StrongBranching = false;
    oneObjective.Lexicographic = false;
    noDive.Dive = false;
    noLocalSearch.LocalSearch = false;
    depthFirst.BestBound = false;
    noReductions.NodeReductions = false;
    noParts.Components = false;
    fullStore.NodeStoreBytes = 0;  // every node past the root's children searched depth first
    const TWay ways[] = {{"default", {}, false},          {"no cuts", noCuts, false},
                         {"most fractional", noStrong, false}, {"no dive", noDive, false},
                         {"no local search", noLocalSearch, false},
                         {"depth first", depthFirst, false}, {"no node reductions", noReductions, false},
                         {"no parts", noParts, false},   {"store full", fullStore, false},
                         {"packed", {}, true},           {"packed, one objective", oneObjective, true},
                         {"packed, no dive", noDive, true}, {"packed, depth first", depthFirst, true},
                         {"packed, no node reductions", noReductions, true}};
    for (const TWay& way : ways) {
        std::mt19937 random(8);
        for (int trial = 0; trial < 300; ++trial) {
            TCoverProblem problem = RandomProblem(random);
            if (way.Packed) {
                problem.ProgressUnit = static_cast<std::int64_t>(problem.Columns.size()) + 1;
                for (std::int64_t& cost : problem.Costs) cost = cost * problem.ProgressUnit + 1;
            }
            const std::int64_t best = BruteCover(problem);
            std::vector<int> all(problem.Columns.size());
            for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<int>(c);
            for (const std::vector<int>& incumbent : {std::vector<int>{}, all}) {
                const TCoverSolution solution = SolveCoverWithLp(problem, incumbent, TSearchControl{}, way.Options);
                ASSERT_TRUE(solution.Proven) << way.Name << ", trial " << trial;
                EXPECT_EQ(solution.Cost, best) << way.Name << ", trial " << trial;
                EXPECT_EQ(solution.LowerBound, best) << way.Name << ", trial " << trial;
                EXPECT_EQ(CoverFault(problem, solution), "") << way.Name << ", trial " << trial;
            }
        }
    }
}

// Cut at a node limit, best bound first or depth first, the search still
// claims only what holds: its bound (the least open node's) never above the
// minimum, its cover a cover no cheaper than the minimum.
TEST(ExactCoverTest, ANodeLimitLeavesATrueBound)
{
    std::mt19937 random(13);
    int cut = 0;
    for (int trial = 0; trial < 40; ++trial) {
        // Too large for every subset, hard enough to need some nodes: the
        // minimum is the uncut search's (proven against every subset above).
        const TCoverProblem problem = RandomCoverProblem(random, {40, 1, 60, 1, 8, 3});
        const TCoverSolution whole = SolveCoverWithLp(problem, {}, TSearchControl{});
        ASSERT_TRUE(whole.Proven);
        const std::int64_t best = whole.Cost;
        for (bool bestBound : {true, false})
            for (std::uint64_t limit : {1, 2, 4, 8}) {
                TLpOptions options;
                options.BestBound = bestBound;
                options.NodeLimit = limit;
                options.Dive = false;  // else the dive's cover often ends it at the root
                const TCoverSolution solution = SolveCoverWithLp(problem, {}, TSearchControl{}, options);
                cut += !solution.Proven;
                EXPECT_LE(solution.LowerBound, best) << "trial " << trial << ", limit " << limit;
                if (solution.Columns.empty()) continue;
                EXPECT_GE(solution.Cost, best) << "trial " << trial;
                EXPECT_EQ(CoverFault(problem, solution), "") << "trial " << trial;
                if (solution.Proven) {
                    EXPECT_EQ(solution.Cost, best) << "trial " << trial;
                }
            }
    }
    EXPECT_GT(cut, 0);  // the limit did cut some searches
}

// Blocks of rows that only a few bridging columns join: once a bridge is
// decided, a node's rows fall apart and its parts are searched on their own,
// each against what is left of the incumbent; every way proves the minimum.
TEST(ExactCoverTest, PartsJoinedByBridgesAgainstEverySubset)
{
    TLpOptions depthFirst, noCuts;
    depthFirst.BestBound = false;
    noCuts.Cuts = false;
    std::mt19937 random(21);
    for (int trial = 0; trial < 150; ++trial) {
        TCoverProblem problem;
        const int blocks = 2 + static_cast<int>(random() % 2);
        std::vector<int> firstRow;
        for (int b = 0; b < blocks; ++b) {
            firstRow.push_back(problem.RowCount);
            const int rows = 3 + static_cast<int>(random() % 3), columns = 3 + static_cast<int>(random() % 3);
            for (int c = 0; c < columns; ++c) {
                std::vector<int> covered;
                for (int r = 0; r < rows; ++r)
                    if (random() % 2 == 0) covered.push_back(problem.RowCount + r);
                if (covered.empty()) covered.push_back(problem.RowCount + static_cast<int>(random() % rows));
                problem.Columns.push_back(covered);
                problem.Costs.push_back(1 + static_cast<int>(random() % 5));
            }
            for (int r = 0; r < rows; ++r) {
                auto& column = problem.Columns[problem.Columns.size() - columns + random() % columns];
                column.push_back(problem.RowCount + r);
            }
            problem.RowCount += rows;
        }
        firstRow.push_back(problem.RowCount);
        for (int bridge = 1 + static_cast<int>(random() % 2); bridge > 0; --bridge) {
            std::vector<int> covered;
            for (int b = 0; b < blocks; ++b)
                covered.push_back(firstRow[b] + static_cast<int>(random() % (firstRow[b + 1] - firstRow[b])));
            problem.Columns.push_back(covered);
            problem.Costs.push_back(1 + static_cast<int>(random() % 3));
        }
        for (auto& rows : problem.Columns) {
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        }
        const std::int64_t best = BruteCover(problem);
        for (const TLpOptions& options : {TLpOptions{}, depthFirst, noCuts}) {
            const TCoverSolution solution = SolveCoverWithLp(problem, {}, TSearchControl{}, options);
            ASSERT_TRUE(solution.Proven) << "trial " << trial;
            EXPECT_EQ(solution.Cost, best) << "trial " << trial;
            EXPECT_EQ(CoverFault(problem, solution), "") << "trial " << trial;
        }
    }
}

std::vector<std::vector<int>> ColumnsOf(const TCoverProblem& problem)
{
    std::vector<std::vector<int>> columnsOf(problem.RowCount);
    for (std::size_t c = 0; c < problem.Columns.size(); ++c)
        for (int r : problem.Columns[c]) columnsOf[r].push_back(static_cast<int>(c));
    return columnsOf;
}

// The local search: the swap that pays is made (two columns for the one
// that covers both their rows), and from any cover it leaves a cover no
// dearer, never below the minimum.
TEST(ExactCoverTest, LocalSearchKeepsACoverAndOnlyGains)
{
    TCoverProblem swap;
    swap.RowCount = 3;
    swap.Columns = {{0, 1}, {2}, {0, 1, 2}};
    swap.Costs = {2, 2, 3};
    std::vector<int> cover{0, 1};
    EXPECT_EQ(ImproveCover(swap, ColumnsOf(swap), cover), 3);
    EXPECT_EQ(cover, std::vector<int>{2});

    std::mt19937 random(21);
    for (int trial = 0; trial < 300; ++trial) {
        const TCoverProblem problem = RandomProblem(random);
        std::vector<int> all(problem.Columns.size());
        for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<int>(c);
        std::int64_t before = 0;
        for (std::int64_t cost : problem.Costs) before += cost;
        TCoverSolution solution;
        solution.Columns = all;
        solution.Cost = ImproveCover(problem, ColumnsOf(problem), solution.Columns);
        EXPECT_EQ(CoverFault(problem, solution), "") << "trial " << trial;
        EXPECT_LE(solution.Cost, before) << "trial " << trial;
        EXPECT_GE(solution.Cost, BruteCover(problem)) << "trial " << trial;
    }
}

TEST(ExactCoverTest, RandomProblemsAgainstEverySubset)
{
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const TCoverProblem problem = RandomProblem(random);
        const TCoverSolution solution = SolveCover(problem, TSearchControl{});
        ASSERT_TRUE(solution.Proven);
        ASSERT_EQ(solution.Cost, BruteCover(problem)) << "trial " << trial;
        std::int64_t cost = 0;
        std::vector<int> count(problem.RowCount, 0);
        for (int c : solution.Columns) {
            cost += problem.Costs[c];
            for (int r : problem.Columns[c]) ++count[r];
        }
        EXPECT_EQ(cost, solution.Cost);
        for (int r = 0; r < problem.RowCount; ++r) EXPECT_GT(count[r], 0) << "trial " << trial << " row " << r;
    }
}

}  // namespace
