// The chains of laws: the law sequence of small cases, the exercises of the
// problem books, and random formulas (each chain checks every formula against
// the core and would raise), with the end no longer than the minimal form and
// the step counts bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "analysis/Equivalence.h"
#include "analysis/FunctionInput.h"
#include "engine/TextbookParser.h"
#include "minimise/Minimizer.h"
#include "minimise/SearchControl.h"
#include "solutions/LawSteps.h"
#include "solutions/SolutionWriter.h"
#include "solutions/StepTerms.h"
#include "table/TruthTableBuilder.h"

namespace {

TLawFunction Function(const std::string& text)
{
    const TCalculateResult result = TTruthTableBuilder::CalculateTextbook(text, TGlyphMode::Digits);
    if (result.End != TCalculateResult::ceTable) throw std::invalid_argument(text + ": " + result.Message);
    TTextbookFunction parsed = ParseTextbook(text);
    std::vector<int> columns;
    for (std::size_t j = 0; j < parsed.Variables.size(); ++j) columns.push_back(static_cast<int>(j));
    return {{result.Table, text}, LawFormulaFromProgram(parsed.Program, columns)};
}

TLawWorking Solve(const std::string& text, TLawGoal goal = TLawGoal::Simplify)
{
    return LawSteps(Function(text), goal, TSearchControl());
}

std::string Plain(const TLawWorking& w, const TLawFormula& f)
{
    return PlainMath(LawMath(f, w.Names), TStepNotation::Unicode);
}

std::vector<TLaw> Laws(const TLawChain& chain)
{
    std::vector<TLaw> laws;
    for (const TLawStep& step : chain.Steps) laws.push_back(step.Law);
    return laws;
}

int Shortest(const std::string& text)
{
    const TLawFunction f = Function(text);
    return static_cast<int>(std::min(MinimalDnf(*f.Function.Table, TSearchControl()).Literals,
                                     MinimalCnf(*f.Function.Table, TSearchControl()).Literals));
}

TEST(LawSteps, SmallCasesTakeTheLawTheyShow)
{
    struct TCase {
        const char* Formula;
        std::vector<TLaw> Laws;
        const char* End;
    };
    const TCase cases[] = {
        {"A ∧ (¬A ∨ B)", {TLaw::BlakePoretsky}, "AB"},
        {"A ∨ ¬A ∧ B", {TLaw::BlakePoretsky}, "A ∨ B"},
        {"¬¬A", {TLaw::DoubleNegation}, "A"},
        {"A ∨ A ∧ B", {TLaw::Absorption}, "A"},
        {"A ∧ (A ∨ B)", {TLaw::Absorption}, "A"},
        {"A ∧ B ∨ A ∧ ¬B", {TLaw::Gluing}, "A"},
        {"(A ∨ B) ∧ (A ∨ ¬B)", {TLaw::Gluing}, "A"},
        {"A ∨ A", {TLaw::Idempotence}, "A"},
        {"A ∨ ¬A", {TLaw::ExcludedMiddle}, "1"},
        {"A ∧ ¬A ∧ B", {TLaw::Contradiction}, "0"},
        {"¬(A ∨ B)", {TLaw::DeMorgan}, "¬A¬B"},
        {"A → B", {TLaw::Implication}, "¬A ∨ B"},
        {"A ↓ B", {TLaw::Peirce, TLaw::DeMorgan}, "¬A¬B"},
        {"A ↑ B", {TLaw::Sheffer, TLaw::DeMorgan}, "¬A ∨ ¬B"},
        {"A ≡ B", {TLaw::Equivalence}, "AB ∨ ¬A¬B"},
        {"A ⊕ B", {TLaw::Xor}, "¬AB ∨ A¬B"},
        {"x ∧ y ∨ ¬x ∧ z ∨ y ∧ z", {TLaw::Consensus}, "xy ∨ ¬xz"},
        // Already shorter than its minimal ДНФ (AB ∨ AC): the КНФ way has nothing to do.
        {"A ∧ (B ∨ C)", {}, "A(B ∨ C)"},
        {"(A ∨ B) ∧ ¬A", {TLaw::BlakePoretsky}, "B¬A"},
        {"¬(A ∧ ¬B)", {TLaw::DeMorgan, TLaw::DoubleNegation}, "¬A ∨ B"},
    };
    for (const TCase& c : cases) {
        const TLawWorking w = Solve(c.Formula);
        EXPECT_EQ(Laws(w.Chain), c.Laws) << c.Formula;
        EXPECT_EQ(Plain(w, w.Chain.End()), c.End) << c.Formula;
    }
}

TEST(LawSteps, PlaceShowsThePartRewritten)
{
    const TLawWorking w = Solve("C ∨ A ∨ A ∧ B");
    ASSERT_EQ(w.Chain.Steps.size(), 1u);
    EXPECT_EQ(Plain(w, w.Chain.Steps[0].Places.at(0).From), "A ∨ AB");
    EXPECT_EQ(Plain(w, w.Chain.Steps[0].Places.at(0).To), "A");
    EXPECT_EQ(PlainMath(LawRule(TLaw::Absorption, false), TStepNotation::Unicode), "x ∨ xy = x");
    EXPECT_EQ(PlainMath(LawRule(TLaw::Absorption, true), TStepNotation::Unicode), "x(x ∨ y) = x");
}

// The problem books' exercises.
TEST(LawSteps, Exercises)
{
    // A ∧ (A → B) → B is a tautology: its СДНФ has all four наборы, its СКНФ none.
    const TLawWorking pdnf = Solve("A ∧ (A → B) → B", TLawGoal::Pdnf);
    EXPECT_EQ(Plain(pdnf, pdnf.Chain.End()), "¬A¬B ∨ ¬AB ∨ A¬B ∨ AB");
    EXPECT_LT(pdnf.Chain.Steps.size(), 25u);
    const TLawWorking pcnf = Solve("A ∧ (A → B) → B", TLawGoal::Pcnf);
    EXPECT_EQ(Plain(pcnf, pcnf.Chain.End()), "1");
    EXPECT_NE(PlainText(pcnf.Solution.Answer, TStepNotation::Unicode).find("СКНФ не существует"), std::string::npos);
    EXPECT_EQ(Plain(Solve("A ∧ (A → B) → B"), Solve("A ∧ (A → B) → B").Chain.End()), "1");

    // A ∧ (Ā ∨ B) = AB, not B: no chain, the набор where they differ.
    const TLawWorking differ = LawEquivalenceSteps(Function("A ∧ (¬A ∨ B)"), Function("B"));
    EXPECT_FALSE(differ.Equivalent);
    EXPECT_TRUE(differ.Chain.Steps.empty());
    EXPECT_EQ(differ.DifferingRows, std::vector<std::uint64_t>{1});
    EXPECT_EQ(LawWorkingJson(differ), "{\"equivalent\":false,\"differing\":[\"01\"],\"steps\":[]}");

    const TLawWorking same = LawEquivalenceSteps(Function("A ∧ (¬A ∨ B)"), Function("A ∧ B"));
    ASSERT_TRUE(same.Equivalent);
    EXPECT_EQ(Laws(same.Chain), std::vector<TLaw>{TLaw::BlakePoretsky});
    EXPECT_EQ(LawWorkingJson(same), "{\"steps\":[{\"formula\":\"A(A\xCC\x84 ∨ B)\",\"law\":null},"
                                    "{\"formula\":\"AB\",\"law\":\"закон Блейка — Порецкого\",\"place\":\"A(A\xCC\x84 ∨ B) = AB\"}]}");
    // Different variables: B ∨ A¬A is B over A and B; the chain ends at the second formula as typed.
    const TLawWorking wider = LawEquivalenceSteps(Function("(A → B) ∧ (¬A → B)"), Function("B ∨ A ∧ ¬A"));
    ASSERT_TRUE(wider.Equivalent);
    EXPECT_EQ(Plain(wider, wider.Chain.End()), "B ∨ A¬A");

    // x → y ≡ ȳ → x̄ by the laws.
    const TLawWorking contrapositive = LawEquivalenceSteps(Function("x → y"), Function("¬y → ¬x"));
    ASSERT_TRUE(contrapositive.Equivalent);
    EXPECT_LE(contrapositive.Chain.Steps.size(), 5u);
}

TEST(LawSteps, PerfectFormsSplitEachTerm)
{
    const TLawWorking w = Solve("A ∨ ¬B ∧ C", TLawGoal::Pdnf);
    EXPECT_EQ(Plain(w, w.Chain.End()), "¬A¬BC ∨ A¬B¬C ∨ A¬BC ∨ AB¬C ∨ ABC");
    EXPECT_NE(std::find(Laws(w.Chain).begin(), Laws(w.Chain).end(), TLaw::Splitting), Laws(w.Chain).end());
    const TLawWorking c = Solve("A ∨ ¬B ∧ C", TLawGoal::Pcnf);
    EXPECT_EQ(Plain(c, c.Chain.End()), "(A ∨ B ∨ C)(A ∨ ¬B ∨ C)(A ∨ ¬B ∨ ¬C)");
    const TLawWorking zero = Solve("A ∧ ¬A", TLawGoal::Pdnf);
    EXPECT_NE(PlainText(zero.Solution.Answer, TStepNotation::Unicode).find("СДНФ не существует"), std::string::npos);
    const TLawWorking dnf = Solve("(A ∨ B) ∧ (C ∨ D)", TLawGoal::Dnf);
    EXPECT_EQ(Plain(dnf, dnf.Chain.End()), "AC ∨ AD ∨ BC ∨ BD");
}

// A chain past the step limit is not shown, and that is no mismatch.
TEST(LawSteps, ChainPastTheLimitIsNotShown)
{
    const std::string parities = "(A ⊕ B ⊕ C ⊕ D ⊕ E ⊕ F) ∧ (A ≡ (B ⊕ (C ≡ (D ⊕ (E ≡ F)))))";
    const TLawWorking w = Solve(parities);
    EXPECT_FALSE(w.Chain.Complete);
    EXPECT_EQ(PlainText(w.Solution.Answer, TStepNotation::Unicode), "цепочка не построена: она длиннее 300 шагов.");
    EXPECT_EQ(LawWorkingJson(w), "{\"complete\":false,\"steps\":[]}");
    // The parity of six alone fits, each formula checked.
    EXPECT_TRUE(Solve("A ⊕ B ⊕ C ⊕ D ⊕ E ⊕ F").Chain.Complete);
}

// A random formula over the letters with ops binary operations.
std::string RandomFormula(std::mt19937& random, int letters, int ops)
{
    static const char* const kOps[] = {" ∧ ", " ∨ ", " → ", " ≡ ", " ⊕ ", " ↑ ", " ↓ ", " ∧ ", " ∨ "};
    if (ops == 0) {
        std::string v(1, static_cast<char>('A' + random() % letters));
        return random() % 3 == 0 ? "¬" + v : v;
    }
    const int left = static_cast<int>(random() % ops);
    std::string text = "(" + RandomFormula(random, letters, left) + kOps[random() % 9] +
                       RandomFormula(random, letters, ops - 1 - left) + ")";
    return random() % 6 == 0 ? "¬" + text : text;
}

// Every formula of the chain as the textbook notation writes it reads back as
// the same function (over the variables of both); a constant of the chain
// (1, 0) as the constant, as a system's member or a side of an equivalence is.
void ExpectReadBack(const std::string& original, const TLawWorking& w)
{
    const TLawFunction first = Function(original);
    std::vector<const TLawFormula*> all{&w.Chain.Start};
    for (const TLawStep& step : w.Chain.Steps) all.push_back(&step.Formula);
    for (const TLawFormula* f : all) {
        const std::string text = PlainMath(LawMath(*f, w.Names), TStepNotation::Textbook);
        const TFunctionInput back = LoadSystemMember(text, TInputSyntax::Textbook, TGlyphMode::Digits);
        ASSERT_TRUE(back.Accepted) << text << ": " << back.Message;
        EXPECT_TRUE(CompareOverCommonVariables(*first.Function.Table, *back.Table).Result.Equivalent)
            << original << " → " << text;
    }
}

TEST(LawSteps, RandomFormulasEveryGoal)
{
    std::mt19937 random(29);
    for (int k = 0; k < 300; ++k) {
        const std::string text = RandomFormula(random, 2 + k % 3, 1 + k % 8);
        SCOPED_TRACE(text);
        const TLawWorking w = Solve(text);
        EXPECT_LE(w.Chain.End().Literals(), Shortest(text));
        EXPECT_LT(w.Chain.Steps.size(), 70u);
        EXPECT_NE(w.Chain.Steps.empty() ? TLaw::Commutative : w.Chain.Steps.back().Law, TLaw::CoreForm);
        ExpectReadBack(text, w);
        for (TLawGoal goal : {TLawGoal::Dnf, TLawGoal::Cnf, TLawGoal::Pdnf, TLawGoal::Pcnf})
            ExpectReadBack(text, Solve(text, goal));
        // The formula against its own simplification: a chain from one to the other.
        const std::string end = PlainMath(LawMath(w.Chain.End(), w.Names), TStepNotation::Textbook);
        if (w.Chain.End().Kind != TLawFormula::Const) {
            EXPECT_TRUE(LawEquivalenceSteps(Function(text), Function(end)).Equivalent) << end;
        }
    }
}

// The step counts over the committed exercises, as the README quotes them:
// the problem books' under 25 steps; the random ones bounded.
TEST(LawSteps, ExerciseStepCounts)
{
    std::ifstream file(KESTRAVIN_LAW_EXERCISES);
    ASSERT_TRUE(file) << KESTRAVIN_LAW_EXERCISES;
    std::vector<std::size_t> counts[2];
    int kind = 0, operators[2] = {}, variables[2] = {};
    for (std::string line; std::getline(file, line);) {
        if (line == "# random") kind = 1;
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line);
        const TLawWorking w = Solve(line);
        counts[kind].push_back(w.Chain.Steps.size());
        operators[kind] = std::max(operators[kind], w.Chain.Start.Operators());
        variables[kind] = std::max(variables[kind], w.Variables);
        EXPECT_LT(w.Chain.Steps.size(), kind ? 70u : 25u);
        EXPECT_LE(w.Chain.End().Literals(), Shortest(line));
        EXPECT_NE(w.Chain.Steps.empty() ? TLaw::Commutative : w.Chain.Steps.back().Law, TLaw::CoreForm);
    }
    for (int k = 0; k < 2; ++k) {
        std::vector<std::size_t>& c = counts[k];
        ASSERT_FALSE(c.empty());
        std::sort(c.begin(), c.end());
        std::cout << "laws: " << c.size() << " formulas of up to " << variables[k] << " variables and "
                  << operators[k] << " operators, steps median " << c[c.size() / 2] << ", max " << c.back() << "\n";
    }
}

}  // namespace
