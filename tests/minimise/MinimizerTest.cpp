#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "minimise/CoverPasses.h"
#include "minimise/CubeOrder.h"
#include "minimise/CubeRows.h"
#include "minimise/ExactCover.h"
#include "minimise/Isop.h"
#include "minimise/PrimeImplicants.h"
#include "minimise/LpCover.h"
#include "MinimiseTestSupport.h"
#include "minimise/Minimizer.h"

namespace {

TWords Negation(const TWords& words, int n)
{
    return FromRows(n, [&](std::uint64_t row) { return !RowValue(words, row); });
}

// The function of a CNF, row by row.
TWords FromClauses(int n, const std::vector<TCube>& clauses)
{
    return FromRows(n, [&](std::uint64_t row) {
        for (const TCube& clause : clauses) {
            bool holds = false;
            for (int j = 0; j < n; ++j)
                if ((clause.Mask >> j) & 1) holds |= (((row >> (n - 1 - j)) & 1) == ((clause.Positive >> j) & 1));
            if (!holds) return false;
        }
        return true;
    });
}

TWords FromTerms(int n, const std::vector<TCube>& terms)
{
    return FromRows(n, [&](std::uint64_t row) {
        for (const TCube& term : terms)
            if (CubeHolds(n, term, row)) return true;
        return false;
    });
}

// The minimal DNF and CNF against the brute-force minimum.
void ExpectExact(const TWords& words, int n, const std::string& what)
{
    const TMinimalForm dnf = MinimalDnf(words, n, TSearchControl{});
    ASSERT_TRUE(dnf.Proven) << what;
    ASSERT_EQ(FromTerms(n, dnf.Terms), words) << what;
    ASSERT_EQ(CoverCost(dnf.Terms), BruteMinimumCost(words, n)) << what;
    ASSERT_EQ(dnf.Literals, dnf.LowerBound) << what;
    ASSERT_TRUE(std::is_sorted(dnf.Terms.begin(), dnf.Terms.end(), CubeLess)) << what;
    const TMinimalForm cnf = MinimalCnf(words, n, TSearchControl{});
    ASSERT_TRUE(cnf.Proven) << what;
    ASSERT_EQ(FromClauses(n, cnf.Terms), words) << what;
    ASSERT_EQ(CoverCost(cnf.Terms), BruteMinimumCost(Negation(words, n), n)) << what;
    ASSERT_TRUE(std::is_sorted(cnf.Terms.begin(), cnf.Terms.end(), CubeLess)) << what;
}

TEST(MinimizerTest, EveryFunctionOfUpToThreeVariablesIsExact)
{
    for (int n = 1; n <= 3; ++n)
        for (std::uint64_t f = 0; f < (std::uint64_t{1} << (1 << n)); ++f)
            ExpectExact(TWords{f}, n, "n=" + std::to_string(n) + " f=" + std::to_string(f));
}

TEST(MinimizerTest, RandomFunctionsOfFourAndFiveVariablesAreExact)
{
    std::mt19937_64 random(2024);
    for (int n : {4, 5})
        for (double density : {0.25, 0.5, 0.75})
            for (int trial = 0; trial < (n == 4 ? 60 : 25); ++trial)
                ExpectExact(RandomFunction(n, random, density), n,
                            "n=" + std::to_string(n) + " density " + std::to_string(density) + " trial " +
                                std::to_string(trial));
}

std::vector<std::string> Texts(const std::vector<TCube>& cubes)
{
    std::vector<std::string> texts;
    for (const TCube& cube : cubes) texts.push_back(CubeText(cube));
    return texts;
}

TEST(MinimizerTest, TextbookCases)
{
    const TWords majority = FromRows(3, [](std::uint64_t row) { return __builtin_popcountll(row) >= 2; });
    EXPECT_EQ(Texts(MinimalDnf(majority, 3, TSearchControl{}).Terms), (std::vector<std::string>{"A&B", "A&C", "B&C"}));
    // The CNF of majority has the same letters, read as clauses.
    EXPECT_EQ(Texts(MinimalCnf(majority, 3, TSearchControl{}).Terms), (std::vector<std::string>{"A&B", "A&C", "B&C"}));

    const TWords parity = FromRows(5, [](std::uint64_t row) { return __builtin_popcountll(row) & 1; });
    const TMinimalForm parityForm = MinimalDnf(parity, 5, TSearchControl{});
    EXPECT_TRUE(parityForm.Proven);
    EXPECT_EQ(parityForm.Terms.size(), 16u);
    EXPECT_EQ(parityForm.Literals, 80);

    // Rows 0, 1, 2, 5, 6, 7 of three variables: six primes, every row in two,
    // no essential prime, and two minimal covers of three terms. The answer
    // is the same one on every run.
    const TWords cyclic = FromRows(3, [](std::uint64_t row) { return row != 3 && row != 4; });
    const TMinimalForm first = MinimalDnf(cyclic, 3, TSearchControl{});
    EXPECT_TRUE(first.Proven);
    EXPECT_EQ(first.Literals, 6);
    EXPECT_EQ(first.Terms.size(), 3u);
    for (int run = 0; run < 5; ++run) EXPECT_EQ(MinimalDnf(cyclic, 3, TSearchControl{}).Terms, first.Terms);

    const TMinimalForm zero = MinimalDnf(TWords{0}, 4, TSearchControl{});
    EXPECT_TRUE(zero.Proven);
    EXPECT_TRUE(zero.Terms.empty());
    const TMinimalForm one = MinimalDnf(TWords{0xFFFF}, 4, TSearchControl{});
    EXPECT_EQ(one.Terms, std::vector<TCube>{TCube{}});
    EXPECT_EQ(MinimalCnf(TWords{0xFFFF}, 4, TSearchControl{}).Terms, std::vector<TCube>{});
    EXPECT_EQ(MinimalCnf(TWords{0}, 4, TSearchControl{}).Terms, std::vector<TCube>{TCube{}});
}

TEST(MinimizerTest, LargerFunctionsArePrimeIrredundantAndProvenWhereSmall)
{
    std::mt19937_64 random(99);
    for (int n : {6, 7, 8, 9}) {
        const TWords words = RandomFunction(n, random);
        const TMinimalForm dnf = MinimalDnf(words, n, TSearchControl{});
        EXPECT_TRUE(dnf.Proven) << n;
        EXPECT_EQ(CheckPrimeIrredundant(words, n, dnf.Terms), "") << n;
        EXPECT_EQ(dnf.Literals, LiteralCount(dnf.Terms));
        const TMinimalForm cnf = MinimalCnf(words, n, TSearchControl{});
        EXPECT_EQ(FromClauses(n, cnf.Terms), words) << n;
    }
}

// The cover problem of a function's true rows by its primes, costs literals × K + 1.
TCoverProblem CoverProblemOf(const TWords& words, int n, const std::vector<TCube>& primes)
{
    std::vector<int> index(std::size_t{1} << n, -1);
    TCoverProblem problem;
    for (std::uint64_t row = 0; row < index.size(); ++row)
        if (RowValue(words, row)) index[row] = problem.RowCount++;
    const std::int64_t k = static_cast<std::int64_t>(primes.size()) + 1;
    problem.ProgressUnit = k;
    for (const TCube& p : primes) {
        std::vector<int> rows;
        for (std::uint64_t row = 0; row < index.size(); ++row)
            if (CubeHolds(n, p, row)) rows.push_back(index[row]);
        problem.Columns.push_back(rows);
        problem.Costs.push_back(p.LiteralCount() * k + 1);
    }
    return problem;
}

// The cover problems of random 8–10-variable functions: the exact search
// with its LP path, the built-in Lagrangian search alone and the LP search
// in each of its ways prove one minimum, and the LP bound never passes it.
TEST(MinimizerTest, TheLpPathAndTheBuiltInSearchAgree)
{
    TLpOptions noCuts, noStrong, oneObjective, noDive;
    noCuts.Cuts = false;
    noStrong.StrongBranching = false;
    oneObjective.Lexicographic = false;
    noDive.Dive = false;
    std::mt19937_64 random(808);
    for (int n : {8, 8, 9, 9, 10}) {
        const TWords words = RandomFunction(n, random);
        std::vector<TCube> primes;
        ASSERT_TRUE(CollectPrimes(words, n, 100000, primes));
        const TCoverProblem problem = CoverProblemOf(words, n, primes);
        const TCoverSolution withLp = SolveCover(problem, TSearchControl{});
        const TCoverSolution alone = SolveCover(problem, TSearchControl{}, false);
        ASSERT_TRUE(withLp.Proven && alone.Proven) << n;
        EXPECT_EQ(withLp.Cost, alone.Cost) << n;
        for (const TLpOptions& options : {TLpOptions{}, noCuts, noStrong, oneObjective, noDive}) {
            const TCoverSolution lpOnly = SolveCoverWithLp(problem, {}, TSearchControl{}, options);
            ASSERT_TRUE(lpOnly.Proven) << n;
            EXPECT_EQ(lpOnly.Cost, alone.Cost) << n;
        }
        std::vector<TCube> terms;
        for (int c : withLp.Columns) terms.push_back(primes[c]);
        EXPECT_EQ(CheckPrimeIrredundant(words, n, terms), "") << n;
    }
}

// A search cut at a node count gives the same answer on every run, a cover
// no cheaper than the minimum and a bound no higher.
TEST(MinimizerTest, ANodeLimitGivesTheSameAnswerEveryRun)
{
    std::mt19937_64 random(1010);
    for (int n : {9, 10}) {
        const TWords words = RandomFunction(n, random);
        std::vector<TCube> primes;
        ASSERT_TRUE(CollectPrimes(words, n, 100000, primes));
        const TCoverProblem problem = CoverProblemOf(words, n, primes);
        const TCoverSolution full = SolveCover(problem, TSearchControl{});
        ASSERT_TRUE(full.Proven) << n;
        for (std::uint64_t limit : {1, 3, 8}) {
            TLpOptions options;
            options.NodeLimit = limit;
            const TCoverSolution first = SolveCoverWithLp(problem, {}, TSearchControl{}, options);
            const TCoverSolution second = SolveCoverWithLp(problem, {}, TSearchControl{}, options);
            EXPECT_EQ(first.Columns, second.Columns) << n << " " << limit;
            EXPECT_EQ(first.Cost, second.Cost) << n << " " << limit;
            EXPECT_EQ(first.LowerBound, second.LowerBound) << n << " " << limit;
            EXPECT_EQ(first.Proven, second.Proven) << n << " " << limit;
            EXPECT_LE(first.LowerBound, full.Cost) << n << " " << limit;
            if (!first.Columns.empty()) {
                EXPECT_GE(first.Cost, full.Cost) << n << " " << limit;
            }
        }
    }
}

// Don't-cares: the least cost over every way of filling them in is the
// minimum; the form is 1 on every true row, 0 on every false one.
TEST(MinimizerTest, DontCaresAgainstEveryCompletion)
{
    std::mt19937_64 random(77);
    for (int n : {2, 3, 4})
        for (int trial = 0; trial < 40; ++trial) {
            const TWords words = RandomFunction(n, random);
            const TWords dontCare = RandomFunction(n, random, 0.25);
            std::vector<std::uint64_t> free;
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
                if (RowValue(dontCare, row)) free.push_back(row);
            std::int64_t dnfBest = -1, cnfBest = -1;
            for (std::uint64_t fill = 0; fill < (std::uint64_t{1} << free.size()); ++fill) {
                const TWords completion = FromRows(n, [&](std::uint64_t row) {
                    const auto at = std::find(free.begin(), free.end(), row);
                    return at == free.end() ? RowValue(words, row) : ((fill >> (at - free.begin())) & 1) != 0;
                });
                const std::int64_t dnf = BruteMinimumCost(completion, n), cnf = BruteMinimumCost(Negation(completion, n), n);
                if (dnfBest < 0 || dnf < dnfBest) dnfBest = dnf;
                if (cnfBest < 0 || cnf < cnfBest) cnfBest = cnf;
            }
            const std::string what = "n=" + std::to_string(n) + " trial " + std::to_string(trial);
            const TMinimalForm dnf = MinimalDnf(words, dontCare, n, TSearchControl{});
            const TMinimalForm cnf = MinimalCnf(words, dontCare, n, TSearchControl{});
            ASSERT_TRUE(dnf.Proven && cnf.Proven) << what;
            EXPECT_EQ(CoverCost(dnf.Terms), dnfBest) << what;
            EXPECT_EQ(CoverCost(cnf.Terms), cnfBest) << what;
            const TWords dnfValue = FromTerms(n, dnf.Terms), cnfValue = FromClauses(n, cnf.Terms);
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
                if (RowValue(dontCare, row)) continue;
                EXPECT_EQ(RowValue(dnfValue, row), RowValue(words, row)) << what << " row " << row;
                EXPECT_EQ(RowValue(cnfValue, row), RowValue(words, row)) << what << " row " << row;
            }
        }
}

