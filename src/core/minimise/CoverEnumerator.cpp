#include "minimise/CoverEnumerator.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <optional>

#include "analysis/PartialFunction.h"
#include "minimise/CubeOrder.h"
#include "minimise/CubeRows.h"
#include "minimise/Essentials.h"
#include "minimise/Minimizer.h"
#include "minimise/PrimeImplicants.h"

namespace {

bool FormLess(const std::vector<TCube>& a, const std::vector<TCube>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), CubeLess);
}

struct TTimeUp {};

constexpr std::uint64_t kWorkBetweenChecks = std::uint64_t{1} << 18;
// Past this many prime-row pairs outside the essential primes a list is not made.
constexpr std::uint64_t kListedEntries = std::uint64_t{1} << 24;

// The cover problem of a list: the essential primes aside (in every form,
// their rows covered), the other primes over the rows left, each row an index.
struct TCoverRows {
    std::vector<TCube> Fixed, Primes;
    std::vector<std::vector<int>> RowsOf;
    int Rows = 0;
    bool TooLarge = false;
};

TCoverRows CoverRows(const std::vector<std::uint64_t>& words, int n, const std::vector<TCube>& primes,
                     const TSearchControl& control)
{
    TCoverRows problem;
    // Rows covered once and more than once, as two bit planes: a prime with a
    // row covered once is essential.
    std::vector<std::uint64_t> once(words.size(), 0), twice(words.size(), 0);
    for (const TCube& p : primes) {
        control.CheckCancel();
        ForEachCubeWord(n, p, [&](std::uint64_t w, std::uint64_t bits) {
            twice[w] |= once[w] & bits;
            once[w] |= bits;
        });
    }
    // Only a row to cover makes a prime essential, never a don't-care row.
    for (std::size_t w = 0; w < words.size(); ++w) once[w] &= ~twice[w] & words[w];
    twice.clear();
    twice.shrink_to_fit();
    std::vector<std::uint64_t> left = words;
    std::vector<const TCube*> others;
    for (const TCube& p : primes) {
        bool essential = false;
        ForEachCubeWord(n, p, [&](std::uint64_t w, std::uint64_t bits) { essential |= (once[w] & bits) != 0; });
        if (essential)
            problem.Fixed.push_back(p);
        else
            others.push_back(&p);
    }
    once.clear();
    once.shrink_to_fit();
    for (const TCube& p : problem.Fixed)
        ForEachCubeWord(n, p, [&](std::uint64_t w, std::uint64_t bits) { left[w] &= ~bits; });
    // A row's index: the rows left before its word, then those before it in the word.
    std::vector<std::uint32_t> before(words.size() + 1, 0);
    for (std::size_t w = 0; w < words.size(); ++w)
        before[w + 1] = before[w] + static_cast<std::uint32_t>(__builtin_popcountll(left[w]));
    problem.Rows = static_cast<int>(before.back());
    std::uint64_t entries = 0;
    for (const TCube* p : others) {
        control.CheckCancel();
        std::vector<int> rows;
        ForEachCubeWord(n, *p, [&](std::uint64_t w, std::uint64_t bits) {
            for (std::uint64_t b = left[w] & bits; b; b &= b - 1)
                rows.push_back(static_cast<int>(before[w] + __builtin_popcountll(left[w] & ((b & -b) - 1))));
        });
        // A prime with no row left is redundant beside the essential ones.
        if (rows.empty()) continue;
        entries += rows.size();
        if (entries > kListedEntries) {
            problem.TooLarge = true;
            return problem;
        }
        problem.Primes.push_back(*p);
        problem.RowsOf.push_back(std::move(rows));
    }
    return problem;
}

