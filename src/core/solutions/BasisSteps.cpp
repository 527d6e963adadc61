/*
 * Builds the step-by-step solution that writes a function of 1 to kStepVariables variables in one
 * of the bases of TBasis. BasisSteps starts from the Zhegalkin polynomial for {⊕, ∧, 1}, or from
 * the minimal DNF otherwise, and checks that start against the table. It then converts it: Stroke
 * for ↑ and ↓; Rewrite, then WithoutConstants, then removal of double negations for the three
 * bases with ¬; no change for {⊕, ∧, 1} and {∧, ∨, ¬}. The result is checked against the table
 * again, and its operation count goes into the step and the answer.
 */
#include "solutions/BasisSteps.h"

#include "analysis/RussianNumber.h"
#include "analysis/Zhegalkin.h"
#include "minimise/Minimizer.h"
#include "solutions/StepFormula.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

// One entry of kBases: a basis, the name ParseBasis accepts and BasisName returns, and the caption
// used in the title.
struct TBasisInfo {
    TBasis Basis;
    const char* Name;
    const char* Caption;  // the basis as a set, for the text
};

// Read by static_cast<int>(basis) in BasisName and BasisSteps, so the entries must stay in the
// order of TBasis's enumerators.
const TBasisInfo kBases[] = {
    {TBasis::Nand, "nand", "{↑}"},          {TBasis::Nor, "nor", "{↓}"},
    {TBasis::ImpNot, "imp-not", "{→, ¬}"},  {TBasis::Zhegalkin, "zhegalkin", "{⊕, ∧, 1}"},
    {TBasis::OrNot, "or-not", "{∨, ¬}"},    {TBasis::AndNot, "and-not", "{∧, ¬}"},
    {TBasis::AndOrNot, "and-or-not", "{∧, ∨, ¬}"},
};

using F = TStepFormula;

// A chain of one associative operator as a balanced tree: a stroke doubles
// an operand for each negation it carries down, so a chain's depth, not its
// length, is what multiplies the formula's size.
F Balanced(TFormulaOp op, std::vector<F> items)
{
    // Each pass pairs neighbours and carries an odd last item up unchanged. For example, a b c d e
    // become (ab)(cd)e, then ((ab)(cd))e, then one tree of depth 3. Callers pass at least one
    // item, since front() is read at the end.
    while (items.size() > 1) {
        std::vector<F> next;
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) next.push_back(F::Binary(op, items[k], items[k + 1]));
        if (items.size() % 2) next.push_back(items.back());
        items = std::move(next);
    }
    return items.front();
}

// The formula of f (negated: of ¬f) in a basis of one stroke: ↑ (nor false) or ↓.
F Stroke(const F& f, bool negated, bool nor)
{
    const TFormulaOp op = nor ? TFormulaOp::Nor : TFormulaOp::Nand;
    // a ↑ a and a ↓ a are both ¬a, so one lambda serves either stroke.
    auto self = [&](const F& a) { return F::Binary(op, a, a); };  // ¬a
    switch (f.Op()) {
    case TFormulaOp::Variable: return negated ? self(f) : f;
    case TFormulaOp::Constant: {
        // 1 = x ↑ (x ↑ x), 0 = x ↓ (x ↓ x); the other by one more stroke.
        const F x = F::Variable(0);
        const F made = F::Binary(op, x, self(x));
        // made is 1 for ↑ and 0 for ↓. It is returned as is when the wanted value (the constant,
        // flipped when negated) equals that. Otherwise it is stroked once more, so for ↓ a wanted
        // 1 becomes (x ↓ (x ↓ x)) ↓ (x ↓ (x ↓ x)).
        return (f.ConstantValue() != negated) == !nor ? made : self(made);
    }
    // A negation costs no stroke of its own: it only flips negated for the operand, so ¬¬a is
    // written as a.
    case TFormulaOp::Not: return Stroke(f.Left(), !negated, nor);
    default: break;
    }
    // ↑: ¬(a ∧ b) = a ↑ b, a ∨ b = ā ↑ b̄; ↓ the other way round.
    const bool same = (f.Op() == TFormulaOp::And) != nor;
    const F joined = F::Binary(op, Stroke(f.Left(), !same, nor), Stroke(f.Right(), !same, nor));
    return negated == same ? joined : self(joined);
}

