#include "minimise/CoverEnumerator.h"

#include <algorithm>
#include <limits>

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

// Depth first over the covers: an uncovered row with the fewest candidates
// is covered by each of them in turn, the earlier candidates of that row
// excluded in the later branches, so that every cover comes once; a branch
// in which a chosen prime has no row of its own left is dropped (it can only
// lose rows), and one that passes the cost limit.
class TEnumeration {
public:
    TEnumeration(const std::vector<TCube>& primes, int rows, const std::vector<std::vector<int>>& rowsOf,
                 std::int64_t costLimit, std::int64_t k, std::size_t cap, const TSearchControl& control)
        : FPrimes(primes), FRowsOf(rowsOf), FCostLimit(costLimit), FK(k), FCap(cap), FControl(control),
          FColumnsOf(rows), FCovered(rows, 0), FState(primes.size(), 0), FMark(primes.size(), 0)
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
    const std::int64_t FCostLimit, FK;
    const std::size_t FCap;
    const TSearchControl& FControl;
    std::vector<std::vector<int>> FColumnsOf;
    std::vector<int> FCovered;
    std::vector<signed char> FState;  // 1 chosen, -1 excluded
    std::vector<std::uint32_t> FMark;  // IndependentRowsBound's: FStamp on the candidates of the rows taken
    std::uint32_t FStamp = 0;
    std::vector<int> FChosen;
    int FUncovered = 0;
    std::int64_t FCost = 0;
    std::uint64_t FCount = 0, FNodes = 0;
    std::vector<std::vector<TCube>> FForms;  // a max-heap by FormLess of the first cap forms

    std::int64_t CostOf(int c) const { return FPrimes[c].LiteralCount() * FK + 1; }