// Depth first over the covers: an uncovered row with the fewest candidates
// is covered by each of them in turn, the earlier candidates of that row
// excluded in the later branches, so that every cover comes once; a branch
// in which a chosen prime has no row of its own left is dropped (it can only
// lose rows), and one that passes the cost limit.
class TEnumeration {
public:
    // fixed: the primes in every form (the essential ones), whose rows are left out.
    TEnumeration(const std::vector<TCube>& primes, int rows, const std::vector<std::vector<int>>& rowsOf,
                 const std::vector<TCube>& fixed, std::int64_t costLimit, std::int64_t k, std::size_t cap,
                 const TSearchControl& control)
        : FPrimes(primes), FRowsOf(rowsOf), FFixed(fixed), FCostLimit(costLimit), FK(k), FCap(cap), FControl(control),
          FColumnsOf(rows), FCovered(rows, 0), FState(primes.size(), 0), FStamp(primes.size(), 0)
    {
        for (int c = 0; c < static_cast<int>(primes.size()); ++c)
            for (int r : rowsOf[c]) FColumnsOf[r].push_back(c);
        FUncovered = rows;
    }

    void Run(TCoverList& list)
    {
        try {
            Node();
            list.Complete = true;
        } catch (const TTimeUp&) {
            list.Complete = false;
        }
        std::sort(FForms.begin(), FForms.end(), FormLess);
        list.Forms = std::move(FForms);
        list.Count = FCount;
    }

private:
    const std::vector<TCube>& FPrimes;
    const std::vector<std::vector<int>>& FRowsOf;
    const std::vector<TCube>& FFixed;
    const std::int64_t FCostLimit, FK;
    const std::size_t FCap;
    const TSearchControl& FControl;
    std::vector<std::vector<int>> FColumnsOf;
    std::vector<int> FCovered;
    std::vector<signed char> FState;  // 1 chosen, -1 excluded
    std::vector<unsigned> FStamp;     // a candidate of a row counted in this node's bound
    unsigned FStampNow = 0;
    std::vector<int> FChosen;
    int FUncovered = 0;
    std::int64_t FCost = 0;
    std::uint64_t FCount = 0, FWork = 0;
    std::vector<std::vector<TCube>> FForms;  // a max-heap by FormLess of the first cap forms

    std::int64_t CostOf(int c) const { return FPrimes[c].LiteralCount() * FK + 1; }

    void Choose(int c, int delta)
    {
        FState[c] = delta > 0 ? 1 : 0;
        for (int r : FRowsOf[c]) {
            if (delta > 0 && FCovered[r]++ == 0) --FUncovered;
            if (delta < 0 && --FCovered[r] == 0) ++FUncovered;
        }
        FCost += delta * CostOf(c);
        if (delta > 0)
            FChosen.push_back(c);
        else
            FChosen.pop_back();
    }

    bool EveryChosenHasARowOfItsOwn() const
    {
        for (int c : FChosen) {
            bool own = false;
            for (int r : FRowsOf[c])
                if (FCovered[r] == 1) {
                    own = true;
                    break;
                }
            if (!own) return false;
        }
        return true;
    }

    void Leaf()
    {
        ++FCount;
        std::vector<TCube> form = FFixed;
        for (int c : FChosen) form.push_back(FPrimes[c]);
        SortCubes(form);
        if (FForms.size() < FCap) {
            FForms.push_back(std::move(form));
            std::push_heap(FForms.begin(), FForms.end(), FormLess);
        } else if (FCap > 0 && FormLess(form, FForms.front())) {
            std::pop_heap(FForms.begin(), FForms.end(), FormLess);
            FForms.back() = std::move(form);
            std::push_heap(FForms.begin(), FForms.end(), FormLess);
        }
    }

