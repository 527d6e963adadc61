/*
 * Builds, evaluates, rewrites and prints TStepFormula trees. A node holds an operator, an integer
 * (a column, or a constant's 0 or 1) and zero, one or two children. Trees come either from the
 * engine's postfix code, through a stack in FromProgram, or from a table as its perfect DNF. Value
 * and Column evaluate a tree row by row, using Digit's first-variable-is-highest-digit order, so
 * each step can be checked against the table. The rewrites return new trees and leave the receiver
 * unchanged, and Math writes a tree as TMath with parentheses chosen from the binding ranks.
 */
#include "solutions/StepFormula.h"

#include <stdexcept>

#include "engine/BitwiseParser.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

// Not counts as an atom because Math brackets a negation's own operand itself, so a negation never
// needs outer parentheses.
bool IsAtom(TFormulaOp op) { return op == TFormulaOp::Variable || op == TFormulaOp::Constant || op == TFormulaOp::Not; }

// The textbook's binding, tightest first: ¬; ∧; ∨ and ⊕; →; ≡. The operands
// of ↑ and ↓ are atoms or in parentheses, and so are they inside another operator.
int Binding(TFormulaOp op)
{
    // A higher number binds tighter. Nand, Nor and the atoms fall to 0, but NeedsParentheses deals
    // with Nand and Nor before it compares ranks.
    switch (op) {
    case TFormulaOp::And: return 4;
    case TFormulaOp::Or:
    case TFormulaOp::Xor: return 3;
    case TFormulaOp::Imp: return 2;
    case TFormulaOp::Eqv: return 1;
    default: return 0;
    }
}

// Example: an Or child under an And parent has rank 3 < 4 and is bracketed, (a ∨ b) ∧ c, while an
// And under Or is not. At equal rank the child is bracketed unless it repeats an associative
// parent: a ∨ b under ∨ stays bare, but a ⊕ b under ∨ and a → b under → are bracketed.
bool NeedsParentheses(TFormulaOp child, TFormulaOp parent)
{
    if (IsAtom(child)) return false;
    if (parent == TFormulaOp::Nand || parent == TFormulaOp::Nor) return true;
    if (child == TFormulaOp::Nand || child == TFormulaOp::Nor) return true;
    if (Binding(child) != Binding(parent)) return Binding(child) < Binding(parent);
    const bool associative = child == TFormulaOp::And || child == TFormulaOp::Or || child == TFormulaOp::Xor ||
                             child == TFormulaOp::Eqv;
    return !(associative && child == parent);
}

// Variable, Constant and Not would fall to the default Nor, but Math calls this only for binary
// operators.
TMathSymbol SymbolOf(TFormulaOp op)
{
    switch (op) {
    case TFormulaOp::And: return TMathSymbol::And;
    case TFormulaOp::Or: return TMathSymbol::Or;
    case TFormulaOp::Xor: return TMathSymbol::Xor;
    case TFormulaOp::Imp: return TMathSymbol::Arrow;
    case TFormulaOp::Eqv: return TMathSymbol::Equiv;
    case TFormulaOp::Nand: return TMathSymbol::Nand;
    default: return TMathSymbol::Nor;
    }
}

}  // namespace

TStepFormula TStepFormula::Variable(int column, bool negated)
{
    TStepFormula f;
    f.FOp = TFormulaOp::Variable;
    f.FValue = column;
    // A negated variable is a Not node wrapping a Variable, not a flag, which is the shape
    // IsNegatedVariable and Math look for.
    return negated ? Not(std::move(f)) : f;
}

TStepFormula TStepFormula::Constant(bool value)
{
    TStepFormula f;
    f.FOp = TFormulaOp::Constant;
    f.FValue = value;
    return f;
}

TStepFormula TStepFormula::Not(TStepFormula operand)
{
    TStepFormula f;
    f.FOp = TFormulaOp::Not;
    f.FChildren.push_back(std::move(operand));
    return f;
}

TStepFormula TStepFormula::Binary(TFormulaOp op, TStepFormula left, TStepFormula right)
{
    TStepFormula f;
    f.FOp = op;
    f.FChildren.push_back(std::move(left));
    f.FChildren.push_back(std::move(right));
    return f;
}