    // Uncovered rows no two of which share a free candidate each need a prime
    // of their own: the sum of their cheapest candidates is a bound on what is
    // still to pay. The rows are taken greedily, fewest candidates first.
    std::int64_t IndependentRowsBound()
    {
        ++FStamp;
        std::int64_t sum = 0;
        for (int r = 0; r < static_cast<int>(FCovered.size()); ++r) {
            if (FCovered[r]) continue;
            bool shared = false;
            std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
            for (int c : FColumnsOf[r])
                if (FState[c] == 0) {
                    shared = shared || FMark[c] == FStamp;
                    cheapest = std::min(cheapest, CostOf(c));
                }
            if (shared || cheapest == std::numeric_limits<std::int64_t>::max()) continue;
            for (int c : FColumnsOf[r])
                if (FState[c] == 0) FMark[c] = FStamp;
            sum += cheapest;
        }
        return sum;
    }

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
        std::vector<TCube> form;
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
        if ((++FNodes & 1023) == 0) {
            FControl.CheckCancel();
            if (FControl.Expired()) throw TTimeUp{};
        }
        if (!EveryChosenHasARowOfItsOwn() || FCost > FCostLimit) return;
        if (FUncovered == 0) {
            Leaf();
            return;
        }
        int row = -1;
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        // Every uncovered row costs at least its cheapest free candidate more.
        std::int64_t bound = 0;
        for (int r = 0; r < static_cast<int>(FCovered.size()); ++r) {
            if (FCovered[r]) continue;
            std::size_t free = 0;
            std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
            for (int c : FColumnsOf[r])
                if (FState[c] == 0) {
                    ++free;
                    cheapest = std::min(cheapest, CostOf(c));
                }
            if (free < fewest) {
                fewest = free;
                row = r;
            }
            if (free) bound = std::max(bound, cheapest);
        }
        if (fewest == 0 || FCost + bound > FCostLimit) return;
        if (FCostLimit < std::numeric_limits<std::int64_t>::max() && FCost + IndependentRowsBound() > FCostLimit) return;
        std::vector<int> excluded;
        for (int c : FColumnsOf[row]) {
            if (FState[c] != 0) continue;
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

// The enumeration over primes of the rows set in on (the true rows; with
// don't-cares the primes are those of f ∨ d and on the defined true rows).
void EnumerateCovers(const std::vector<TCube>& primes, const std::vector<std::uint64_t>& on, int n,
                     std::int64_t costLimit, std::int64_t k, std::size_t cap, const TSearchControl& control,
                     TCoverList& list)
{
    std::vector<int> index(std::size_t{1} << n, -1);
    int rows = 0;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
        if ((on[row >> 6] >> (row & 63)) & 1) index[row] = rows++;
    std::vector<std::vector<int>> rowsOf(primes.size());
    for (std::size_t c = 0; c < primes.size(); ++c) {
        std::vector<std::uint64_t> painted(on.size(), 0);
        PaintCube(painted, n, primes[c]);
        for (std::size_t w = 0; w < painted.size(); ++w)
            for (std::uint64_t bits = painted[w] & on[w]; bits; bits &= bits - 1)
                rowsOf[c].push_back(index[w * 64 + __builtin_ctzll(bits)]);
    }
    TEnumeration(primes, rows, rowsOf, costLimit, k, cap, control).Run(list);
}

// A list of minimal forms cut by the time before it met one still holds the
// proven minimum the search gave.
void KeepTheMinimum(const TMinimalForm& form, std::size_t cap, TCoverList& list)
{
    if (list.Complete || !list.Forms.empty() || cap == 0)
        return;
    list.Forms.push_back(form.Terms);
    list.Count = std::max<std::uint64_t>(list.Count, 1);
}

}  // namespace

TCoverList ListDnfs(const std::vector<std::uint64_t>& words, int n, TCoverKind kind, std::size_t cap,
                    const TSearchControl& control)
{
    TCoverList list;
    const std::uint64_t trueRows = TrueRows(words);
    // The constants and the parities have one form, irredundant and minimal.
    if (trueRows == 0 || trueRows == std::uint64_t{1} << n || TrueRowsIsolated(words, n)) {
        const TMinimalForm form = MinimalDnf(words, n, control);
        list.Count = 1;
        list.Complete = true;
        list.Literals = list.LowerBound = form.Literals;
        list.Perfect = form.Perfect;
        if (!form.Perfect && cap > 0) list.Forms.push_back(form.Terms);
        return list;
    }
    std::int64_t costLimit = std::numeric_limits<std::int64_t>::max();
    std::vector<TCube> primes;
    if (!CollectPrimes(words, n, kListedPrimes, primes, &control)) {
        if (kind == TCoverKind::Irredundant) {
            list.TooManyPrimes = true;
            return list;
        }
    }
    const std::int64_t k = static_cast<std::int64_t>(primes.size()) + 1;
    if (kind == TCoverKind::Minimal) {
        const TMinimalForm form = MinimalDnf(words, n, control);
        list.Literals = form.Literals;
        list.LowerBound = form.LowerBound;
        if (!form.Proven || primes.empty()) {
            // Not proven, or too many primes to list the forms: the one form, as mdnf gives it.
            list.Proven = form.Proven;
            list.Count = 1;
            list.Complete = false;
            list.Perfect = form.Perfect;
            if (!form.Perfect && cap > 0) list.Forms.push_back(form.Terms);
            return list;
        }
        costLimit = form.Literals * k + static_cast<std::int64_t>(form.Terms.size());
        EnumerateCovers(primes, words, n, costLimit, k, cap, control, list);
        KeepTheMinimum(form, cap, list);
        return list;
    }
    EnumerateCovers(primes, words, n, costLimit, k, cap, control, list);
    return list;
}

TCoverList ListDnfs(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control)
{
    std::vector<std::uint64_t> on(words.size()), upper(words.size());
    bool any = false;
    for (std::size_t w = 0; w < words.size(); ++w) {
        on[w] = words[w] & ~dontCare[w];
        upper[w] = words[w] | dontCare[w];
        any |= dontCare[w] != 0;
    }
    if (!any) return ListDnfs(words, n, kind, cap, control);
    TCoverList list;
    if (TrueRows(on) == 0) {
        // 0 wherever defined: the empty form alone, irredundant and minimal.
        list.Count = 1;
        list.Complete = true;
        if (cap > 0) list.Forms.emplace_back();
        return list;
    }
    std::int64_t costLimit = std::numeric_limits<std::int64_t>::max();
    std::vector<TCube> primes;
    if (!CollectPrimes(upper, n, kListedPrimes, primes, &control) && kind == TCoverKind::Irredundant) {
        list.TooManyPrimes = true;
        return list;
    }
    const std::int64_t k = static_cast<std::int64_t>(primes.size()) + 1;
    if (kind == TCoverKind::Minimal) {
        const TMinimalForm form = MinimalDnf(words, dontCare, n, control);
        list.Literals = form.Literals;
        list.LowerBound = form.LowerBound;
        if (!form.Proven || primes.empty()) {
            list.Proven = form.Proven;
            list.Count = 1;
            list.Complete = false;
            list.Perfect = form.Perfect;
            if (!form.Perfect && cap > 0) list.Forms.push_back(form.Terms);
            return list;
        }
        costLimit = form.Literals * k + static_cast<std::int64_t>(form.Terms.size());
        EnumerateCovers(primes, on, n, costLimit, k, cap, control, list);
        KeepTheMinimum(form, cap, list);
        return list;
    }
    EnumerateCovers(primes, on, n, costLimit, k, cap, control, list);
    return list;
}

TCoverList ListCnfs(const std::vector<std::uint64_t>& words, int n, TCoverKind kind, std::size_t cap,
                    const TSearchControl& control)
{
    std::vector<std::uint64_t> negation(words.size());
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < words.size(); ++w) negation[w] = ~words[w] & used;
    TCoverList list = ListDnfs(negation, n, kind, cap, control);
    for (std::vector<TCube>& form : list.Forms) Flip(form);
    std::sort(list.Forms.begin(), list.Forms.end(), FormLess);
    return list;
}

TCoverList ListCnfs(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control)
{
    std::vector<std::uint64_t> negation(words.size());
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < words.size(); ++w) negation[w] = ~words[w] & ~dontCare[w] & used;
    TCoverList list = ListDnfs(negation, dontCare, n, kind, cap, control);
    for (std::vector<TCube>& form : list.Forms) Flip(form);
    std::sort(list.Forms.begin(), list.Forms.end(), FormLess);
    return list;
}
