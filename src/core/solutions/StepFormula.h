// A formula as the working writes and transforms it: a tree over the
// table's variables made from the engine's code (or from a perfect form),
// evaluated row by row to check each step, and written as a TMath with the
// parentheses the textbook's binding needs. For exercise-sized formulas
// (kStepOperations at most): the walks here recurse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solutions/SolutionDocument.h"

struct TBitwiseProgram;
class TTruthTable;

// Beyond this many operations a formula's steps are not shown.
constexpr std::size_t kStepOperations = 400;

enum class TFormulaOp : std::uint8_t { Variable, Constant, Not, And, Or, Xor, Imp, Eqv, Nand, Nor };

class TStepFormula {
public:
    // program: a formula's code. table: its table; PushVar reads the letter
    // (A = 0) when the table is named by letters (the program's language),
    // else the column. Raises std::invalid_argument past kStepOperations.
    static TStepFormula FromProgram(const TBitwiseProgram& program, const TTruthTable& table);
    // The perfect DNF of the table (the constant 0 when it has no 1).
    static TStepFormula PerfectDnf(const TTruthTable& table);

    static TStepFormula Variable(int column, bool negated = false);
    static TStepFormula Constant(bool value);
    static TStepFormula Not(TStepFormula operand);
    static TStepFormula Binary(TFormulaOp op, TStepFormula left, TStepFormula right);

    TFormulaOp Op() const { return FOp; }
    int Column() const { return FValue; }           // Variable
    bool ConstantValue() const { return FValue; }  // Constant
    const TStepFormula& Left() const { return FChildren[0]; }
    const TStepFormula& Right() const { return FChildren[1]; }
    bool IsNegatedVariable() const { return FOp == TFormulaOp::Not && Left().FOp == TFormulaOp::Variable; }

    // The value on row r of an n-variable table (variable j: digit j of r).
    bool Value(std::uint64_t row, int n) const;
    // The values on every row of an n-variable table.
    std::vector<bool> Column(int n) const;
    // Negations and binary operators.
    std::size_t Operations() const;

    // Each variable replaced by its negation: f(x̄₁, …, x̄ₙ).
    TStepFormula WithNegatedVariables() const;
    // → ≡ ⊕ ↑ ↓ written through ¬ ∧ ∨: a → b = ā ∨ b, a ≡ b = ab ∨ āb̄,
    // a ⊕ b = ab̄ ∨ āb, a ↑ b = ¬(ab), a ↓ b = ¬(a ∨ b).
    TStepFormula InBasicOperations() const;
    bool HasOnlyBasicOperations() const;
    bool Uses(TFormulaOp op) const;
    // The duality principle on a formula of ¬ ∧ ∨ and constants: ∧ and ∨
    // swapped, 0 and 1 swapped.
    TStepFormula Dual() const;
    // ¬¬a written as a.
    TStepFormula WithoutDoubleNegations() const;

    // names: the table's VariableNames().
    TMath Math(const std::vector<std::string>& names) const;

private:
    TFormulaOp FOp = TFormulaOp::Constant;
    int FValue = 0;
    std::vector<TStepFormula> FChildren;
};
