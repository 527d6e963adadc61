#include "solutions/DualSteps.h"

#include "analysis/DualFormula.h"
#include "analysis/PostClasses.h"
#include "analysis/Zhegalkin.h"
#include "solutions/StepFormula.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

TMath Star() { return TMath().Num("f*"); }

// f*(x₁, …, xₙ) or f(x̄₁, …, x̄ₙ).
TMath Applied(TMath name, const std::vector<std::string>& names, bool negated)
{
    name.Sym(TMathSymbol::Open);
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (j) name.Sym(TMathSymbol::Comma);
        name.Var(names[j], negated);
    }
    return name.Sym(TMathSymbol::Close);
}

}  // namespace

TSolution DualSteps(const TStepFunction& function)
{
    const TTruthTable& table = *function.Table;
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    const TPostMembership post = PostMembership(table, TZhegalkinPolynomial(table));
    TSolution solution;
    solution.Title = "Двойственная функция";
    solution.Subject = Subject(table, function.Input);
    const char* selfDualWords = post.In[pcS] ? "f самодвойственна (f* = f)" : "f не самодвойственна (f* ≠ f)";
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        solution.Answer.Text(std::string(selfDualWords) + ".");
        return solution;
    }
    bool formula = function.Program != nullptr;
    TStepFormula f = TStepFormula::Constant(false);
    if (formula) {
        try {
            f = TStepFormula::FromProgram(*function.Program, table);
        } catch (const std::invalid_argument&) {
            formula = false;
        }
    }
    if (!formula) f = TStepFormula::PerfectDnf(table);

    const std::vector<bool> values = Values(table), dual = Values(DualTable(table));
    const std::uint64_t all = values.size() - 1;
    CheckAgainstCore(f.Column(n) == values, "двойственная функция", "формула функции");

    TSolutionStep& definition = solution.Step("Двойственная функция по определению");
    definition.Paragraph(TRich("По определению ").Math(TMath(Applied(Star(), names, false)).Sym(TMathSymbol::Equals)
                                                              .Sym(TMathSymbol::Not).Append(Applied(TMath().Num("f"), names, true)))
                             .Text(": значение f* на наборе α — отрицание значения f на противоположном наборе ᾱ."));
    TSolutionTable grid;
    grid.Header = {"α", "ᾱ", TMath().Num("f(ᾱ)"), TMath().Num("f*(α) = ").Sym(TMathSymbol::Not).Num("f(ᾱ)")};
    std::vector<bool> mine(values.size());
    for (std::uint64_t a = 0; a <= all; ++a) {
        mine[a] = !values[all ^ a];
        grid.Rows.push_back({RowText(a, n), RowText(all ^ a, n), values[all ^ a] ? "1" : "0", mine[a] ? "1" : "0"});
    }
    definition.Grid(std::move(grid));
    CheckAgainstCore(mine == dual, "двойственная функция", "столбец f*");
    definition.Paragraph(TRich("Столбец f* — вектор значений (" + VectorText(mine) +
                               "): это столбец f, прочитанный снизу вверх, с каждым значением, заменённым на противоположное."));

    TSolutionStep& byDefinition = solution.Step("Формула по определению");
    if (!formula)
        byDefinition.Paragraph(TRich("Функция задана вектором значений; её формула — СДНФ: ")
                                   .Math(TMath().Num("f").Sym(TMathSymbol::Equals).Append(f.Math(names))).Text("."));
    const TStepFormula substituted = TStepFormula::Not(f.WithNegatedVariables());
    CheckAgainstCore(substituted.Column(n) == dual, "двойственная функция", "формула по определению");
    byDefinition.Paragraph(TRich("Заменяем в формуле каждую переменную её отрицанием и отрицаем всю формулу:"));
    TMath chain = TMath(Star()).Sym(TMathSymbol::Equals).Append(substituted.Math(names));
    const TStepFormula simpler = substituted.WithoutDoubleNegations();
    if (simpler.Operations() < substituted.Operations()) chain.Sym(TMathSymbol::Equals).Append(simpler.Math(names));
    byDefinition.Display(TRich(chain));
    if (simpler.Operations() < substituted.Operations())
        byDefinition.Paragraph(TRich("(двойное отрицание снято: ").Math(TMath().Sym(TMathSymbol::Not).RuleLetter("a", true)
                                                                            .Sym(TMathSymbol::Equals).RuleLetter("a"))
                                   .Text(")."));

    TSolutionStep& principle = solution.Step("Принцип двойственности");
    TStepFormula basic = f;
    if (!f.HasOnlyBasicOperations()) {
        basic = f.InBasicOperations();
        CheckAgainstCore(basic.Column(n) == values, "двойственная функция", "формула через ¬, ∧, ∨");
        TRich rules("Принцип двойственности применяется к формуле над ¬, ∧, ∨ и константами, поэтому сначала "
                    "выражаем остальные операции через них: ");
        const TMath a = TMath().RuleLetter("a"), b = TMath().RuleLetter("b"), na = TMath().RuleLetter("a", true),
                    nb = TMath().RuleLetter("b", true);
        auto rule = [&](TFormulaOp op, TMathSymbol sign, TMath right) {
            if (!f.Uses(op)) return;
            if (rules.Parts().back().IsMath) rules.Text(", ");
            rules.Math(TMath(a).Sym(sign).Append(b).Sym(TMathSymbol::Equals).Append(right));
        };
        rule(TFormulaOp::Imp, TMathSymbol::Arrow, TMath(na).Sym(TMathSymbol::Or).Append(b));
        rule(TFormulaOp::Eqv, TMathSymbol::Equiv, TMath(a).Append(b).Sym(TMathSymbol::Or).Append(na).Append(nb));
        rule(TFormulaOp::Xor, TMathSymbol::Xor, TMath(a).Append(nb).Sym(TMathSymbol::Or).Append(na).Append(b));
        rule(TFormulaOp::Nand, TMathSymbol::Nand,
             TMath().Sym(TMathSymbol::Not).Sym(TMathSymbol::Open).Append(a).Append(b).Sym(TMathSymbol::Close));
        rule(TFormulaOp::Nor, TMathSymbol::Nor,
             TMath().Sym(TMathSymbol::Not).Sym(TMathSymbol::Open).Append(a).Sym(TMathSymbol::Or).Append(b)
                 .Sym(TMathSymbol::Close));
        principle.Paragraph(rules.Text(":"));
        principle.Display(TRich(TMath().Num("f").Sym(TMathSymbol::Equals).Append(basic.Math(names))));
    }
    const TStepFormula swapped = basic.Dual();
    CheckAgainstCore(swapped.Column(n) == dual, "двойственная функция", "формула по принципу двойственности");
    principle.Paragraph(TRich("Заменяем каждую конъюнкцию дизъюнкцией, каждую дизъюнкцию конъюнкцией, 0 — на 1, 1 — на 0; "
                              "отрицания и порядок действий остаются прежними:"));
    principle.Display(TRich(TMath(Star()).Sym(TMathSymbol::Equals).Append(swapped.Math(names))));

    TSolutionStep& self = solution.Step("Самодвойственность");
    bool selfDual = true;
    std::uint64_t firstSame = 0;
    self.Paragraph(TRich("Функция самодвойственна, когда f* = f, то есть на каждой паре противоположных наборов α и ᾱ "
                         "её значения противоположны."));
    self.Grid(OppositePairs(values, n, TMath().Num("f"), selfDual, firstSame));
    CheckAgainstCore(selfDual == post.In[pcS] && (selfDual || firstSame == post.SelfDualRow), "двойственная функция",
                     "самодвойственность");
    if (selfDual) {
        self.Paragraph(TRich("На всех парах значения противоположны: f* = f, функция самодвойственна."));
    } else {
        self.Paragraph(TRich("На наборах ").Math(TMath().Num(RowText(firstSame, n))).Text(" и ")
                           .Math(TMath().Num(RowText(all ^ firstSame, n))).Text(" значения равны (")
                           .Math(TMath().Num(values[firstSame] ? "1" : "0"))
                           .Text("): f* ≠ f, функция не самодвойственна."));
    }
    solution.Answer.Math(TMath(Star()).Sym(TMathSymbol::Equals).Append(swapped.Math(names)))
        .Text(", вектор значений (" + VectorText(dual) + "); " + selfDualWords + ".");
    return solution;
}
