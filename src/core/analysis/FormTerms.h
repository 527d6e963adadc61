// The first terms of a form, each written alone by the form writer, and how
// many terms the form has: what a preview shows of a form that may run to
// gigabytes, without writing it whole or reading its text back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/FormWriter.h"

class TTruthTable;

struct TFormTerms {
    std::vector<TCube> Cubes;  // the first terms, in the form's order
    std::uint64_t Count = 0;   // the form's terms in all
};

// The perfect DNF's (kind Dnf) or CNF's (Cnf) first max terms: the minterms
// of the rows where f = 1 (the clauses of the rows where f = 0), row order.
TFormTerms PerfectFormTerms(const TTruthTable& table, TFormKind kind, std::size_t max);

// The Zhegalkin polynomial's first max monomials (Mask and Positive the
// monomial's variables), the constant 1 first.
TFormTerms PolynomialTerms(const TTruthTable& table, std::size_t max);

// One term as the form writer writes it within its form (a CNF's clause of
// two or more literals in parentheses; Mask 0 the constant of its kind).
// names: the table's VariableNames(); in the program's language one letter each.
std::string TermText(TFormKind kind, TNotation notation, const std::vector<std::string>& names, const TCube& term);
