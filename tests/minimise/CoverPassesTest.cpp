/*
 * Runs the heuristic passes over random functions from 3 to 18 variables. A first cover from the
 * bitset is expanded to primes and made irredundant, then taken through rounds of reduce, expand,
 * irredundant and last gasp. After each pass the test checks that the cover still equals the
 * function, with CheckPrimeIrredundant or by painting rows. It also checks the results with
 * don't-cares, and against brute-force minima and recorded literal counts.
 */
#include <gtest/gtest.h>

#include <random>

#include "minimise/CoverPasses.h"
#include "minimise/CubeRows.h"
#include "minimise/Isop.h"
#include "MinimiseTestSupport.h"

namespace {

// Row by row, independent of the passes' word operations.
TWords FromTerms(int n, const std::vector<TCube>& terms)
{
    // Evaluates every row with CubeHolds. It walks all 2^n rows, which is why the reduce check
    // below is limited to n ≤ 16.
    return FromRows(n, [&](std::uint64_t row) {
        for (const TCube& term : terms)
            if (CubeHolds(n, term, row)) return true;
        return false;
    });
}

// The first cover as the minimiser makes it: straight from the bitset, prime, irredundant.
std::vector<TCube> FirstCover(const TWords& words, int n)
{
    // The order matters: expansion may make terms overlap, so redundant ones are dropped only
    // after it.
    std::vector<TCube> cover = IrredundantCover(words, n);
    ExpandToPrimes(words, n, cover);
    MakeIrredundant(n, cover);
    return cover;
}

// Name labels failures. Seed and Density feed RandomFunction over N variables.
struct TFunctionCase {
    const char* Name;
    int N;
    double Density;
    unsigned Seed;
};

// Inside one word and across words; sparse ones (small terms) and
// near-constant ones (terms of a few literals spanning many words).
const TFunctionCase kFunctions[] = {
    {"3 variables", 3, 0.5, 1},      {"5, inside a word", 5, 0.5, 2},  {"6, one word", 6, 0.6, 3},
    {"7, two words", 7, 0.5, 4},     {"10, sparse", 10, 0.15, 5},      {"11, near-constant", 11, 0.97, 6},
    {"12", 12, 0.5, 7},              {"13, dense", 13, 0.85, 8},       {"18, near-constant", 18, 0.9995, 9},
};

TEST(CoverPassesTest, EveryPassKeepsACoverOfTheFunction)
{
    for (const TFunctionCase& c : kFunctions) {
        std::mt19937_64 random(c.Seed);
        const TWords words = RandomFunction(c.N, random, c.Density);
        const int n = c.N;
        std::vector<TCube> cover = FirstCover(words, n);
        ASSERT_EQ(CheckPrimeIrredundant(words, n, cover), "") << c.Name;
        for (int round = 0; round < 3; ++round) {
            // before is only printed when the literal count check below fails.
            const std::int64_t before = LiteralCount(cover);
            // A reduced cover need not be prime, so only equality with the function is checked
            // before expanding again.
            ReduceCover(n, cover);
            if (n <= 16) {
                ASSERT_EQ(FromTerms(n, cover), words) << c.Name << ", reduced, round " << round;
            }
            // The last argument differs from round to round, and the result must still be prime
            // and irredundant.
            ExpandToPrimes(words, n, cover, nullptr, 5 * round + 1);
            MakeIrredundant(n, cover);
            ASSERT_EQ(CheckPrimeIrredundant(words, n, cover), "") << c.Name << ", expanded, round " << round;
            const std::vector<TCube> stuck = cover;
            // When LastGasp reports no gain, the cover must come back exactly as it went in.
            if (!LastGasp(words, n, cover, nullptr, round)) {
                EXPECT_EQ(cover, stuck) << c.Name << ": nothing added, nothing changed";
            }
            ASSERT_EQ(CheckPrimeIrredundant(words, n, cover), "") << c.Name << ", last gasp, round " << round;
            EXPECT_GT(LiteralCount(cover), 0) << c.Name << " " << before;
        }
        const std::int64_t before = LiteralCount(cover);
        // ImproveCover may only keep or shorten the literal count of a valid cover.
        ImproveCover(words, n, cover);
        ASSERT_EQ(CheckPrimeIrredundant(words, n, cover), "") << c.Name << ", improved";
        EXPECT_LE(LiteralCount(cover), before) << c.Name;
    }
}

// Don't-cares: a term is kept only for a true row no other term covers.
TEST(CoverPassesTest, IrredundantIgnoresTheDontCareRows)
{
    for (int n : {4, 7, 9}) {
        std::mt19937_64 random(40 + n);
        const TWords on = RandomFunction(n, random, 0.4), dc = RandomFunction(n, random, 0.25);
        TWords upper(on.size()), dontCare(on.size());
        for (std::size_t w = 0; w < on.size(); ++w) {
            // dontCare is made disjoint from on, so upper = on ∨ dontCare and the true rows are
            // exactly on.
            dontCare[w] = dc[w] & ~on[w];
            upper[w] = on[w] | dontCare[w];
        }
        std::vector<TCube> cover = IrredundantCover(on, upper, n);
        ExpandToPrimes(upper, n, cover);
        MakeIrredundant(n, cover, nullptr, &dontCare);
        const TWords covered = FromTerms(n, cover);
        // Every true row is covered, and no term reaches a row outside upper.
        for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
            if (RowValue(on, row)) {
                ASSERT_TRUE(RowValue(covered, row)) << n << " row " << row;
            }
            if (RowValue(covered, row)) {
                ASSERT_TRUE(RowValue(upper, row)) << n << " row " << row;
            }
        }
        // With each term removed in turn, it must still own a true row that no other term covers;
        // don't-care rows do not count.
        for (std::size_t i = 0; i < cover.size(); ++i) {
            std::vector<TCube> others = cover;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
            const TWords rest = FromTerms(n, others);
            bool own = false;
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n) && !own; ++row)
                own = RowValue(on, row) && CubeHolds(n, cover[i], row) && !RowValue(rest, row);
            EXPECT_TRUE(own) << n << ": " << CubeText(cover[i]) << " is redundant";
        }
    }
}

