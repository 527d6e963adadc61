/*
 * Turns law chains into written solutions and checks them against the truth table. LawSteps builds
 * chains with TransformByLaws, keeps the best, and for «упростить» may extend the chain or put the
 * core's minimal form at its end. Every formula is then compared with the table's column before
 * the grid, comparison and answer are written. LawEquivalenceSteps drives both formulas towards a
 * common normal form and joins the two chains where they meet, reading the second one backwards.
 * LawWorkingJson serialises whichever working came out.
 */
#include "solutions/LawSteps.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "analysis/Notation.h"
#include "analysis/RussianNumber.h"
#include "analysis/TableExtension.h"
#include "minimise/Minimizer.h"
#include "solutions/EquivalenceSteps.h"
#include "solutions/SolutionWriter.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

using F = TLawFormula;

const char* const kTopic = "равносильные преобразования";

// The text for a cell of the places column: the rewritten part, =, and what it became.
TMath Equation(const F& from, const F& to, const std::vector<std::string>& names)
{
    return LawMath(from, names).Sym(TMathSymbol::Equals).Append(LawMath(to, names));
}

// Each formula of the chain, the first included.
std::vector<const F*> Formulas(const TLawChain& chain)
{
    // The pointers point into the chain itself, so the chain must not change while they are in
    // use. Entry k is the formula after step k; entry 0 is the start.
    std::vector<const F*> all{&chain.Start};
    for (const TLawStep& step : chain.Steps) all.push_back(&step.Formula);
    return all;
}

void CheckChain(const TLawChain& chain, const std::vector<std::uint64_t>& column, int n)
{
    // Every formula is evaluated, not just the end, so a wrong step is reported by its own number.
    const std::vector<const F*> all = Formulas(chain);
    for (std::size_t k = 0; k < all.size(); ++k)
        CheckAgainstCore(LawColumn(*all[k], n) == column, kTopic,
                         k ? "формула шага " + std::to_string(k) + " не равносильна исходной"
                           : "исходная формула задаёт другую функцию");
}

TSolutionStep& ChainStep(TSolution& solution, const TLawChain& chain, const std::vector<std::string>& names,
                         const std::string& title, bool folded)
{
    // The step is returned so callers can add paragraphs after the grid.
    TSolutionStep& step = solution.Step(title);
    if (folded)
        step.Paragraph(TRich("Константы 0 и 1 формулы свёрнуты уже при её чтении по закону исключения констант (")
                           .Math(LawRule(TLaw::Constants, false))
                           .Text("): цепочка начинается с формулы без них."));
    TSolutionTable grid;
    grid.Header = {"№", "Формула", "Закон", "Где применён"};
    // Row 0 is the start, with no number, law or place. Step k is printed as row k + 1.
    grid.Rows.push_back({"", LawMath(chain.Start, names), "исходная формула", ""});
    for (std::size_t k = 0; k < chain.Steps.size(); ++k) {
        const TLawStep& s = chain.Steps[k];
        TRich law(LawName(s.Law));
        // CoreForm is not a law, so it has no rule. A step using both readings gets the dual rule
        // too, except for Constants.
        if (s.Law != TLaw::CoreForm) law.Text(": ").Math(LawRule(s.Law, s.Conjunctive));
        if (s.BothReadings && s.Law != TLaw::Constants) law.Text(", ").Math(LawRule(s.Law, !s.Conjunctive));
        TRich places;
        for (std::size_t p = 0; p < s.Places.size(); ++p) {
            if (p) places.Text("; ");
            places.Math(Equation(s.Places[p].From, s.Places[p].To, names));
        }
        grid.Rows.push_back({std::to_string(k + 1), LawMath(s.Formula, names), law, places});
    }
    step.Paragraph(TRich("Каждая строка — предыдущая формула, к которой применён один закон: склеивание, закон "
                         "Блейка — Порецкого и распределительный закон — в одном месте, законы, которые только "
                         "заменяют операцию или убирают лишнее, — сразу во всех местах, где они применимы "
                         "(последний столбец: часть формулы и то, во что она перешла). Всего " +
                         CountOf(chain.Steps.size(), RussianNouns::Step) + "."));
    step.Grid(std::move(grid));
    return step;
}

