#include "solutions/PerfectFormSteps.h"

#include <vector>

#include "analysis/FormWriter.h"
#include "analysis/PerfectForms.h"
#include "minimise/CubeRows.h"
#include "solutions/StepTerms.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

namespace {

constexpr std::size_t kAnswerTerms = 1000;

// The full term of row r: a conjunction negates the 0s, a clause the 1s.
TCube RowTerm(std::uint64_t row, int n, bool clause)
{
    TCube term = RowCube(n, row);
    if (clause) term.Positive = term.Mask & ~term.Positive;
    return term;
}

}  // namespace

TSolution PerfectFormSteps(const TTruthTable& table, const std::string& input, bool cnf)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    const char* name = cnf ? "СКНФ" : "СДНФ";
    TSolution solution;
    solution.Title = cnf ? "СКНФ (совершенная конъюнктивная нормальная форма)"
                         : "СДНФ (совершенная дизъюнктивная нормальная форма)";
    solution.Subject = Subject(table, input);
    const bool wanted = !cnf;  // the value of the наборы taken
    const std::uint64_t taken = cnf ? (std::uint64_t{1} << n) - table.TrueCount() : table.TrueCount();

    std::vector<TCube> terms;
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        const std::vector<std::uint64_t>& w = table.ResultWords();
        for (std::uint64_t r = 0; r < (std::uint64_t{1} << n) && terms.size() < kAnswerTerms; ++r)
            if (((w[r / 64] >> (r % 64)) & 1) == wanted) terms.push_back(RowTerm(r, n, cnf));
        CheckAgainstCore(terms.size() == std::min<std::uint64_t>(taken, kAnswerTerms), name, "число членов");
        solution.Answer.Math(TMath(FunctionName()).Sym(TMathSymbol::Equals).Append(cnf ? CnfMath(terms, names) : DnfMath(terms, names)));
        if (taken > terms.size()) solution.Answer.Text(" … и ещё " + std::to_string(taken - terms.size()));
        return solution;
    }

    const std::vector<bool> f = Values(table);
    TSolutionTable grid;
    grid.Header.push_back("№");
    for (const std::string& variable : names) grid.Header.push_back(TMath().Var(variable));
    grid.Header.push_back(FunctionName());
    grid.Header.push_back(cnf ? "дизъюнкция" : "конъюнкция");
    for (std::uint64_t r = 0; r < f.size(); ++r) {
        std::vector<TRich> row{std::to_string(r)};
        for (int j = 0; j < n; ++j) row.emplace_back(Digit(r, j, n) ? "1" : "0");
        row.emplace_back(f[r] ? "1" : "0");
        if (f[r] == wanted) {
            terms.push_back(RowTerm(r, n, cnf));
            row.emplace_back(cnf ? ClauseMath(terms.back(), names) : ConjunctionMath(terms.back(), names));
        } else {
            row.emplace_back("");
        }
        grid.Rows.push_back(std::move(row));
    }
    TSolutionStep& rows = solution.Step(cnf ? "Наборы, на которых f = 0" : "Наборы, на которых f = 1");
    rows.Paragraph(TRich("По таблице истинности берём наборы, на которых функция равна " +
                         std::string(cnf ? "0" : "1") +
                         (terms.size() == 1 ? ": такой набор один." : ": их " + std::to_string(terms.size()) + ".")));
    rows.Grid(std::move(grid));

    TSolutionStep& each = solution.Step(cnf ? "Дизъюнкция каждого набора" : "Конъюнкция каждого набора");
    each.Paragraph(cnf ? TRich("Каждому набору соответствует дизъюнкция всех переменных: переменная, равная на наборе 1, "
                               "входит с отрицанием, равная 0 — без него; она обращается в 0 только на этом наборе.")
                       : TRich("Каждому набору соответствует конъюнкция всех переменных: переменная, равная на наборе 0, "
                               "входит с отрицанием, равная 1 — без него; она обращается в 1 только на этом наборе."));

    TSolutionStep& form = solution.Step(cnf ? "СКНФ — конъюнкция этих дизъюнкций" : "СДНФ — дизъюнкция этих конъюнкций");
    TMath result = FunctionName();
    result.Sym(TMathSymbol::Equals).Append(cnf ? CnfMath(terms, names) : DnfMath(terms, names));
    if (terms.empty())
        form.Paragraph(cnf ? TRich("Функция тождественно истинна: наборов с f = 0 нет, и СКНФ не существует "
                                   "(пустая конъюнкция равна 1).")
                           : TRich("Функция тождественно ложна: наборов с f = 1 нет, и СДНФ не существует "
                                   "(пустая дизъюнкция равна 0)."));
    else
        form.Display(result);

    // The same terms through the core's own writer must spell the core's form.
    std::string mine, core;
    TStringSink mineSink(mine), coreSink(core);
    // In the table's own names, as the core writes them (x₁… for a textbook formula).
    TFormWriter writer(cnf ? TFormKind::Cnf : TFormKind::Dnf, TNotation::Kestravin, table.VariableNames(), mineSink);
    for (const TCube& term : terms) writer.Term(term);
    writer.Finish();
    WritePerfectForm(table, cnf ? TFormKind::Cnf : TFormKind::Dnf, TNotation::Kestravin, coreSink);
    CheckAgainstCore(mine == core, name, "«" + mine + "» вместо «" + core + "»");
    if (terms.empty()) solution.Answer.Text(cnf ? "СКНФ не существует, f ≡ 1." : "СДНФ не существует, f ≡ 0.");
    else solution.Answer.Math(result);
    return solution;
}
