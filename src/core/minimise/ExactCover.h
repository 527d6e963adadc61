// A minimum-cost set cover: essential columns, row and column dominance down
// to the cyclic core, then a depth-first branch and bound whose bounds come
// from Lagrangian relaxation (subgradient steps, reduced-cost fixing) for a
// small core; a core it does not prove within a few nodes, and every core of
// more than 100 rows, goes to the other solver of the search control, or else
// to the LP search (LpCover.h).
// Deterministic: no randomness and no clock in any decision, so a proven
// minimum is the same on every run.
#pragma once

#include <cstdint>
#include <vector>

class TSearchControl;

struct TCoverProblem {
    int RowCount = 0;
    std::vector<std::vector<int>> Columns;  // the rows each column covers, ascending
    std::vector<std::int64_t> Costs;        // one per column, positive
    std::int64_t ProgressUnit = 1;          // progress reports costs divided by this
};

struct TCoverSolution {
    std::vector<int> Columns;     // ascending; irredundant
    std::int64_t Cost = 0;
    std::int64_t LowerBound = 0;  // no cover costs less; equals Cost when Proven
    bool Proven = false;
};

// Every row must be covered by some column. Stops at control's deadline (or
// Stop) with the best cover found (Proven false; Columns empty when the
// deadline came before the first); raises ESearchCancelled when its flag
// is set. progress(nodes, best cost, lower bound) is reported through control.
// lp false: the built-in search alone, to its end (for comparison).
TCoverSolution SolveCover(const TCoverProblem& problem, const TSearchControl& control, bool lp = true);
