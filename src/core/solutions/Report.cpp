#include "solutions/Report.h"

#include <functional>
#include <optional>
#include <string>

#include "analysis/BitPatterns.h"
#include "analysis/DualFormula.h"
#include "analysis/EssentialWitness.h"
#include "analysis/FormTerms.h"
#include "analysis/FormWriter.h"
#include "analysis/FunctionProperties.h"
#include "analysis/PartialFunction.h"
#include "analysis/PerfectForms.h"
#include "analysis/RussianNumber.h"
#include "analysis/Zhegalkin.h"
#include "engine/BitwiseParser.h"
#include "engine/EngineText.h"
#include "engine/TextbookParser.h"
#include "minimise/AbbreviatedDnf.h"
#include "solutions/KarnaughDrawing.h"
#include "solutions/KarnaughLayout.h"
#include "solutions/StepTerms.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

namespace {

// The vector and the forms written whole up to this many variables (1024 rows); past it the first terms.
constexpr int kWholeVariables = 10;
// Terms of a form shown past kWholeVariables, and forms of a list shown.
constexpr std::size_t kShownTerms = 64;
constexpr std::size_t kShownForms = 20;

// A formula written by the core's writer in every notation, for the document's writers to choose from.
TMath Spelt(const std::function<void(TNotation, TByteSink&)>& write)
{
    std::string text[4];
    const TNotation notations[4] = {TNotation::Kestravin, TNotation::Unicode, TNotation::Latex, TNotation::Textbook};
    for (int k = 0; k < 4; ++k) {
        TStringSink sink(text[k]);
        write(notations[k], sink);
    }
    return TMath().Written(text[0], text[1], text[2], text[3]);
}

TMath Terms(const TTruthTable& table, TFormKind kind, const std::vector<TCube>& terms)
{
    return Spelt([&](TNotation notation, TByteSink& sink) {
        TFormWriter writer(kind, notation, table.VariableNames(), sink);
        for (const TCube& t : terms) writer.Term(t);
        writer.Finish();
    });
}

TRich Equation(TMath left, const TMath& right)
{
    return TRich(left.Sym(TMathSymbol::Equals).Append(right));
}

TMath F() { return FunctionName(); }

std::uint64_t LastRow(int n) { return (std::uint64_t{1} << n) - 1; }

const char* StatusText(TFunctionStatus status)
{
    return status == TFunctionStatus::Tautology       ? "тождественно истинна"
           : status == TFunctionStatus::Contradiction ? "тождественно ложна"
                                                      : "выполнима";
}

// The dual's formula from the text as typed, in its language; empty when the text is no formula.
std::optional<TMath> DualOfText(const TReportInput& input)
{
    const std::string& text = input.Function.Input;
    if (text.empty()) return std::nullopt;
    try {
        if (IsTextbookSyntax(input.Syntax)) {
            const TTextbookFunction f = ParseTextbook(text, TextbookOptionsOf(input.Syntax));
            if (f.Kind != TTextbookKind::Formula) return std::nullopt;
            return Spelt([&](TNotation notation, TByteSink& sink) {
                const std::string s = DualFormula(f.Program, notation, f.Variables);
                sink.Write(s.data(), s.size());
            });
        }
        if (text.find_first_not_of("01 ()") == std::string::npos) return std::nullopt;
        const TBitwiseProgram program = TBitwiseParser().Compile(ToEngineBytes(text));
        return Spelt([&](TNotation notation, TByteSink& sink) {
            const std::string s = DualFormula(program, notation);
            sink.Write(s.data(), s.size());
        });
    } catch (const std::exception&) {
        // Not a formula of that language (a vector, a list): the dual's perfect DNF stands in.
        return std::nullopt;
    }
}

// left = value, as a formula.
TMath Is(TMath left, const char* value) { return left.Sym(TMathSymbol::Equals).Num(value); }

void PostWitnesses(const TTruthTable& table, const TFunctionProperties& p, TSolutionStep& step)
{
    const int n = table.VariableCount();
    const TPostMembership& post = p.Post;
    bool any = false;
    auto notIn = [&](TMath name, const TRich& why) {
        any = true;
        step.Paragraph(TRich().Math(F()).Text(" не лежит в ").Math(std::move(name)).Text(": ").Append(why));
    };
    if (!post.In[pcT0]) notIn(TMath().Idx("T", "0"), TRich(Is(ValueAt(0, n), "1")));
    if (!post.In[pcT1]) notIn(TMath().Idx("T", "1"), TRich(Is(ValueAt(LastRow(n), n), "0")));
    if (!post.In[pcS]) {
        const std::uint64_t row = post.SelfDualRow;
        TMath same = ValueAt(row, n).Sym(TMathSymbol::Equals).Append(ValueAt(LastRow(n) & ~row, n));
        notIn(TMath().Num("S"), TRich(Is(same, table.Value(n, row + 1) ? "1" : "0"))
                                    .Text(" — на противоположных наборах значения равны"));
    }
    if (!post.In[pcM])
        notIn(TMath().Num("M"), TRich(TMath()
                                          .Num("(" + RowText(post.MonotoneLow, n) + ")")
                                          .Sym(TMathSymbol::Precedes)
                                          .Num("(" + RowText(post.MonotoneHigh, n) + ")"))
                                    .Text(", но ")
                                    .Math(Is(ValueAt(post.MonotoneLow, n), "1"))
                                    .Text(", а ")
                                    .Math(Is(ValueAt(post.MonotoneHigh, n), "0")));
    if (!post.In[pcL])
        notIn(TMath().Num("L"), TRich("в полиноме Жегалкина есть произведение ")
                                    .Math(MonomialMath(post.NonlinearMonomial, table.VariableNames())));
    if (!any) step.Paragraph(TRich("Функция лежит во всех пяти классах."));
}

void DualStep(const TReportInput& input, const TFunctionProperties& p, TSolution& solution)
{
    const TTruthTable& table = *input.Function.Table;
    const int n = table.VariableCount();
    TSolutionStep& step = solution.Step("Двойственная функция");
    TMath dualName = TMath().Num("f*");
    step.Paragraph(TRich(TMath(dualName).Sym(TMathSymbol::Open).Num("x").Sym(TMathSymbol::Close)
                             .Sym(TMathSymbol::Equals).Sym(TMathSymbol::Not).Num("f").Sym(TMathSymbol::Open)
                             .Sym(TMathSymbol::Not).Num("x").Sym(TMathSymbol::Close)));
    // Its table only where it is shown or written from: a copy of 8 MiB at 26 variables.
    std::optional<TTruthTable> dual;
    if (n <= kWholeVariables) {
        dual.emplace(DualTable(table));
        step.Paragraph(TRich("Вектор значений f*: (" + VectorText(*dual) + ")."));
    }
    if (p.Post.In[pcS]) {
        step.Paragraph(TRich(Equation(dualName, F())).Text(": функция самодвойственна."));
        return;
    }
    // The dual of a constant is the other constant: say so rather than write x·x̄.
    if (p.Status != TFunctionStatus::Satisfiable) {
        const bool one = p.Status == TFunctionStatus::Contradiction;
        step.Paragraph(TRich(Equation(dualName, TMath().Num(one ? "1" : "0")))
                           .Text(one ? ": двойственная функция тождественно истинна." : ": двойственная функция тождественно ложна."));
        return;
    }
    if (const std::optional<TMath> formula = DualOfText(input)) {
        step.Paragraph(TRich("Формула: ").Append(Equation(dualName, *formula)).Text("."));
        return;
    }
    // A vector has no formula to dualise: the dual's perfect DNF.
    if (!dual) dual.emplace(DualTable(table));
    const TFormTerms terms = PerfectFormTerms(*dual, TFormKind::Dnf, n <= kWholeVariables ? SIZE_MAX : kShownTerms);
    TRich text = TRich("Её СДНФ: ").Append(Equation(dualName, Terms(*dual, TFormKind::Dnf, terms.Cubes)));
    if (terms.Count > terms.Cubes.size()) text.Text(" ∨ … (всего " + CountOf(terms.Count, RussianNouns::Conjunction) + ")");
    step.Paragraph(text.Text("."));
}

TSolution DefinedOnly(const TStepFunction& function)
{
    TSolution properties;
    properties.Title = "Свойства функции";
    properties.Numbered = false;
    properties.Subject = Subject(*function.Table, function.Input);
    properties.Step("Функция определена не полностью")
        .Paragraph(TRich("Свойства и таблица Поста строятся только для полностью определённой функции, а у этой есть "
                         "безразличные наборы («–»). Ниже — минимальные формы и карта Карно с их учётом."));
    return properties;
}

TPartialFunction Partial(const TStepFunction& function) { return {function.Table, function.DontCare}; }

TReportInput Of(const TStepFunction& function)
{
    TReportInput input;
    input.Function = function;
    return input;
}

// The minimal form given, or searched.
TMinimalForm Minimal(const TReportInput& input, TFormKind kind, const TSearchControl& control)
{
    const std::optional<TMinimalForm>& given = kind == TFormKind::Cnf ? input.Forms.Mcnf : input.Forms.Mdnf;
    return given ? *given : MinimalForm(kind, Partial(input.Function), control);
}

void MinimalStep(const TReportInput& input, TFormKind kind, const TSearchControl& control, TSolution& forms)
{
    const TTruthTable& table = *input.Function.Table;
    const bool cnf = kind == TFormKind::Cnf;
    TSolutionStep& step = forms.Step(cnf ? "Минимальная КНФ" : "Минимальная ДНФ");
    const TMinimalForm form = Minimal(input, kind, control);
    if (form.Perfect) {
        step.Paragraph(TRich(cnf ? "Совпадает с СКНФ: каждый нуль функции — своя простая импликанта."
                                 : "Совпадает с СДНФ: каждая единица функции — своя простая импликанта."));
    } else {
        step.Display(Equation(F(), Terms(table, kind, form.Terms)));
        // A constant has no literal to count.
        if (form.Literals > 0)
            step.Paragraph(TRich(CountOf(static_cast<std::uint64_t>(form.Literals), RussianNouns::Literal) + ", " +
                             CountOf(form.Terms.size(), cnf ? RussianNouns::Disjunction : RussianNouns::Conjunction) + "."));
    }
    if (!form.Proven)
        step.Paragraph(TRich("Минимальность не доказана за отведённое время: найдено " +
                             CountOf(static_cast<std::uint64_t>(form.Literals), RussianNouns::Literal) +
                             ", нижняя граница " + std::to_string(form.LowerBound) + "."));
    const std::optional<TCoverList>& list = cnf ? input.Forms.McnfList : input.Forms.MdnfList;
    if (!list || list->Forms.size() < 2) return;
    step.Paragraph(TRich(std::string(cnf ? "Минимальных КНФ" : "Минимальных ДНФ") + (list->Complete ? ": " : ": не менее ") +
                         std::to_string(list->Count) + "."));
    for (std::size_t k = 0; k < list->Forms.size() && k < kShownForms; ++k)
        step.Display(Equation(F(), Terms(table, kind, list->Forms[k])));
    if (list->Forms.size() > kShownForms || list->Count > list->Forms.size())
        step.Paragraph(TRich("Показаны первые " + std::to_string(std::min(list->Forms.size(), kShownForms)) + "."));
}

// A perfect form: whole up to kWholeVariables, else its first terms and how many there are.
void PerfectStep(const TTruthTable& table, TFormKind kind, TSolution& forms)
{
    const bool cnf = kind == TFormKind::Cnf;
    const int n = table.VariableCount();
    TSolutionStep& step = forms.Step(cnf ? "СКНФ" : "СДНФ");
    const std::uint64_t count = cnf ? (LastRow(n) + 1 - table.TrueCount()) : table.TrueCount();
    const TRussianNoun& noun = cnf ? RussianNouns::Disjunction : RussianNouns::Conjunction;
    if (count == 0) {
        step.Paragraph(TRich(cnf ? "Функция тождественно истинна: СКНФ нет (нет наборов, где f = 0), "
                                 : "Функция тождественно ложна: СДНФ нет (нет наборов, где f = 1), ")
                           .Append(Equation(F(), TMath().Num(cnf ? "1" : "0")))
                           .Text("."));
        return;
    }
    // The constant's other perfect form is every term at once: say so above them.
    if (count == LastRow(n) + 1)
        step.Paragraph(TRich(std::string(cnf ? "Функция тождественно ложна: в СКНФ входят все "
                                             : "Функция тождественно истинна: в СДНФ входят все ") +
                             CountOf(count, noun) + "."));
    if (n <= kWholeVariables) {
        step.Display(Equation(F(), Spelt([&](TNotation notation, TByteSink& sink) { WritePerfectForm(table, kind, notation, sink); })));
        return;
    }
    const TFormTerms terms = PerfectFormTerms(table, kind, kShownTerms);
    step.Display(Equation(F(), Terms(table, kind, terms.Cubes)));
    step.Paragraph(TRich("Показаны первые " + CountOf(terms.Cubes.size(), noun) + " из " + std::to_string(count) + "."));
}

void PolynomialStep(const TTruthTable& table, TSolution& forms)
{
    TSolutionStep& step = forms.Step("Полином Жегалкина");
    if (table.VariableCount() <= kWholeVariables) {
        const TZhegalkinPolynomial polynomial(table);
        step.Display(Equation(F(), Spelt([&](TNotation notation, TByteSink& sink) {
                                  polynomial.Write(notation, table.VariableNames(), sink);
                              })));
        return;
    }
    const TFormTerms monomials = PolynomialTerms(table, kShownTerms);
    step.Display(Equation(F(), Terms(table, TFormKind::Anf, monomials.Cubes)));
    if (monomials.Count > monomials.Cubes.size())
        step.Paragraph(TRich("Показаны первые " + CountOf(monomials.Cubes.size(), RussianNouns::Monomial) + " из " +
                             std::to_string(monomials.Count) + "."));
}

}  // namespace

