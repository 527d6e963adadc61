#include "solutions/PostSteps.h"

#include <algorithm>

#include "analysis/BitPatterns.h"
#include "analysis/PostBases.h"
#include "analysis/PostClasses.h"
#include "analysis/RussianNumber.h"
#include "analysis/Zhegalkin.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

const char* const kClassWords[kPostClassCount] = {
    "сохраняет 0", "сохраняет 1", "самодвойственна", "монотонна", "линейна",
};

TMath ClassName(int c)
{
    static const char* const index[kPostClassCount] = {"0", "1", "", "", ""};
    if (c <= pcT1) return TMath().Idx("T", index[c]);
    return TMath().Num(PostClassNames[c]);
}

TRich Verdict(bool in, int c, int index)
{
    TRich text;
    text.Text("Значит, ").Math(FunctionName(index)).Text(in ? " " : " не ");
    text.Text(kClassWords[c]).Text(": ").Math(TMath(FunctionName(index)).Num(in ? " ∈ " : " ∉ ").Append(ClassName(c)));
    return text.Text(".");
}

// One function's classes, found row by row, with the наборы that decide each.
TPostMembership CheckFunction(const TTruthTable& table, const std::string& input, int index, TSolution& solution)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    const std::vector<bool> f = Values(table);
    const std::uint64_t all = f.size() - 1;
    TPostMembership mine;
    const TMath name = FunctionName(index);
    const std::string title = index ? "Классы Поста функции f" + std::to_string(index) : "Классы Поста";
    TSolutionStep& step = solution.Step(title);
    if (index) step.Paragraph(Subject(table, input, index));

    if (n == 0) {
        // A constant: no наборы to compare, its classes by its value alone.
        const bool c = f[0];
        mine.In[pcT0] = !c;
        mine.In[pcT1] = c;
        mine.In[pcS] = false;
        mine.In[pcM] = mine.In[pcL] = true;
        const TMath value = TMath(name).Sym(TMathSymbol::Equals).Num(c ? "1" : "0");
        step.Paragraph(TRich().Strong("T₀, T₁: ").Math(value).Text("."));
        step.Paragraph(Verdict(mine.In[pcT0], pcT0, index));
        step.Paragraph(Verdict(mine.In[pcT1], pcT1, index));
        step.Paragraph(TRich().Strong("S: ").Text("двойственная к константе — противоположная константа: ")
                           .Math(TMath(name).Num("* = ").Num(c ? "0" : "1")).Text(" ≠ ").Math(TMath(name)).Text("."));
        step.Paragraph(Verdict(false, pcS, index));
        step.Paragraph(TRich().Strong("M, L: ").Text("у константы нет пар наборов, нарушающих монотонность, "
                                                      "и её полином Жегалкина — сама константа ")
                           .Math(TMath().Num(c ? "1" : "0")).Text("."));
        step.Paragraph(Verdict(true, pcM, index));
        step.Paragraph(Verdict(true, pcL, index));
        return mine;
    }

    mine.In[pcT0] = !f[0];
    step.Paragraph(TRich().Strong("T₀: ").Math(TMath(ValueAt(0, n, index)).Sym(TMathSymbol::Equals).Num(f[0] ? "1" : "0")).Text("."));
    step.Paragraph(Verdict(mine.In[pcT0], pcT0, index));
    mine.In[pcT1] = f[all];
    step.Paragraph(TRich().Strong("T₁: ").Math(TMath(ValueAt(all, n, index)).Sym(TMathSymbol::Equals).Num(f[all] ? "1" : "0")).Text("."));
    step.Paragraph(Verdict(mine.In[pcT1], pcT1, index));

    // S: f(ᾱ) = ¬f(α) on every pair of opposite наборы.
    std::uint64_t firstSame = 0;
    TSolutionTable pairs = OppositePairs(f, n, name, mine.In[pcS], firstSame);
    mine.SelfDualRow = firstSame;
    step.Paragraph(TRich().Strong("S: ").Text("функция самодвойственна, когда на каждой паре противоположных наборов "
                                              "α и ᾱ её значения противоположны."));
    step.Grid(std::move(pairs));
    if (!mine.In[pcS])
        step.Paragraph(TRich("На наборах ").Math(TMath().Num(RowText(firstSame, n))).Text(" и ")
                           .Math(TMath().Num(RowText(all ^ firstSame, n))).Text(" значения равны (")
                           .Math(TMath().Num(f[firstSame] ? "1" : "0")).Text(")."));
    step.Paragraph(Verdict(mine.In[pcS], pcS, index));

    // M: enough to compare наборы that differ in one variable.
    mine.In[pcM] = true;
    for (std::uint64_t a = 0; a <= all && mine.In[pcM]; ++a) {
        if (!f[a]) continue;
        for (int j = 0; j < n; ++j) {
            const std::uint64_t b = a | (std::uint64_t{1} << (n - 1 - j));
            if (b != a && !f[b]) {
                mine.In[pcM] = false;
                mine.MonotoneLow = a;
                mine.MonotoneHigh = b;
                break;
            }
        }
    }
    if (mine.In[pcM]) {
        step.Paragraph(TRich().Strong("M: ").Text("для всех пар соседних наборов α ≼ β (отличающихся в одной переменной) ")
                           .Math(TMath(name).Sym(TMathSymbol::Open).Num("α").Sym(TMathSymbol::Close).Num(" ≤ ")
                                     .Append(name).Sym(TMathSymbol::Open).Num("β").Sym(TMathSymbol::Close))
                           .Text("; этого достаточно, так как любые сравнимые наборы соединены цепочкой соседних."));
    } else {
        step.Paragraph(TRich().Strong("M: ").Text("наборы ").Math(TMath().Num(RowText(mine.MonotoneLow, n)).Sym(TMathSymbol::Precedes)
                                                                       .Num(RowText(mine.MonotoneHigh, n)))
                           .Text(" сравнимы, но ").Math(TMath(ValueAt(mine.MonotoneLow, n, index)).Sym(TMathSymbol::Equals).Num("1"))
                           .Text(", а ").Math(TMath(ValueAt(mine.MonotoneHigh, n, index)).Sym(TMathSymbol::Equals).Num("0")).Text("."));
    }
    step.Paragraph(Verdict(mine.In[pcM], pcM, index));

    // L: the polynomial, a_α the sum of f over the наборы below α.
    std::vector<std::uint32_t> monomials;
    mine.In[pcL] = true;
    for (std::uint64_t a = 0; a <= all; ++a) {
        bool coefficient = false;
        for (std::uint64_t b = a;; b = (b - 1) & a) {
            coefficient = coefficient != f[b];
            if (b == 0) break;
        }
        if (!coefficient) continue;
        const std::uint32_t mask = BitPatterns::RowToVariables(a, n);
        monomials.push_back(mask);
        if (__builtin_popcount(mask) >= 2 && mine.In[pcL]) mine.In[pcL] = false;
    }
    // In the polynomial's own order, which the core's ForEachMonomial gives too.
    std::vector<std::uint32_t> ordered;
    TZhegalkinPolynomial(table).ForEachMonomial([&](std::uint32_t mask) { ordered.push_back(mask); });
    std::sort(monomials.begin(), monomials.end());
    std::vector<std::uint32_t> sortedOrder = ordered;
    std::sort(sortedOrder.begin(), sortedOrder.end());
    CheckAgainstCore(sortedOrder == monomials, "классы Поста", "мономы полинома");
    TRich linear = TRich().Strong("L: ").Text("полином Жегалкина ")
                       .Math(TMath(name).Sym(TMathSymbol::Equals).Append(PolynomialMath(ordered, names)));
    if (mine.In[pcL]) {
        linear.Text("; в нём нет произведений переменных.");
    } else {
        for (std::uint32_t mask : ordered)
            if (__builtin_popcount(mask) >= 2) {
                mine.NonlinearMonomial = mask;
                break;
            }
        linear.Text("; в нём есть произведение ").Math(MonomialMath(mine.NonlinearMonomial, names)).Text(".");
    }
    step.Paragraph(linear);
    step.Paragraph(Verdict(mine.In[pcL], pcL, index));
    return mine;
}

}  // namespace

