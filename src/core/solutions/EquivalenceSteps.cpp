#include "solutions/EquivalenceSteps.h"

#include "analysis/Equivalence.h"
#include "analysis/RussianNumber.h"
#include "analysis/TableExtension.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

TSolution EquivalenceSteps(const TStepFunction& first, const TStepFunction& second)
{
    // By the variables' names, as the core compares them: x₁ of one formula is x₁ of the other.
    const TCommonVariables common = CommonVariables(*first.Table, *second.Table);
    const TTruthTable a = OverCommonVariables(*first.Table, common), b = OverCommonVariables(*second.Table, common);
    const int n = a.VariableCount();
    const TEquivalence core = CompareFunctions(a, b);
    TSolution solution;
    solution.Title = "Равносильность двух формул";
    solution.Subject = Subject(*first.Table, first.Input, 1);
    solution.Subject.Text(" ").Append(Subject(*second.Table, second.Input, 2));
    auto verdict = [&](bool equivalent, std::uint64_t differing) {
        solution.Answer.Text(equivalent ? "формулы равносильны."
                                        : "формулы не равносильны: они различаются на " +
                                              CountOf(differing, RussianNouns::Row, TRussianCase::Prepositional) +
                                              " из " + std::to_string(std::uint64_t{1} << n) + ".");
    };
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        verdict(core.Equivalent, core.DifferingRows);
        return solution;
    }

    const std::vector<bool> f = Values(a), g = Values(b);
    TSolutionStep& side = solution.Step("Столбцы обеих функций");
    side.Paragraph(TRich("Формулы равносильны, когда на каждом наборе переменных ")
                       .Append(NamesText((1u << n) - 1, a, true))
                       .Text(" их значения совпадают. Строим оба столбца рядом:"));
    TSolutionTable grid;
    for (const std::string& name : a.VariableNames()) grid.Header.push_back(TMath().Var(name));
    grid.Header.push_back(FunctionName(1));
    grid.Header.push_back(FunctionName(2));
    grid.Header.push_back("различаются");
    std::vector<std::uint64_t> differ;
    for (std::uint64_t r = 0; r < f.size(); ++r) {
        std::vector<TRich> row;
        for (int j = 0; j < n; ++j) row.emplace_back(Digit(r, j, n) ? "1" : "0");
        row.emplace_back(f[r] ? "1" : "0");
        row.emplace_back(g[r] ? "1" : "0");
        row.emplace_back(f[r] != g[r] ? "да" : "");
        if (f[r] != g[r]) differ.push_back(r);
        grid.Rows.push_back(std::move(row));
    }
    side.Grid(std::move(grid));
    TSolutionStep& where = solution.Step("Наборы, где значения различаются");
    if (differ.empty()) {
        where.Paragraph(TRich("Таких наборов нет: столбцы совпадают."));
    } else {
        TRich list("Значения различаются на " +
                   std::string(NounForm(differ.size(), RussianNouns::Row, TRussianCase::Prepositional)) + " ");
        for (std::size_t k = 0; k < differ.size(); ++k) {
            if (k) list.Text(", ");
            list.Math(TMath().Num(RowText(differ[k], n)));
        }
        where.Paragraph(list.Text("."));
        where.Paragraph(TRich("Например, ").Math(TMath(ValueAt(differ[0], n, 1)).Sym(TMathSymbol::Equals).Num(f[differ[0]] ? "1" : "0"))
                            .Text(", а ").Math(TMath(ValueAt(differ[0], n, 2)).Sym(TMathSymbol::Equals).Num(g[differ[0]] ? "1" : "0"))
                            .Text("."));
    }
    CheckAgainstCore(core.Equivalent == differ.empty() && core.DifferingRows == differ.size() &&
                         (differ.empty() || core.FirstDifference == differ[0]),
                     "равносильность", "наборы, где формулы различаются");
    verdict(differ.empty(), differ.size());
    return solution;
}