// A cube's Mask bit j says variable j occurs, and its Positive bit says it is not negated. For a
// ДНФ a cube becomes a product; for a КНФ it becomes a sum. Example: Mask 101, Positive 001, n = 3
// gives names[0]·¬names[2]. With no cubes, Join yields 0 for a ДНФ and 1 for a КНФ.
F FormFormula(const std::vector<TCube>& terms, bool cnf, int n)
{
    std::vector<F> members;
    for (const TCube& term : terms) {
        std::vector<F> literals;
        for (int j = 0; j < n; ++j)
            if ((term.Mask >> j) & 1) literals.push_back(F::OfVariable(j, !((term.Positive >> j) & 1)));
        members.push_back(F::Join(cnf ? F::Or : F::And, std::move(literals)));
    }
    return F::Join(cnf ? F::And : F::Or, std::move(members));
}

const char* GoalTitle(TLawGoal goal)
{
    switch (goal) {
    case TLawGoal::Simplify: return "Упрощение по законам алгебры логики";
    case TLawGoal::Dnf: return "ДНФ равносильными преобразованиями";
    case TLawGoal::Cnf: return "КНФ равносильными преобразованиями";
    case TLawGoal::Pdnf: return "СДНФ равносильными преобразованиями";
    case TLawGoal::Pcnf: return "СКНФ равносильными преобразованиями";
    }
    return "";
}

// The better of two chains: the shorter end, then the fewer steps.
bool Better(const TLawChain& a, const TLawChain& b)
{
    // A complete chain always beats an abandoned one. After that, fewer literals at the end wins,
    // then fewer steps. On a full tie it returns false, so the caller keeps the chain it already
    // has.
    if (a.Complete != b.Complete) return a.Complete;
    const int la = a.End().Literals(), lb = b.End().Literals();
    if (la != lb) return la < lb;
    return a.Steps.size() < b.Steps.size();
}

// Only ¬ ∧ ∨, and ¬ only over variables.
bool NegationsAtVariables(const F& f)
{
    // →, ≡, ⊕, ↑ and ↓ fail the second test, as do negations over anything but a variable.
    if (f.Kind == F::Not) return f.Args[0].Kind == F::Var;
    if (f.Kind != F::And && f.Kind != F::Or) return f.Kind == F::Var || f.Kind == F::Const;
    return std::all_of(f.Args.begin(), f.Args.end(), NegationsAtVariables);
}

// «Упростить» ends at the shortest formula of the chain with its negations at
// the variables (fewest literals, then operations; the first of equals): past
// it, opening brackets only lengthens (the parity x ⊕ y ⊕ z ⊕ w is shorter
// nested than as any ДНФ).
void CutAtShortest(TLawChain& chain)
{
    // The pairs compare lexicographically, and the strict < keeps the earliest of equals. Resizing
    // to best keeps steps 1 … best, so the chain ends at that formula. Example: qualifying
    // formulas of 6, 4 and 5 literals give best = 1, leaving one step. If no formula qualifies,
    // the chain is left as it is.
    const std::vector<const F*> all = Formulas(chain);
    std::size_t best = all.size();
    auto size = [&](std::size_t k) { return std::make_pair(all[k]->Literals(), all[k]->Operators()); };
    for (std::size_t k = 0; k < all.size(); ++k)
        if (NegationsAtVariables(*all[k]) && (best == all.size() || size(k) < size(best))) best = k;
    if (best < all.size()) chain.Steps.resize(best);
}

std::string LiteralsText(int count) { return CountOf(static_cast<std::uint64_t>(count), RussianNouns::Literal); }

// Whether two normal forms differ in the order of their members alone.
bool SameUpToOrder(const F& a, const F& b)
{
    // Unlike SameMembers, members are matched recursively, so (x ∧ y) ∨ z matches z ∨ (y ∧ x).
    // Only the members of ∧ and ∨ may be reordered; all other kinds must be exactly equal.
    if (a == b) return true;
    if (a.Kind != b.Kind || (a.Kind != F::And && a.Kind != F::Or) || a.Args.size() != b.Args.size()) return false;
    std::vector<bool> used(b.Args.size(), false);
    for (const F& x : a.Args) {
        bool found = false;
        for (std::size_t k = 0; k < b.Args.size() && !found; ++k)
            if (!used[k] && SameUpToOrder(x, b.Args[k])) used[k] = found = true;
        if (!found) return false;
    }
    return true;
}

