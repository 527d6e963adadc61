#include "minimise/CoverPasses.h"

#include <algorithm>
#include <limits>

#include "minimise/CubeOrder.h"
#include "minimise/CubeRows.h"
#include "minimise/SearchControl.h"

namespace {

bool RowValue(const std::vector<std::uint64_t>& words, std::uint64_t row) { return (words[row >> 6] >> (row & 63)) & 1; }

}  // namespace

std::int64_t LiteralCount(const std::vector<TCube>& cover)
{
    std::int64_t literals = 0;
    for (const TCube& cube : cover) literals += cube.LiteralCount();
    return literals;
}

void ExpandToPrimes(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover,
                    const TSearchControl* control, int first)
{
    std::size_t done = 0;
    // Words read since the clock was last looked at.
    std::uint64_t work = 0;
    for (TCube& cube : cover) {
        // Checked every 4096 terms or 2^22 words read (milliseconds), so that
        // a small cover is never cut.
        if (control && ((++done & 4095) == 0 || work >= (std::uint64_t{1} << 22))) {
            work = 0;
            control->CheckCancel();
            if (control->Expired()) break;
        }
        for (int k = 0; k < n; ++k) {
            const std::uint32_t bit = 1u << ((first + k) % n);
            if (!(cube.Mask & bit)) continue;
            // The cube is an implicant: the wider one is when its other half is.
            const TCube mirror{cube.Mask, cube.Positive ^ bit};
            work += std::uint64_t{1} << __builtin_popcountll(CubeWords(n, mirror).FreeWord);
            if (CubeInside(words, n, mirror)) cube = TCube{cube.Mask & ~bit, cube.Positive & ~bit};
        }
    }
    SortCubes(cover);
    cover.erase(std::unique(cover.begin(), cover.end()), cover.end());
}

namespace {

template <typename TVisit>
void ForEachRow(int n, const TCube& cube, TVisit visit)
{
    const std::uint64_t base = CubeFirstRow(n, cube);
    std::uint64_t free = 0;
    for (int j = 0; j < n; ++j)
        if (!((cube.Mask >> j) & 1)) free |= std::uint64_t{1} << (n - 1 - j);
    std::uint64_t sub = 0;
    do {
        visit(base | sub);
        sub = (sub - free) & free;
    } while (sub);
}

// The smallest cube of the rows of cube counted once (its own rows):
// the bits they all agree on, as ones and as zeros. False when it has none.
template <typename TCount>
bool ShrinkToOwnRows(int n, const TCube& cube, const std::vector<TCount>& count, TCube& smaller)
{
    const std::uint64_t all = (std::uint64_t{1} << n) - 1;
    std::uint64_t ones = all, zeros = all;
    bool own = false;
    ForEachRow(n, cube, [&](std::uint64_t row) {
        if (count[row] != 1) return;
        own = true;
        ones &= row;
        zeros &= ~row;
    });
    if (!own) return false;
    smaller = TCube{};
    for (int j = 0; j < n; ++j) {
        const std::uint64_t bit = std::uint64_t{1} << (n - 1 - j);
        if ((ones | zeros) & bit) {
            smaller.Mask |= 1u << j;
            if (ones & bit) smaller.Positive |= 1u << j;
        }
    }
    return true;
}

}  // namespace

namespace {

// A count per row, bit-sliced: plane p of a word holds bit p of the counts
// of its 64 rows, so that a large term (a near-constant function's) is
// counted a word at a time. A count that would pass its maximum stops there
// and is no longer trusted: a term through it is kept, so every other count
// stays exact and every drop safe. Ignored rows are not counted and never
// keep a term.
template <int kPlanes>
void DropRedundant(int n, const std::vector<TCube>& order, std::vector<char>& dropped, const TSearchControl* control,
                   const std::vector<std::uint64_t>* ignored)
{
    const std::size_t words = n <= 6 ? 1 : std::size_t{1} << (n - 6);
    std::vector<std::uint64_t> planes(words * kPlanes, 0);
    std::vector<std::uint64_t> saturated(words, 0);
    auto ignoredAt = [&](std::uint64_t w) { return ignored ? (*ignored)[w] : 0; };
    // The clock is read every 2^20 words visited and every 4096 terms.
    std::uint64_t work = 0;
    auto cut = [&](std::size_t i, std::uint64_t spanned) {
        work += spanned;
        if (!control || ((i & 4095) != 0 && work < (std::uint64_t{1} << 20))) return false;
        work = 0;
        control->CheckCancel();
        return i > 0 && control->Expired();
    };
    std::vector<TCubeWords> spans(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        spans[i] = CubeWords(n, order[i]);
        // Cut while counting, nothing is dropped: the cover stays as it was.
        if (cut(i, std::uint64_t{1} << __builtin_popcountll(spans[i].FreeWord))) return;
        ForEachCubeWord(spans[i], [&](std::uint64_t w, std::uint64_t rows) {
            std::uint64_t* count = &planes[w * kPlanes];
            std::uint64_t carry = rows & ~saturated[w] & ~ignoredAt(w);
            for (int p = 0; p < kPlanes && carry; ++p) {
                const std::uint64_t next = count[p] & carry;
                count[p] ^= carry;
                carry = next;
            }
            if (carry) {
                for (int p = 0; p < kPlanes; ++p) count[p] |= carry;
                saturated[w] |= carry;
            }
            return true;
        });
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (cut(i, std::uint64_t{1} << __builtin_popcountll(spans[i].FreeWord))) break;
        const bool redundant = ForEachCubeWord(spans[i], [&](std::uint64_t w, std::uint64_t rows) {
            if (saturated[w] & rows) return false;
            const std::uint64_t* count = &planes[w * kPlanes];
            std::uint64_t twice = ignoredAt(w);
            for (int p = 1; p < kPlanes && (twice & rows) != rows; ++p) twice |= count[p];
            return (twice & rows) == rows;
        });
        if (!redundant) continue;
        dropped[i] = 1;
        ForEachCubeWord(spans[i], [&](std::uint64_t w, std::uint64_t rows) {
            std::uint64_t* count = &planes[w * kPlanes];
            std::uint64_t borrow = rows & ~ignoredAt(w);
            for (int p = 0; p < kPlanes && borrow; ++p) {
                const std::uint64_t next = ~count[p] & borrow;
                count[p] ^= borrow;
                borrow = next;
            }
            return true;
        });
    }
}

}  // namespace

