/*
 * Builds, measures, prints and evaluates the tree the laws work on. The factories make nodes, and
 * Join flattens nested ∧ and ∨, so the associative law never shows up as a separate step.
 * LawFormulaFromProgram rebuilds a tree from postfix engine code with a value stack. Write prints
 * it back as TMath, using Binding to put parentheses only where they are needed. Emit compiles a
 * tree back to postfix code, and LawColumn runs that code through the bit-slice evaluator to get
 * the value column the chains are checked against. Literals, Operators and Columns are plain
 * recursive folds over Args.
 */
#include "solutions/LawFormula.h"

#include <algorithm>
#include <stdexcept>

#include "table/BitSliceEvaluator.h"

// A negated variable is a Not over a Var node. This two-level shape is what IsLiteral and Write
// look for when they treat x̄ as a single letter.
TLawFormula TLawFormula::OfVariable(int column, bool negated)
{
    TLawFormula f;
    f.Kind = Var;
    f.Variable = column;
    return negated ? Negation(std::move(f)) : f;
}

// Kind already defaults to Const, so setting Value is all a constant needs. Constant(false) is the
// same as a default-built formula.
TLawFormula TLawFormula::Constant(bool value)
{
    TLawFormula f;
    f.Value = value;
    return f;
}

TLawFormula TLawFormula::Negation(TLawFormula operand)
{
    TLawFormula f;
    f.Kind = Not;
    f.Args.push_back(std::move(operand));
    return f;
}

// And and Or go through Join, so (a ∧ b) ∧ c comes out as one three-member And. The other kinds
// keep exactly two operands in their order, which matters for →.
TLawFormula TLawFormula::Binary(TKind kind, TLawFormula left, TLawFormula right)
{
    if (kind == And || kind == Or) return Join(kind, {std::move(left), std::move(right)});
    TLawFormula f;
    f.Kind = kind;
    f.Args.push_back(std::move(left));
    f.Args.push_back(std::move(right));
    return f;
}

// Only one level is flattened: a member of the same kind has its Args spliced in, which assumes
// they are already flat. Example: Join(Or, {x ∨ y, z}) gives x ∨ y ∨ z with three members.
TLawFormula TLawFormula::Join(TKind kind, std::vector<TLawFormula> members)
{
    TLawFormula f;
    f.Kind = kind;
    for (TLawFormula& member : members) {
        if (member.Kind == kind)
            for (TLawFormula& inner : member.Args) f.Args.push_back(std::move(inner));
        else
            f.Args.push_back(std::move(member));
    }
    // No members gives the unit of the operation: And gives 1, Or gives 0. A single member is
    // returned unwrapped, so an And or Or never has fewer than two Args.
    if (f.Args.empty()) return Constant(kind == And);
    if (f.Args.size() == 1) return std::move(f.Args.front());
    return f;
}

// Returns a copy, so callers can treat a lone term as a one-member sum or product.
std::vector<TLawFormula> TLawFormula::Members(TKind kind) const
{
    if (Kind == kind) return Args;
    return {*this};
}

// Counts Var leaves only, so constants add nothing. Example: x ∨ x̄y counts 3, and 0 ∨ x counts 1.
int TLawFormula::Literals() const
{
    if (Kind == Var) return 1;
    int count = 0;
    for (const TLawFormula& arg : Args) count += arg.Literals();
    return count;
}

int TLawFormula::Operators() const
{
    if (Kind == Var || Kind == Const) return 0;
    // An n-member ∧ or ∨ counts n − 1 binary operations. Example: x ∨ y ∨ ¬z counts 2 + 1 = 3.
    int count = Kind == Not ? 1 : static_cast<int>(Args.size()) - 1;
    for (const TLawFormula& arg : Args) count += arg.Operators();
    return count;
}

std::uint32_t TLawFormula::Columns() const
{
    // The shift needs Variable below 32 to fit the mask.
    if (Kind == Var) return std::uint32_t{1} << Variable;
    std::uint32_t mask = 0;
    for (const TLawFormula& arg : Args) mask |= arg.Columns();
    return mask;
}

bool Complementary(const TLawFormula& a, const TLawFormula& b)
{
    // Equality here is structural, so ¬(x ∨ y) and y ∨ x are not recognised as complementary. 0
    // and 1 count as complementary.
    return (a.Kind == TLawFormula::Not && a.Args[0] == b) || (b.Kind == TLawFormula::Not && b.Args[0] == a) ||
           (a.Kind == TLawFormula::Const && b.Kind == TLawFormula::Const && a.Value != b.Value);
}

// A multiset match: each member of b can be used once, so duplicates must match in number.
// Example: {x, x, y} against {x, y, y} is false. Members are compared with exact ==, so their own
// order inside still matters.
bool SameMembers(const std::vector<TLawFormula>& a, const std::vector<TLawFormula>& b)
{
    if (a.size() != b.size()) return false;
    std::vector<bool> used(b.size(), false);
    for (const TLawFormula& x : a) {
        bool found = false;
        for (std::size_t k = 0; k < b.size() && !found; ++k)
            if (!used[k] && b[k] == x) used[k] = found = true;
        if (!found) return false;
    }
    return true;
}

