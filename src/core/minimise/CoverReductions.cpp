#include "minimise/CoverReductions.h"

#include <algorithm>

TCoverReducer::TCoverReducer(const TCoverProblem& problem)
    : FProblem(problem), FColumnsOf(problem.RowCount), FLiveRows(problem.Columns.size()),
      FLiveColumns(problem.RowCount)
{
    for (std::size_t c = 0; c < problem.Columns.size(); ++c)
        for (int r : problem.Columns[c]) FColumnsOf[r].push_back(static_cast<int>(c));
}

void TCoverReducer::Refresh(const std::vector<signed char>& state)
{
    for (std::size_t c = 0; c < FLiveRows.size(); ++c) {
        FLiveRows[c].clear();
        if (state[c] == 0)
            for (int r : FProblem.Columns[c])
                if (FRowAlive[r]) FLiveRows[c].push_back(r);
    }
    for (int r = 0; r < FProblem.RowCount; ++r) {
        FLiveColumns[r].clear();
        if (FRowAlive[r])
            for (int c : FColumnsOf[r])
                if (state[c] == 0) FLiveColumns[r].push_back(c);
    }
}

bool TCoverReducer::Reduce(std::vector<signed char>& state, std::vector<std::pair<int, signed char>>& fixed,
                           const std::function<void(bool round)>& tick)
{
    const int rows = FProblem.RowCount, columns = static_cast<int>(FProblem.Columns.size());
    FRowAlive.assign(rows, 1);
    for (int c = 0; c < columns; ++c)
        if (state[c] == 1)
            for (int r : FProblem.Columns[c]) FRowAlive[r] = 0;
    auto choose = [&](int c) {
        state[c] = 1;
        fixed.emplace_back(c, 1);
        for (int r : FProblem.Columns[c]) FRowAlive[r] = 0;
    };
    auto exclude = [&](int c) {
        state[c] = -1;
        fixed.emplace_back(c, -1);
    };
    for (bool changed = true; changed;) {
        changed = false;
        if (tick) tick(true);
        Refresh(state);
        // A column chosen here kills every row it is in, so the lists of
        // the rows still alive stay exact through this loop.
        for (int r = 0; r < rows; ++r) {
            if (!FRowAlive[r]) continue;
            if (FLiveColumns[r].empty()) return false;
            if (FLiveColumns[r].size() == 1) {
                choose(FLiveColumns[r][0]);
                changed = true;
            }
        }
        if (changed) Refresh(state);
        for (int r2 = 0; r2 < rows; ++r2) {
            if (tick && (r2 & 255) == 255) tick(false);
            if (!FRowAlive[r2]) continue;
            // Every row r2 can drop holds r2's free column of fewest rows.
            int pivot = -1;
            for (int c : FLiveColumns[r2])
                if (pivot < 0 || FLiveRows[c].size() < FLiveRows[pivot].size()) pivot = c;
            for (int r1 : FLiveRows[pivot]) {
                if (r1 == r2 || !FRowAlive[r1]) continue;
                if (FLiveColumns[r1].size() == FLiveColumns[r2].size() && r1 < r2) continue;
                if (std::includes(FLiveColumns[r1].begin(), FLiveColumns[r1].end(), FLiveColumns[r2].begin(),
                                  FLiveColumns[r2].end())) {
                    FRowAlive[r1] = 0;
                    changed = true;
                }
            }
        }
        Refresh(state);
        for (int c2 = 0; c2 < columns; ++c2) {
            if (tick && (c2 & 255) == 255) tick(false);
            if (state[c2] != 0) continue;
            if (FLiveRows[c2].empty()) {
                exclude(c2);
                changed = true;
                continue;
            }
            int pivot = -1;
            for (int r : FLiveRows[c2])
                if (pivot < 0 || FLiveColumns[r].size() < FLiveColumns[pivot].size()) pivot = r;
            for (int c1 : FLiveColumns[pivot]) {
                if (c1 == c2 || state[c1] != 0 || FProblem.Costs[c1] > FProblem.Costs[c2]) continue;
                if (FLiveRows[c1].size() == FLiveRows[c2].size() && FProblem.Costs[c1] == FProblem.Costs[c2] &&
                    c1 > c2)
                    continue;
                if (std::includes(FLiveRows[c1].begin(), FLiveRows[c1].end(), FLiveRows[c2].begin(),
                                  FLiveRows[c2].end())) {
                    exclude(c2);
                    changed = true;
                    break;
                }
            }
        }
    }
    Refresh(state);
    return true;
}

std::vector<TCoverPart> TCoverReducer::Parts() const
{
    std::vector<TCoverPart> parts;
    std::vector<char> seenRow(FProblem.RowCount, 0), seenColumn(FLiveRows.size(), 0);
    for (int start = 0; start < FProblem.RowCount; ++start) {
        if (!FRowAlive[start] || seenRow[start]) continue;
        TCoverPart part;
        std::vector<int> queue{start};
        seenRow[start] = 1;
        while (!queue.empty()) {
            const int r = queue.back();
            queue.pop_back();
            part.Rows.push_back(r);
            for (int c : FLiveColumns[r]) {
                if (seenColumn[c]) continue;
                seenColumn[c] = 1;
                part.Columns.push_back(c);
                for (int next : FLiveRows[c])
                    if (!seenRow[next]) {
                        seenRow[next] = 1;
                        queue.push_back(next);
                    }
            }
        }
        std::sort(part.Rows.begin(), part.Rows.end());
        std::sort(part.Columns.begin(), part.Columns.end());
        parts.push_back(std::move(part));
    }
    return parts;
}
