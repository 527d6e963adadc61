#include "solutions/FictitiousSteps.h"

#include <vector>

#include "analysis/EssentialWitness.h"
#include "analysis/FunctionProperties.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

TMath Residual(const std::string& name, int value)
{
    return TMath().Idx("f", std::vector<std::string>{name}, "=" + std::to_string(value));
}

}  // namespace

TSolution FictitiousSteps(const TTruthTable& table, const std::string& input)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    TSolution solution;
    solution.Title = "Фиктивные и существенные переменные";
    solution.Subject = Subject(table, input);
    const std::uint32_t coreEssential = AnalyseFunction(table).Essential;
    const std::vector<TEssentialWitness> coreWitnesses = EssentialWitnesses(table);

    auto answer = [&](std::uint32_t essential) {
        TMath yes, no;
        for (int j = 0; j < n; ++j) {
            TMath& list = (essential >> j) & 1 ? yes : no;
            if (!list.Empty()) list.Sym(TMathSymbol::Comma);
            list.Var(names[j]);
        }
        if (yes.Empty()) solution.Answer.Text("существенных переменных нет");
        else solution.Answer.Text("существенные переменные: ").Math(yes);
        if (no.Empty()) solution.Answer.Text("; фиктивных нет");
        else solution.Answer.Text("; фиктивные: ").Math(no);
        solution.Answer.Text(".");
    };
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        answer(coreEssential);
        return solution;
    }

    const std::vector<bool> f = Values(table);
    TSolutionStep& method = solution.Step("Остаточные функции");
    method.Paragraph(TRich("Переменная x фиктивна, когда остаточные функции f|x=0 и f|x=1 (x заменена константой) "
                           "совпадают; иначе она существенна, и найдутся два набора, отличающиеся только в x, "
                           "на которых значения функции различны."));
    TSolutionTable grid;
    grid.Header = {"переменная", "вектор f|x=0", "вектор f|x=1", "совпадают", "пара наборов"};
    std::uint32_t essential = 0;
    std::vector<TEssentialWitness> witnesses;
    for (int j = 0; j < n; ++j) {
        const std::uint64_t bit = std::uint64_t{1} << (n - 1 - j);
        std::string zero, one;
        bool found = false;
        TEssentialWitness witness;
        for (std::uint64_t r = 0; r < f.size(); ++r) {
            if (r & bit) continue;
            zero += f[r] ? '1' : '0';
            one += f[r | bit] ? '1' : '0';
            if (!found && f[r] != f[r | bit]) {
                found = true;
                witness = {j, r, r | bit};
            }
        }
        TRich pair;
        if (found) {
            essential |= 1u << j;
            witnesses.push_back(witness);
            pair.Math(TMath(ValueAt(witness.Low, n)).Sym(TMathSymbol::Equals).Num(f[witness.Low] ? "1" : "0")
                          .Sym(TMathSymbol::Comma).Append(ValueAt(witness.High, n)).Sym(TMathSymbol::Equals)
                          .Num(f[witness.High] ? "1" : "0"));
        }
        grid.Rows.push_back({TMath().Var(names[j]), zero, one, found ? "нет" : "да", pair});
    }
    method.Grid(std::move(grid));
    TSolutionStep& each = solution.Step("Вывод по каждой переменной");
    for (int j = 0; j < n; ++j) {
        const bool is = (essential >> j) & 1;
        TRich text;
        text.Math(TMath().Var(names[j])).Text(is ? " — существенная: " : " — фиктивная: ");
        text.Math(TMath().Append(Residual(names[j], 0)).Sym(is ? TMathSymbol::NotEqual : TMathSymbol::Equals)
                      .Append(Residual(names[j], 1)));
        text.Text(".");
        each.Paragraph(text);
    }
    CheckAgainstCore(essential == coreEssential, "фиктивные переменные", "множество существенных переменных");
    CheckAgainstCore(witnesses.size() == coreWitnesses.size(), "фиктивные переменные", "число пар наборов");
    for (std::size_t k = 0; k < witnesses.size(); ++k)
        CheckAgainstCore(witnesses[k].Variable == coreWitnesses[k].Variable && witnesses[k].Low == coreWitnesses[k].Low &&
                             witnesses[k].High == coreWitnesses[k].High,
                         "фиктивные переменные", "пара наборов переменной " + names[witnesses[k].Variable]);
    answer(essential);
    return solution;
}