// Postfix evaluation on a stack of trees. Each PushVar operand indexes columns, which gives the
// tree's variable index.
TLawFormula LawFormulaFromProgram(const TBitwiseProgram& program, const std::vector<int>& columns)
{
    std::vector<TLawFormula> stack;
    for (const TInstruction& in : program.Code) {
        if (in.Op == TOpCode::PushVar) {
            if (in.Operand < 0 || static_cast<std::size_t>(in.Operand) >= columns.size())
                throw std::invalid_argument("a variable outside the formula's columns");
            stack.push_back(TLawFormula::OfVariable(columns[in.Operand]));
            continue;
        }
        if (in.Op == TOpCode::PushConst) {
            stack.push_back(TLawFormula::Constant(in.Operand != 0));
            continue;
        }
        // Not on an empty stack falls through to the check below and is rejected, because the
        // stack has fewer than two values.
        if (in.Op == TOpCode::Not && !stack.empty()) {
            stack.back() = TLawFormula::Negation(std::move(stack.back()));
            continue;
        }
        if (!IsBinaryOp(in.Op) || stack.size() < 2) throw std::invalid_argument("code the laws do not read");
        // Right is popped before left so the operands keep their written order, which → depends
        // on.
        TLawFormula right = std::move(stack.back());
        stack.pop_back();
        TLawFormula left = std::move(stack.back());
        stack.pop_back();
        TLawFormula::TKind kind = TLawFormula::And;
        switch (in.Op) {
        case TOpCode::And: kind = TLawFormula::And; break;
        case TOpCode::Or: kind = TLawFormula::Or; break;
        case TOpCode::Xor: kind = TLawFormula::Xor; break;
        case TOpCode::Imp: kind = TLawFormula::Imp; break;
        case TOpCode::Eqv: kind = TLawFormula::Eqv; break;
        case TOpCode::Nand: kind = TLawFormula::Nand; break;
        // Any other binary opcode that passed IsBinaryOp becomes Nor.
        default: kind = TLawFormula::Nor; break;
        }
        stack.push_back(TLawFormula::Binary(kind, std::move(left), std::move(right)));
    }
    // An empty program, or one that leaves several values, is rejected.
    if (stack.size() != 1) throw std::invalid_argument("code that leaves no single value");
    return std::move(stack.front());
}