TEST(MinimizerTest, PlantedCubesBeyondTheExactRange)
{
    std::mt19937_64 random(26);
    std::vector<TCube> planted;
    for (int n : {21, 24}) {
        const TWords words = PlantedCubes(n, 40, 6, 12, random, planted);
        const TMinimalForm dnf = MinimalDnf(words, n, TSearchControl{});
        EXPECT_EQ(CheckPrimeIrredundant(words, n, dnf.Terms), "") << n;
        EXPECT_LE(dnf.LowerBound, dnf.Literals);
        EXPECT_LE(dnf.Literals, LiteralCount(planted)) << n;
    }
}

TEST(MinimizerTest, IrredundantCoverOnBothSidesOfAWord)
{
    std::mt19937_64 random(4);
    for (int n : {5, 6, 7, 10}) {
        const TWords words = RandomFunction(n, random);
        const std::vector<TCube> cover = IrredundantCover(words, n);
        EXPECT_EQ(FromTerms(n, cover), words) << n;
        std::vector<TCube> primes = cover;
        ExpandToPrimes(words, n, primes);
        MakeIrredundant(n, primes);
        EXPECT_EQ(CheckPrimeIrredundant(words, n, primes), "") << n;
        EXPECT_LE(LiteralLowerBound(words, n, primes), LiteralCount(primes));
        // Reduced, each term inside one it came from, still a cover; expanded
        // from another letter and made irredundant again, prime and irredundant.
        std::vector<TCube> reduced = primes;
        ReduceCover(n, reduced);
        EXPECT_EQ(FromTerms(n, reduced), words) << n;
        for (const TCube& cube : reduced) {
            bool within = false;
            for (const TCube& p : primes)
                within |= (p.Mask & ~cube.Mask) == 0 && ((p.Positive ^ cube.Positive) & p.Mask) == 0;
            EXPECT_TRUE(within) << CubeText(cube);
        }
        ExpandToPrimes(words, n, reduced, nullptr, 3);
        MakeIrredundant(n, reduced);
        EXPECT_EQ(CheckPrimeIrredundant(words, n, reduced), "") << n;
    }
}