    void Node()
    {
        // A node scans every row: the clock is read by the work done, not by the nodes.
        FWork += FChosen.size() + 1;
        if (FWork >= kWorkBetweenChecks) {
            FWork = 0;
            FControl.CheckCancel();
            if (FControl.Expired()) throw TTimeUp{};
            FControl.Report({TSearchPhase::Cover, FCount, -1, -1});
        }
        if (!EveryChosenHasARowOfItsOwn() || FCost > FCostLimit) return;
        if (FUncovered == 0) {
            Leaf();
            return;
        }
        // A candidate is a column neither chosen nor excluded that the cost
        // limit still affords. Rows no two of which share a candidate need a
        // column each: their cheapest candidates bound what is left to pay.
        const std::int64_t budget = FCostLimit - FCost;
        const unsigned stamp = ++FStampNow;
        std::int64_t bound = 0;
        int row = -1;
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        for (int r = 0; r < static_cast<int>(FCovered.size()); ++r) {
            if (FCovered[r]) continue;
            std::size_t free = 0;
            bool independent = true;
            std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
            FWork += FColumnsOf[r].size() + 1;
            for (int c : FColumnsOf[r]) {
                if (FState[c] != 0 || CostOf(c) > budget) continue;
                ++free;
                independent = independent && FStamp[c] != stamp;
                cheapest = std::min(cheapest, CostOf(c));
            }
            if (free == 0) return;
            if (independent) {
                bound += cheapest;
                if (bound > budget) return;
                for (int c : FColumnsOf[r])
                    if (FState[c] == 0) FStamp[c] = stamp;
            }
            if (free < fewest) {
                fewest = free;
                row = r;
            }
        }
        std::vector<int> excluded;
        for (int c : FColumnsOf[row]) {
            if (FState[c] != 0 || CostOf(c) > budget) continue;
            Choose(c, +1);
            Node();
            Choose(c, -1);
            FState[c] = -1;
            excluded.push_back(c);
        }
        for (int c : excluded) FState[c] = 0;
    }
};

void Flip(std::vector<TCube>& terms)
{
    for (TCube& clause : terms) clause.Positive = clause.Mask & ~clause.Positive;
    SortCubes(terms);
}

std::uint64_t TrueRows(const std::vector<std::uint64_t>& words)
{
    std::uint64_t count = 0;
    for (std::uint64_t w : words) count += __builtin_popcountll(w);
    return count;
}

// The list over the primes of upper covering the rows of on (the same words
// for a fully defined function).
template <class TMinimal>
TCoverList ListOver(const std::vector<std::uint64_t>& on, const std::vector<std::uint64_t>& upper, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control, const TMinimal& minimal)
{
    TCoverList list;
    std::int64_t costLimit = std::numeric_limits<std::int64_t>::max();
    std::vector<TCube> primes;
    if (!CollectPrimes(upper, n, kListedPrimes, primes, &control)) {
        if (kind == TCoverKind::Irredundant) {
            list.TooManyPrimes = true;
            return list;
        }
    }
    const std::int64_t k = static_cast<std::int64_t>(primes.size()) + 1;
    TMinimalForm form;
    // Not proven, or too large to list the forms: the one form, as mdnf gives it.
    const auto theOneForm = [&] {
        list.Proven = form.Proven;
        list.Count = 1;
        list.Complete = false;
        list.Perfect = form.Perfect;
        if (!form.Perfect && cap > 0) list.Forms.push_back(form.Terms);
    };
    if (kind == TCoverKind::Minimal) {
        form = minimal();
        list.Literals = form.Literals;
        list.LowerBound = form.LowerBound;
        if (!form.Proven || primes.empty()) {
            theOneForm();
            return list;
        }
        costLimit = form.Literals * k + static_cast<std::int64_t>(form.Terms.size());
    }
    const TCoverRows problem = CoverRows(on, n, primes, control);
    if (problem.TooLarge) {
        if (kind == TCoverKind::Irredundant)
            list.TooManyPrimes = true;
        else
            theOneForm();
        return list;
    }
    for (const TCube& p : problem.Fixed) costLimit -= p.LiteralCount() * k + 1;
    TEnumeration(problem.Primes, problem.Rows, problem.RowsOf, problem.Fixed, costLimit, k, cap, control).Run(list);
    // Cut before the first: the minimum found is one of the forms.
    if (kind == TCoverKind::Minimal && list.Count == 0) {
        list.Count = 1;
        if (cap > 0) list.Forms.push_back(form.Terms);
    }
    return list;
}

}  // namespace

