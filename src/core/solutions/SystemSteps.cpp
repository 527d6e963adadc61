/*
 * Counts the solutions of a system of Boolean equations and writes the count out as steps. The
 * system's postfix code is split at its top conjunctions into conditions. These are ordered
 * greedily into a chain so that few variables must be carried from one condition to the next. For
 * each condition a table then maps each value of the carried variables to the number of partial
 * solutions ending in it. If a step would carry more than kShownShared variables or enumerate more
 * than 2^kStepBits assignments, the chain is dropped. The count is then split by a small group of
 * variables using a decision diagram. Either way the total is compared with CountSolutions.
 */
#include "solutions/SystemSteps.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/RussianNumber.h"
#include "engine/TextbookParser.h"
#include "solutions/StepTerms.h"
#include "table/BddEvaluator.h"
#include "table/BitSliceEvaluator.h"
#include "table/SystemCount.h"

namespace {

// A chain's table is shown while it has at most 2^4 rows; a step reads at most 2^20 assignments.
constexpr int kShownShared = 4;
constexpr int kStepBits = 20;
// Rows of the table by the first group.
constexpr int kGroupVariables = 4;

using TMask = std::uint64_t;

// One condition of the system: a term of an equation's conjunction, as code.
struct TCondition {
    // [Start, End) is the half-open range of the condition's subtree in program.Code. Bit j of
    // Variables is set when variable j is pushed inside it. Text is filled in later by
    // SystemSteps.
    std::size_t Start, End;  // its instructions in the system's code
    TMask Variables = 0;
    std::string Text;
};

int Bits(TMask m) { return __builtin_popcountll(m); }

// The conditions: the system's code split at its top conjunctions (the
// equations, then the terms of an equation F = 1 whose F is a conjunction).
std::vector<TCondition> Conditions(const TBitwiseProgram& program)
{
    // The code is postfix: PushVar pushes, Not is unary, and every other operator is binary. The
    // first pass sets start[i] to the first instruction of the subtree that ends at i. The stack
    // holds the last instruction of each pending subtree.
    const std::vector<TInstruction>& code = program.Code;
    std::vector<std::size_t> start(code.size());
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i].Op == TOpCode::PushVar) {
            start[i] = i;
            stack.push_back(i);
        } else if (code[i].Op == TOpCode::Not) {
            start[i] = start[stack.back()];
            stack.back() = i;
        } else {
            // For a binary operator the right operand is popped. The whole subtree then starts
            // where the left operand starts, and it replaces that operand on the stack.
            stack.pop_back();
            start[i] = start[stack.back()];
            stack.back() = i;
        }
    }
    std::vector<TCondition> out;
    // Walking from the root, each And is split. Its right operand ends at last − 1, and its left
    // operand ends just before the right one starts. The right operand is pushed first, so the
    // left is popped first and conditions come out left to right. Example: a, b, And at 0, 1, 2
    // gives [0, 1) and [1, 2).
    std::vector<std::size_t> todo{code.size() - 1};  // subtrees by their last instruction, right first
    while (!todo.empty()) {
        const std::size_t last = todo.back();
        todo.pop_back();
        if (code[last].Op == TOpCode::And) {
            const std::size_t right = last - 1, left = start[right] - 1;
            todo.push_back(right);
            todo.push_back(left);
            continue;
        }
        TCondition c{start[last], last + 1};
        for (std::size_t i = c.Start; i < c.End; ++i)
            if (code[i].Op == TOpCode::PushVar) c.Variables |= TMask{1} << code[i].Operand;
        out.push_back(c);
    }
    return out;
}

const char* Glyph(TOpCode op)
{
    switch (op) {
    case TOpCode::And: return " ∧ ";
    case TOpCode::Or: return " ∨ ";
    case TOpCode::Xor: return " ⊕ ";
    case TOpCode::Imp: return " → ";
    case TOpCode::Eqv: return " ≡ ";
    case TOpCode::Nand: return " ↑ ";
    default: return " ↓ ";
    }
}

