// Equivalent transformations by the laws of the algebra of logic: a chain of
// formulas, each the one before with one law applied at one place. The
// strategy: the operations through ¬ ∧ ∨, negations down to the variables,
// then the brackets opened (towards a ДНФ or a КНФ) with every law that
// shortens applied as soon as it can be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solutions/LawFormula.h"

enum class TLaw : std::uint8_t {
    Implication, Equivalence, Xor, Sheffer, Peirce,  // the operations through ¬ ∧ ∨
    DoubleNegation, DeMorgan, Commutative, Distributive, Idempotence, Absorption, BlakePoretsky, Gluing,
    Splitting,   // the gluing law read from right to left: x = xy ∨ xȳ
    Consensus,   // the generalised gluing law: xy ∨ x̄z ∨ yz = xy ∨ x̄z
    ExcludedMiddle, Contradiction, Constants,
    CoreForm,    // not a law: the core's minimal form put in place of the chain's end
};
constexpr int kLawCount = 19;

// Its Russian name, one per law: «закон де Моргана».
const char* LawName(TLaw law);

// The law's general form as used: «x ∨ xy = x» (side: the ∨ or the ∧ reading).
TMath LawRule(TLaw law, bool conjunctive);

// Where a law was applied: the part rewritten and what it became.
struct TLawPlace {
    TLawFormula From, To;
};

struct TLawStep {
    TLaw Law = TLaw::Commutative;
    bool Conjunctive = false;  // which of the law's two dual readings
    bool BothReadings = false;  // at several places, in both readings
    // One place; the laws that neither glue nor open brackets (an operation's
    // expression, double negation, de Morgan, constants, contradiction,
    // excluded middle, idempotence, absorption) at every place apart at once.
    std::vector<TLawPlace> Places;
    TLawFormula Formula;  // the whole formula after the step
};

enum class TLawGoal : std::uint8_t { Simplify, Dnf, Cnf, Pdnf, Pcnf };

// "simplify", "dnf", "cnf", "pdnf", "pcnf"; false for anything else.
bool ParseLawGoal(const std::string& name, TLawGoal& goal);

struct TLawChain {
    TLawFormula Start;
    std::vector<TLawStep> Steps;
    bool Cnf = false;      // the chain heads for a КНФ (else a ДНФ)
    bool Complete = true;  // false: abandoned past the step limit
    const TLawFormula& End() const { return Steps.empty() ? Start : Steps.back().Formula; }
};

// Up to this many steps a chain is carried on; beyond it is given up.
constexpr int kLawStepLimit = 300;

// The chain from start towards a normal form over n variables: cnf picks the
// КНФ (else the ДНФ); perfect goes on to the СДНФ (СКНФ) by splitting;
// target: the literals of the core's minimal form, which the simplification
// goes on towards while it is longer, with the generalised gluing law and then
// common factors out of brackets (−1: the normal form is the end).
// cnfDefinitions: ≡ and ⊕ expressed as products of sums (else as sums of
// products), which may pay on the other way too.
TLawChain TransformByLaws(const TLawFormula& start, int n, bool cnf, bool perfect, int target, bool cnfDefinitions);

// Whether f is a ДНФ (cnf: a КНФ) of literals, each variable at most once a term.
bool IsNormalForm(const TLawFormula& f, bool cnf);
// Whether f is the perfect form over n variables, terms in row order.
bool IsPerfectForm(const TLawFormula& f, int n, bool cnf);
