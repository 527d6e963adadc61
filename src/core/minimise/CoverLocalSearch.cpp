#include "minimise/CoverLocalSearch.h"

#include <algorithm>

namespace {

constexpr int kPasses = 3;

}  // namespace

std::int64_t ImproveCover(const TCoverProblem& problem, const std::vector<std::vector<int>>& columnsOf,
                          std::vector<int>& cover)
{
    const int columns = static_cast<int>(problem.Columns.size());
    const std::vector<std::int64_t>& costs = problem.Costs;
    std::vector<int> count(problem.RowCount, 0);
    std::vector<char> in(columns, 0);
    std::int64_t total = 0;
    auto add = [&](int c) {
        in[c] = 1;
        total += costs[c];
        for (int r : problem.Columns[c]) ++count[r];
    };
    auto remove = [&](int c) {
        in[c] = 0;
        total -= costs[c];
        for (int r : problem.Columns[c]) --count[r];
    };
    for (int c : cover)
        if (!in[c]) add(c);
    auto dearer = [&](int a, int b) { return costs[a] != costs[b] ? costs[a] > costs[b] : a > b; };
    std::vector<int> gain(columns, 0), touched, added, dropped, left;
    std::vector<char> open(problem.RowCount, 0);
    for (int pass = 0; pass < kPasses; ++pass) {
        bool improved = false;
        std::vector<int> order;
        for (int c = 0; c < columns; ++c)
            if (in[c]) order.push_back(c);
        std::sort(order.begin(), order.end(), dearer);
        for (int j : order) {
            if (!in[j]) continue;
            const std::int64_t before = total;
            remove(j);
            left.clear();
            for (int r : problem.Columns[j])
                if (count[r] == 0) {
                    left.push_back(r);
                    open[r] = 1;
                }
            added.clear();
            dropped.clear();
            std::size_t open_rows = left.size();
            while (open_rows > 0) {
                touched.clear();
                for (int r : left)
                    if (open[r])
                        for (int c : columnsOf[r])
                            if (c != j && !in[c] && gain[c]++ == 0) touched.push_back(c);
                int best = -1;
                for (int c : touched) {
                    if (best < 0) {
                        best = c;
                        continue;
                    }
                    const __int128 x = static_cast<__int128>(costs[c]) * gain[best],
                                   y = static_cast<__int128>(costs[best]) * gain[c];
                    if (x < y || (x == y && c < best)) best = c;
                }
                for (int c : touched) gain[c] = 0;
                if (best < 0) break;  // cannot happen: j covered these rows
                add(best);
                added.push_back(best);
                for (int r : problem.Columns[best])
                    if (open[r]) {
                        open[r] = 0;
                        --open_rows;
                    }
            }
            for (int r : left) open[r] = 0;
            // The columns the new ones made redundant, dearest first.
            std::vector<int> near;
            for (int a : added)
                for (int r : problem.Columns[a])
                    for (int c : columnsOf[r])
                        if (in[c] && std::find(added.begin(), added.end(), c) == added.end()) near.push_back(c);
            std::sort(near.begin(), near.end(), dearer);
            near.erase(std::unique(near.begin(), near.end()), near.end());
            for (int c : near) {
                bool redundant = true;
                for (int r : problem.Columns[c]) redundant &= count[r] >= 2;
                if (redundant) {
                    remove(c);
                    dropped.push_back(c);
                }
            }
            if (total < before && open_rows == 0) {
                improved = true;
                continue;
            }
            for (int c : dropped) add(c);
            for (int c : added) remove(c);
            add(j);
        }
        if (!improved) break;
    }
    cover.clear();
    for (int c = 0; c < columns; ++c)
        if (in[c]) cover.push_back(c);
    return total;
}