TEST(MinimizerTest, DeadlineGivesALabelledAnswer)
{
    std::mt19937_64 random(10);
    const TWords words = RandomFunction(10, random);
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now();
    const TMinimalForm dnf = MinimalDnf(words, 10, control);
    EXPECT_FALSE(dnf.Proven);
    EXPECT_LT(dnf.LowerBound, dnf.Literals);
    EXPECT_GT(dnf.LowerBound, 0);
    EXPECT_EQ(CheckPrimeIrredundant(words, 10, dnf.Terms), "");
}

// Progress is told at most every 100 ms, but never a new phase held back: the
// first step of a root LP solve can be its last for seconds, and the window
// would show the phase before it all that time.
TEST(MinimizerTest, ANewPhaseIsToldAtOnce)
{
    std::vector<TSearchPhase> told;
    TSearchControl control;
    control.Progress = [&](const TSearchProgress& progress) { told.push_back(progress.Phase); };
    for (TSearchPhase phase : {TSearchPhase::Primes, TSearchPhase::Primes, TSearchPhase::Cover, TSearchPhase::Cover})
        control.Report({phase, 1, -1, -1});
    EXPECT_EQ(told, (std::vector<TSearchPhase>{TSearchPhase::Primes, TSearchPhase::Cover}));
}

