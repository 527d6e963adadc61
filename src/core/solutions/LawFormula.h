// A formula as the laws of the algebra of logic see it: a tree read from the
// engine's postfix code, conjunctions and disjunctions of any number of
// members (the сочетательный закон lets a ∨ (b ∨ c) be written a ∨ b ∨ c),
// written back as a formula and compiled back to code for the check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BitwiseParser.h"
#include "solutions/SolutionDocument.h"

struct TLawFormula {
    enum TKind : std::uint8_t { Var, Const, Not, And, Or, Imp, Eqv, Xor, Nand, Nor };
    TKind Kind = Const;
    int Variable = 0;    // Var: the column, names[Variable]
    bool Value = false;  // Const
    std::vector<TLawFormula> Args;  // Not: one; And, Or: two or more; the rest: two

    static TLawFormula OfVariable(int column, bool negated = false);
    static TLawFormula Constant(bool value);
    static TLawFormula Negation(TLawFormula operand);
    static TLawFormula Binary(TKind kind, TLawFormula left, TLawFormula right);
    // And or Or of members, nested ones of the same kind flattened; one member
    // is itself, none the unit (1 for And, 0 for Or).
    static TLawFormula Join(TKind kind, std::vector<TLawFormula> members);

    bool IsLiteral() const { return Kind == Var || (Kind == Not && Args[0].Kind == Var); }
    // The members of an And (Or): its Args, or the formula itself for anything else.
    std::vector<TLawFormula> Members(TKind kind) const;
    int Literals() const;   // occurrences of variables
    int Operators() const;  // ¬ and binary operations, an n-member ∧ or ∨ counting n − 1
    std::uint32_t Columns() const;  // bit j: names[j] occurs

    friend bool operator==(const TLawFormula& a, const TLawFormula& b)
    {
        return a.Kind == b.Kind && a.Variable == b.Variable && a.Value == b.Value && a.Args == b.Args;
    }
    friend bool operator!=(const TLawFormula& a, const TLawFormula& b) { return !(a == b); }
};

// Whether one is the other's negation: x and x̄, or ¬(…) and (…).
bool Complementary(const TLawFormula& a, const TLawFormula& b);
// Equal as sets of members (x ∨ y and y ∨ x), for And and Or.
bool SameMembers(const std::vector<TLawFormula>& a, const std::vector<TLawFormula>& b);

// The code of a formula (PushVar j reading columns[j]; PushVar, PushConst,
// Not and the binary operators). Raises std::invalid_argument for any other
// instruction.
TLawFormula LawFormulaFromProgram(const TBitwiseProgram& program, const std::vector<int>& columns);

// The formula for the documents; names[j] names column j. Parentheses only
// where the textbook notation needs them to read it back the same.
TMath LawMath(const TLawFormula& formula, const std::vector<std::string>& names);

// Its value column over n variables (the table's row order, 64 rows a word),
// computed by the engine from code made of the tree.
std::vector<std::uint64_t> LawColumn(const TLawFormula& formula, int n);
