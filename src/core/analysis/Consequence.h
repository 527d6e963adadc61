// Logical consequence: whether a conclusion holds on every набор where all
// the premises hold (P₁, …, Pₙ ⊨ C), over the variables of all of them.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/TableExtension.h"
#include "table/TruthTable.h"

struct TConsequence {
    TCommonVariables Variables;  // natural order (the program's language: alphabetical)
    bool Follows = false;
    std::uint64_t PremiseRows = 0;     // наборы where every premise holds
    std::uint64_t Counterexamples = 0;  // those where the conclusion does not
    std::vector<std::uint64_t> FirstCounterexamples;  // by row, up to the limit asked for
};

// premises: any number (none: whether the conclusion is a tautology). Raises
// std::length_error for more than 26 variables together.
TConsequence CheckConsequence(const std::vector<const TTruthTable*>& premises, const TTruthTable& conclusion,
                              std::size_t listed = 1000);