// Rewrites every ∧ and ∨ bottom-up by the identities of {∨, ¬}, {∧, ¬} or {→, ¬}, leaving
// variables, constants and ¬ in place. The ¬¬ it creates, such as ¬¬a when a was already a
// negation, are removed later by WithoutDoubleNegations.
F Rewrite(const F& f, TBasis basis)
{
    switch (f.Op()) {
    case TFormulaOp::Variable:
    case TFormulaOp::Constant: return f;
    case TFormulaOp::Not: return F::Not(Rewrite(f.Left(), basis));
    default: break;
    }
    const F a = Rewrite(f.Left(), basis), b = Rewrite(f.Right(), basis);
    const bool conjunction = f.Op() == TFormulaOp::And;
    switch (basis) {
    case TBasis::OrNot:
        // a ∧ b = ¬(¬a ∨ ¬b); ∨ stays.
        return conjunction ? F::Not(F::Binary(TFormulaOp::Or, F::Not(a), F::Not(b))) : F::Binary(TFormulaOp::Or, a, b);
    case TBasis::AndNot:
        // a ∨ b = ¬(¬a ∧ ¬b); ∧ stays.
        return conjunction ? F::Binary(TFormulaOp::And, a, b) : F::Not(F::Binary(TFormulaOp::And, F::Not(a), F::Not(b)));
    case TBasis::ImpNot:
        // a ∧ b = ¬(a → ¬b) and a ∨ b = ¬a → b.
        return conjunction ? F::Not(F::Binary(TFormulaOp::Imp, a, F::Not(b))) : F::Binary(TFormulaOp::Imp, F::Not(a), b);
    default: return F::Binary(f.Op(), a, b);
    }
}

// The constants a basis without them writes through its own operations.
F WithoutConstants(const F& f, TBasis basis)
{
    // Only a formula that is itself a constant is replaced, such as start when the minimal DNF has
    // no term.
    if (f.Op() != TFormulaOp::Constant) return f;
    const F x = F::Variable(0);
    // 1 is x ∨ ¬x for {∨, ¬}, ¬(x ∧ ¬x) for {∧, ¬} and x → x for {→, ¬}; 0 is its negation.
    // Variable 0 exists, since BasisSteps stops earlier when n is 0.
    F one = F::Binary(TFormulaOp::Or, x, F::Not(x));
    if (basis == TBasis::AndNot) one = F::Not(F::Binary(TFormulaOp::And, x, F::Not(x)));
    if (basis == TBasis::ImpNot) one = F::Binary(TFormulaOp::Imp, x, x);
    return f.ConstantValue() ? one : F::Not(one);
}

}  // namespace

bool ParseBasis(std::string_view name, TBasis& basis)
{
    // Linear search over the names in kBases; basis is left unchanged when no name matches.
    for (const TBasisInfo& info : kBases)
        if (name == info.Name) {
            basis = info.Basis;
            return true;
        }
    return false;
}

const char* BasisName(TBasis basis) { return kBases[static_cast<int>(basis)].Name; }

