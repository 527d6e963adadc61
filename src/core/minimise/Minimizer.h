// The minimal DNF and CNF of a table's function: fewest literals, then fewest
// terms. Exact (a minimum-cost cover of the prime implicants) where the
// primes and the true rows fit; otherwise, or when the deadline (or Stop)
// comes first, the best answer found: equivalent, its terms prime and none
// redundant as far as the time allowed; the perfect form when the deadline
// cut the first cover.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/Cube.h"
#include "analysis/FormWriter.h"
#include "minimise/SearchControl.h"

class TTruthTable;
struct TPartialFunction;

struct TMinimalForm {
    // DNF: conjunctions; CNF: clauses, a Positive bit an un-negated literal.
    // In CubeLess order. The constant 1 as a DNF and 0 as a CNF are one empty
    // term; 0 as a DNF and 1 as a CNF have no term.
    std::vector<TCube> Terms;
    std::int64_t Literals = 0;
    std::int64_t LowerBound = 0;  // no form of the function has fewer literals
    bool Proven = false;          // Terms is a minimum: Literals == LowerBound, or the search completed
    // The form is the perfect DNF (CNF), too long to hold: Terms is empty and
    // the form is written from the table (WritePerfectForm). It is the answer
    // when every true row is its own essential prime (proven), and when the
    // deadline cut even the first cover.
    bool Perfect = false;
};

// Raises ESearchCancelled when control's flag is set.
TMinimalForm MinimalDnf(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control);
TMinimalForm MinimalCnf(const std::vector<std::uint64_t>& words, int n, const TSearchControl& control);

// An incompletely specified function (не полностью определённая): the rows
// set in dontCare may take either value (words' bits there do not matter).
// The DNF's terms are prime implicants of f ∨ d covering the true rows; the
// CNF's clauses prime implicates of ¬f ∨ d covering the false rows. The
// perfect-form fallback is that of the defined rows.
// The rows to cover (true and defined) and those a term may take (true or
// undefined) of such a function; Any: some row is undefined.
struct TDefinedRows {
    std::vector<std::uint64_t> On, Upper;
    bool Any = false;
};
TDefinedRows SplitDontCares(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare);

TMinimalForm MinimalDnf(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                        const TSearchControl& control);
TMinimalForm MinimalCnf(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                        const TSearchControl& control);

TMinimalForm MinimalDnf(const TTruthTable& table, const TSearchControl& control);
TMinimalForm MinimalCnf(const TTruthTable& table, const TSearchControl& control);

// The one entry every front end calls: the minimal DNF (kind Dnf) or CNF (Cnf)
// of a function, with its don't-cares where it has any. kind Anf is refused
// (std::invalid_argument).
TMinimalForm MinimalForm(TFormKind kind, const TPartialFunction& function, const TSearchControl& control);