TEST(MinimizerTest, CancellationStopsEveryPhase)
{
    std::mt19937_64 random(12);
    const TWords exact = RandomFunction(12, random);
    // Past the exact limit of primes, and not covered by its essential primes.
    const TWords large = RandomFunction(16, random);
    struct TCase {
        const TWords& Words;
        int N;
        TSearchPhase Phase;
    };
    for (const TCase& c : {TCase{exact, 12, TSearchPhase::Primes}, TCase{exact, 12, TSearchPhase::Cover},
                           TCase{large, 16, TSearchPhase::Heuristic}}) {
        std::atomic<bool> cancel{false};
        TSearchControl control;
        control.Cancel = &cancel;
        control.Progress = [&](const TSearchProgress& progress) {
            if (progress.Phase == c.Phase) cancel = true;
        };
        EXPECT_THROW(MinimalDnf(c.Words, c.N, control), ESearchCancelled) << c.N << " phase " << int(c.Phase);
        // Nothing of the cancelled run is left to change the next one.
        TSearchControl quick;
        quick.Deadline = TSearchControl::TClock::now() + std::chrono::milliseconds(200);
        // (Its terms are prime only as far as 200 ms allowed on a busy machine.)
        TWords painted(c.Words.size(), 0);
        for (const TCube& term : MinimalDnf(c.Words, c.N, quick).Terms) PaintCube(painted, c.N, term);
        EXPECT_EQ(painted, c.Words) << c.N;
    }
    // From another thread, while a search that runs for minutes is under way.
    const TWords hard = RandomFunction(15, random);
    std::atomic<bool> cancel{false};
    TSearchControl control;
    control.Cancel = &cancel;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    EXPECT_THROW(MinimalCnf(hard, 15, control), ESearchCancelled);
    stopper.join();
}

}  // namespace
