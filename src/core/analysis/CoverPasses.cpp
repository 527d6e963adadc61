#include "CoverPasses.h"

#include <algorithm>

#include "CubeOrder.h"
#include "CubeRows.h"
#include "SearchControl.h"

namespace {

std::size_t WordCount(int n) { return n <= 6 ? 1 : std::size_t{1} << (n - 6); }

bool RowValue(const std::vector<std::uint64_t>& words, std::uint64_t row) { return (words[row >> 6] >> (row & 63)) & 1; }

}  // namespace

int LiteralCount(const std::vector<TCube>& cover)
{
    int literals = 0;
    for (const TCube& cube : cover) literals += cube.LiteralCount();
    return literals;
}

void ExpandToPrimes(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover,
                    const TSearchControl* control)
{
    for (TCube& cube : cover) {
        if (control) control->CheckCancel();
        for (std::uint32_t m = cube.Mask; m; m &= m - 1) {
            const std::uint32_t bit = m & (~m + 1);
            const TCube wider{cube.Mask & ~bit, cube.Positive & ~bit};
            if (CubeInside(words, n, wider)) cube = wider;
        }
    }
    SortCubes(cover);
    cover.erase(std::unique(cover.begin(), cover.end()), cover.end());
}

namespace {

// Up to this many variables a count per row (4 bytes) is cheaper than
// recomputing bit planes after each dropped term.
constexpr int kCountedVariables = 22;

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

}  // namespace

void MakeIrredundant(int n, std::vector<TCube>& cover, const TSearchControl* control)
{
    std::vector<TCube> order = cover;
    std::sort(order.begin(), order.end(), [](const TCube& a, const TCube& b) { return CubeLess(b, a); });
    std::vector<char> dropped(order.size(), 0);
    if (n <= kCountedVariables) {
        std::vector<std::uint32_t> count(std::size_t{1} << n, 0);
        for (const TCube& cube : order) ForEachRow(n, cube, [&](std::uint64_t row) { ++count[row]; });
        for (std::size_t i = 0; i < order.size(); ++i) {
            if ((i & 255) == 0 && control) control->CheckCancel();
            bool redundant = true;
            ForEachRow(n, order[i], [&](std::uint64_t row) { redundant &= count[row] >= 2; });
            if (!redundant) continue;
            dropped[i] = 1;
            ForEachRow(n, order[i], [&](std::uint64_t row) { --count[row]; });
        }
    } else {
        std::vector<std::uint64_t> once(WordCount(n)), twice(WordCount(n)), cube(WordCount(n));
        // twice: the rows two or more of the kept terms cover; a term is redundant
        // exactly when all its rows are there.
        auto planes = [&] {
            std::fill(once.begin(), once.end(), 0);
            std::fill(twice.begin(), twice.end(), 0);
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (dropped[i]) continue;
                if (control) control->CheckCancel();
                std::fill(cube.begin(), cube.end(), 0);
                PaintCube(cube, n, order[i]);
                for (std::size_t w = 0; w < once.size(); ++w) {
                    twice[w] |= once[w] & cube[w];
                    once[w] |= cube[w];
                }
            }
        };
        planes();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (!CubeInside(twice, n, order[i])) continue;
            dropped[i] = 1;
            planes();
        }
    }
    cover.clear();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!dropped[i]) cover.push_back(order[i]);
    SortCubes(cover);
}

int LiteralLowerBound(const std::vector<std::uint64_t>& words, int n, const std::vector<TCube>& cover,
                      const TSearchControl* control)
{
    struct TPick {
        std::uint64_t Row;
        int Neighbours;
    };
    std::vector<TPick> picked;
    // Each pair check reads at most 2^maxSpan rows; beyond that a row is not tried.
    constexpr int kMaxSpan = 20;
    std::uint64_t budget = std::uint64_t{1} << 27;
    int bound = 0;
    // And at most this many pairs are compared in all; the rows picked by then
    // still give a bound.
    std::uint64_t pairs = std::uint64_t{1} << 25;
    for (const TCube& term : cover) {
        if (control) control->CheckCancel();
        if (pairs < picked.size()) break;
        pairs -= picked.size();
        const std::uint64_t row = CubeFirstRow(n, term);
        int neighbours = 0;
        for (int k = 0; k < n; ++k) neighbours += RowValue(words, row ^ (std::uint64_t{1} << k));
        bool alone = true;
        for (const TPick& other : picked) {
            const std::uint64_t differ = row ^ other.Row;
            const int distance = __builtin_popcountll(differ);
            // A cube through both rows spans at least distance variables; through
            // a row with d true neighbours no implicant spans more than d.
            if (distance > neighbours || distance > other.Neighbours) continue;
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
        picked.push_back({row, neighbours});
        bound += n - neighbours;
    }
    return bound;
}
