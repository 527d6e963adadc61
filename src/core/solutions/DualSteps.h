// The dual function step by step: f* by its definition f*(x) = ¬f(x̄) (the
// column and the formula), by the duality principle (→ ≡ ⊕ ↑ ↓ first
// written through ¬ ∧ ∨, then ∧ ↔ ∨ and 0 ↔ 1), and self-duality by the
// pairs of opposite наборы.
#pragma once

#include "solutions/PostSteps.h"

// Raises ESolutionMismatch when a column differs from the core's dual
// (DualTable) or the verdict from Post's class S.
TSolution DualSteps(const TStepFunction& function);
