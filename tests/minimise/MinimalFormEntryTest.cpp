// The one entry for a minimal form and for a list of forms, with and without
// don't-cares, against an independent answer: the brute-force minimum over
// every completion of the undefined rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "MinimiseTestSupport.h"
#include "analysis/PartialFunction.h"
#include "minimise/AbbreviatedDnf.h"
#include "minimise/CoverEnumerator.h"
#include "minimise/Minimizer.h"
#include "table/TruthTable.h"

namespace {

TWords Negation(const TWords& words, int n)
{
    return FromRows(n, [&](std::uint64_t row) { return !RowValue(words, row); });
}

// A CNF's clause holds on a row when some literal does.
bool ClauseHolds(int n, const TCube& clause, std::uint64_t row)
{
    for (int j = 0; j < n; ++j)
        if ((clause.Mask >> j) & 1 && (((row >> (n - 1 - j)) & 1) == ((clause.Positive >> j) & 1))) return true;
    return false;
}

bool FormValue(TFormKind kind, int n, const std::vector<TCube>& terms, std::uint64_t row)
{
    if (kind == TFormKind::Dnf)
        return std::any_of(terms.begin(), terms.end(), [&](const TCube& t) { return CubeHolds(n, t, row); });
    return std::all_of(terms.begin(), terms.end(), [&](const TCube& c) { return ClauseHolds(n, c, row); });
}

// The least cost of a DNF (CNF) of any completion of the undefined rows.
std::int64_t BruteCost(TFormKind kind, const TWords& words, const TWords& dontCare, int n)
{
    std::vector<std::uint64_t> free;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
        if (RowValue(dontCare, row)) free.push_back(row);
    std::int64_t best = -1;
    for (std::uint64_t fill = 0; fill < (std::uint64_t{1} << free.size()); ++fill) {
        const TWords completion = FromRows(n, [&](std::uint64_t row) {
            const auto at = std::find(free.begin(), free.end(), row);
            return at == free.end() ? RowValue(words, row) : ((fill >> (at - free.begin())) & 1) != 0;
        });
        const std::int64_t cost = BruteMinimumCost(kind == TFormKind::Dnf ? completion : Negation(completion, n), n);
        if (best < 0 || cost < best) best = cost;
    }
    return best;
}

std::string Letters(int n) { return std::string("ABCDE").substr(0, static_cast<std::size_t>(n)); }

TEST(MinimalFormEntry, AgreesWithTheBruteForceOnRandomPartialFunctions)
{
    std::mt19937_64 random(30);
    for (int trial = 0; trial < 300; ++trial) {
        const bool partial = trial % 2 == 1;
        // Every completion is minimised by brute force: fewer variables where rows are free.
        const int n = partial ? 1 + trial % 4 : 1 + trial % 5;
        TWords words = RandomFunction(n, random);
        const TWords dontCare = partial ? RandomFunction(n, random, 0.25) : TWords(WordCount(n), 0);
        // The table reads 0 where the function is undefined.
        for (std::size_t w = 0; w < words.size(); ++w) words[w] &= ~dontCare[w];
        const TPartialFunction function{std::make_shared<const TTruthTable>("", Letters(n), TGlyphMode::Digits, words),
                                        partial ? dontCare : TWords{}};
        const std::string what = "trial " + std::to_string(trial) + " n=" + std::to_string(n);
        for (const TFormKind kind : {TFormKind::Dnf, TFormKind::Cnf}) {
            const TMinimalForm form = MinimalForm(kind, function, TSearchControl{});
            ASSERT_TRUE(form.Proven) << what;
            const std::int64_t best = BruteCost(kind, words, dontCare, n);
            EXPECT_EQ(CoverCost(form.Terms), best) << what;
            const TCoverList list = ListForms(kind, function, TCoverKind::Minimal, 1000, TSearchControl{});
            ASSERT_TRUE(list.Complete && list.Proven) << what;
            EXPECT_NE(std::find(list.Forms.begin(), list.Forms.end(), form.Terms), list.Forms.end()) << what;
            for (const std::vector<TCube>& listed : list.Forms) EXPECT_EQ(CoverCost(listed), best) << what;
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
                if (RowValue(dontCare, row)) continue;
                EXPECT_EQ(FormValue(kind, n, form.Terms, row), RowValue(words, row)) << what << " row " << row;
                for (const std::vector<TCube>& listed : list.Forms)
                    EXPECT_EQ(FormValue(kind, n, listed, row), RowValue(words, row)) << what << " row " << row;
            }
        }
    }
}

// The abbreviated DNF's terms, as «Формы» counts them: exactly the primes of
// f ∨ d holding a defined true row, each once (every cube tried).
TEST(MinimalFormEntry, AbbreviatedTermsAreThePrimesCoveringATrueRow)
{
    std::mt19937_64 random(31);
    for (int trial = 0; trial < 200; ++trial) {
        const bool partial = trial % 2 == 1;
        const int n = 1 + trial % 5;
        TWords words = RandomFunction(n, random);
        const TWords dontCare = partial ? RandomFunction(n, random, 0.25) : TWords(WordCount(n), 0);
        for (std::size_t w = 0; w < words.size(); ++w) words[w] &= ~dontCare[w];
        const TPartialFunction function{std::make_shared<const TTruthTable>("", Letters(n), TGlyphMode::Digits, words),
                                        partial ? dontCare : TWords{}};
        const TWords upper = FromRows(n, [&](std::uint64_t row) { return RowValue(words, row) || RowValue(dontCare, row); });
        std::vector<TCube> expected, visited;
        for (std::uint32_t mask = 0; mask < (1u << n); ++mask)
            for (std::uint32_t positive = mask;; positive = (positive - 1) & mask) {
                const TCube cube{mask, positive};
                bool covers = false;
                for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
                    covers = covers || (CubeHolds(n, cube, row) && RowValue(words, row));
                if (covers && IsPrime(upper, n, cube)) expected.push_back(cube);
                if (positive == 0) break;
            }
        ForEachAbbreviatedTerm(function, [&](const TCube& term) {
            visited.push_back(term);
            return true;
        });
        const auto order = [](const TCube& a, const TCube& b) {
            return a.Mask != b.Mask ? a.Mask < b.Mask : a.Positive < b.Positive;
        };
        std::sort(expected.begin(), expected.end(), order);
        std::sort(visited.begin(), visited.end(), order);
        EXPECT_EQ(visited, expected) << "trial " << trial << " n=" << n;
    }
}

TEST(MinimalFormEntry, RefusesAPolynomial)
{
    const TPartialFunction function{std::make_shared<const TTruthTable>("", "A", TGlyphMode::Digits, TWords{2}), {}};
    EXPECT_THROW(MinimalForm(TFormKind::Anf, function, TSearchControl{}), std::invalid_argument);
    EXPECT_THROW(ListForms(TFormKind::Anf, function, TCoverKind::Minimal, 1, TSearchControl{}), std::invalid_argument);
}

}  // namespace
