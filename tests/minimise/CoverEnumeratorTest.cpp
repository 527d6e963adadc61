/*
 * Checks ListDnfs and ListCnfs against a brute force over every subset of the prime implicants.
 * BruteLists keeps the covers from which no prime can be dropped, and the cheapest of those.
 * ExpectLists compares both list kinds, full and capped at two forms. It checks the CNF lists as
 * the DNF lists of the negation with each literal's polarity flipped. The other tests pass a known
 * minimum and interrupt a search with Stop or Cancel. They also cover a 26-variable table with one
 * form, two textbook functions, and don't-cares checked against every completion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "MinimiseTestSupport.h"
#include "minimise/CoverEnumerator.h"
#include "minimise/CubeOrder.h"
#include "minimise/CubeRows.h"
#include "minimise/Minimizer.h"

namespace {

// Both lists hold forms sorted with SortCubes and are ordered lexicographically by CubeLess.
// Minimal is the part of Irredundant with the least CoverCost.
struct TBrute {
    std::vector<std::vector<TCube>> Irredundant, Minimal;
};

// Every subset of the primes, row by row (at most 20 primes). With
// don't-cares: the primes of upper (f ∨ d) covering the rows of words (the
// defined true rows).
TBrute BruteLists(const TWords& words, int n, bool& feasible, const TWords* upper = nullptr)
{
    // With upper set, the primes are those of upper (f ∨ d), while covers below still only asks
    // for the true rows of words.
    std::vector<TCube> primes;
    for (const TCube& cube : AllCubes(n))
        if (IsPrime(upper ? *upper : words, n, cube)) primes.push_back(cube);
    // The cap keeps the subset loop at most 2^20 masks and every 1u << c shift inside 32 bits.
    feasible = primes.size() <= 20;
    TBrute brute;
    if (!feasible) return brute;
    // One bit per row of the truth table: n = 3 gives 8 rows.
    const std::uint64_t rows = std::uint64_t{1} << n;
    // A subset covers when each true row of words lies in some chosen prime. Rows false in words,
    // don't-cares included, need nothing.
    auto covers = [&](std::uint32_t set) {
        for (std::uint64_t row = 0; row < rows; ++row) {
            if (!RowValue(words, row)) continue;
            bool covered = false;
            for (std::size_t c = 0; c < primes.size() && !covered; ++c)
                covered = ((set >> c) & 1) && CubeHolds(n, primes[c], row);
            if (!covered) return false;
        }
        return true;
    };
    std::int64_t best = -1;
    std::vector<std::pair<std::int64_t, std::vector<TCube>>> irredundant;
    // Bit c of set picks primes[c]. For f = 0 there are no primes, and set 0 is then the only
    // cover, of cost 0.
    for (std::uint32_t set = 0; set < (1u << primes.size()); ++set) {
        if (!covers(set)) continue;
        bool redundant = false;
        // The cover is redundant when dropping any one chosen prime still leaves a cover.
        for (std::size_t c = 0; c < primes.size() && !redundant; ++c)
            redundant = ((set >> c) & 1) && covers(set & ~(1u << c));
        if (redundant) continue;
        std::vector<TCube> form;
        for (std::size_t c = 0; c < primes.size(); ++c)
            if ((set >> c) & 1) form.push_back(primes[c]);
        // A prime on don't-cares alone is never in an irredundant cover; the empty cover of 0 is.
        SortCubes(form);
        const std::int64_t cost = CoverCost(form);
        // -1 marks "none yet": CoverCost of a form is not negative, so the first cover always sets
        // best.
        if (best < 0 || cost < best) best = cost;
        irredundant.emplace_back(cost, form);
    }
    // A second pass is needed because best is only final after every subset has been tried.
    for (const auto& [cost, form] : irredundant) {
        brute.Irredundant.push_back(form);
        if (cost == best) brute.Minimal.push_back(form);
    }
    auto less = [](const std::vector<TCube>& a, const std::vector<TCube>& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), CubeLess);
    };
    // ExpectLists compares these vectors with ListDnfs' Forms by equality, so the enumerator's
    // output has to come in this order.
    std::sort(brute.Irredundant.begin(), brute.Irredundant.end(), less);
    std::sort(brute.Minimal.begin(), brute.Minimal.end(), less);
    return brute;
}

TWords Negation(const TWords& words, int n)
{
    // The complement row by row: the clauses of f's CNF are the terms of the negation's DNF with
    // every literal flipped.
    return FromRows(n, [&](std::uint64_t row) { return !RowValue(words, row); });
}

// Mask & ~Positive flips each present literal and keeps absent variables absent. For example, Mask
// 0b11 with Positive 0b01 becomes Positive 0b10. The order of each form and of the list changes
// with this, so both are sorted again.
std::vector<std::vector<TCube>> Flipped(std::vector<std::vector<TCube>> forms)
{
    for (auto& form : forms) {
        for (TCube& c : form) c.Positive = c.Mask & ~c.Positive;
        SortCubes(form);
    }
    std::sort(forms.begin(), forms.end(), [](const std::vector<TCube>& a, const std::vector<TCube>& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), CubeLess);
    });
    return forms;
}

// Skips the function when the DNF side has more than 20 primes. The CNF side is checked only if
// the negation is feasible as well. checked counts the functions whose DNF lists were compared.
void ExpectLists(const TWords& words, int n, const std::string& what, int& checked)
{
    bool feasible = false;
    const TBrute dnf = BruteLists(words, n, feasible);
    if (!feasible) return;
    bool cnfFeasible = false;
    const TBrute cnf = BruteLists(Negation(words, n), n, cnfFeasible);
    ++checked;
    struct TList {
        TCoverKind Kind;
        const std::vector<std::vector<TCube>>& Expected;
    };
    for (const TList& l : {TList{TCoverKind::Irredundant, dnf.Irredundant}, TList{TCoverKind::Minimal, dnf.Minimal}}) {
        const TCoverList list = ListDnfs(words, n, l.Kind, 1000, TSearchControl{});
        // With a limit of 1000 the lists here must come back complete, or the equality checks
        // below mean nothing.
        ASSERT_TRUE(list.Complete) << what;
        EXPECT_EQ(list.Count, l.Expected.size()) << what;
        EXPECT_EQ(list.Forms, l.Expected) << what << " kind " << int(l.Kind);
        // Capped: the first forms of the same list, and the count of all.
        const TCoverList two = ListDnfs(words, n, l.Kind, 2, TSearchControl{});
        // Count stays the full number of forms while Forms is cut to the first two, or fewer when
        // the list is shorter.
        EXPECT_EQ(two.Count, l.Expected.size()) << what;
        EXPECT_EQ(two.Forms, std::vector<std::vector<TCube>>(l.Expected.begin(),
                                                             l.Expected.begin() + std::min<std::size_t>(2, l.Expected.size())))
            << what;
    }
    if (!cnfFeasible) return;
    EXPECT_EQ(ListCnfs(words, n, TCoverKind::Irredundant, 1000, TSearchControl{}).Forms, Flipped(cnf.Irredundant)) << what;
    EXPECT_EQ(ListCnfs(words, n, TCoverKind::Minimal, 1000, TSearchControl{}).Forms, Flipped(cnf.Minimal)) << what;
}

// All 4 + 16 + 256 = 276 functions of one to three variables, plus 120 random four-variable ones
// at three densities. The bound leaves room for random functions skipped as infeasible.
TEST(CoverEnumeratorTest, AgainstEverySubsetOfThePrimes)
{
    int checked = 0;
    for (int n = 1; n <= 3; ++n)
        for (std::uint64_t f = 0; f < (std::uint64_t{1} << (1 << n)); ++f)
            ExpectLists(TWords{f}, n, "n=" + std::to_string(n) + " f=" + std::to_string(f), checked);
    // A fixed seed makes every failing trial reproducible by its number.
    std::mt19937_64 random(404);
    for (double density : {0.3, 0.5, 0.7})
        for (int trial = 0; trial < 40; ++trial)
            ExpectLists(RandomFunction(4, random, density), 4, "n=4 trial " + std::to_string(trial), checked);
    EXPECT_GT(checked, 300);
}

// Five variables, few enough primes for every subset: the essential primes set
// aside and the rows they cover left out change no list.
TEST(CoverEnumeratorTest, FiveVariablesAgainstEverySubsetOfThePrimes)
{
    int checked = 0;
    std::mt19937_64 random(505);
    // Draws until 30 functions have been checked, at alternating densities, giving up after 400
    // draws.
    for (int trial = 0; checked < 30 && trial < 400; ++trial) {
        const TWords words = RandomFunction(5, random, trial % 2 ? 0.3 : 0.7);
        int primes = 0, negationPrimes = 0;
        for (const TCube& cube : AllCubes(5)) {
            primes += IsPrime(words, 5, cube);
            negationPrimes += IsPrime(Negation(words, 5), 5, cube);
        }
        // At most 14 primes on each side keeps each brute force at 2^14 subsets. The counts are
        // taken first so that ExpectLists never returns early here.
        if (primes <= 14 && negationPrimes <= 14)
            ExpectLists(words, 5, "n=5 trial " + std::to_string(trial), checked);
    }
    EXPECT_EQ(checked, 30);
}

// The window passes the minimum it has already found: the lists are those of a
// search of their own, for the DNF and (clauses flipped) the CNF.
TEST(CoverEnumeratorTest, AGivenMinimumGivesTheSameList)
{
    std::mt19937_64 random(606);
    for (int n = 5; n <= 6; ++n)
        for (int trial = 0; trial < 6; ++trial) {
            const TWords words = RandomFunction(n, random, trial % 2 ? 0.4 : 0.6);
            const std::string what = "n=" + std::to_string(n) + " trial " + std::to_string(trial);
            // MinimalDnf and MinimalCnf must be proven, so the minimum handed to the list is
            // exact.
            const TMinimalForm dnf = MinimalDnf(words, n, TSearchControl{});
            const TMinimalForm cnf = MinimalCnf(words, n, TSearchControl{});
            ASSERT_TRUE(dnf.Proven && cnf.Proven) << what;
            // In each row, index 0 lists without a given minimum and index 1 with it, for the DNF
            // and then for the CNF.
            const TCoverList lists[][2] = {
                {ListDnfs(words, n, TCoverKind::Minimal, 1000, TSearchControl{}),
                 ListDnfs(words, n, TCoverKind::Minimal, 1000, TSearchControl{}, &dnf)},
                {ListCnfs(words, n, TCoverKind::Minimal, 1000, TSearchControl{}),
                 ListCnfs(words, n, TCoverKind::Minimal, 1000, TSearchControl{}, &cnf)},
            };
            for (const auto& pair : lists) {
                EXPECT_TRUE(pair[0].Complete && pair[1].Complete) << what;
                EXPECT_EQ(pair[0].Count, pair[1].Count) << what;
                EXPECT_EQ(pair[0].Forms, pair[1].Forms) << what;
            }
            // The minimum itself is among the minimal forms.
            EXPECT_NE(std::find(lists[0][1].Forms.begin(), lists[0][1].Forms.end(), dnf.Terms), lists[0][1].Forms.end())
                << what;
            // The minimal forms are the cheapest тупиковые ones: the bound that prunes their list loses none.
            const TCoverList irredundant = ListDnfs(words, n, TCoverKind::Irredundant, 100000, TSearchControl{});
            ASSERT_TRUE(irredundant.Complete) << what;
            ASSERT_LE(irredundant.Count, 100000u) << what;
            std::vector<std::vector<TCube>> cheapest;
            for (const auto& form : irredundant.Forms)
                if (CoverCost(form) == CoverCost(dnf.Terms)) cheapest.push_back(form);
            EXPECT_EQ(lists[0][0].Forms, cheapest) << what;
        }
}

// Stop (the window's Cancel) ends a long list at once with the forms found so
// far, each a тупиковая form; Cancel ends it with nothing.
TEST(CoverEnumeratorTest, StopKeepsTheFormsFoundSoFar)
{
    std::mt19937_64 random(707);
    // Nine variables give a search long enough that the first progress report comes before the
    // list is done.
    const TWords words = RandomFunction(9, random);
    std::atomic<bool> stop{false}, cancel{false};
    TSearchControl control;
    control.Stop = &stop;
    std::uint64_t reported = 0;
    // The first report with Steps above zero raises Stop, so the search ends at its next check of
    // the flag.
    control.Progress = [&](const TSearchProgress& progress) {
        reported = progress.Steps;
        if (progress.Steps > 0) stop.store(true);
    };
    const TCoverList list = ListDnfs(words, 9, TCoverKind::Irredundant, 50, control);
    ASSERT_TRUE(stop.load());
    EXPECT_FALSE(list.Complete);
    // Count is not below the steps reported. At most 50 forms are kept, and CheckPrimeIrredundant
    // returns an empty string for each.
    EXPECT_GE(list.Count, reported);
    ASSERT_FALSE(list.Forms.empty());
    EXPECT_LE(list.Forms.size(), 50u);
    for (const auto& form : list.Forms) EXPECT_EQ(CheckPrimeIrredundant(words, 9, form), "");

    // The same search with Cancel instead of Stop throws ESearchCancelled rather than returning a
    // partial list.
    control.Stop = nullptr;
    control.Cancel = &cancel;
    control.Progress = [&](const TSearchProgress&) { cancel.store(true); };
    EXPECT_THROW(ListDnfs(words, 9, TCoverKind::Irredundant, 50, control), ESearchCancelled);
}

// A large table with few primes: listed from the rows outside the essential
// primes, never 2^26 rows one by one (this took 54 s and 5 GB).
TEST(CoverEnumeratorTest, ManyRowsFewForms)
{
    // A&B | C&D | … | Y&Z: 13 primes, each essential, of 2^24 rows each.
    const int n = 26;
    // 2^26 rows, all false until the 13 terms are painted in.
    TWords words(WordCount(n), 0);
    TMinimalForm minimum;
    minimum.Proven = true;
    for (int pair = 0; pair < 13; ++pair) {
        // Both fields are 3 << 2·pair, so variables 2·pair and 2·pair+1 both appear positive: pair
        // 0 gives 0b11, pair 12 gives bits 24 and 25.
        const TCube term{3u << (2 * pair), 3u << (2 * pair)};
        PaintCube(words, n, term);
        minimum.Terms.push_back(term);
        minimum.Literals += 2;
    }
    // Literals comes to 13 · 2 = 26, and LowerBound equals it, so the minimum is handed over as
    // matching its bound.
    minimum.LowerBound = minimum.Literals;
    SortCubes(minimum.Terms);
    for (const TCoverKind kind : {TCoverKind::Irredundant, TCoverKind::Minimal}) {
        const TCoverList list = ListDnfs(words, n, kind, 1000, TSearchControl{}, &minimum);
        ASSERT_TRUE(list.Complete);
        EXPECT_EQ(list.Count, 1u);
        ASSERT_EQ(list.Forms.size(), 1u);
        EXPECT_EQ(list.Forms[0], minimum.Terms);
    }
}

// Readable term texts, so a failure shows the forms rather than raw masks.
std::vector<std::string> Texts(const std::vector<TCube>& form)
{
    std::vector<std::string> texts;
    for (const TCube& c : form) texts.push_back(CubeText(c));
    return texts;
}

// Σ(0,1,2,5,6,7): no essential prime, six primes, two minimal forms of three
// terms and three тупиковые forms more of four.
TEST(CoverEnumeratorTest, TheCyclicTextbookFunction)
{
    // Rows 3 and 4 false, the rest true: Σ(0,1,2,5,6,7).
    const TWords cyclic = FromRows(3, [](std::uint64_t row) { return row != 3 && row != 4; });
    const TCoverList minimal = ListDnfs(cyclic, 3, TCoverKind::Minimal, 1000, TSearchControl{});
    ASSERT_EQ(minimal.Forms.size(), 2u);
    EXPECT_EQ(minimal.Count, 2u);
    EXPECT_TRUE(minimal.Proven);
    std::vector<std::vector<std::string>> texts;
    for (const auto& form : minimal.Forms) texts.push_back(Texts(form));
    EXPECT_EQ(texts, (std::vector<std::vector<std::string>>{{"!A&!B", "A&C", "B&!C"}, {"!A&!C", "A&B", "!B&C"}}));
    const TCoverList irredundant = ListDnfs(cyclic, 3, TCoverKind::Irredundant, 1000, TSearchControl{});
    // Two minimal forms plus three of four terms.
    EXPECT_EQ(irredundant.Count, 5u);
}

// Don't-cares: the lists against every subset of the primes of f ∨ d; each
// minimal form as cheap as the best completion's minimum, and every form f
// wherever f is defined.
TEST(CoverEnumeratorTest, DontCaresAgainstEverySubsetAndEveryCompletion)
{
    // on and off are the defined true and false rows, and upper = ¬off is f ∨ d. offUpper = ¬on
    // plays the same role for the negation. Brute-forcing off under offUpper and flipping gives
    // the expected CNF lists.
    std::mt19937_64 random(2020);
    int checked = 0;
    for (int n : {2, 3, 4})
        for (int trial = 0; trial < 60; ++trial) {
            const TWords words = RandomFunction(n, random, trial % 3 == 0 ? 0.3 : 0.5);
            const TWords dontCare = RandomFunction(n, random, trial % 2 == 0 ? 0.2 : 0.4);
            const std::string what = "n=" + std::to_string(n) + " trial " + std::to_string(trial);
            const TWords on = FromRows(n, [&](std::uint64_t r) { return RowValue(words, r) && !RowValue(dontCare, r); });
            const TWords off = FromRows(n, [&](std::uint64_t r) { return !RowValue(words, r) && !RowValue(dontCare, r); });
            const TWords upper = FromRows(n, [&](std::uint64_t r) { return !RowValue(off, r); });
            const TWords offUpper = FromRows(n, [&](std::uint64_t r) { return !RowValue(on, r); });
            bool feasible = false, cnfFeasible = false;
            const TBrute dnf = BruteLists(on, n, feasible, &upper);
            const TBrute cnf = BruteLists(off, n, cnfFeasible, &offUpper);
            if (!feasible || !cnfFeasible) continue;
            ++checked;
            // The enumerator gets words and dontCare as they are; a row set in both counts as a
            // don't-care, matching on above.
            EXPECT_EQ(ListDnfs(words, dontCare, n, TCoverKind::Irredundant, 1000, TSearchControl{}).Forms, dnf.Irredundant)
                << what;
            EXPECT_EQ(ListCnfs(words, dontCare, n, TCoverKind::Irredundant, 1000, TSearchControl{}).Forms,
                      Flipped(cnf.Irredundant))
                << what;
            const TCoverList minimal = ListDnfs(words, dontCare, n, TCoverKind::Minimal, 1000, TSearchControl{});
            const TCoverList minimalCnf = ListCnfs(words, dontCare, n, TCoverKind::Minimal, 1000, TSearchControl{});
            ASSERT_TRUE(minimal.Complete && minimal.Proven && minimalCnf.Complete && minimalCnf.Proven) << what;
            EXPECT_EQ(minimal.Forms, dnf.Minimal) << what;
            EXPECT_EQ(minimalCnf.Forms, Flipped(cnf.Minimal)) << what;
            // Capped at two, Count still reports every irredundant form.
            const TCoverList two = ListDnfs(words, dontCare, n, TCoverKind::Irredundant, 2, TSearchControl{});
            EXPECT_EQ(two.Count, dnf.Irredundant.size()) << what;
            // The least over every completion of the don't-cares.
            std::vector<std::uint64_t> free;
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
                if (RowValue(dontCare, row)) free.push_back(row);
            std::int64_t best = -1, bestCnf = -1;
            for (std::uint64_t fill = 0; fill < (std::uint64_t{1} << free.size()); ++fill) {
                const TWords completion = FromRows(n, [&](std::uint64_t row) {
                    const auto at = std::find(free.begin(), free.end(), row);
                    return at == free.end() ? RowValue(words, row) : ((fill >> (at - free.begin())) & 1) != 0;
                });
                const std::int64_t cost = BruteMinimumCost(completion, n);
                const std::int64_t costCnf = BruteMinimumCost(Negation(completion, n), n);
                if (best < 0 || cost < best) best = cost;
                if (bestCnf < 0 || costCnf < bestCnf) bestCnf = costCnf;
            }
            // Every minimal form must cost exactly the least minimum over all completions, neither
            // more nor less.
            for (const auto& form : minimal.Forms) EXPECT_EQ(CoverCost(form), best) << what;
            for (const auto& form : minimalCnf.Forms) EXPECT_EQ(CoverCost(form), bestCnf) << what;
            // Checks the brute-force forms themselves: each reproduces words on every defined row.
            for (const auto& form : dnf.Irredundant)
                for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
                    if (RowValue(dontCare, row)) continue;
                    bool value = false;
                    for (const TCube& term : form) value |= CubeHolds(n, term, row);
                    EXPECT_EQ(value, RowValue(words, row)) << what << " row " << row;
                }
        }
    // The bound sits below the 180 trials, so functions whose DNF or CNF side has more than 20
    // primes may be skipped.
    EXPECT_GT(checked, 150);
}

// Σ(1,3,7,11,15) + d(0,2,5): row 1 joins ¬A¬B through the don't-cares 0 and
// 2, or ¬AD through 5: two minimal forms of four literals.
TEST(CoverEnumeratorTest, TheTextbookExampleWithDontCares)
{
    const TWords words = FromRows(4, [](std::uint64_t r) { return r == 1 || r == 3 || r == 7 || r == 11 || r == 15; });
    const TWords dontCare = FromRows(4, [](std::uint64_t r) { return r == 0 || r == 2 || r == 5; });
    const TCoverList minimal = ListDnfs(words, dontCare, 4, TCoverKind::Minimal, 1000, TSearchControl{});
    std::vector<std::vector<std::string>> texts;
    for (const auto& form : minimal.Forms) texts.push_back(Texts(form));
    EXPECT_EQ(texts, (std::vector<std::vector<std::string>>{{"!A&!B", "C&D"}, {"!A&D", "C&D"}}));
    // Two terms of two literals each; without the don't-cares, row 1 needs a three-literal term.
    EXPECT_EQ(minimal.Literals, 4);
    // Without the don't-cares row 1 needs ¬A¬BD.
    EXPECT_EQ(ListDnfs(words, 4, TCoverKind::Minimal, 1000, TSearchControl{}).Literals, 5);
}

}  // namespace
