// Post's classes step by step: for each function the check of T0, T1, S, M, L
// with the наборы that decide it, then the Post table of the system, the
// verdict and its bases.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "solutions/SolutionDocument.h"

class TTruthTable;
struct TBitwiseProgram;

struct TStepFunction {
    std::shared_ptr<const TTruthTable> Table;
    std::string Input;  // as the user gave it
    // The rows where the function is undefined (безразличные наборы), a bit
    // per row as the table's words; empty or all clear for a defined function.
    // Only the minimisation takes such a function.
    std::vector<std::uint64_t> DontCare = {};
    // A formula's code when the topic works on the formula (the dual, the
    // consequence); PushVar reads as TStepFormula::FromProgram says. Null for
    // a vector or a list.
    std::shared_ptr<const TBitwiseProgram> Program = {};
};

// Raises ESolutionMismatch when a class or the verdict differs from the core's.
TSolution PostSteps(const std::vector<TStepFunction>& system);
