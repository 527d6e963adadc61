/*
 * Builds the step-by-step solution to whether a conclusion follows from premises; the last of the
 * given functions is the conclusion. CheckConsequence gives the verdict and the counterexamples
 * that form the answer. Over at most kStepVariables common variables, the solution then derives
 * the same result twice: by a truth table, and by resolution on the minimal CNFs of every premise
 * and of the negated conclusion. Each derivation is compared with the core result through
 * CheckAgainstCore. The resolution step then lists either the resolvents that □ is derived from or
 * every resolvent of the saturated set.
 */
#include "solutions/ConsequenceSteps.h"

#include <algorithm>

#include "analysis/Consequence.h"
#include "analysis/RussianNumber.h"
#include "minimise/Minimizer.h"
#include "minimise/SearchControl.h"
#include "solutions/SolutionWriter.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

// Beyond this many resolvents a saturated set is counted, not listed.
constexpr std::size_t kListedResolvents = 300;

// F₁, …, Fₙ ⊨ G, as Russian textbooks name them.
TMath PremiseName(std::size_t k) { return TMath().Idx("F", std::to_string(k + 1)); }
// The conclusion is named G, with no index.
TMath ConclusionName() { return TMath().Num("G"); }

// A clause is true on a row when some variable in its Mask has the digit its Positive bit asks
// for: 1 for a positive literal, 0 for a negated one.
bool ClauseValue(const TCube& clause, std::uint64_t row, int n)
{
    for (int j = 0; j < n; ++j)
        if ((clause.Mask >> j) & 1 && Digit(row, j, n) == bool((clause.Positive >> j) & 1)) return true;
    return false;
}

// One clause of the resolution list. Left, Right and Variable are set only for resolvents, and
// Source only for a CNF's own clause.
struct TClause {
    TCube Literals;
    int Left = -1, Right = -1;  // parents, or -1 for a clause of a CNF
    int Variable = -1;          // resolved upon
    TMath Source;               // of a CNF's clause: whose
};

// c subsumes d: every literal of c is in d.
bool Subsumes(const TCube& c, const TCube& d) { return (c.Mask & ~d.Mask) == 0 && ((c.Positive ^ d.Positive) & c.Mask) == 0; }

// Saturation by resolution with forward subsumption; true when the empty clause is derived.
bool Resolve(std::vector<TClause>& clauses)
{
    // A CNF clause with no literals is already □, so nothing needs to be derived.
    for (const TClause& c : clauses)
        if (c.Literals.Mask == 0) return true;
    // The bound is re-read each pass, so each appended resolvent is paired in turn with every
    // earlier clause; the loop ends once no pair adds a clause. a and b are copies, which stay
    // valid when push_back reallocates.
    for (std::size_t j = 1; j < clauses.size(); ++j)
        for (std::size_t i = 0; i < j; ++i) {
            const TCube a = clauses[i].Literals, b = clauses[j].Literals;
            // clash holds the variables that are positive in one clause and negated in the other.
            // For example, a = x₀ ∨ ¬x₁ (Mask 011, Positive 001) and b = x₁ ∨ x₂ (Mask 110,
            // Positive 110) clash on 010. The resolvent then has Mask 101 and Positive 101, that
            // is x₀ ∨ x₂, resolved on variable 1.
            const std::uint32_t clash = a.Mask & b.Mask & (a.Positive ^ b.Positive);
            // Two clashing variables give a tautology only.
            if (__builtin_popcount(clash) != 1) continue;
            TCube r{(a.Mask | b.Mask) & ~clash, (a.Positive | b.Positive) & ~clash};
            // Clears Positive bits outside Mask, so Subsumes compares only the literals present.
            r.Positive &= r.Mask;
            // A resolvent subsumed by any clause already present, including an equal one, is
            // dropped. This keeps the set finite over n variables and lets the loop end.
            if (std::any_of(clauses.begin(), clauses.end(), [&](const TClause& c) { return Subsumes(c.Literals, r); }))
                continue;
            clauses.push_back({r, int(i), int(j), __builtin_ctz(clash), {}});
            // When true comes from here, □ is the last clause, which the trace in ConsequenceSteps
            // relies on.
            if (r.Mask == 0) return true;
        }
    return false;
}

}  // namespace

