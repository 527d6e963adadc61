// Logical consequence step by step: by the truth table (the наборы where
// every premise holds, the counterexamples) and by resolution (the clauses of
// the premises' and the negated conclusion's CNF, each resolvent with its
// parents, up to the empty clause or a saturated set).
#pragma once

#include <vector>

#include "solutions/PostSteps.h"

class TSearchControl;

// functions: the premises, then the conclusion last. Raises
// ESolutionMismatch when the table's or the resolution's verdict differs from
// the core's (CheckConsequence), std::length_error past 26 variables.
TSolution ConsequenceSteps(const std::vector<TStepFunction>& functions, const TSearchControl& control);
