#include "solutions/Report.h"

#include "minimise/Minimizer.h"
#include "solutions/KarnaughDrawing.h"

#include "analysis/BitPatterns.h"
#include "analysis/FunctionProperties.h"
#include "analysis/RussianNumber.h"
#include "solutions/Solutions.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

TSolution PropertiesReport(const TStepFunction& function)
{
    const TTruthTable& table = *function.Table;
    const TFunctionProperties p = AnalyseFunction(table);
    TSolution solution;
    solution.Title = "Свойства функции";
    solution.Subject = Subject(table, function.Input);
    TSolutionStep& step = solution.Step("Свойства");
    const char* status = p.Status == TFunctionStatus::Tautology       ? "тождественно истинна"
                         : p.Status == TFunctionStatus::Contradiction ? "тождественно ложна"
                                                                      : "выполнима";
    const std::uint32_t all = (1u << table.VariableCount()) - 1;
    const std::uint32_t fictitious = all & ~p.Essential;
    TSolutionTable grid;
    grid.Header = {"свойство", "значение"};
    grid.Rows.push_back({"переменные", NamesText(all, table, true)});
    grid.Rows.push_back({"наборов / из них истинных", std::to_string(p.Rows) + " / " + std::to_string(p.TrueRows)});
    grid.Rows.push_back({"функция", status});
    grid.Rows.push_back({"существенные переменные", p.Essential ? NamesText(p.Essential, table, true) : TRich("нет")});
    grid.Rows.push_back({"фиктивные переменные", fictitious ? NamesText(fictitious, table, true) : TRich("нет")});
    grid.Rows.push_back({"мономов в полиноме Жегалкина / степень",
                         std::to_string(p.AnfMonomials) + " / " + std::to_string(p.AnfDegree)});
    step.Grid(std::move(grid));
    TSolutionTable post;
    post.Header = {TMath().Idx("T", "0"), TMath().Idx("T", "1"), TMath().Num("S"), TMath().Num("M"), TMath().Num("L")};
    std::vector<TRich> row;
    for (int c = 0; c < kPostClassCount; ++c) row.emplace_back(p.Post.In[c] ? "+" : "−");
    post.Rows.push_back(std::move(row));
    solution.Step("Таблица Поста").Grid(std::move(post));
    return solution;
}

TSolution KarnaughReport(const TStepFunction& function, const TSearchControl& control)
{
    const TTruthTable& table = *function.Table;
    TSolution map;
    map.Title = "Карта Карно";
    if (table.VariableCount() > kStepVariables) {
        map.Step("Карта не строится").Paragraph(
            TRich("Карта Карно строится для функций не более чем " +
                  CountOf(kStepVariables, RussianNouns::Variable, TRussianCase::Genitive) + "."));
        return map;
    }
    // The don't-cares are drawn «–» and the groups take them where it helps.
    const std::vector<std::uint64_t>* dontCare = HasDontCares(function) ? &function.DontCare : nullptr;
    const std::vector<TCube> terms =
        (dontCare ? MinimalDnf(table.ResultWords(), *dontCare, table.VariableCount(), control) : MinimalDnf(table, control))
            .Terms;
    map.Step("Контуры минимальной ДНФ")
        .Picture(KarnaughSvg(table, terms, false, dontCare), KarnaughTikz(table, terms, false, dontCare));
    const std::vector<TCube> clauses =
        (dontCare ? MinimalCnf(table.ResultWords(), *dontCare, table.VariableCount(), control) : MinimalCnf(table, control))
            .Terms;
    map.Step("Контуры минимальной КНФ (по нулям)")
        .Picture(KarnaughSvg(table, clauses, true, dontCare), KarnaughTikz(table, clauses, true, dontCare));
    return map;
}

std::vector<TSolution> FunctionReport(const TStepFunction& function, const TSearchControl& control)
{
    if (HasDontCares(function)) throw EDefinedFunctionOnly();
    std::vector<TSolution> report{PropertiesReport(function)};
    for (int t = 0; t < kSolutionTopicCount; ++t) {
        const TSolutionTopic topic = static_cast<TSolutionTopic>(t);
        // The topics of one function alone: not those of two formulas, a consequence, a system or a basis.
        if (topic == TSolutionTopic::Equivalent || topic == TSolutionTopic::Consequence ||
            topic == TSolutionTopic::Superposition || topic == TSolutionTopic::Basis)
            continue;
        for (TSolution& s : SolveTopic(topic, {function}, control)) report.push_back(std::move(s));
    }
    // The map drawn, with the groups of the minimal forms the report ends in.
    if (function.Table->VariableCount() <= kStepVariables) report.push_back(KarnaughReport(function, control));
    return report;
}
