// Minimisation step by step (Quine–McCluskey): the gluing table by groups,
// the prime implicants, the implicant matrix, its core (ядро) and how the
// cyclic remainder is covered (Petrick's method up to 12 rows), and the
// Karnaugh map with the chosen groups numbered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solutions/SolutionDocument.h"

class TSearchControl;
class TTruthTable;

// Up to this many rows of a cyclic remainder are covered by Petrick's method.
constexpr int kPetrickRows = 12;

// cnf: the minimal КНФ (from the наборы where f = 0), else the minimal ДНФ.
// The form the steps end in is the core's minimal form (within control's
// deadline). Raises ESolutionMismatch when the primes or the minimum differ
// from the core's, ESearchCancelled when control's flag is set.
// dontCare (or null): the rows where the function is undefined (безразличные
// наборы, «–»); they are glued with the others but need no cover, and the
// end result is checked against the core's minimal form with them.
TSolution MinimiseSteps(const TTruthTable& table, const std::string& input, bool cnf, const TSearchControl& control,
                        const std::vector<std::uint64_t>* dontCare = nullptr);