void MakeIrredundant(int n, std::vector<TCube>& cover, const TSearchControl* control,
                     const std::vector<std::uint64_t>* ignored)
{
    if (control && cover.size() > 4096 && control->Expired()) return;
    std::vector<TCube> order = cover;
    SortCubes(order, true);
    std::vector<char> dropped(order.size(), 0);
    // Sixteen bits a row up to 24 variables (no real cover puts 65,535 terms
    // through one row), eight beyond (64 MiB at 26).
    if (n <= 24)
        DropRedundant<16>(n, order, dropped, control, ignored);
    else
        DropRedundant<8>(n, order, dropped, control, ignored);
    cover.clear();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!dropped[i]) cover.push_back(order[i]);
    SortCubes(cover);
}

void ReduceCover(int n, std::vector<TCube>& cover, const TSearchControl* control)
{
    SortCubes(cover, true);
    std::vector<std::uint32_t> count(std::size_t{1} << n, 0);
    for (const TCube& cube : cover) ForEachRow(n, cube, [&](std::uint64_t row) { ++count[row]; });
    std::vector<TCube> reduced;
    for (std::size_t i = 0; i < cover.size(); ++i) {
        const TCube& cube = cover[i];
        if (control) {
            control->CheckCancel();
            // Cut short, the terms not yet reduced stay as they were.
            if (i > 0 && (i & 4095) == 0 && control->Expired()) {
                reduced.insert(reduced.end(), cover.begin() + i, cover.end());
                break;
            }
        }
        TCube smaller;
        if (!ShrinkToOwnRows(n, cube, count, smaller)) {
            ForEachRow(n, cube, [&](std::uint64_t row) { --count[row]; });
            continue;
        }
        // Rows it gives up are covered by others (their count was above one).
        ForEachRow(n, cube, [&](std::uint64_t row) {
            bool kept = true;
            for (int j = 0; j < n && kept; ++j)
                if ((smaller.Mask >> j) & 1)
                    kept = ((row >> (n - 1 - j)) & 1) == ((smaller.Positive >> j) & 1);
            if (!kept) --count[row];
        });
        reduced.push_back(smaller);
    }
    cover = std::move(reduced);
}

namespace {

bool CubeWithin(const TCube& small, const TCube& big)
{
    return (small.Mask & big.Mask) == big.Mask && ((small.Positive ^ big.Positive) & big.Mask) == 0;
}

}  // namespace

bool LastGasp(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover, const TSearchControl* control,
              int first)
{
    auto cut = [&](std::size_t i) {
        if (!control || (i & 255) != 0) return false;
        control->CheckCancel();
        return i > 0 && (i & 4095) == 0 && control->Expired();
    };
    // Counts saturate: a saturated row is never taken for a term's own.
    std::vector<std::uint16_t> count(std::size_t{1} << n, 0);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        if (cut(i)) return false;
        ForEachRow(n, cover[i], [&](std::uint64_t row) { count[row] += count[row] != std::numeric_limits<std::uint16_t>::max(); });
    }
    // Each term shrunk to the smallest cube of its own rows, against all the
    // others unshrunk (so the shrunk terms together need not cover f).
    std::vector<TCube> reduced;
    for (std::size_t i = 0; i < cover.size(); ++i) {
        if (cut(i)) return false;
        TCube smaller;
        if (!ShrinkToOwnRows(n, cover[i], count, smaller)) continue;
        if (smaller != cover[i]) reduced.push_back(smaller);
    }
    count.clear();
    count.shrink_to_fit();
    std::vector<TCube> widened = reduced;
    ExpandToPrimes(words, n, widened, control, first);
    if (control && control->Expired()) return false;
    // The shrunk terms by their first row, to find those inside a prime.
    std::vector<std::int32_t> head(std::size_t{1} << n, -1), next(reduced.size(), -1);
    for (std::size_t i = 0; i < reduced.size(); ++i) {
        std::int32_t& h = head[CubeFirstRow(n, reduced[i])];
        next[i] = h;
        h = static_cast<std::int32_t>(i);
    }
    std::vector<TCube> added;
    for (std::size_t k = 0; k < widened.size(); ++k) {
        if (cut(k)) return false;
        const TCube& prime = widened[k];
        int inside = 0;
        ForEachRow(n, prime, [&](std::uint64_t row) {
            for (std::int32_t i = head[row]; i >= 0 && inside < 2; i = next[i]) inside += CubeWithin(reduced[i], prime);
        });
        if (inside >= 2) added.push_back(prime);
    }
    if (added.empty()) return false;
    cover.insert(cover.end(), added.begin(), added.end());
    SortCubes(cover);
    cover.erase(std::unique(cover.begin(), cover.end()), cover.end());
    MakeIrredundant(n, cover, control);
    return true;
}