TSolution BasisSteps(const TStepFunction& function, TBasis basis, const TSearchControl& control)
{
    const TTruthTable& table = *function.Table;
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    const char* caption = kBases[static_cast<int>(basis)].Caption;
    TSolution solution;
    solution.Title = std::string("Формула в базисе ") + caption;
    solution.Subject = Subject(table, function.Input);
    // Functions of no variables, or of more than kStepVariables, get only an answer text and no
    // steps.
    if (n > kStepVariables || n == 0) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        solution.Answer.Text("формула в базисе строится для функций от 1 до " +
                             CountOf(kStepVariables, RussianNouns::Variable, TRussianCase::Genitive) + ".");
        return solution;
    }
    const std::vector<bool> values = Values(table);
    F start = F::Constant(false);
    TSolutionStep& from = solution.Step(basis == TBasis::Zhegalkin ? "Полином Жегалкина" : "Минимальная ДНФ");
    if (basis == TBasis::Zhegalkin) {
        bool any = false;
        // Bit j of a monomial's mask marks variable j, so mask 0b101 gives the conjunction of
        // variables 0 and 2. An empty mask keeps the monomial 1. Monomials are joined left to
        // right by ⊕, not balanced; with none, start stays 0.
        TZhegalkinPolynomial(table).ForEachMonomial([&](std::uint32_t mask) {
            F term = F::Constant(true);
            bool first = true;
            for (int j = 0; j < n; ++j)
                if ((mask >> j) & 1) {
                    term = first ? F::Variable(j) : F::Binary(TFormulaOp::And, term, F::Variable(j));
                    first = false;
                }
            start = any ? F::Binary(TFormulaOp::Xor, start, term) : term;
            any = true;
        });
        from.Paragraph(TRich("Полином Жегалкина уже записан в базисе: конъюнкции, сложение по модулю 2 и константа 1."));
    } else {
        // Each cube's Mask marks the variables in its term, and Positive marks which of them are
        // unnegated. A cube with no variable is the term 1, and a DNF with no term leaves start at
        // 0.
        const TMinimalForm form = MinimalDnf(table, control);
        std::vector<F> terms;
        for (const TCube& t : form.Terms) {
            std::vector<F> literals;
            for (int j = 0; j < n; ++j)
                if ((t.Mask >> j) & 1) literals.push_back(F::Variable(j, !((t.Positive >> j) & 1)));
            terms.push_back(literals.empty() ? F::Constant(true) : Balanced(TFormulaOp::And, std::move(literals)));
        }
        if (!terms.empty()) start = Balanced(TFormulaOp::Or, std::move(terms));
        from.Paragraph(TRich("Начинаем с минимальной ДНФ — формулы над ¬, ∧, ∨ с наименьшим числом литералов:"));
    }
    // The starting form must already match the table, so a mismatch at the second check lies in
    // the conversion.
    CheckAgainstCore(start.Column(n) == values, "формула в базисе", "исходная форма");
    from.Display(TRich(TMath().Num("f").Sym(TMathSymbol::Equals).Append(start.Math(names))));

    F result = start;
    TSolutionStep& rules = solution.Step("Перевод в базис");
    const TMath a = TMath().RuleLetter("a"), b = TMath().RuleLetter("b"), na = TMath().RuleLetter("a", true),
                nb = TMath().RuleLetter("b", true);
    auto eq = [](TMath left, const TMath& right) { return left.Sym(TMathSymbol::Equals).Append(right); };
    auto par = [](const TMath& m) { return TMath().Sym(TMathSymbol::Open).Append(m).Sym(TMathSymbol::Close); };
    TRich how;
    switch (basis) {
    case TBasis::Nand:
    case TBasis::Nor: {
        const bool nor = basis == TBasis::Nor;
        const TMathSymbol s = nor ? TMathSymbol::Nor : TMathSymbol::Nand;
        // With negated false, Stroke yields f itself, not ¬f.
        result = Stroke(start, false, nor);
        const TMath stroke = TMath(a).Sym(s).Append(b);
        how.Text("Правила: ").Math(eq(TMath(na), TMath(a).Sym(s).Append(a))).Text(", ");
        if (!nor)
            how.Math(eq(TMath(a).Sym(TMathSymbol::Wedge).Append(b), TMath(par(stroke)).Sym(s).Append(par(stroke))))
                .Text(", ").Math(eq(TMath(a).Sym(TMathSymbol::Or).Append(b), TMath(par(TMath(a).Sym(s).Append(a))).Sym(s)
                                                                              .Append(par(TMath(b).Sym(s).Append(b)))));
        else
            how.Math(eq(TMath(a).Sym(TMathSymbol::Or).Append(b), TMath(par(stroke)).Sym(s).Append(par(stroke))))
                .Text(", ").Math(eq(TMath(a).Sym(TMathSymbol::Wedge).Append(b), TMath(par(TMath(a).Sym(s).Append(a))).Sym(s)
                                                                                  .Append(par(TMath(b).Sym(s).Append(b)))));
        how.Text("; отрицание над штрихом снимается: ")
            .Math(eq(TMath().Sym(TMathSymbol::Not).Append(par(stroke)),
                     nor ? TMath(a).Sym(TMathSymbol::Or).Append(b) : TMath(a).Append(b)))
            .Text(", так что одна операция заменяет и связку, и отрицание.");
        break;
    }
    case TBasis::OrNot:
        how.Text("Правило де Моргана: ").Math(eq(TMath(a).Append(b), TMath().Sym(TMathSymbol::Not).Append(par(TMath(na).Sym(TMathSymbol::Or).Append(nb)))))
            .Text("; двойные отрицания снимаются.");
        break;
    case TBasis::AndNot:
        how.Text("Правило де Моргана: ").Math(eq(TMath(a).Sym(TMathSymbol::Or).Append(b), TMath().Sym(TMathSymbol::Not).Append(par(TMath(na).Append(nb)))))
            .Text("; двойные отрицания снимаются.");
        break;
    case TBasis::ImpNot:
        how.Text("Правила: ").Math(eq(TMath(a).Sym(TMathSymbol::Or).Append(b), TMath(na).Sym(TMathSymbol::Arrow).Append(b)))
            .Text(", ").Math(eq(TMath(a).Append(b), TMath().Sym(TMathSymbol::Not).Append(par(TMath(a).Sym(TMathSymbol::Arrow).Append(nb)))))
            .Text("; двойные отрицания снимаются.");
        break;
    case TBasis::Zhegalkin:
    case TBasis::AndOrNot: how.Text("Переводить нечего: форма уже в базисе."); break;
    }
    // Only the three bases with ¬ go through here. Nand and Nor were set above, and {⊕, ∧, 1} and
    // {∧, ∨, ¬} keep start unchanged.
    if (basis != TBasis::Nand && basis != TBasis::Nor && basis != TBasis::Zhegalkin && basis != TBasis::AndOrNot)
        result = WithoutConstants(Rewrite(start, basis), basis).WithoutDoubleNegations();
    rules.Paragraph(how);
    CheckAgainstCore(result.Column(n) == values, "формула в базисе", "формула в базисе");
    rules.Display(TRich(TMath().Num("f").Sym(TMathSymbol::Equals).Append(result.Math(names))));
    // The size is counted on the final formula, after double negations are removed.
    const std::size_t size = result.Operations();
    rules.Paragraph(TRich("Сложность формулы — число операций в ней: " + std::to_string(size) + "."));
    solution.Answer.Math(TMath().Num("f").Sym(TMathSymbol::Equals).Append(result.Math(names)))
        .Text(" (операций: " + std::to_string(size) + ").");
    return solution;
}
