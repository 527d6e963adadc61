#include "minimise/Minimizer.h"

#include <algorithm>
#include <stdexcept>

#include "minimise/CoverPasses.h"
#include "minimise/CubeOrder.h"
#include "minimise/CubeRows.h"
#include "minimise/Essentials.h"
#include "minimise/ExactCover.h"
#include "minimise/Isop.h"
#include "minimise/PrimeImplicants.h"
#include "analysis/PartialFunction.h"
#include "table/TruthTable.h"

namespace {

using TClock = TSearchControl::TClock;

// Beyond these the cover problem no longer fits comfortably in memory and
// the heuristic answers instead.
constexpr int kExactVariables = 20;
constexpr std::size_t kExactPrimes = 60000;
constexpr std::uint64_t kExactEntries = std::uint64_t{40} << 20;
// A perfect form of more terms is not held (8 bytes a term) but written from the table.
constexpr std::uint64_t kHeldPerfectTerms = std::uint64_t{1} << 20;
constexpr std::size_t kHeldEssentials = std::size_t{1} << 21;
// What the bound may take past the deadline.
constexpr auto kBoundGrace = std::chrono::milliseconds(100);

TSearchControl WithReserve(const TSearchControl& control);

std::uint64_t TrueRows(const std::vector<std::uint64_t>& words)
{
    std::uint64_t count = 0;
    for (std::uint64_t w : words) count += __builtin_popcountll(w);
    return count;
}

// Rows 0 .. 2^n - 1 of the n-variable function, in row order.
template <typename TVisit>
void ForEachTrueRow(const std::vector<std::uint64_t>& words, int n, TVisit visit)
{
    const std::uint64_t rows = std::uint64_t{1} << n;
    for (std::size_t w = 0; w < words.size(); ++w)
        for (std::uint64_t bits = words[w]; bits; bits &= bits - 1) {
            const std::uint64_t row = w * 64 + __builtin_ctzll(bits);
            if (row < rows) visit(row);
        }
}

void Finish(TMinimalForm& form)
{
    SortCubes(form.Terms);
    form.Literals = LiteralCount(form.Terms);
    form.LowerBound = std::min(form.LowerBound, form.Literals);
    if (form.LowerBound == form.Literals) form.Proven = true;
}

// The perfect DNF: held as terms when short enough, else only flagged.
void PerfectForm(const std::vector<std::uint64_t>& words, int n, TMinimalForm& form)
{
    const std::uint64_t rows = TrueRows(words);
    form.Terms.clear();
    form.Perfect = rows > kHeldPerfectTerms;
    if (!form.Perfect) ForEachTrueRow(words, n, [&](std::uint64_t row) { form.Terms.push_back(RowCube(n, row)); });
    form.Literals = static_cast<std::int64_t>(rows) * n;
    form.LowerBound = std::min(form.LowerBound, form.Literals);
    form.Proven = form.Proven || form.LowerBound == form.Literals;
}

// Every DNF has each essential prime and a term for each of a set of true
// rows that no essential prime covers and no two of which share an implicant
// (those terms are not essential primes), and names every variable the
// function depends on.
std::int64_t LowerBound(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control,
                        const TEssentialPrimes& essentials, const std::vector<TCube>& cover)
{
    const TClock::time_point now = TClock::now();
    const TClock::time_point until =
        control.Deadline == TClock::time_point::max() ? control.Deadline : std::max(control.Deadline, now) + kBoundGrace;
    const std::int64_t rows =
        essentials.Literals + LiteralLowerBound(words, n, cover, &control, &essentials.Covered, until);
    return std::max<std::int64_t>(EssentialVariableCount(words, n), rows);
}

std::int64_t Cost(const std::vector<TCube>& cover, std::int64_t k)
{
    return LiteralCount(cover) * k + static_cast<std::int64_t>(cover.size());
}

// The exact cover of the primes, or the incumbent cover where the search
// found none better; false when the problem is too large to set up.
bool Exact(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control,
           const std::vector<TCube>& incumbent, const TEssentialPrimes& essentials, TMinimalForm& form)
{
    if (n > kExactVariables) return false;
    std::vector<TCube> primes;
    if (!CollectPrimes(words, n, kExactPrimes, primes, &control)) return false;
    std::uint64_t entries = 0;
    for (const TCube& p : primes) entries += std::uint64_t{1} << (n - p.LiteralCount());
    if (entries > kExactEntries) return false;

    // Literals first, then terms: K exceeds any number of terms a cover can have.
    const std::int64_t k = static_cast<std::int64_t>(primes.size()) + 1;
    TCoverSolution solution;
    if (!control.Expired()) {
        std::vector<int> index(std::size_t{1} << n, -1);
        int rows = 0;
        ForEachTrueRow(words, n, [&](std::uint64_t row) { index[row] = rows++; });
        TCoverProblem problem;
        problem.RowCount = rows;
        problem.ProgressUnit = k;
        problem.Columns.resize(primes.size());
        problem.Costs.resize(primes.size());
        for (std::size_t c = 0; c < primes.size(); ++c) {
            control.CheckCancel();
            const TCube& p = primes[c];
            problem.Costs[c] = p.LiteralCount() * k + 1;
            // Rows of the cube in ascending order: the free row bits counted through.
            const std::uint64_t base = CubeFirstRow(n, p);
            std::uint64_t free = 0;
            for (int j = 0; j < n; ++j)
                if (!((p.Mask >> j) & 1)) free |= std::uint64_t{1} << (n - 1 - j);
            std::vector<int>& column = problem.Columns[c];
            std::uint64_t sub = 0;
            do {
                column.push_back(index[base | sub]);
                sub = (sub - free) & free;
            } while (sub);
        }
        index.clear();
        index.shrink_to_fit();
        solution = SolveCover(problem, control);
    }
    form.Terms.clear();
    if (!solution.Columns.empty() && (solution.Proven || solution.Cost <= Cost(incumbent, k))) {
        for (int c : solution.Columns) form.Terms.push_back(primes[c]);
    } else {
        form.Terms = incumbent;
        solution.Proven = false;
    }
    form.Proven = solution.Proven;
    form.LowerBound = solution.Proven ? LiteralCount(form.Terms) : solution.LowerBound / k;
    if (!solution.Proven)
        form.LowerBound = std::max(form.LowerBound, LowerBound(words, n, control, essentials, form.Terms));
    Finish(form);
    return true;
}

}  // namespace