TStepFormula TStepFormula::FromProgram(const TBitwiseProgram& program, const TTruthTable& table)
{
    // With only binary operators, k operators need k+1 pushes, so 2k+1 instructions. The bound of
    // 801 therefore admits 400 binary operators, and each Not uses up one slot.
    if (program.Code.size() > 2 * kStepOperations + 1)
        throw std::invalid_argument("the formula is too long for the working");
    std::vector<TStepFormula> stack;
    for (const TInstruction& in : program.Code) {
        // op carries the binary operator to the shared code after the switch. Pushes and Not
        // continue the loop and never reach that code.
        TFormulaOp op = TFormulaOp::And;
        switch (in.Op) {
        case TOpCode::PushVar: {
            int column = in.Operand;
            // With letter names, the operand is a letter index (A = 0), turned into a column by
            // finding that letter among the table's letters. For example, letters "BD" and operand
            // 3 ('D') give column 1.
            if (table.NamedByLetters())
                column = static_cast<int>(table.VariableLetters().find(static_cast<char>('A' + in.Operand)));
            stack.push_back(Variable(column));
            continue;
        }
        case TOpCode::PushConst: stack.push_back(Constant(in.Operand != 0)); continue;
        case TOpCode::Not: stack.back() = Not(std::move(stack.back())); continue;
        case TOpCode::And: op = TFormulaOp::And; break;
        case TOpCode::Or: op = TFormulaOp::Or; break;
        case TOpCode::Xor: op = TFormulaOp::Xor; break;
        case TOpCode::Imp: op = TFormulaOp::Imp; break;
        case TOpCode::Eqv: op = TFormulaOp::Eqv; break;
        case TOpCode::Nand: op = TFormulaOp::Nand; break;
        case TOpCode::Nor: op = TFormulaOp::Nor; break;
        default: throw std::invalid_argument("not a formula's code");
        }
        // The right operand is on top and the left one beneath it. The left slot is overwritten in
        // place, so each binary operator shrinks the stack by one.
        TStepFormula right = std::move(stack.back());
        stack.pop_back();
        stack.back() = Binary(op, std::move(stack.back()), std::move(right));
    }
    // A complete formula leaves exactly one tree. Leftover operands, or an empty program, are
    // rejected.
    if (stack.size() != 1) throw std::invalid_argument("not a formula's code");
    return std::move(stack.back());
}

// Joins one full conjunction per row whose value is 1, in row order, with each literal negated
// where that row's digit is 0. Example: n = 2 with ones on rows 1 and 2 gives ¬x₀∧x₁ ∨ x₀∧¬x₁.
// With no 1 in the table, the initial constant 0 is returned.
TStepFormula TStepFormula::PerfectDnf(const TTruthTable& table)
{
    const int n = table.VariableCount();
    const std::vector<bool> f = Values(table);
    TStepFormula form = Constant(false);
    bool any = false;
    for (std::uint64_t r = 0; r < f.size(); ++r) {
        if (!f[r]) continue;
        TStepFormula term = Variable(0, !Digit(r, 0, n));
        for (int j = 1; j < n; ++j) term = Binary(TFormulaOp::And, std::move(term), Variable(j, !Digit(r, j, n)));
        form = any ? Binary(TFormulaOp::Or, std::move(form), std::move(term)) : std::move(term);
        any = true;
    }
    return form;
}

// Recurses down the tree. Digit reads variable j as bit n-1-j of row, so variable 0 is the most
// significant digit. Both operands are evaluated before the operator is applied.
bool TStepFormula::Value(std::uint64_t row, int n) const
{
    switch (FOp) {
    case TFormulaOp::Variable: return Digit(row, FValue, n);
    case TFormulaOp::Constant: return FValue != 0;
    case TFormulaOp::Not: return !Left().Value(row, n);
    default: break;
    }
    const bool a = Left().Value(row, n), b = Right().Value(row, n);
    switch (FOp) {
    case TFormulaOp::And: return a && b;
    case TFormulaOp::Or: return a || b;
    case TFormulaOp::Xor: return a != b;
    case TFormulaOp::Imp: return !a || b;
    case TFormulaOp::Eqv: return a == b;
    case TFormulaOp::Nand: return !(a && b);
    default: return !(a || b);
    }
}

std::vector<bool> TStepFormula::Column(int n) const
{
    // One entry per row, 2^n in all, in the same row order as Values, so the two vectors compare
    // entry by entry.
    std::vector<bool> values(std::size_t{1} << n);
    for (std::uint64_t r = 0; r < values.size(); ++r) values[r] = Value(r, n);
    return values;
}

std::size_t TStepFormula::Operations() const
{
    // Counts each Not and each binary node, but no variables or constants: ¬a ∧ b counts 2.
    std::size_t count = IsAtom(FOp) && FOp != TFormulaOp::Not ? 0 : 1;
    for (const TStepFormula& child : FChildren) count += child.Operations();
    return count;
}

TStepFormula TStepFormula::WithNegatedVariables() const
{
    // Every Variable gets one new Not, even one already under a Not, so ¬x becomes ¬¬x;
    // WithoutDoubleNegations can fold that afterwards.
    if (FOp == TFormulaOp::Variable) return Not(*this);
    TStepFormula f = *this;
    for (TStepFormula& child : f.FChildren) child = child.WithNegatedVariables();
    return f;
}

bool TStepFormula::HasOnlyBasicOperations() const
{
    // True only when every node is a variable, a constant, ¬, ∧ or ∨, which is exactly the set
    // Dual accepts.
    if (!IsAtom(FOp) && FOp != TFormulaOp::And && FOp != TFormulaOp::Or) return false;
    for (const TStepFormula& child : FChildren)
        if (!child.HasOnlyBasicOperations()) return false;
    return true;
}