// first's chain, then second's backwards: each law holds read either way.
bool Joined(const TLawChain& first, const TLawChain& second, TLawChain& proof)
{
    // Tries every pair of formulas from the two chains. The cost is the steps taken on both sides,
    // plus one if a commutative step is needed to bridge a difference in order. Only a strictly
    // cheaper meeting replaces the one found, so on ties the first in scan order wins.
    const std::vector<const F*> a = Formulas(first), b = Formulas(second);
    std::size_t bestI = 0, bestJ = 0;
    bool found = false, commute = false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) {
            const bool same = *a[i] == *b[j];
            const bool reordered = !same && SameUpToOrder(*a[i], *b[j]);
            if (!same && !reordered) continue;
            const std::size_t cost = i + j + (reordered ? 1 : 0);
            if (!found || cost < bestI + bestJ + (commute ? 1 : 0)) {
                bestI = i;
                bestJ = j;
                commute = reordered;
                found = true;
            }
        }
    if (!found) return false;
    proof.Start = first.Start;
    proof.Cnf = first.Cnf;
    // The proof goes: first's steps up to its meeting formula, an optional commutative step, then
    // second's steps undone from the meeting point back to second.Start.
    proof.Steps.assign(first.Steps.begin(), first.Steps.begin() + static_cast<std::ptrdiff_t>(bestI));
    if (commute) {
        TLawStep step;
        step.Law = TLaw::Commutative;
        // The ∧ reading is used when the reordered formula is a product.
        step.Conjunctive = a[bestI]->Kind == F::And;
        step.Places.push_back({*a[bestI], *b[bestJ]});
        step.Formula = *b[bestJ];
        proof.Steps.push_back(std::move(step));
    }
    for (std::size_t j = bestJ; j > 0; --j) {
        const TLawStep& s = second.Steps[j - 1];
        TLawStep back = s;
        // Undoing a step swaps each place's sides, and its result becomes b[j − 1], the formula
        // before that step in second.
        for (TLawPlace& place : back.Places) std::swap(place.From, place.To);
        back.Formula = *b[j - 1];
        proof.Steps.push_back(std::move(back));
    }
    return true;
}

// Column j of the table (its names) as the common variables' index.
std::vector<int> CommonColumns(const TTruthTable& table, const TCommonVariables& common)
{
    // Names are compared after spelling them in textbook notation with the first character
    // lowered. If several common names match, the last one wins. If none matches,
    // ESolutionMismatch is thrown.
    auto key = [](const std::string& name) {
        std::string spelled = SpellVariables(TNotation::Textbook, std::vector<std::string>{name}).Plain.front();
        if (!spelled.empty()) spelled[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(spelled[0])));
        return spelled;
    };
    std::vector<int> columns;
    for (const std::string& name : table.VariableNames()) {
        int found = -1;
        for (std::size_t k = 0; k < common.Names.size(); ++k)
            if (key(common.Names[k]) == key(name)) found = static_cast<int>(k);
        if (found < 0) throw ESolutionMismatch("Решение (равносильные преобразования) разошлось с ядром: переменная " +
                                               name + " не найдена среди общих.");
        columns.push_back(found);
    }
    return columns;
}

// A full copy of the tree with each variable index mapped through columns.
F Renamed(const F& f, const std::vector<int>& columns)
{
    F g = f;
    if (g.Kind == F::Var) g.Variable = columns[g.Variable];
    for (F& arg : g.Args) arg = Renamed(arg, columns);
    return g;
}

// A chain past kLawStepLimit is not shown: too long to read, and no fault.
void LongChain(TSolution& solution)
{
    solution.Step("Цепочка не построена")
        .Paragraph(TRich("Цепочка равносильных преобразований этой формулы получается длиннее " +
                         CountOf(kLawStepLimit, RussianNouns::Step) + "; такую цепочку не показываем. Упростите формулу "
                         "по частям или возьмите минимизацию (--steps minimise)."));
    solution.Answer.Text("цепочка не построена: она длиннее " + CountOf(kLawStepLimit, RussianNouns::Step) + ".");
}

}  // namespace