// The heuristic against the brute-force minimum: a valid prime irredundant
// cover, never cheaper than the minimum.
TEST(CoverPassesTest, HeuristicNeverBelowTheMinimum)
{
    // All 276 functions of up to three variables, then 60 random ones alternating four and five
    // variables.
    std::vector<std::pair<int, TWords>> functions;
    for (int n = 1; n <= 3; ++n)
        for (std::uint64_t value = 0; value < (std::uint64_t{1} << (1u << n)); ++value)
            functions.push_back({n, TWords{value}});
    std::mt19937_64 random(5);
    for (int i = 0; i < 60; ++i) functions.push_back({4 + i % 2, RandomFunction(4 + i % 2, random)});
    int atTheMinimum = 0;
    for (const auto& [n, words] : functions) {
        // A table of at most 32 rows fits in words[0], so zero there means the constant-false
        // function, which is skipped.
        if (words[0] == 0) continue;
        std::vector<TCube> cover = FirstCover(words, n);
        ImproveCover(words, n, cover);
        ASSERT_EQ(CheckPrimeIrredundant(words, n, cover), "") << n << " " << words[0];
        const std::int64_t minimum = BruteMinimumCost(words, n);
        // A heuristic cover cheaper than the brute-force minimum would mean the cover or the
        // minimum is wrong.
        ASSERT_GE(CoverCost(cover), minimum) << n << " " << words[0];
        atTheMinimum += CoverCost(cover) == minimum;
    }
    // Small functions leave a heuristic little room: most of them come out minimal.
    EXPECT_GT(atTheMinimum, static_cast<int>(functions.size()) * 3 / 4);
}

// Literal counts of the heuristic before the last gasp joined it (reduce,
// expand and irredundant rounds alone, two stale rounds or 2n in all): the
// answer may only get shorter.
TEST(CoverPassesTest, NoLongerThanThePlainRounds)
{
    struct TCase {
        int N;
        unsigned Seed;
        double Density;
        std::int64_t Before;
    };
    const TCase cases[] = {
        {8, 1, 0.5, 282},     {10, 2, 0.5, 1309},   {12, 3, 0.5, 6152},     {12, 4, 0.2, 4526},
        {14, 5, 0.5, 27800},  {13, 7, 0.9, 4397},   {16, 6, 0.5, 111707},
    };
    for (const TCase& c : cases) {
        std::mt19937_64 random(c.Seed);
        const TWords words = RandomFunction(c.N, random, c.Density);
        std::vector<TCube> cover = FirstCover(words, c.N);
        ImproveCover(words, c.N, cover);
        EXPECT_LE(LiteralCount(cover), c.Before) << c.N << " variables, seed " << c.Seed;
        // Each term must lie inside the function, and together the painted terms must give back
        // the whole table.
        TWords painted(words.size(), 0);
        for (const TCube& term : cover) {
            ASSERT_TRUE(CubeInside(words, c.N, term)) << CubeText(term);
            PaintCube(painted, c.N, term);
        }
        EXPECT_EQ(painted, words) << c.N << " variables, seed " << c.Seed;
    }
}

}  // namespace