// A condition written out from its code: brackets round every operation
// inside another but a chain of one associative operator.
std::string ConditionText(const TBitwiseProgram& program, const TCondition& c, const std::vector<std::string>& names)
{
    // Replays the postfix code on strings. Each part records its top operator and whether that
    // operator is binary.
    struct TPart {
        std::string Text;
        TOpCode Op;
        bool Binary;
    };
    std::vector<TPart> stack;
    const auto associative = [](TOpCode op) {
        return op == TOpCode::And || op == TOpCode::Or || op == TOpCode::Xor || op == TOpCode::Eqv;
    };
    for (std::size_t i = c.Start; i < c.End; ++i) {
        const TInstruction& in = program.Code[i];
        if (in.Op == TOpCode::PushVar) {
            stack.push_back({names[in.Operand], in.Op, false});
        } else if (in.Op == TOpCode::Not) {
            TPart& p = stack.back();
            // A binary part is bracketed before negation. A variable or another negation is not.
            p.Text = p.Binary ? "¬(" + p.Text + ")" : "¬" + p.Text;
            p.Binary = false;
            p.Op = TOpCode::Not;
        } else {
            TPart b = std::move(stack.back());
            stack.pop_back();
            TPart& a = stack.back();
            const auto side = [&](const TPart& p) {
                // A binary operand is bracketed unless it repeats the same associative operator.
                // So (a ∧ b) ∧ c prints as a ∧ b ∧ c, while (a → b) → c and a ∧ (b ∨ c) keep their
                // brackets.
                return p.Binary && !(associative(in.Op) && p.Op == in.Op) ? "(" + p.Text + ")" : p.Text;
            };
            a.Text = side(a) + Glyph(in.Op) + side(b);
            a.Op = in.Op;
            a.Binary = true;
        }
    }
    return stack.back().Text;
}

// The condition's column over its own variables (in column order), bit r for
// the row whose first variable is the highest bit.
std::vector<std::uint64_t> ConditionColumn(const TBitwiseProgram& program, const TCondition& c)
{
    // The condition's variables are renumbered 0..k−1 in ascending global order, so the evaluator
    // sees only k variables and returns 2^k bits packed into 64-bit words.
    std::vector<int> local(64, -1);
    int k = 0;
    for (int j = 0; j < 64; ++j)
        if (c.Variables >> j & 1) local[j] = k++;
    TBitwiseProgram sub;
    std::size_t depth = 0;
    for (std::size_t i = c.Start; i < c.End; ++i) {
        TInstruction in = program.Code[i];
        if (in.Op == TOpCode::PushVar) {
            in.Operand = local[in.Operand];
            // Each push deepens the evaluation stack by one and each binary operator frees one,
            // while Not leaves the depth unchanged. MaxDepth records the peak.
            sub.MaxDepth = std::max(sub.MaxDepth, ++depth);
        } else if (IsBinaryOp(in.Op)) {
            --depth;
        }
        sub.Code.push_back(in);
    }
    std::string letters;
    // The evaluator is given letters A, B, … as names for the local variables.
    for (int j = 0; j < k; ++j) letters += static_cast<char>('A' + j);
    return TBitSliceEvaluator(sub, letters).Run();
}

// Returns indices in ascending order, which Project relies on.
std::vector<int> Columns(TMask m)
{
    std::vector<int> out;
    for (int j = 0; j < 64; ++j)
        if (m >> j & 1) out.push_back(j);
    return out;
}

// The value of variables (in column order) within assignment u of the columns of within.
std::uint64_t Project(std::uint64_t u, const std::vector<int>& within, const std::vector<int>& variables)
{
    // Both lists are ascending and variables is a subset of within, so one merge pass finds each
    // bit. In u, within[i] sits at bit within.size() − 1 − i. Example: within = {1, 3, 4},
    // variables = {1, 4}, u = 0b101 gives r = 0b11.
    std::uint64_t r = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < within.size() && k < variables.size(); ++i)
        if (within[i] == variables[k]) r |= ((u >> (within.size() - 1 - i)) & 1) << (variables.size() - 1 - k++);
    return r;
}

TRich CountText(TSolutionCount n) { return TRich(TMath().Num(DecimalOf(n))); }

std::string SolutionsOf(TSolutionCount n)
{
    // The noun's form is chosen from n mod 100, the last two digits.
    return DecimalOf(n) + " " + std::string(NounForm(static_cast<std::uint64_t>(n % 100), RussianNouns::Solution));
}

TSolutionTable CountTable(const std::vector<int>& shared, const std::vector<std::string>& names,
                          const std::vector<TSolutionCount>& counts, const char* heading)
{
    TSolutionTable grid;
    for (int j : shared) grid.Header.push_back(TMath().Var(names[j]));
    grid.Header.push_back(heading);
    for (std::size_t r = 0; r < counts.size(); ++r) {
        std::vector<TRich> row;
        for (std::size_t i = 0; i < shared.size(); ++i) row.emplace_back(Digit(r, static_cast<int>(i), static_cast<int>(shared.size())) ? "1" : "0");
        row.push_back(CountText(counts[r]));
        grid.Rows.push_back(std::move(row));
    }
    return grid;
}