namespace {

// What a large answer still takes once the search stops (sorting its terms,
// the bound) comes out of the search's own time: an eighth of it, at most a
// quarter of a second.
TSearchControl WithReserve(const TSearchControl& control)
{
    TSearchControl inner = control;
    if (control.Deadline != TClock::time_point::max()) {
        const TClock::time_point now = TClock::now();
        const TClock::duration reserve = std::min<TClock::duration>(
            std::chrono::milliseconds(250), (std::max(control.Deadline, now) - now) / 8);
        inner.Deadline = control.Deadline - reserve;
    }
    return inner;
}

TMinimalForm Minimise(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control);

}  // namespace

TMinimalForm MinimalDnf(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control)
{
    return Minimise(words, n, WithReserve(control));
}

namespace {

TMinimalForm Minimise(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control)
{
    TMinimalForm form;
    const std::uint64_t trueRows = TrueRows(words);
    if (trueRows == 0) {
        form.Proven = true;
        return form;
    }
    if (trueRows == std::uint64_t{1} << n) {
        form.Terms.push_back(TCube{});
        form.Proven = true;
        return form;
    }
    if (TrueRowsIsolated(words, n)) {
        form.LowerBound = static_cast<std::int64_t>(trueRows) * n;
        PerfectForm(words, n, form);
        return form;
    }
    // At most a quarter of the time left goes to the essential primes.
    const TClock::time_point now = TClock::now();
    const TClock::time_point until =
        control.Deadline == TClock::time_point::max() ? control.Deadline
                                                      : now + (std::max(control.Deadline, now) - now) / 4;
    const TEssentialPrimes essentials = FindEssentialPrimes(words, n, control, until, kHeldEssentials);
    if (essentials.CoverAll) {
        form.Terms = essentials.Primes;
        form.LowerBound = essentials.Literals;
        Finish(form);
        return form;
    }
    std::vector<TCube> cover;
    try {
        cover = IrredundantCover(words, n, &control);
    } catch (const ESearchExpired&) {
        form.LowerBound = LowerBound(words, n, control, essentials, {});
        PerfectForm(words, n, form);
        return form;
    }
    // The answer has to be written before the deadline too (about 30 ns a
    // literal through the form writer): the passes leave it that time.
    TSearchControl passes = control;
    if (control.Deadline != TClock::time_point::max())
        passes.Deadline -= std::chrono::nanoseconds(30 * LiteralCount(cover));
    ExpandToPrimes(words, n, cover, &passes);
    MakeIrredundant(n, cover, &passes);
    // A first cover as short as the bound needs nothing more (a NAND's single literals).
    const std::int64_t quick = std::max<std::int64_t>(EssentialVariableCount(words, n), essentials.Literals);
    if (LiteralCount(cover) == quick) {
        form.Terms = std::move(cover);
        form.LowerBound = quick;
        Finish(form);
        return form;
    }
    if (Exact(words, n, control, cover, essentials, form)) return form;
    ImproveCover(words, n, cover, &passes);
    form.Terms = std::move(cover);
    form.LowerBound = LowerBound(words, n, passes, essentials, form.Terms);
    Finish(form);
    return form;
}

// Don't-cares: the terms are implicants of upper (the true rows and the
// don't-cares) that together cover the true rows of on.
TMinimalForm MinimiseIncomplete(const std::vector<std::uint64_t>& on, const std::vector<std::uint64_t>& upper, int n,
                                const TSearchControl& control)
{
    TMinimalForm form;
    if (TrueRows(on) == 0) {
        form.Proven = true;
        return form;
    }
    if (TrueRows(upper) == std::uint64_t{1} << n) {
        form.Terms.push_back(TCube{});
        form.Proven = true;
        return form;
    }
    std::vector<std::uint64_t> dontCare(on.size());
    for (std::size_t w = 0; w < on.size(); ++w) dontCare[w] = upper[w] & ~on[w];
    std::vector<TCube> cover;
    try {
        cover = IrredundantCover(on, upper, n, &control);
    } catch (const ESearchExpired&) {
        PerfectForm(on, n, form);
        form.Proven = false;
        form.LowerBound = 0;
        return form;
    }
    ExpandToPrimes(upper, n, cover, &control);
    MakeIrredundant(n, cover, &control, &dontCare);
    form.Terms = cover;
    form.LowerBound = 0;
    std::vector<TCube> primes;
    if (n <= kExactVariables && !control.Expired() && CollectPrimes(upper, n, kExactPrimes, primes, &control)) {
        std::vector<int> index(std::size_t{1} << n, -1);
        TCoverProblem problem;
        ForEachTrueRow(on, n, [&](std::uint64_t row) { index[row] = problem.RowCount++; });
        const std::int64_t k = static_cast<std::int64_t>(primes.size()) + 1;
        problem.ProgressUnit = k;
        std::vector<TCube> used;
        std::uint64_t entries = 0;
        for (const TCube& p : primes) {
            control.CheckCancel();
            std::vector<int> column;
            std::vector<std::uint64_t> painted(on.size(), 0);
            PaintCube(painted, n, p);
            for (std::size_t w = 0; w < painted.size(); ++w)
                for (std::uint64_t bits = painted[w] & on[w]; bits; bits &= bits - 1)
                    column.push_back(index[w * 64 + __builtin_ctzll(bits)]);
            entries += column.size();
            if (column.empty()) continue;
            problem.Columns.push_back(std::move(column));
            problem.Costs.push_back(p.LiteralCount() * k + 1);
            used.push_back(p);
        }
        if (entries <= kExactEntries) {
            const TCoverSolution solution = SolveCover(problem, control);
            if (!solution.Columns.empty() && (solution.Proven || solution.Cost <= Cost(cover, k))) {
                form.Terms.clear();
                for (int c : solution.Columns) form.Terms.push_back(used[c]);
            }
            form.Proven = solution.Proven;
            form.LowerBound = solution.Proven ? LiteralCount(form.Terms) : solution.LowerBound / k;
        }
    }
    if (!form.Proven)
        form.LowerBound = std::max<std::int64_t>(
            form.LowerBound, LiteralLowerBound(upper, n, form.Terms, &control, &dontCare,
                                               std::max(control.Deadline, TClock::now()) + kBoundGrace));
    Finish(form);
    return form;
}

}  // namespace