TSolution PropertiesReport(const TReportInput& input)
{
    const TStepFunction& function = input.Function;
    if (HasDontCares(function)) return DefinedOnly(function);
    const TTruthTable& table = *function.Table;
    const int n = table.VariableCount();
    const TFunctionProperties p = AnalyseFunction(table);
    TSolution solution;
    solution.Title = "Свойства функции";
    solution.Numbered = false;
    solution.Subject = Subject(table, function.Input);
    TSolutionStep& step = solution.Step("Свойства");
    const std::uint32_t all = (1u << n) - 1;
    const std::uint32_t fictitious = all & ~p.Essential;
    step.Paragraph(TRich("Функция ").Strong(StatusText(p.Status)).Text(". Наборов, на которых f = 1: " +
                                                                        std::to_string(p.TrueRows) + " из " +
                                                                        std::to_string(p.Rows) + "."));
    if (n <= kWholeVariables) step.Paragraph(TRich("Вектор значений: (" + VectorText(table) + ")."));
    TSolutionTable grid;
    grid.Header = {"свойство", "значение"};
    grid.Rows.push_back({"переменные", NamesText(all, table, true)});
    grid.Rows.push_back({"наборов / из них истинных", std::to_string(p.Rows) + " / " + std::to_string(p.TrueRows)});
    grid.Rows.push_back({"функция", StatusText(p.Status)});
    grid.Rows.push_back({"существенные переменные", p.Essential ? NamesText(p.Essential, table, true) : TRich("нет")});
    grid.Rows.push_back({"фиктивные переменные", fictitious ? NamesText(fictitious, table, true) : TRich("нет")});
    grid.Rows.push_back({"мономов в полиноме Жегалкина / степень",
                         std::to_string(p.AnfMonomials) + " / " + (p.AnfDegree < 0 ? "нет" : std::to_string(p.AnfDegree))});
    step.Grid(std::move(grid));
    const std::vector<TEssentialWitness> witnesses = EssentialWitnesses(table);
    if (!witnesses.empty()) {
        step.Paragraph(TRich("Существенность каждой переменной показывает пара наборов, различающихся только ею:"));
        TSolutionTable pairs;
        pairs.Header = {"переменная", "наборы", "значения"};
        for (const TEssentialWitness& w : witnesses)
            pairs.Rows.push_back({TRich(TMath().Var(table.VariableNames()[w.Variable])),
                                  "(" + RowText(w.Low, n) + "), (" + RowText(w.High, n) + ")",
                                  TRich(Equation(ValueAt(w.Low, n), TMath().Num(table.Value(n, w.Low + 1) ? "1" : "0")))
                                      .Text(", ")
                                      .Append(Equation(ValueAt(w.High, n), TMath().Num(table.Value(n, w.High + 1) ? "1" : "0")))});
        step.Grid(std::move(pairs));
    }
    TSolutionTable post;
    post.Header = {TMath().Idx("T", "0"), TMath().Idx("T", "1"), TMath().Num("S"), TMath().Num("M"), TMath().Num("L")};
    std::vector<TRich> row;
    for (int c = 0; c < kPostClassCount; ++c) row.emplace_back(p.Post.In[c] ? "+" : "−");
    post.Rows.push_back(std::move(row));
    TSolutionStep& postStep = solution.Step("Таблица Поста");
    postStep.Grid(std::move(post));
    PostWitnesses(table, p, postStep);
    solution.Step("Полином Жегалкина")
        .Paragraph(p.AnfDegree < 0 ? TRich("Полином Жегалкина равен 0: степени у него нет.")
                                   : TRich("Степень полинома Жегалкина: " + std::to_string(p.AnfDegree) + " (" +
                                           CountOf(p.AnfMonomials, RussianNouns::Monomial) + ")."));
    DualStep(input, p, solution);
    return solution;
}

