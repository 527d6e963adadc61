// A minimum-cost cover of a cyclic core by branch and bound with an LP bound
// at every node: COIN-OR CLP's dual simplex, in process, warm-started from
// the parent's basis, {0, ½}-cuts at the root (ZeroHalfCuts.h), an LP dive
// and a local search (CoverLocalSearch.h) for incumbents, reduced-cost fixing
// against the incumbent, branching on the column with the best pseudocosts
// (strong branching until they are reliable), the reductions at every node
// and the node's parts searched one by one where its rows fall apart, best
// bound first with plunging and a bounded store of open nodes.
// Costs that pack two criteria (cost = primary × ProgressUnit + secondary,
// the secondaries of all columns summing below the unit) are searched in two passes: the primary alone, whose LP bound rounds
// up to a whole unit, then the secondary among the covers of the least
// primary. Deterministic: no clock in any decision (a deadline only cuts it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "minimise/ExactCover.h"

class TSearchControl;

struct TLpOptions {
    bool Lexicographic = true;   // the two passes where the costs allow them
    bool StrongBranching = true; // else the most fractional column
    bool Cuts = true;            // {0, ½}-cuts at the root
    bool Dive = true;            // an LP dive for the first incumbent
    bool LocalSearch = true;     // every cover found near the best polished (CoverLocalSearch.h)
    std::uint64_t NodeLimit = 0; // 0: none; past it the search stops unproven
    bool BestBound = true;       // best bound first with plunging; else depth first
    std::size_t NodeStoreBytes = std::size_t{128} << 20;  // the open nodes' memory; past it, depth first below
    bool NodeReductions = true;  // essentials and dominance at every node (CoverReductions.h)
    bool Components = true;      // a node whose rows fall apart solves each part on its own
};

// incumbent: a cover of the core (column indices) to beat, or empty.
// Returns the best cover found (Columns, Cost), Proven when the search
// completed, and LowerBound (the root LP bound at least). Stops at control's
// deadline or Stop, or at options.NodeLimit; raises ESearchCancelled.
TCoverSolution SolveCoverWithLp(const TCoverProblem& core, const std::vector<int>& incumbent,
                                const TSearchControl& control, const TLpOptions& options = {});
