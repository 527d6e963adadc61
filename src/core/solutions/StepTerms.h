// The pieces every topic's steps are made of: terms as formulas, наборы as
// digits, the function's name, and the check of an end result against the core.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Cube.h"
#include "solutions/SolutionDocument.h"

class TTruthTable;

// The steps reached another answer than the core: a fault in the program,
// never in the input. The message says which topic and what differs.
class ESolutionMismatch : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Raises ESolutionMismatch «Решение (topic) разошлось с ядром: what.» unless same.
void CheckAgainstCore(bool same, const std::string& topic, const std::string& what);

// Up to this many variables the steps are shown; beyond, only the answer.
constexpr int kStepVariables = 6;

// names: the table's VariableNames(), variable j named names[j].
// A conjunction of a DNF (the constant 1 when empty).
TMath ConjunctionMath(const TCube& term, const std::vector<std::string>& names);
// A clause of a CNF, in parentheses when it has more than one literal (0 when empty).
TMath ClauseMath(const TCube& clause, const std::vector<std::string>& names, bool parenthesise = true);
// A monomial of the polynomial (1 when mask is 0).
TMath MonomialMath(std::uint32_t mask, const std::vector<std::string>& names);
TMath DnfMath(const std::vector<TCube>& terms, const std::vector<std::string>& names);
TMath CnfMath(const std::vector<TCube>& clauses, const std::vector<std::string>& names);
// 0 when masks is empty.
TMath PolynomialMath(const std::vector<std::uint32_t>& masks, const std::vector<std::string>& names);

// The variables of mask (variable j for bit j) one after another: «AB», x₁x₃.
TMath NamesMath(std::uint32_t mask, const std::vector<std::string>& names);
// The variables in mask for running text: the letters as words when the table
// is named by letters (ABC), else a formula of the names, with commas between
// them when listed (x₁, x₃) rather than read as an axis of a map (x₁x₃).
TRich NamesText(std::uint32_t mask, const TTruthTable& table, bool listed = false);

// The digits of row r of an n-variable table, the first variable first.
std::string RowText(std::uint64_t row, int n);
// f(digits) as a formula; index 0 means no index on f.
TMath ValueAt(std::uint64_t row, int n, int index = 0);
// "f" or f with its index.
TMath FunctionName(int index = 0);
// f = its input: the expression as typed, or its vector of values.
TRich Subject(const TTruthTable& table, const std::string& input, int index = 0);
// The value vector of a small table (up to 6 variables), grouped by four.
std::string VectorText(const TTruthTable& table);
// The same of any values (a column of up to 64).
std::string VectorText(const std::vector<bool>& values);
// A note standing in for the steps of a function beyond kStepVariables.
TRich TooManyVariables(int n);

// The pairs of opposite наборы α, ᾱ (α in the first half) with f(α), f(ᾱ)
// and whether they are opposite; selfDual whether all are, firstSame the
// first α where they are not.
TSolutionTable OppositePairs(const std::vector<bool>& f, int n, const TMath& name, bool& selfDual,
                             std::uint64_t& firstSame);

// The table's values, row order, one per row (up to 6 variables).
std::vector<bool> Values(const TTruthTable& table);
// Variable j's digit in row r of an n-variable table.
inline bool Digit(std::uint64_t row, int j, int n) { return (row >> (n - 1 - j)) & 1; }
