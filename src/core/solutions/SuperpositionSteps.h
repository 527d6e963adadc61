// Superposition in a complete system, as the proof of Post's theorem builds
// it: the constants from a function outside T0 (with one outside T1 or
// outside S), the negation from one outside M (or from the first), the
// conjunction from one outside L; each construction checked by its table.
#pragma once

#include <vector>

#include "solutions/PostSteps.h"

// system: the functions (constants too). For an incomplete system the
// steps say which class holds it and build nothing. Raises
// ESolutionMismatch when a construction's table is not its target's.
TSolution SuperpositionSteps(const std::vector<TStepFunction>& system);
