// The reductions of a set cover under a partial choice of its columns, for
// the root of a search and for every node below it: a row with one column
// left takes it; a row whose free columns include another row's is dropped
// (covered whenever that one is); a free column whose live rows another free
// column covers at no greater cost is excluded (swapping it for that one
// never costs more); until none applies. The rows left then fall into parts
// that share no column, which a search may solve one by one.
// Ties (equal rows, equal columns at equal cost) keep the lower index, so the
// result depends only on the problem and the state.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "minimise/ExactCover.h"

// Rows and columns of the problem's own numbering.
struct TCoverPart {
    std::vector<int> Rows;     // ascending
    std::vector<int> Columns;  // ascending
};

class TCoverReducer {
public:
    explicit TCoverReducer(const TCoverProblem& problem);

    // state: per column 1 chosen, -1 excluded, 0 free; updated in place, and
    // every column it sets is appended to fixed as (column, 1 or -1).
    // tick(true) is called before each round, tick(false) every 256 rows or
    // columns within one (a deadline or Cancel may raise out of it).
    // Returns false when some row can no longer be covered.
    bool Reduce(std::vector<signed char>& state, std::vector<std::pair<int, signed char>>& fixed,
                const std::function<void(bool round)>& tick = {});

    // After a Reduce that returned true: the rows still to cover, each with
    // its free columns, in parts ordered by their least row.
    std::vector<TCoverPart> Parts() const;

    // After a Reduce: whether row r must still be covered (not covered by a
    // chosen column, not dropped for another row), and a free column's rows
    // among those.
    bool Live(int row) const { return FRowAlive[row] != 0; }
    const std::vector<int>& LiveRows(int column) const { return FLiveRows[column]; }

private:
    const TCoverProblem& FProblem;
    std::vector<std::vector<int>> FColumnsOf;
    std::vector<char> FRowAlive;
    std::vector<std::vector<int>> FLiveRows, FLiveColumns;  // of free columns / of live rows

    void Refresh(const std::vector<signed char>& state);
};
