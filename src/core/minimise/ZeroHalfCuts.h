// {0, ½}-Chvátal–Gomory cuts for a covering problem's LP: half the sum of an
// odd combination of covering rows (and of column bounds), rounded up, is a
// valid inequality for every cover that a fractional LP solution may violate
// (the odd cycle: rows 1..2m+1, columns covering two neighbours, x = ½ each,
// is cut by "at least m + 1 of them"). Separated heuristically by Gaussian
// elimination over GF(2) on the rows of small slack, the dearest fractional
// columns eliminated first. Deterministic.
#pragma once

#include <vector>

#include "minimise/ExactCover.h"

struct TCoverCut {
    std::vector<int> Columns;  // ascending, positive coefficients only
    std::vector<int> Coefficients;
    int Rhs = 0;               // Σ Coefficients[i] × x[Columns[i]] ≥ Rhs
    double Violation = 0;      // by the solution it was separated from
};

class TSearchControl;

// Cuts violated by x (one value in [0, 1] per column of core) by at least
// minViolation, most violated first, at most maxCuts. With a control, a
// Cancel raises ESearchCancelled and the deadline or Stop ends the
// elimination early with the cuts found so far.
std::vector<TCoverCut> SeparateZeroHalfCuts(const TCoverProblem& core, const std::vector<double>& x, int maxCuts,
                                            double minViolation = 0.05, const TSearchControl* control = nullptr);