namespace {

// How tightly a formula binds, as the textbook notation reads it.
enum TBinding : std::uint8_t { bdOperation, bdOr, bdAnd, bdAtom };

// The order bdOperation < bdOr < bdAnd < bdAtom is compared with <. A negation counts as an atom
// because ¬ or the overbar covers its whole operand.
TBinding Binding(const TLawFormula& f)
{
    switch (f.Kind) {
    case TLawFormula::Or: return bdOr;
    case TLawFormula::And: return bdAnd;
    case TLawFormula::Var:
    case TLawFormula::Const:
    case TLawFormula::Not: return bdAtom;
    default: return bdOperation;
    }
}

void Write(const TLawFormula& f, const std::vector<std::string>& names, TMath& math);

// Written as a digit at its edge: 0, ¬1.
bool Numeric(const TLawFormula& f)
{
    // Also true for ¬0 or ¬¬1, because the recursion looks through every negation down to the
    // constant.
    return f.Kind == TLawFormula::Const || (f.Kind == TLawFormula::Not && Numeric(f.Args[0]));
}

void WriteGrouped(const TLawFormula& f, const std::vector<std::string>& names, TMath& math, bool group)
{
    if (group) math.Sym(TMathSymbol::Open);
    Write(f, names, math);
    if (group) math.Sym(TMathSymbol::Close);
}

TMathSymbol SymbolOf(TLawFormula::TKind kind)
{
    switch (kind) {
    case TLawFormula::Or: return TMathSymbol::Or;
    case TLawFormula::Xor: return TMathSymbol::Xor;
    case TLawFormula::Imp: return TMathSymbol::Arrow;
    case TLawFormula::Eqv: return TMathSymbol::Equiv;
    case TLawFormula::Nand: return TMathSymbol::Nand;
    case TLawFormula::Nor: return TMathSymbol::Nor;
    default: return TMathSymbol::And;
    }
}

void Write(const TLawFormula& f, const std::vector<std::string>& names, TMath& math)
{
    switch (f.Kind) {
    case TLawFormula::Var: math.Var(names[f.Variable]); return;
    case TLawFormula::Const: math.Num(f.Value ? "1" : "0"); return;
    case TLawFormula::Not:
        // A negated variable is printed as the name with a bar. Any other negation is printed as ¬
        // with its operand in brackets unless that operand is atomic, e.g. ¬(x ∨ y).
        if (f.Args[0].Kind == TLawFormula::Var) {
            math.Var(names[f.Args[0].Variable], true);
            return;
        }
        math.Sym(TMathSymbol::Not);
        WriteGrouped(f.Args[0], names, math, Binding(f.Args[0]) != bdAtom);
        return;
    case TLawFormula::And:
        for (std::size_t k = 0; k < f.Args.size(); ++k) {
            // A constant between factors gets a dot: x1 would read as x₁.
            if (k) {
                const bool dot = Numeric(f.Args[k]) || Numeric(f.Args[k - 1]);
                math.Sym(dot ? TMathSymbol::Dot : TMathSymbol::And);
            }
            // Inside a product, sums and other operations are bracketed: (x ∨ y)z.
            WriteGrouped(f.Args[k], names, math, Binding(f.Args[k]) < bdAnd);
        }
        return;
    case TLawFormula::Or:
        for (std::size_t k = 0; k < f.Args.size(); ++k) {
            if (k) math.Sym(TMathSymbol::Or);
            // Inside a sum only →, ≡, ⊕, ↑ and ↓ are bracketed; products stay bare.
            WriteGrouped(f.Args[k], names, math, Binding(f.Args[k]) < bdOr);
        }
        return;
    default:
        // →, ≡, ⊕, ↑, ↓: a compound operand in parentheses unless it is a
        // product or (for → and ≡) a sum, which bind tighter in every book.
        for (int k = 0; k < 2; ++k) {
            if (k) math.Sym(SymbolOf(f.Kind));
            const TBinding b = Binding(f.Args[k]);
            const bool loose = f.Kind == TLawFormula::Imp || f.Kind == TLawFormula::Eqv;
            // ↑ and ↓ bracket every non-atomic operand. → and ≡ leave sums and products bare. ⊕
            // leaves only products bare. A nested operation is always bracketed, so a → (b → c)
            // keeps its brackets, while (x ∨ y) → z prints as x ∨ y → z.
            const bool group = f.Kind == TLawFormula::Nand || f.Kind == TLawFormula::Nor
                                   ? b != bdAtom
                                   : b == bdOperation || (b == bdOr && !loose);
            WriteGrouped(f.Args[k], names, math, group);
        }
        return;
    }
}

// depth is the number of stack slots already occupied when this subtree starts, and MaxDepth
// records the peak. The first operand starts at depth; each later operand starts at depth + 1
// because the running result sits below it. A three-member And emits x y AND z AND.
void Emit(const TLawFormula& f, TBitwiseProgram& program, std::size_t depth)
{
    program.MaxDepth = std::max(program.MaxDepth, depth + 1);
    auto op = [&](TOpCode code, std::int32_t operand = 0) { program.Code.push_back({code, operand}); };
    switch (f.Kind) {
    case TLawFormula::Var: op(TOpCode::PushVar, f.Variable); return;
    case TLawFormula::Const:
        // The code has no constants: x̄ ∧ x is 0, its negation 1.
        op(TOpCode::PushVar, 0);
        op(TOpCode::PushVar, 0);
        op(TOpCode::Not);
        op(TOpCode::And);
        if (f.Value) op(TOpCode::Not);
        program.MaxDepth = std::max(program.MaxDepth, depth + 2);
        return;
    case TLawFormula::Not:
        Emit(f.Args[0], program, depth);
        op(TOpCode::Not);
        return;
    default: break;
    }
    TOpCode code = TOpCode::And;
    switch (f.Kind) {
    case TLawFormula::Or: code = TOpCode::Or; break;
    case TLawFormula::Xor: code = TOpCode::Xor; break;
    case TLawFormula::Imp: code = TOpCode::Imp; break;
    case TLawFormula::Eqv: code = TOpCode::Eqv; break;
    case TLawFormula::Nand: code = TOpCode::Nand; break;
    case TLawFormula::Nor: code = TOpCode::Nor; break;
    default: break;
    }
    Emit(f.Args[0], program, depth);
    for (std::size_t k = 1; k < f.Args.size(); ++k) {
        Emit(f.Args[k], program, depth + 1);
        op(code);
    }
}

}  // namespace

TMath LawMath(const TLawFormula& formula, const std::vector<std::string>& names)
{
    TMath math;
    Write(formula, names, math);
    return math;
}

// The tree's variable indices are positions, so the letters A, B, … in order make PushVar j read
// column j.
std::vector<std::uint64_t> LawColumn(const TLawFormula& formula, int n)
{
    // PushVar j reads the j-th letter: the columns are A, B, … in order.
    TBitwiseProgram program;
    Emit(formula, program, 0);
    std::string letters;
    for (int j = 0; j < n; ++j) letters += static_cast<char>('A' + j);
    std::vector<std::uint64_t> words = TBitSliceEvaluator(program, letters).Run();
    // Below six variables the table has fewer than 64 rows, so the bits above its last row are
    // cleared. Example: n = 3 keeps (1 << 8) − 1, the low 8 bits.
    if (n < 6) words[0] &= (std::uint64_t{1} << (std::uint64_t{1} << n)) - 1;
    return words;
}