TSolution PropertiesReport(const TStepFunction& function) { return PropertiesReport(Of(function)); }

TSolution FormsReport(const TReportInput& input, const TSearchControl& control)
{
    const TTruthTable& table = *input.Function.Table;
    TSolution forms;
    forms.Title = "Формы";
    forms.Numbered = false;
    if (!HasDontCares(input.Function)) {
        PerfectStep(table, TFormKind::Dnf, forms);
        PerfectStep(table, TFormKind::Cnf, forms);
        PolynomialStep(table, forms);
    }
    TSolutionStep& primes = forms.Step("Сокращённая ДНФ");
    if (table.VariableCount() <= kWholeVariables)
        primes.Display(Equation(F(), Spelt([&](TNotation notation, TByteSink& sink) {
                                    WriteAbbreviatedDnf(Partial(input.Function), notation, sink, &control);
                                })));
    else
        primes.Paragraph(TRich("Для функции более чем " + CountOf(kWholeVariables, RussianNouns::Variable) +
                               " простые импликанты в отчёт не выписываются: их может быть слишком много "
                               "(kestravin-cli --form primes пишет их все)."));
    MinimalStep(input, TFormKind::Dnf, control, forms);
    MinimalStep(input, TFormKind::Cnf, control, forms);
    return forms;
}

