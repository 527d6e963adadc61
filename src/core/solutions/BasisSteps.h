// A function's formula in a given basis: from its minimal DNF (its Zhegalkin
// polynomial for {⊕, ∧, 1}), each connective rewritten by the basis's rules,
// the result checked by its table, with its size (the operations in it).
#pragma once

#include <cstdint>
#include <string_view>

#include "solutions/PostSteps.h"

class TSearchControl;

enum class TBasis : std::uint8_t { Nand, Nor, ImpNot, Zhegalkin, OrNot, AndNot, AndOrNot };

// "nand", "nor", "imp-not", "zhegalkin", "or-not", "and-not", "and-or-not".
bool ParseBasis(std::string_view name, TBasis& basis);
const char* BasisName(TBasis basis);

// Raises ESolutionMismatch when the formula's column is not the function's.
TSolution BasisSteps(const TStepFunction& function, TBasis basis, const TSearchControl& control);
