#include <gtest/gtest.h>

#include <random>

#include "minimise/ZeroHalfCuts.h"

namespace {

bool Holds(const TCoverCut& cut, std::uint32_t set)
{
    int lhs = 0;
    for (std::size_t i = 0; i < cut.Columns.size(); ++i)
        if ((set >> cut.Columns[i]) & 1) lhs += cut.Coefficients[i];
    return lhs >= cut.Rhs;
}

// Five rows in a ring, each column covering two neighbours: at x = ½ every
// row is just covered, yet a cover needs three columns.
TEST(ZeroHalfCutsTest, TheOddRingIsCut)
{
    TCoverProblem ring;
    ring.RowCount = 5;
    for (int r = 0; r < 5; ++r) {
        ring.Columns.push_back({r, (r + 1) % 5});
        if (r == 4) ring.Columns.back() = {0, 4};
        ring.Costs.push_back(1);
    }
    const std::vector<TCoverCut> cuts = SeparateZeroHalfCuts(ring, std::vector<double>(5, 0.5), 10);
    ASSERT_FALSE(cuts.empty());
    EXPECT_EQ(cuts[0].Columns, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cuts[0].Coefficients, (std::vector<int>(5, 1)));
    EXPECT_EQ(cuts[0].Rhs, 3);
    EXPECT_DOUBLE_EQ(cuts[0].Violation, 0.5);
    // A solution that already pays for three columns is not cut.
    EXPECT_TRUE(SeparateZeroHalfCuts(ring, {1, 0, 1, 0, 1}, 10).empty());
}

// Every cut separated from fractional points of random problems holds for
// every cover (every subset of the columns that covers each row).
TEST(ZeroHalfCutsTest, EveryCoverSatisfiesEveryCut)
{
    std::mt19937 random(12);
    std::size_t found = 0;
    for (int trial = 0; trial < 400; ++trial) {
        TCoverProblem problem;
        problem.RowCount = 3 + static_cast<int>(random() % 10);
        const int columns = 3 + static_cast<int>(random() % 10);
        for (int c = 0; c < columns; ++c) {
            std::vector<int> rows;
            for (int r = 0; r < problem.RowCount; ++r)
                if (random() % 3 == 0) rows.push_back(r);
            problem.Columns.push_back(rows);
            problem.Costs.push_back(1);
        }
        for (int r = 0; r < problem.RowCount; ++r) {
            std::vector<int>& rows = problem.Columns[random() % columns];
            if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.insert(std::upper_bound(rows.begin(), rows.end(), r), r);
        }
        // Halves, thirds, zeros and ones, as LP vertices of covering problems have.
        std::vector<double> x(columns);
        for (double& v : x) v = std::vector<double>{0, 1, 0.5, 0.5, 1.0 / 3, 2.0 / 3}[random() % 6];
        const std::vector<TCoverCut> cuts = SeparateZeroHalfCuts(problem, x, 50, 0.01);
        found += cuts.size();
        for (std::uint32_t set = 0; set < (1u << columns); ++set) {
            std::vector<char> covered(problem.RowCount, 0);
            for (int c = 0; c < columns; ++c)
                if ((set >> c) & 1)
                    for (int r : problem.Columns[c]) covered[r] = 1;
            if (std::find(covered.begin(), covered.end(), 0) != covered.end()) continue;
            for (const TCoverCut& cut : cuts) ASSERT_TRUE(Holds(cut, set)) << "trial " << trial << ", cover " << set;
        }
        for (const TCoverCut& cut : cuts) {
            double lhs = 0;
            for (std::size_t i = 0; i < cut.Columns.size(); ++i) lhs += cut.Coefficients[i] * x[cut.Columns[i]];
            EXPECT_NEAR(cut.Rhs - lhs, cut.Violation, 1e-9) << "trial " << trial;
            EXPECT_GE(cut.Violation, 0.01) << "trial " << trial;
        }
    }
    EXPECT_GT(found, 20u);
}

}  // namespace
