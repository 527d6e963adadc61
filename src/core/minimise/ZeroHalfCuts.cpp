/*
 * Separates violated {0, ½}-cuts from a fractional LP point by elimination over GF(2). Each
 * candidate row starts as a combination that records four things: the fractional columns it holds
 * an odd number of times, the rows it sums, the parity of its right-hand side after bound
 * substitution, and its slack. Fractional columns are eliminated one by one, with the least-slack
 * combination that holds each one as pivot. Every few columns the cheap survivors are harvested,
 * rebuilt into exact cuts by MakeCut, deduplicated by row set, and finally sorted by violation.
 */
#include "minimise/ZeroHalfCuts.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "minimise/SearchControl.h"

namespace {

// A value within this of 0 or 1 counts as integral, so its column is kept out of the elimination.
// Its share of a combination's cost, at most this much, is ignored until MakeCut computes the
// exact violation.
constexpr double kIntegral = 1e-6;

using TBits = std::vector<std::uint64_t>;

bool Test(const TBits& bits, int i) { return (bits[i >> 6] >> (i & 63)) & 1; }
void Flip(TBits& bits, int i) { bits[i >> 6] ^= std::uint64_t{1} << (i & 63); }
void Xor(TBits& a, const TBits& b)
{
    for (std::size_t w = 0; w < a.size(); ++w) a[w] ^= b[w];
}
template <typename F>
void ForEachBit(const TBits& bits, std::size_t from, F f)
{
    for (std::size_t w = from >> 6; w < bits.size(); ++w) {
        std::uint64_t word = bits[w];
        // Bits below from in its own word are masked off, so only positions from onward are
        // visited; a from past the last word visits nothing.
        if (w == (from >> 6)) word &= ~std::uint64_t{0} << (from & 63);
        while (word) {
            f(static_cast<int>(w * 64 + __builtin_ctzll(word)));
            word &= word - 1;
        }
    }
}

// A combination of covering rows during the elimination.
struct TCombination {
    TBits Odd;     // fractional columns it holds an odd number of times
    TBits Rows;    // the candidate rows it sums
    bool Parity;   // odd right-hand side after the bound substitutions
    double Slack;  // Σ of its rows' slacks
};

// Builds the cut of a set of rows: every column at (a + 1) / 2 when x ≤ ½
// (the bound x ≥ 0 added), at (a - 1) / 2 when x > ½ (x ≤ 1 subtracted);
// false when the right-hand side comes out even.
bool MakeCut(const TCoverProblem& core, const std::vector<std::vector<int>>& columnsOf, const std::vector<double>& x,
             const std::vector<int>& rows, TCoverCut& cut)
{
    std::vector<int> count(core.Columns.size(), 0);
    std::vector<int> touched;
    for (int r : rows)
        for (int c : columnsOf[r])
            if (count[c]++ == 0) touched.push_back(c);
    std::sort(touched.begin(), touched.end());
    int rhs = static_cast<int>(rows.size());
    double lhs = 0;
    for (int c : touched) {
        // Worked: three rows of a triangle, each column covering two of them at x = ½, give count
        // 2 and coefficient 1 per column, rhs 3, Rhs 2, lhs 1.5 and Violation 0.5.
        int coefficient = count[c] / 2;
        if (count[c] % 2 != 0) {
            if (x[c] > 0.5)
                --rhs;
            else
                ++coefficient;
        }
        if (coefficient == 0) continue;
        cut.Columns.push_back(c);
        cut.Coefficients.push_back(coefficient);
        lhs += coefficient * x[c];
    }
    // With an even rhs, halving and rounding up adds nothing beyond half the summed rows, so no
    // cut is made.
    if (rhs % 2 == 0 || rhs <= 0) return false;
    cut.Rhs = (rhs + 1) / 2;
    cut.Violation = cut.Rhs - lhs;
    return true;
}

}  // namespace