TCoverList ListDnfs(const std::vector<std::uint64_t>& words, int n, TCoverKind kind, std::size_t cap,
                    const TSearchControl& control, const TMinimalForm* minimum)
{
    TCoverList list;
    const std::uint64_t trueRows = TrueRows(words);
    const auto minimal = [&] { return minimum ? *minimum : MinimalDnf(words, n, control); };
    // The constants and the parities have one form, irredundant and minimal.
    if (trueRows == 0 || trueRows == std::uint64_t{1} << n || TrueRowsIsolated(words, n)) {
        const TMinimalForm form = minimal();
        list.Count = 1;
        list.Complete = true;
        list.Literals = list.LowerBound = form.Literals;
        list.Perfect = form.Perfect;
        if (!form.Perfect && cap > 0) list.Forms.push_back(form.Terms);
        return list;
    }
    return ListOver(words, words, n, kind, cap, control, minimal);
}

TCoverList ListCnfs(const std::vector<std::uint64_t>& words, int n, TCoverKind kind, std::size_t cap,
                    const TSearchControl& control, const TMinimalForm* minimum)
{
    std::vector<std::uint64_t> negation(words.size());
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < words.size(); ++w) negation[w] = ~words[w] & used;
    // The minimal CNF's clauses are the terms of the negation's minimal DNF, every literal flipped.
    std::optional<TMinimalForm> dnf;
    if (minimum) {
        dnf = *minimum;
        Flip(dnf->Terms);
    }
    TCoverList list = ListDnfs(negation, n, kind, cap, control, dnf ? &*dnf : nullptr);
    for (std::vector<TCube>& form : list.Forms) Flip(form);
    std::sort(list.Forms.begin(), list.Forms.end(), FormLess);
    return list;
}

TCoverList ListDnfs(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control, const TMinimalForm* minimum)
{
    const TDefinedRows rows = SplitDontCares(words, dontCare);
    if (!rows.Any) return ListDnfs(words, n, kind, cap, control, minimum);
    if (TrueRows(rows.On) == 0) {
        // 0 wherever defined: the empty form alone, irredundant and minimal.
        TCoverList list;
        list.Count = 1;
        list.Complete = true;
        if (cap > 0) list.Forms.emplace_back();
        return list;
    }
    const auto minimal = [&] { return minimum ? *minimum : MinimalDnf(words, dontCare, n, control); };
    return ListOver(rows.On, rows.Upper, n, kind, cap, control, minimal);
}

TCoverList ListCnfs(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control, const TMinimalForm* minimum)
{
    std::vector<std::uint64_t> negation(words.size());
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < words.size(); ++w) negation[w] = ~words[w] & ~dontCare[w] & used;
    std::optional<TMinimalForm> dnf;
    if (minimum) {
        dnf = *minimum;
        Flip(dnf->Terms);
    }
    TCoverList list = ListDnfs(negation, dontCare, n, kind, cap, control, dnf ? &*dnf : nullptr);
    for (std::vector<TCube>& form : list.Forms) Flip(form);
    std::sort(list.Forms.begin(), list.Forms.end(), FormLess);
    return list;
}

TCoverList ListForms(TFormKind kind, const TPartialFunction& function, TCoverKind coverKind, std::size_t cap,
                     const TSearchControl& control, const TMinimalForm* minimum)
{
    if (kind == TFormKind::Anf) throw std::invalid_argument("ListForms: DNFs or CNFs");
    const bool cnf = kind == TFormKind::Cnf;
    const std::vector<std::uint64_t>& words = function.Table->ResultWords();
    const int n = function.VariableCount();
    if (!function.HasDontCares())
        return cnf ? ListCnfs(words, n, coverKind, cap, control, minimum) : ListDnfs(words, n, coverKind, cap, control, minimum);
    return cnf ? ListCnfs(words, function.DontCare, n, coverKind, cap, control, minimum)
               : ListDnfs(words, function.DontCare, n, coverKind, cap, control, minimum);
}