bool TStepFormula::Uses(TFormulaOp op) const
{
    if (FOp == op) return true;
    for (const TStepFormula& child : FChildren)
        if (child.Uses(op)) return true;
    return false;
}

// Rewrites bottom-up, so a and b are already basic when the operator's identity is applied. ≡ and
// ⊕ place each of a and b twice, so every nested ≡ or ⊕ doubles the copies of its operands.
TStepFormula TStepFormula::InBasicOperations() const
{
    if (FOp == TFormulaOp::Variable || FOp == TFormulaOp::Constant) return *this;
    if (FOp == TFormulaOp::Not) return Not(Left().InBasicOperations());
    const TStepFormula a = Left().InBasicOperations(), b = Right().InBasicOperations();
    auto notOf = [](const TStepFormula& x) { return Not(x); };
    switch (FOp) {
    case TFormulaOp::And:
    case TFormulaOp::Or: return Binary(FOp, a, b);
    case TFormulaOp::Imp: return Binary(TFormulaOp::Or, notOf(a), b);
    case TFormulaOp::Eqv:
        return Binary(TFormulaOp::Or, Binary(TFormulaOp::And, a, b), Binary(TFormulaOp::And, notOf(a), notOf(b)));
    case TFormulaOp::Xor:
        return Binary(TFormulaOp::Or, Binary(TFormulaOp::And, a, notOf(b)), Binary(TFormulaOp::And, notOf(a), b));
    case TFormulaOp::Nand: return Not(Binary(TFormulaOp::And, a, b));
    default: return Not(Binary(TFormulaOp::Or, a, b));
    }
}

// Variables stay, constants flip, and ¬ is kept over the dual operand. Any other operator throws,
// so a formula with → ≡ ⊕ ↑ ↓ has to pass through InBasicOperations first.
TStepFormula TStepFormula::Dual() const
{
    switch (FOp) {
    case TFormulaOp::Variable: return *this;
    case TFormulaOp::Constant: return Constant(FValue == 0);
    case TFormulaOp::Not: return Not(Left().Dual());
    case TFormulaOp::And: return Binary(TFormulaOp::Or, Left().Dual(), Right().Dual());
    case TFormulaOp::Or: return Binary(TFormulaOp::And, Left().Dual(), Right().Dual());
    default: throw std::invalid_argument("the duality principle takes ¬ ∧ ∨ and constants");
    }
}

TStepFormula TStepFormula::WithoutDoubleNegations() const
{
    // Drops both Nots and recurses on what was beneath them, so ¬¬¬¬a collapses to a and ¬¬¬a to
    // ¬a.
    if (FOp == TFormulaOp::Not && Left().FOp == TFormulaOp::Not) return Left().Left().WithoutDoubleNegations();
    TStepFormula f = *this;
    for (TStepFormula& child : f.FChildren) child = child.WithoutDoubleNegations();
    return f;
}

TMath TStepFormula::Math(const std::vector<std::string>& names) const
{
    TMath math;
    switch (FOp) {
    case TFormulaOp::Variable: return math.Var(names[FValue]);
    case TFormulaOp::Constant: return math.Num(FValue ? "1" : "0");
    case TFormulaOp::Not:
        // A negated variable is written as one overlined name. Any other operand gets a prefix ¬,
        // and brackets unless it is a constant or another negation.
        if (Left().FOp == TFormulaOp::Variable) return math.Var(names[Left().FValue], true);
        math.Sym(TMathSymbol::Not);
        if (IsAtom(Left().FOp)) return math.Append(Left().Math(names));
        return math.Sym(TMathSymbol::Open).Append(Left().Math(names)).Sym(TMathSymbol::Close);
    default: break;
    }
    auto operand = [&](const TStepFormula& child) {
        if (!NeedsParentheses(child.FOp, FOp)) return child.Math(names);
        return TMath().Sym(TMathSymbol::Open).Append(child.Math(names)).Sym(TMathSymbol::Close);
    };
    // Juxtaposition beside a constant or a negated bracket would read as a name or mislead: ∧ there.
    auto plain = [](const TStepFormula& x) {
        return x.FOp != TFormulaOp::Constant && !(x.FOp == TFormulaOp::Not && x.Left().FOp != TFormulaOp::Variable);
    };
    // Example: x ∧ y, with both sides plain, gets SymbolOf(And), while x ∧ 1 or x ∧ ¬(y ∨ z) gets
    // the explicit Wedge. Every other binary operator always uses SymbolOf.
    const TMathSymbol symbol =
        FOp == TFormulaOp::And && !(plain(Left()) && plain(Right())) ? TMathSymbol::Wedge : SymbolOf(FOp);
    return math.Append(operand(Left())).Sym(symbol).Append(operand(Right()));
}