TSolution ConsequenceSteps(const std::vector<TStepFunction>& functions, const TSearchControl& control)
{
    // functions holds at least the conclusion; every function before it is a premise, and there
    // may be none.
    const std::size_t premises = functions.size() - 1;
    std::vector<const TTruthTable*> premiseTables;
    for (std::size_t k = 0; k < premises; ++k) premiseTables.push_back(functions[k].Table.get());
    // The core verdict is computed for any number of variables, so the answer can be given even
    // when the steps are skipped.
    const TConsequence core = CheckConsequence(premiseTables, *functions.back().Table);
    const TCommonVariables& common = core.Variables;
    const int n = static_cast<int>(common.Names.size());
    const std::vector<std::string>& names = common.Names;

    TSolution solution;
    solution.Title = "Логическое следование";
    TRich subject;
    if (premises == 0) subject.Text("Посылок нет: проверяем, тождественно ли истинно заключение. ");
    for (std::size_t k = 0; k < premises; ++k)
        subject.Text(k ? ", " : "Посылки: ").Math(TMath(PremiseName(k)).Sym(TMathSymbol::Equals)).Code(functions[k].Input);
    if (premises) subject.Text("; заключение ");
    else subject.Text("Заключение ");
    subject.Math(TMath(ConclusionName()).Sym(TMathSymbol::Equals)).Code(functions.back().Input).Text(".");
    solution.Subject = subject;
    // Builds the answer from core alone. It lists at most 16 counterexamples and adds the total
    // when there are more.
    auto answer = [&]() {
        TMath sign;
        for (std::size_t k = 0; k < premises; ++k) {
            if (k) sign.Sym(TMathSymbol::Comma);
            sign.Append(PremiseName(k));
        }
        sign.Sym(core.Follows ? TMathSymbol::Entails : TMathSymbol::NotEntails).Append(ConclusionName());
        solution.Answer.Text(core.Follows ? "заключение следует из посылок: " : "заключение не следует из посылок: ")
            .Math(sign);
        if (!core.Follows) {
            TMath line;
            for (std::size_t j = 0; j < names.size(); ++j) {
                if (j) line.Sym(TMathSymbol::Comma);
                line.Var(names[j]);
            }
            solution.Answer.Text(core.Counterexamples == 1 ? "; контрпример (набор " : "; контрпримеры (наборы ")
                .Math(line).Text("): ");
            for (std::size_t k = 0; k < core.FirstCounterexamples.size() && k < 16; ++k)
                solution.Answer.Text(k ? ", " : "").Math(TMath().Num(RowText(core.FirstCounterexamples[k], n)));
            if (core.Counterexamples > 16) solution.Answer.Text(" … (всего " + std::to_string(core.Counterexamples) + ")");
        }
        solution.Answer.Text(".");
    };
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        answer();
        return solution;
    }

    // The functions over all the variables.
    std::vector<std::vector<bool>> p;
    // Each premise is re-expressed over the common variables, so every column uses the same row
    // numbering as the conclusion.
    for (std::size_t k = 0; k < premises; ++k) p.push_back(Values(OverCommonVariables(*premiseTables[k], common)));
    const TTruthTable conclusion = OverCommonVariables(*functions.back().Table, common);
    const std::vector<bool> c = Values(conclusion);

    TSolutionStep& byTable = solution.Step("Проверка по таблице истинности");
    byTable.Paragraph(TRich("Заключение следует из посылок, когда оно истинно на каждом наборе, на котором истинны все "
                            "посылки. Набор, где все посылки истинны, а заключение ложно, — контрпример."));
    TSolutionTable grid;
    for (const std::string& name : names) grid.Header.push_back(TMath().Var(name));
    for (std::size_t k = 0; k < premises; ++k) grid.Header.push_back(PremiseName(k));
    grid.Header.push_back(ConclusionName());
    grid.Header.push_back("все посылки истинны");
    std::vector<std::uint64_t> holding, counter;
    for (std::uint64_t r = 0; r < c.size(); ++r) {
        std::vector<TRich> row;
        for (int j = 0; j < n; ++j) row.emplace_back(Digit(r, j, n) ? "1" : "0");
        bool all = true;
        for (std::size_t k = 0; k < premises; ++k) {
            row.emplace_back(p[k][r] ? "1" : "0");
            all = all && p[k][r];
        }
        row.emplace_back(c[r] ? "1" : "0");
        // The last column is empty on rows where some premise is false. On the other rows it says
        // whether the row is a counterexample.
        row.emplace_back(!all ? "" : c[r] ? "да" : "да — контрпример");
        if (all) holding.push_back(r);
        if (all && !c[r]) counter.push_back(r);
        grid.Rows.push_back(std::move(row));
    }
    byTable.Grid(std::move(grid));
    auto rowList = [&](const std::vector<std::uint64_t>& rows) {
        TRich list;
        for (std::size_t k = 0; k < rows.size(); ++k) list.Text(k ? ", " : "").Math(TMath().Num(RowText(rows[k], n)));
        return list;
    };
    // With no row where all premises hold, the conclusion follows vacuously, and the resolution
    // below must agree.
    if (holding.empty())
        byTable.Paragraph(TRich("Нет ни одного набора, на котором истинны все посылки: из противоречивых посылок "
                                "следует любое заключение."));
    else
        byTable.Paragraph(TRich("Все посылки истинны на " + std::string(NounForm(holding.size(), RussianNouns::Row,
                                                                                  TRussianCase::Prepositional)) + " ")
                              .Append(rowList(holding)).Text("."));
    if (counter.empty() && !holding.empty())
        byTable.Paragraph(TRich(holding.size() == 1 ? "На нём заключение истинно: контрпримеров нет."
                                                    : "На каждом из них заключение истинно: контрпримеров нет."));
    else if (!counter.empty())
        byTable.Paragraph(TRich("Из них заключение ложно на " +
                                std::string(NounForm(counter.size(), RussianNouns::Row, TRussianCase::Prepositional)) + " ")
                              .Append(rowList(counter)).Text(counter.size() == 1 ? " — это контрпример." : " — это контрпримеры."));
    // The rows found by the table must match core's counts, and the counterexamples found here are
    // compared in order with core.FirstCounterexamples.
    CheckAgainstCore(counter.size() == core.Counterexamples && holding.size() == core.PremiseRows &&
                         std::equal(counter.begin(), counter.end(), core.FirstCounterexamples.begin()),
                     "логическое следование", "контрпримеры");

    // Resolution: the clauses of each premise's CNF and of the negated conclusion's.
    std::vector<TClause> clauses;
    TSolutionStep& cnf = solution.Step("Дизъюнкты посылок и отрицания заключения");
    cnf.Paragraph(TRich("Метод резолюций: заключение следует из посылок, когда из дизъюнктов КНФ посылок и отрицания "
                        "заключения выводится пустой дизъюнкт □. Приводим каждую формулу к минимальной КНФ:"));
    // The CNF is built from the function's result words and checked row by row against its values
    // before its clauses join the set, with name as their Source. An identically true function has
    // no clause and adds nothing.
    auto addForm = [&](const std::vector<bool>& values, std::vector<std::uint64_t> words, const TMath& name) {
        const TMinimalForm form = MinimalCnf(words, n, control);
        for (std::uint64_t r = 0; r < values.size(); ++r) {
            bool all = true;
            for (const TCube& clause : form.Terms) all = all && ClauseValue(clause, r, n);
            CheckAgainstCore(all == values[r], "логическое следование", "КНФ " + PlainMath(name, TStepNotation::Unicode));
        }
        cnf.Paragraph(TRich().Math(TMath(name).Sym(TMathSymbol::Equals).Append(CnfMath(form.Terms, names))).Text(
            form.Terms.empty() ? " — тождественно истинна, дизъюнктов не даёт." : "."));
        for (const TCube& clause : form.Terms) clauses.push_back({clause, -1, -1, -1, name});
    };
    for (std::size_t k = 0; k < premises; ++k)
        addForm(p[k], OverCommonVariables(*premiseTables[k], common).ResultWords(), PremiseName(k));
    std::vector<bool> notC(c.size());
    std::vector<std::uint64_t> notWords(conclusion.ResultWords().size());
    // For n < 6 the whole table fills the low 2ⁿ bits of one word, so the negation is masked to
    // them: n = 3 gives (1 << 8) − 1 = 0xFF. From n = 6 on, every bit of each word is a row.
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (std::size_t w = 0; w < notWords.size(); ++w) notWords[w] = ~conclusion.ResultWords()[w] & used;
    for (std::size_t r = 0; r < c.size(); ++r) notC[r] = !c[r];
    addForm(notC, notWords, TMath().Sym(TMathSymbol::Not).Append(ConclusionName()));
    // Clauses below initial are the CNFs' own, numbered 1 to initial in the list; resolvents
    // follow them.
    const std::size_t initial = clauses.size();
    TSolutionTable list;
    list.Header = {"№", "дизъюнкт", "откуда"};
    auto clauseMath = [&](const TCube& clause) {
        return clause.Mask == 0 ? TMath().Num("□") : ClauseMath(clause, names, false);
    };
    for (std::size_t k = 0; k < initial; ++k)
        list.Rows.push_back({std::to_string(k + 1), TRich(clauseMath(clauses[k].Literals)), TRich(clauses[k].Source)});
    cnf.Grid(std::move(list));

    const bool empty = Resolve(clauses);
    // Resolution is refutation-complete, so deriving □ must agree with the core verdict.
    CheckAgainstCore(empty == core.Follows, "логическое следование", "метод резолюций");
    TSolutionStep& resolution = solution.Step("Резолюции");
    // With □: only the resolvents it is derived from; saturated: every one.
    std::vector<bool> shown(clauses.size(), !empty);
    if (empty) {
        // □ is the last clause when derived. When it was among the CNFs' clauses, Resolve appends
        // nothing, so the last clause has no parents and nothing is traced.
        std::vector<std::size_t> todo{clauses.size() - 1};
        if (clauses.back().Left < 0)  // □ among the CNFs' own clauses
            todo.clear();
        // Walks back from □ and marks only derived ancestors; CNF clauses and clauses already
        // marked end a branch.
        while (!todo.empty()) {
            const std::size_t k = todo.back();
            todo.pop_back();
            if (k < initial || shown[k]) continue;
            shown[k] = true;
            todo.push_back(clauses[k].Left);
            todo.push_back(clauses[k].Right);
        }
    }
    // The set is unchanged with □ present only when a CNF itself held □, that is, one formula is
    // identically false.
    if (clauses.size() == initial && empty) {
        resolution.Paragraph(TRich("Пустой дизъюнкт уже среди дизъюнктов: одна из формул тождественно ложна."));
    } else {
        resolution.Paragraph(TRich("Резольвента двух дизъюнктов, содержащих контрарную пару ")
                                 .Math(TMath().RuleLetter("x")).Text(" и ").Math(TMath().RuleLetter("x", true))
                                 .Text(empty ? ", — дизъюнкция их остальных литералов. Вывод пустого дизъюнкта:"
                                             : ", — дизъюнкция их остальных литералов. Выписываем все новые резольвенты "
                                               "(поглощённые уже имеющимися дизъюнктами не добавляются):"));
        TSolutionTable steps;
        steps.Header = {"№", "резольвента", "из дизъюнктов", "по переменной"};
        // Shown resolvents are numbered consecutively after the CNF clauses. Parents have lower
        // indices and are shown whenever their child is, so their numbers are set before the
        // child's row reads them.
        std::vector<int> number(clauses.size());
        for (std::size_t k = 0; k < initial; ++k) number[k] = static_cast<int>(k + 1);
        int next = static_cast<int>(initial);
        std::size_t listedCount = 0;
        for (std::size_t k = initial; k < clauses.size(); ++k) {
            if (!shown[k]) continue;
            number[k] = ++next;
            // Past kListedResolvents, resolvents are still numbered and counted but not listed;
            // the paragraph below gives how many were left out.
            if (++listedCount > kListedResolvents) continue;
            steps.Rows.push_back({std::to_string(number[k]), TRich(clauseMath(clauses[k].Literals)),
                                  std::to_string(number[clauses[k].Left]) + " и " + std::to_string(number[clauses[k].Right]),
                                  TRich(TMath().Var(names[clauses[k].Variable]))});
        }
        resolution.Grid(std::move(steps));
        if (listedCount > kListedResolvents)
            resolution.Paragraph(TRich("… и ещё " + CountOf(listedCount - kListedResolvents, RussianNouns::Resolvent) + "."));
    }
    resolution.Paragraph(TRich(empty ? "Выведен пустой дизъюнкт: посылки вместе с отрицанием заключения противоречивы, "
                                       "значит, заключение следует из посылок."
                                     : "Новых резольвент нет: множество дизъюнктов насыщено, пустой дизъюнкт не "
                                       "выводится, значит, заключение из посылок не следует."));
    answer();
    return solution;
}