TLawWorking LawSteps(const TLawFunction& function, TLawGoal goal, const TSearchControl& control)
{
    const TTruthTable& table = *function.Function.Table;
    const int n = table.VariableCount();
    TLawWorking working;
    working.Names = table.VariableNames();
    working.Variables = n;
    TSolution& solution = working.Solution;
    solution.Title = GoalTitle(goal);
    solution.Subject = Subject(table, function.Function.Input);
    working.Chain.Start = function.Formula;
    // Past kLawVariables no chain is built; Chain keeps only its Start.
    if (n > kLawVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        solution.Answer.Text("преобразования по шагам не построены.");
        return working;
    }
    const bool perfect = goal == TLawGoal::Pdnf || goal == TLawGoal::Pcnf;
    const bool cnf = goal == TLawGoal::Cnf || goal == TLawGoal::Pcnf;
    TLawChain& chain = working.Chain;
    std::int64_t dnfLiterals = 0, cnfLiterals = 0;
    TMinimalForm dnf, cnfForm;
    if (goal == TLawGoal::Simplify) {
        dnf = MinimalDnf(table, control);
        cnfForm = MinimalCnf(table, control);
        dnfLiterals = dnf.Literals;
        cnfLiterals = cnfForm.Literals;
        const int target = static_cast<int>(std::min(dnfLiterals, cnfLiterals));
        // Both ways, each with both readings of ≡ and ⊕: the shortest end, then the fewest steps.
        bool first = true;
        // Bit 0 of way picks a КНФ, and the definitions of ≡ and ⊕ follow (way >> 1) != (way & 1).
        // Ways 0 and 2 head for a ДНФ with sum and product definitions; ways 1 and 3 head for a
        // КНФ with product and sum definitions. Ties keep the earlier way.
        for (int way = 0; way < 4; ++way) {
            TLawChain tried = TransformByLaws(function.Formula, n, way & 1, false, target, (way >> 1) != (way & 1));
            CutAtShortest(tried);
            if (first || Better(tried, chain)) chain = std::move(tried);
            first = false;
        }
    } else {
        // For the other goals the ≡ and ⊕ definitions follow the kind of form sought, and there is
        // no target.
        chain = TransformByLaws(function.Formula, n, cnf, perfect, -1, cnf);
    }
    if (!chain.Complete) {
        LongChain(solution);
        // Steps are cleared, so an incomplete working carries only its start.
        working.Chain.Steps.clear();
        return working;
    }

    // Only «упростить» fills the two counts; for other goals both stay 0 and target is not used.
    const std::int64_t target = std::min(dnfLiterals, cnfLiterals);
    const bool shorterCnf = cnfLiterals < dnfLiterals;
    bool coreForm = false;
    if (goal == TLawGoal::Simplify && chain.End().Literals() > target) {
        // From the end on the other way: a КНФ opened into the shorter ДНФ, or back.
        const TLawChain more = TransformByLaws(chain.End(), n, !chain.Cnf, false, static_cast<int>(target), !chain.Cnf);
        // The extension is kept only if it reaches the target. The joined chain is then cut again,
        // since a shorter formula may lie inside it.
        if (more.Complete && more.End().Literals() <= target) {
            chain.Steps.insert(chain.Steps.end(), more.Steps.begin(), more.Steps.end());
            chain.Cnf = more.Cnf;
            CutAtShortest(chain);
        }
    }
    if (goal == TLawGoal::Simplify && chain.End().Literals() > target) {
        // The strategy stopped short: the core's minimal form of the shorter kind,
        // reached from the end by the gluing and absorption of all the primes.
        TLawStep step;
        step.Law = TLaw::CoreForm;
        // When the two minimal forms are of equal length, the ДНФ is used.
        step.Formula = FormFormula(shorterCnf ? cnfForm.Terms : dnf.Terms, shorterCnf, n);
        step.Places.push_back({chain.End(), step.Formula});
        chain.Steps.push_back(std::move(step));
        chain.Cnf = shorterCnf;
        coreForm = true;
    }
    // Checked after every addition, including the CoreForm step, so the whole chain shown is
    // verified.
    CheckChain(chain, table.ResultWords(), n);
    const F& end = chain.End();

    ChainStep(solution, chain, working.Names, "Цепочка равносильных преобразований", function.FoldedConstants);
    if (coreForm)
        solution.Steps.back().Paragraph(TRich(
            "Последний шаг — не один закон: дальше эта стратегия укорочения не находит, и на место формулы "
            "поставлена минимальная форма, найденная ядром (склеиванием и поглощением всех простых импликант "
            "и выбором покрытия); её таблица совпадает с таблицей исходной формулы."));

    if (goal == TLawGoal::Simplify) {
        TSolutionStep& compare = solution.Step("Сравнение с минимальной формой");
        const int got = end.Literals();
        compare.Paragraph(TRich("Минимальная ДНФ, найденная ядром: ")
                              .Math(LawMath(FormFormula(dnf.Terms, false, n), working.Names))
                              .Text(" — " + LiteralsText(static_cast<int>(dnfLiterals)) + "; минимальная КНФ: ")
                              .Math(LawMath(FormFormula(cnfForm.Terms, true, n), working.Names))
                              .Text(" — " + LiteralsText(static_cast<int>(cnfLiterals)) + "."));
        const std::string shorter = dnfLiterals == cnfLiterals ? "минимальная ДНФ и минимальная КНФ одной длины"
                                    : shorterCnf                 ? "короче минимальная КНФ"
                                                                 : "короче минимальная ДНФ";
        compare.Paragraph(TRich("Из двух " + shorter + ". В формуле, которой окончилась цепочка, " +
                                LiteralsText(got) + ": она не длиннее " +
                                (shorterCnf ? "минимальной КНФ." : "минимальной ДНФ.")));
        CheckAgainstCore(got <= target, kTopic, "конец цепочки длиннее минимальной формы");
        solution.Answer.Math(FunctionName().Sym(TMathSymbol::Equals).Append(LawMath(end, working.Names)));
        return working;
    }
    const char* form = goal == TLawGoal::Dnf ? "ДНФ" : goal == TLawGoal::Cnf ? "КНФ" : cnf ? "СКНФ" : "СДНФ";
    if (perfect && end.Kind == F::Const) {
        // A constant has no perfect form. A СКНФ is expected only of constant 1, and a СДНФ only
        // of constant 0.
        CheckAgainstCore(end.Value == cnf, kTopic, std::string(form) + " вместо константы");
        solution.Answer.Text(cnf ? "функция тождественно истинна: СКНФ не существует (пустая конъюнкция равна 1)."
                                 : "функция тождественно ложна: СДНФ не существует (пустая дизъюнкция равна 0).");
        return working;
    }
    CheckAgainstCore(perfect ? IsPerfectForm(end, n, cnf) : IsNormalForm(end, cnf), kTopic,
                     std::string("конец цепочки — не ") + form);
    if (perfect) {
        // A СКНФ has one sum per row where the function is 0; a СДНФ has one product per row where
        // it is 1. Example: n = 3 with 5 true rows gives a СКНФ of 3 sums.
        const std::uint64_t taken = cnf ? (std::uint64_t{1} << n) - table.TrueCount() : table.TrueCount();
        CheckAgainstCore(end.Members(cnf ? F::And : F::Or).size() == taken, kTopic, "число членов");
    }
    solution.Answer.Math(FunctionName().Sym(TMathSymbol::Equals).Append(LawMath(end, working.Names)));
    return working;
}