TDefinedRows SplitDontCares(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare)
{
    TDefinedRows rows;
    rows.On.resize(words.size());
    rows.Upper.resize(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        rows.On[w] = words[w] & ~dontCare[w];
        rows.Upper[w] = words[w] | dontCare[w];
        rows.Any |= dontCare[w] != 0;
    }
    return rows;
}

TMinimalForm MinimalDnf(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                        const TSearchControl& control)
{
    const TDefinedRows rows = SplitDontCares(words, dontCare);
    if (!rows.Any) return MinimalDnf(words, n, control);
    return MinimiseIncomplete(rows.On, rows.Upper, n, WithReserve(control));
}

TMinimalForm MinimalCnf(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                        const TSearchControl& control)
{
    // The clauses: the terms of the DNF of the false rows, the don't-cares free, every literal flipped.
    std::vector<std::uint64_t> negation(words.size());
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < words.size(); ++w) negation[w] = ~words[w] & ~dontCare[w] & used;
    TMinimalForm form = MinimalDnf(negation, dontCare, n, control);
    for (TCube& clause : form.Terms) clause.Positive = clause.Mask & ~clause.Positive;
    SortCubes(form.Terms);
    return form;
}

TMinimalForm MinimalCnf(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control)
{
    // The clauses are the terms of the negation's minimal DNF, every literal flipped.
    std::vector<std::uint64_t> negation(words.size());
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < words.size(); ++w) negation[w] = ~words[w] & used;
    TMinimalForm form = MinimalDnf(negation, n, control);
    for (TCube& clause : form.Terms) clause.Positive = clause.Mask & ~clause.Positive;
    SortCubes(form.Terms);
    return form;
}

TMinimalForm MinimalDnf(const TTruthTable& table, const TSearchControl& control)
{
    return MinimalDnf(table.ResultWords(), table.VariableCount(), control);
}

TMinimalForm MinimalCnf(const TTruthTable& table, const TSearchControl& control)
{
    return MinimalCnf(table.ResultWords(), table.VariableCount(), control);
}

TMinimalForm MinimalForm(TFormKind kind, const TPartialFunction& function, const TSearchControl& control)
{
    if (kind == TFormKind::Anf) throw std::invalid_argument("MinimalForm: a DNF or a CNF");
    const bool cnf = kind == TFormKind::Cnf;
    const TTruthTable& table = *function.Table;
    if (!function.HasDontCares()) return cnf ? MinimalCnf(table, control) : MinimalDnf(table, control);
    return cnf ? MinimalCnf(table.ResultWords(), function.DontCare, table.VariableCount(), control)
               : MinimalDnf(table.ResultWords(), function.DontCare, table.VariableCount(), control);
}