TSolution PostSteps(const std::vector<TStepFunction>& system)
{
    TSolution solution;
    solution.Title = system.size() > 1 ? "Полнота системы функций (критерий Поста)" : "Классы Поста";
    const bool several = system.size() > 1;
    if (!several) solution.Subject = Subject(*system.front().Table, system.front().Input);
    else solution.Subject = TRich("Система из " + CountOf(system.size(), RussianNouns::Function, TRussianCase::Genitive) + ".");

    std::vector<TPostMembership> memberships;
    for (std::size_t k = 0; k < system.size(); ++k) {
        const TTruthTable& table = *system[k].Table;
        const int index = several ? static_cast<int>(k + 1) : 0;
        const TPostMembership core = PostMembership(table, TZhegalkinPolynomial(table));
        if (table.VariableCount() > kStepVariables) {
            TSolutionStep& step = solution.Step(several ? "Классы Поста функции f" + std::to_string(index) : "Классы Поста");
            if (several) step.Paragraph(Subject(table, system[k].Input, index));
            step.Paragraph(TooManyVariables(table.VariableCount()));
            memberships.push_back(core);
            continue;
        }
        const TPostMembership mine = CheckFunction(table, system[k].Input, index, solution);
        for (int c = 0; c < kPostClassCount; ++c)
            CheckAgainstCore(mine.In[c] == core.In[c], "классы Поста",
                             std::string("класс ") + PostClassNames[c] + " функции " + std::to_string(k + 1));
        CheckAgainstCore(mine.In[pcS] || mine.SelfDualRow == core.SelfDualRow, "классы Поста", "набор для S");
        CheckAgainstCore(mine.In[pcM] || (mine.MonotoneLow == core.MonotoneLow && mine.MonotoneHigh == core.MonotoneHigh),
                         "классы Поста", "пара наборов для M");
        CheckAgainstCore(mine.In[pcL] || mine.NonlinearMonomial == core.NonlinearMonomial, "классы Поста", "моном для L");
        memberships.push_back(mine);
    }

    TSolutionStep& table = solution.Step("Таблица Поста");
    TSolutionTable grid;
    grid.Header.push_back("функция");
    for (int c = 0; c < kPostClassCount; ++c) grid.Header.push_back(ClassName(c));
    bool holds[kPostClassCount] = {true, true, true, true, true};
    for (std::size_t k = 0; k < memberships.size(); ++k) {
        std::vector<TRich> row{TRich(FunctionName(several ? static_cast<int>(k + 1) : 0))};
        for (int c = 0; c < kPostClassCount; ++c) {
            row.emplace_back(memberships[k].In[c] ? "+" : "−");
            holds[c] = holds[c] && memberships[k].In[c];
        }
        grid.Rows.push_back(std::move(row));
    }
    table.Grid(std::move(grid));

    TSolutionStep& verdict = solution.Step("Вывод по критерию Поста");
    TRich missing;
    bool complete = true;
    int holding = 0;
    for (int c = 0; c < kPostClassCount; ++c) {
        if (!holds[c]) continue;
        ++holding;
        if (!complete) missing.Text(", ");
        missing.Math(ClassName(c));
        complete = false;
    }
    if (complete) {
        verdict.Paragraph(TRich("В каждом столбце есть «−»: система не содержится целиком ни в одном из классов "
                                "T₀, T₁, S, M, L, значит, она полна."));
    } else {
        TRich text(holding == 1 ? "Столбец без «−»: " : "Столбцы без «−»: ");
        text.Append(missing).Text(holding == 1 ? ". Все функции системы лежат в этом классе, значит, система не полна."
                                               : ". Все функции системы лежат в этих классах, значит, система не полна.");
        verdict.Paragraph(text);
    }

    const std::vector<std::vector<int>> bases = PostBases(memberships);
    if (several || complete) {
        TSolutionStep& found = solution.Step("Базисы");
        if (bases.empty()) {
            found.Paragraph(TRich("Система не полна, базисов в ней нет."));
        } else {
            found.Paragraph(TRich("Базис — полная подсистема, из которой нельзя убрать ни одной функции. Базисов: " +
                                  std::to_string(bases.size()) + "."));
            TSolutionTable list;
            list.Header = {"№", "базис"};
            for (std::size_t b = 0; b < bases.size() && b < 1000; ++b) {
                TMath names;
                names.Sym(TMathSymbol::Open);
                for (std::size_t k = 0; k < bases[b].size(); ++k) {
                    if (k) names.Sym(TMathSymbol::Comma);
                    names.Append(FunctionName(several ? bases[b][k] + 1 : 0));
                }
                names.Sym(TMathSymbol::Close);
                list.Rows.push_back({std::to_string(b + 1), names});
            }
            found.Grid(std::move(list));
            if (bases.size() > 1000) found.Paragraph(TRich("… и ещё " + std::to_string(bases.size() - 1000) + "."));
        }
    }
    solution.Answer.Text(complete ? "система полна" : "система не полна");
    if (!several) solution.Answer = TRich(complete ? "одна эта функция образует полную систему (шефферова функция)"
                                                   : "одна эта функция не образует полной системы");
    if (several || complete)
        solution.Answer.Text("; базисов: " + std::to_string(bases.size()));
    solution.Answer.Text(".");
    return solution;
}