TSolution KarnaughReport(const TReportInput& input, const TSearchControl& control)
{
    const TStepFunction& function = input.Function;
    const TTruthTable& table = *function.Table;
    TSolution map;
    map.Title = "Карта Карно";
    map.Numbered = false;
    if (table.VariableCount() > kStepVariables) {
        map.Step("Карта не строится").Paragraph(
            TRich("Карта Карно строится для функций не более чем " +
                  CountOf(kStepVariables, RussianNouns::Variable, TRussianCase::Genitive) + "."));
        return map;
    }
    // The don't-cares are drawn «–» and the groups take them where it helps.
    const TPartialFunction partial = Partial(function);
    const std::vector<std::uint64_t>* dontCare = partial.DontCareRows();
    for (const TFormKind kind : {TFormKind::Dnf, TFormKind::Cnf}) {
        const bool cnf = kind == TFormKind::Cnf;
        const TMinimalForm form = Minimal(input, kind, control);
        TSolutionStep& step = map.Step(cnf ? "Контуры минимальной КНФ (по нулям)" : "Контуры минимальной ДНФ");
        step.Picture(KarnaughSvg(table, form.Terms, cnf, dontCare), KarnaughTikz(table, form.Terms, cnf, dontCare));
        if (form.Terms.empty() || (form.Terms.size() == 1 && form.Terms.front().Mask == 0)) continue;
        // The legend: each contour's colour beside its term.
        TSolutionTable legend;
        legend.Header = {"контур", "цвет", cnf ? "дизъюнкция" : "конъюнкция"};
        for (std::size_t g = 0; g < form.Terms.size(); ++g)
            legend.Rows.push_back({std::to_string(g + 1), KarnaughColourName(g), TRich(Terms(table, kind, {form.Terms[g]}))});
        step.Grid(std::move(legend));
    }
    return map;
}

