// The working by the laws of the algebra of logic as a document: the chain of
// equivalent transformations for a goal (упростить, к ДНФ/КНФ, к СДНФ/СКНФ) or
// the proof that two formulas are равносильны; every formula of the chain
// checked by its table against the function the core built.
#pragma once

#include <string>
#include <vector>

#include "solutions/LawChain.h"
#include "solutions/PostSteps.h"

class TSearchControl;

// A function with its formula: the table the core built from the input, and
// the formula read from the same code (columns as the table's).
struct TLawFunction {
    TStepFunction Function;
    TLawFormula Formula;
    // The reader folded constants away before the code (A ∧ 0 ∨ B is read as B):
    // the working says so, the chain starting from the folded formula.
    bool FoldedConstants = false;
};

struct TLawWorking {
    TSolution Solution;
    TLawChain Chain;                 // empty of steps when there is none (formulas not равносильны)
    std::vector<std::string> Names;  // the chain's columns
    bool Equivalent = true;          // the proof: whether the two are равносильны
    std::vector<std::uint64_t> DifferingRows;  // where they are not
    int Variables = 0;
};

// Up to this many variables the laws are applied; beyond, the answer alone.
constexpr int kLawVariables = 6;

// Raises ESolutionMismatch when a formula of the chain has another table than
// the first, or the end is not the form the goal asks for.
TLawWorking LawSteps(const TLawFunction& function, TLawGoal goal, const TSearchControl& control);
TLawWorking LawEquivalenceSteps(const TLawFunction& first, const TLawFunction& second);

// {"steps": [{"formula": "…", "law": "…", "place": "…"}, …]}: the first the
// formula itself (law null), the formulas in the textbook notation.
std::string LawWorkingJson(const TLawWorking& working);