TLawWorking LawEquivalenceSteps(const TLawFunction& first, const TLawFunction& second)
{
    // Both tables are extended over the union of variables, so formulas over different letters can
    // be compared.
    const TCommonVariables common = CommonVariables(*first.Function.Table, *second.Function.Table);
    const TTruthTable a = OverCommonVariables(*first.Function.Table, common);
    const TTruthTable b = OverCommonVariables(*second.Function.Table, common);
    const int n = a.VariableCount();
    TLawWorking working;
    working.Names = a.VariableNames();
    working.Variables = n;
    // Differing tables, or too many variables, fall back to EquivalenceSteps. Equivalent records
    // whether the tables were equal.
    if (a.ResultWords() != b.ResultWords() || n > kLawVariables) {
        working.Solution = EquivalenceSteps(first.Function, second.Function);
        working.Equivalent = a.ResultWords() == b.ResultWords();
        if (!working.Equivalent) {
            const std::vector<bool> f = Values(a), g = Values(b);
            for (std::uint64_t r = 0; r < f.size(); ++r)
                if (f[r] != g[r]) working.DifferingRows.push_back(r);
            working.Solution.Steps.insert(
                working.Solution.Steps.begin(),
                TSolutionStep{"Равносильными преобразованиями не доказать",
                              {{TSolutionBlock::Paragraph,
                                TRich("Равносильные преобразования сохраняют таблицу истинности, а таблицы этих формул "
                                      "различаются: цепочки от одной к другой нет. Наборы, где они различаются:"),
                                {}, {}, {}}}});
        }
        return working;
    }
    // The trees are renumbered so their variable indices match the common names.
    const F left = Renamed(first.Formula, CommonColumns(*first.Function.Table, common));
    const F right = Renamed(second.Formula, CommonColumns(*second.Function.Table, common));
    TSolution& solution = working.Solution;
    solution.Title = "Равносильность равносильными преобразованиями";
    solution.Subject = Subject(*first.Function.Table, first.Function.Input, 1);
    solution.Subject.Text(" ").Append(Subject(*second.Function.Table, second.Function.Input, 2));
    TLawChain best;
    bool any = false;
    for (int route = 0; route < 4; ++route) {
        // Odd routes head for a КНФ; routes 2 and 3 go on to the perfect forms. The shortest
        // joined proof among the complete chains is kept.
        const bool cnf = route % 2, perfect = route >= 2;
        const TLawChain l = TransformByLaws(left, n, cnf, perfect, -1, cnf), r = TransformByLaws(right, n, cnf, perfect, -1, cnf);
        TLawChain proof;
        if (!l.Complete || !r.Complete || !Joined(l, r, proof)) continue;
        if (!any || proof.Steps.size() < best.Steps.size()) best = std::move(proof);
        any = true;
    }
    if (!any) {
        // Every way gave up past the step limit: the perfect forms always meet otherwise.
        LongChain(solution);
        working.Chain.Start = left;
        working.Chain.Complete = false;
        return working;
    }
    CheckChain(best, a.ResultWords(), n);
    // Joined ends the proof at second's start, which is right.
    CheckAgainstCore(best.End() == right, kTopic, "цепочка кончается не второй формулой");
    working.Chain = best;
    ChainStep(solution, working.Chain, working.Names, "От первой формулы ко второй",
              first.FoldedConstants || second.FoldedConstants)
        .Paragraph(TRich("Каждый закон верен и справа налево, поэтому цепочку можно читать в обе стороны."));
    solution.Answer.Text("формулы равносильны: ")
        .Math(LawMath(left, working.Names).Sym(TMathSymbol::Equals).Append(LawMath(right, working.Names)))
        .Text(".");
    return working;
}