TSolution KarnaughReport(const TStepFunction& function, const TSearchControl& control)
{
    return KarnaughReport(Of(function), control);
}

std::vector<TSolution> ComposeReport(const TReportInput& input, const TSearchControl& control)
{
    const TStepFunction& function = input.Function;
    const bool undefined = HasDontCares(function);
    // The minimal forms searched once, for «Формы» and the map alike.
    TReportInput known = input;
    if (!known.Forms.Mdnf) known.Forms.Mdnf = MinimalForm(TFormKind::Dnf, Partial(function), control);
    if (!known.Forms.Mcnf) known.Forms.Mcnf = MinimalForm(TFormKind::Cnf, Partial(function), control);
    std::vector<TSolution> report{PropertiesReport(known), FormsReport(known, control)};
    std::vector<TSolutionTopic> topics;
    if (input.Topics) {
        topics = *input.Topics;
    } else {
        for (int t = 0; t < kSolutionTopicCount; ++t) {
            const TSolutionTopic topic = static_cast<TSolutionTopic>(t);
            // The topics of one function alone: not those of two formulas, a consequence, a system or a basis.
            const bool single = topic != TSolutionTopic::Equivalent && topic != TSolutionTopic::Consequence &&
                                topic != TSolutionTopic::Superposition && topic != TSolutionTopic::Basis;
            if (single && (!undefined || TopicTakesDontCares(topic))) topics.push_back(topic);
        }
    }
    for (const TSolutionTopic topic : topics)
        for (TSolution& s : SolveTopic(topic, {function}, control)) report.push_back(std::move(s));
    // The map drawn, with the groups of the minimal forms the report ends in.
    if (function.Table->VariableCount() <= kStepVariables) report.push_back(KarnaughReport(known, control));
    return report;
}

std::vector<TSolution> FunctionReport(const TStepFunction& function, const TSearchControl& control)
{
    if (HasDontCares(function)) throw EDefinedFunctionOnly();
    return ComposeReport(Of(function), control);
}