TRich NameList(const std::vector<int>& columns, const std::vector<std::string>& names)
{
    TRich text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) text.Text(", ");
        text.Math(TMath().Var(names[columns[i]]));
    }
    return text;
}

}  // namespace

TSolution SystemSteps(const TTextbookFunction& system, const std::string& input)
{
    const TSolutionCount core = CountSolutions(system);
    const std::vector<std::string>& names = system.Variables;
    const int n = static_cast<int>(names.size());
    // n = 64 is handled separately because shifting a 64-bit 1 by 64 is undefined.
    const TMask all = n == 64 ? ~TMask{0} : (TMask{1} << n) - 1;
    TSolution solution;
    solution.Title = "Система логических уравнений: метод отображений";
    solution.Subject.Text(system.Equations > 1 ? "Система: " : "Уравнение: ").Code(input);

    std::vector<TCondition> conditions = Conditions(system.Program);
    TMask used = 0;
    for (TCondition& c : conditions) {
        c.Text = ConditionText(system.Program, c, names);
        used |= c.Variables;
    }
    // The chain: each next condition the one that leaves the fewest variables to remember.
    std::vector<TCondition> chain;
    {
        // Each round takes the remaining condition whose variables, together with those already
        // seen, share the fewest bits with the other remaining conditions, which is what would
        // have to be carried after it. Ties go to the earliest candidate. 65 exceeds any 64-bit
        // count, so the first candidate is always accepted at the start of a round.
        std::vector<TCondition> left = conditions;
        TMask seen = 0;
        while (!left.empty()) {
            std::size_t best = 0;
            int bestShared = 65;
            for (std::size_t i = 0; i < left.size(); ++i) {
                TMask later = 0;
                for (std::size_t k = 0; k < left.size(); ++k)
                    if (k != i) later |= left[k].Variables;
                const int shared = Bits((seen | left[i].Variables) & later);
                if (shared < bestShared) bestShared = shared, best = i;
            }
            seen |= left[best].Variables;
            chain.push_back(left[best]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }

    TSolutionStep& list = solution.Step("Уравнения как условия");
    list.Paragraph(TRich("Каждое уравнение записано в виде «условие = 1»: F = 0 — это ¬F = 1, F = G — это F ≡ G = 1, "
                         "а уравнение F₁ ∧ F₂ ∧ … = 1 — это несколько условий F₁ = 1, F₂ = 1, …. Условия "
                         "упорядочены в цепочку: каждое следующее связано с предыдущими общими переменными."));
    TSolutionTable order;
    order.Header = {"№", "условие"};
    for (std::size_t i = 0; i < chain.size(); ++i)
        order.Rows.push_back({TRich(std::to_string(i + 1)), TRich().Code(chain[i].Text + " = 1")});
    list.Grid(std::move(order));

    // Counting by prefixes: for each value of the variables still shared with
    // the conditions ahead, the number of partial solutions ending in it.
    std::vector<int> shared;
    // With nothing carried yet there is one empty partial assignment.
    std::vector<TSolutionCount> counts{1};
    TMask seen = 0;
    bool isChain = true;
    std::vector<TSolutionStep> steps;
    // Invariant: counts has 2^|shared| entries indexed by the value of shared. next is always
    // inside within, because any earlier variable that a later condition uses was already in
    // shared.
    for (std::size_t i = 0; i < chain.size() && isChain; ++i) {
        const TCondition& c = chain[i];
        TMask later = 0;
        for (std::size_t k = i + 1; k < chain.size(); ++k) later |= chain[k].Variables;
        const TMask known = [&] {
            TMask m = 0;
            for (int j : shared) m |= TMask{1} << j;
            return m;
        }();
        const std::vector<int> within = Columns(known | c.Variables), own = Columns(c.Variables);
        const std::vector<int> next = Columns((seen | c.Variables) & later);
        // Exceeding either limit drops the whole chain, so no partial chain is ever shown.
        if (static_cast<int>(within.size()) > kStepBits || static_cast<int>(next.size()) > kShownShared) {
            isChain = false;
            break;
        }
        const std::vector<std::uint64_t> column = ConditionColumn(system.Program, c);
        std::vector<TSolutionCount> after(std::size_t{1} << next.size(), 0);
        // Every assignment of within for which the condition holds adds its carried count to the
        // bucket of its next value. Example with chain a ∨ b, b ∨ c: step one gives b = 0 → 1 and
        // b = 1 → 2. Step two sums (b, c) = (0, 1): 1, (1, 0): 2 and (1, 1): 2, for a total of 5.
        for (std::uint64_t u = 0; u < (std::uint64_t{1} << within.size()); ++u) {
            const std::uint64_t row = Project(u, within, own);
            if (!(column[row / 64] >> (row % 64) & 1)) continue;
            after[Project(u, within, next)] += counts[Project(u, within, shared)];
        }
        const std::string upTo = i == 0 ? "условия 1" : "условий 1–" + std::to_string(i + 1);
        TSolutionStep step;
        step.Title = "Условие " + std::to_string(i + 1) + ": " + c.Text + " = 1";
        // The condition's variables that no earlier condition used.
        const TMask fresh = c.Variables & ~seen;
        TRich how("Для каждого значения ");
        if (shared.empty())
            how = TRich("Перебираем значения переменных ").Append(NameList(own, names)).Text(".");
        else
            how.Append(NameList(shared, names))
                .Text(" берём число решений из предыдущей таблицы и перебираем новые переменные ")
                .Append(fresh ? NameList(Columns(fresh), names) : TRich("(их нет)"))
                .Text(", оставляя наборы, где условие истинно.");
        step.Paragraph(how);
        if (next.empty()) {
            TSolutionCount total = 0;
            for (TSolutionCount x : after) total += x;
            step.Paragraph(TRich("Дальше эти переменные не встречаются: число решений " + upTo + " — ")
                               .Append(CountText(total))
                               .Text("."));
            // Collapsing to one entry lets the next condition, whose shared list is empty, read
            // counts[0].
            after.assign(1, total);
        } else {
            step.Paragraph(TRich("Сколько решений " + upTo + " кончается каждым значением ")
                               .Append(NameList(next, names))
                               .Text(":"));
            step.Grid(CountTable(next, names, after, "число решений"));
        }
        // Steps are held back and added only when the whole chain succeeds.
        steps.push_back(std::move(step));
        counts = std::move(after);
        shared = next;
        seen |= c.Variables;
    }

    TSolutionCount total = 0;
    // Each variable outside every condition doubles the count, so free = 2 multiplies the total by
    // 4 through the shift at 662.
    const int free = n - Bits(used & all);
    if (isChain) {
        for (TSolutionStep& step : steps) solution.Steps.push_back(std::move(step));
        for (TSolutionCount x : counts) total += x;
        TSolutionStep& end = solution.Step("Итог");
        TRich sum("Все условия учтены: решений ");
        sum.Append(CountText(total));
        if (free > 0) {
            sum.Text("; переменных, не входящих ни в одно условие, " + std::to_string(free) +
                     ", и каждая удваивает число решений: ");
            total <<= free;
            sum.Append(CountText(total));
        }
        end.Paragraph(sum.Text("."));
    } else {
        // No chain: the solutions by the values of the first variables.
        std::vector<int> group;
        // The group is up to kGroupVariables variables, in column order, whose names begin with
        // the same character as the variable at FirstUse.front(), or as variable 0 when FirstUse
        // is empty.
        const int first = system.FirstUse.empty() ? 0 : system.FirstUse.front();
        const auto letter = [&](int j) { return names[j].substr(0, 1); };
        for (int j = 0; j < n && static_cast<int>(group.size()) < kGroupVariables; ++j)
            if (letter(j) == letter(first)) group.push_back(j);
        const TBddEvaluator diagram(system.Program, n, system.FirstUse);
        std::vector<TSolutionCount> byGroup(std::size_t{1} << group.size());
        for (std::size_t r = 0; r < byGroup.size(); ++r) {
            std::vector<std::pair<int, bool>> fixed;
            for (std::size_t i = 0; i < group.size(); ++i)
                fixed.push_back({group[i], Digit(r, static_cast<int>(i), static_cast<int>(group.size()))});
            // Each row fixes every group variable, so the rows split the solutions without overlap
            // and their counts sum to the total.
            byGroup[r] = diagram.Count(fixed);
            total += byGroup[r];
        }
        TSolutionStep& step = solution.Step("Решения по значениям первых переменных");
        step.Paragraph(TRich("Условия не выстраиваются в короткую цепочку: на одном из шагов общих переменных с "
                             "оставшимися условиями больше, чем " +
                             std::to_string(kShownShared) + ". Поэтому решения разбиты по значениям ")
                           .Append(NameList(group, names))
                           .Text(": для каждого набора — число решений системы с этими значениями."));
        step.Grid(CountTable(group, names, byGroup, "число решений"));
        step.Paragraph(TRich("Сумма по всем строкам: ").Append(CountText(total)).Text("."));
    }
    // The total from either path must equal the count from CountSolutions.
    CheckAgainstCore(total == core, "система уравнений", "число решений");
    solution.Answer.Text("система имеет " + SolutionsOf(total) + ".");
    return solution;
}