std::string LawWorkingJson(const TLawWorking& working)
{
    // Only double quotes and backslashes are escaped.
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    };
    auto plain = [&](const F& f) { return PlainMath(LawMath(f, working.Names), TStepNotation::Textbook); };
    std::string json = "{";
    // If the formulas differ, only the differing rows are written, as row texts.
    if (!working.Equivalent) {
        json += "\"equivalent\":false,\"differing\":[";
        for (std::size_t k = 0; k < working.DifferingRows.size(); ++k)
            json += (k ? ",\"" : "\"") + RowText(working.DifferingRows[k], working.Variables) + "\"";
        return json + "],\"steps\":[]}";
    }
    const TLawChain& chain = working.Chain;
    if (!chain.Complete) return json + "\"complete\":false,\"steps\":[]}";
    // The first entry is the start formula, with law null. A step's places are joined by "; ",
    // each written as from = to.
    json += "\"steps\":[{\"formula\":" + quoted(plain(chain.Start)) + ",\"law\":null}";
    for (const TLawStep& step : chain.Steps) {
        std::string places;
        for (const TLawPlace& place : step.Places)
            places += (places.empty() ? "" : "; ") + plain(place.From) + " = " + plain(place.To);
        json += ",{\"formula\":" + quoted(plain(step.Formula)) + ",\"law\":" + quoted(LawName(step.Law)) +
                ",\"place\":" + quoted(places) + "}";
    }
    return json + "]}";
}