void ImproveCover(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover,
                  const TSearchControl* control)
{
    TSearchProgress progress;
    progress.Phase = TSearchPhase::Heuristic;
    progress.Best = LiteralCount(cover);
    if (control) control->Report(progress);
    if (n > kReducibleVariables) return;
    auto cost = [](const std::vector<TCube>& c) { return std::make_pair(LiteralCount(c), c.size()); };
    // The rounds without the last gasp first, then with it: a gasp taken
    // early can lead somewhere worse (a sparse function's), so the answer
    // is never worse than the plain rounds'.
    for (int gasping = 0; gasping < 2; ++gasping)
        for (int round = 1, stale = 0; round < 2 * n && stale < 2 && !(control && control->Expired()); ++round) {
            // Each round widens from another letter, so that it lands elsewhere.
            const int first = (round * 7) % n;
            std::vector<TCube> next = cover;
            ReduceCover(n, next, control);
            ExpandToPrimes(words, n, next, control, first);
            MakeIrredundant(n, next, control);
            std::vector<TCube> gasp = next;
            if (gasping && LastGasp(words, n, gasp, control, first) && cost(gasp) < cost(next)) next = std::move(gasp);
            if (cost(next) < cost(cover)) {
                cover = std::move(next);
                stale = 0;
                progress.Best = LiteralCount(cover);
                progress.Steps += 1;
                if (control) control->Report(progress);
            } else {
                ++stale;
            }
        }
}

std::int64_t LiteralLowerBound(const std::vector<std::uint64_t>& words, int n, const std::vector<TCube>& cover,
                               const TSearchControl* control, const std::vector<std::uint64_t>* excluded,
                               std::chrono::steady_clock::time_point until)
{
    struct TPick {
        std::uint64_t Row;
        std::uint64_t Around;  // bit k: row ^ 2^k is true
    };
    std::vector<TPick> picked;
    // Each pair check reads at most 2^maxSpan rows; beyond that a row is not tried.
    constexpr int kMaxSpan = 20;
    std::uint64_t budget = std::uint64_t{1} << 27;
    std::int64_t bound = 0;
    std::size_t tried = 0;
    // And at most this many pairs are compared in all; the rows picked by then
    // still give a bound.
    std::uint64_t pairs = std::uint64_t{1} << 25;
    for (const TCube& term : cover) {
        if ((tried++ & 63) == 0) {
            if (control) control->CheckCancel();
            if ((control && control->Stopped()) || std::chrono::steady_clock::now() >= until) break;
        }
        if (pairs < picked.size()) break;
        const std::uint64_t row = CubeFirstRow(n, term);
        if (excluded && RowValue(*excluded, row)) continue;
        pairs -= picked.size();
        std::uint64_t around = 0;
        for (int k = 0; k < n; ++k)
            if (RowValue(words, row ^ (std::uint64_t{1} << k))) around |= std::uint64_t{1} << k;
        bool alone = true;
        for (const TPick& other : picked) {
            const std::uint64_t differ = row ^ other.Row;
            // The cube spanned by both rows holds each one's neighbours across
            // the bits they differ in.
            if ((differ & ~around) || (differ & ~other.Around)) continue;
            const int distance = __builtin_popcountll(differ);
            const std::uint64_t cost = distance <= 6 ? 1 : std::uint64_t{1} << (distance - 6);
            if (distance > kMaxSpan || cost > budget) {
                alone = false;
                break;
            }
            budget -= cost;
            TCube span = RowCube(n, row);
            for (int k = 0; k < n; ++k)
                if ((differ >> k) & 1) {
                    span.Mask &= ~(1u << (n - 1 - k));
                    span.Positive &= ~(1u << (n - 1 - k));
                }
            if (CubeInside(words, n, span)) {
                alone = false;
                break;
            }
        }
        if (!alone) continue;
        picked.push_back({row, around});
        bound += n - __builtin_popcountll(around);
    }
    return bound;
}