std::vector<TCoverCut> SeparateZeroHalfCuts(const TCoverProblem& core, const std::vector<double>& x, int maxCuts,
                                            double minViolation, const TSearchControl* control)
{
    const int columns = static_cast<int>(core.Columns.size());
    std::vector<std::vector<int>> columnsOf(core.RowCount);
    for (int c = 0; c < columns; ++c)
        for (int r : core.Columns[c]) columnsOf[r].push_back(c);
    // The fractional columns, dearest (nearest ½) first: eliminated in that order.
    std::vector<int> fractional;
    for (int c = 0; c < columns; ++c)
        if (x[c] > kIntegral && x[c] < 1 - kIntegral) fractional.push_back(c);
    auto costOf = [&](int c) { return std::min(x[c], 1 - x[c]); };
    // A stable sort keeps column order among equal distances from ½, so the elimination order is
    // fixed.
    std::stable_sort(fractional.begin(), fractional.end(), [&](int a, int b) { return costOf(a) > costOf(b); });
    std::vector<int> position(columns, -1);
    for (std::size_t j = 0; j < fractional.size(); ++j) position[fractional[j]] = static_cast<int>(j);
    // The candidate rows: slack below 1.
    std::vector<int> candidates;
    std::vector<double> slack;
    for (int r = 0; r < core.RowCount; ++r) {
        double sum = 0;
        for (int c : columnsOf[r]) sum += x[c];
        // When minViolation is positive, a row with slack of at least 1 − minViolation can't be in
        // a harvested combination, because its slack alone passes the harvest limit 1 −
        // 2·minViolation. A sum below 1 counts as slack 0.
        if (sum - 1 < 1 - minViolation) {
            candidates.push_back(r);
            slack.push_back(std::max(0.0, sum - 1));
        }
    }
    const std::size_t oddWords = (fractional.size() + 63) / 64, rowWords = (candidates.size() + 63) / 64;
    std::vector<TCombination> combinations(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        TCombination& m = combinations[i];
        m.Odd.assign(oddWords, 0);
        m.Rows.assign(rowWords, 0);
        Flip(m.Rows, static_cast<int>(i));
        m.Parity = true;
        m.Slack = slack[i];
        for (int c : columnsOf[candidates[i]]) {
            if (position[c] >= 0) Flip(m.Odd, position[c]);
            // Parity starts odd, since one row has rhs 1, and flips once per column above ½. In a
            // single row each column occurs once, so every such column's x ≤ 1 bound lowers the
            // rhs.
            if (x[c] > 0.5) m.Parity = !m.Parity;
        }
    }
    std::vector<char> alive(candidates.size(), 1);
    std::set<std::vector<int>> seen;
    std::vector<TCoverCut> cuts;
    // A combination whose slack and odd fractional columns cost less than 1
    // gives a cut violated by half the difference.
    auto harvest = [&](std::size_t from) {
        for (std::size_t i = 0; i < combinations.size(); ++i) {
            const TCombination& m = combinations[i];
            if (!alive[i] || !m.Parity) continue;
            // Cost is the slack plus min(x, 1 − x) over the odd fractional columns. MakeCut's
            // violation works out to (1 − cost)/2, so cost < 1 − 2·minViolation means violation >
            // minViolation.
            double cost = m.Slack;
            // Columns below from are already eliminated and their bits are zero in every alive
            // combination, so starting at from only skips words.
            ForEachBit(m.Odd, from, [&](int j) { cost += costOf(fractional[j]); });
            if (cost >= 1 - 2 * minViolation) continue;
            std::vector<int> rows;
            ForEachBit(m.Rows, 0, [&](int k) { rows.push_back(candidates[k]); });
            if (!seen.insert(rows).second) continue;
            TCoverCut cut;
            if (MakeCut(core, columnsOf, x, rows, cut) && cut.Violation >= minViolation) cuts.push_back(std::move(cut));
        }
    };
    if (fractional.empty()) return cuts;
    harvest(0);
    // With 100 fractional columns step is 12, so harvests follow columns 12, 24, …, 96 and the
    // last one.
    const std::size_t step = std::max<std::size_t>(1, fractional.size() / 8);
    for (std::size_t j = 0; j < fractional.size(); ++j) {
        if (control && (j & 63) == 0) {
            control->CheckCancel();
            // Checked every 64 columns, the first included. The deadline or Stop breaks out to the
            // sort, keeping the cuts already harvested.
            if (control->Expired()) break;
        }
        int pivot = -1;
        for (std::size_t i = 0; i < combinations.size(); ++i)
            if (alive[i] && Test(combinations[i].Odd, static_cast<int>(j)) &&
                (pivot < 0 || combinations[i].Slack < combinations[pivot].Slack))
                pivot = static_cast<int>(i);
        if (pivot < 0) continue;
        const TCombination p = combinations[pivot];
        alive[pivot] = 0;
        for (std::size_t i = 0; i < combinations.size(); ++i) {
            TCombination& m = combinations[i];
            if (!alive[i] || !Test(m.Odd, static_cast<int>(j))) continue;
            Xor(m.Odd, p.Odd);
            Xor(m.Rows, p.Rows);
            m.Parity = m.Parity != p.Parity;
            // Slack is recomputed from Rows rather than added, because a row summed twice cancels
            // out of the combination.
            m.Slack = 0;
            ForEachBit(m.Rows, 0, [&](int k) { m.Slack += slack[k]; });
            if (m.Slack >= 1) alive[i] = 0;
        }
        if ((j + 1) % step == 0 || j + 1 == fractional.size()) harvest(j + 1);
    }
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const TCoverCut& a, const TCoverCut& b) { return a.Violation > b.Violation; });
    if (cuts.size() > static_cast<std::size_t>(maxCuts)) cuts.resize(maxCuts);
    return cuts;
}
