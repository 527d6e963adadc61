// The steps of every topic: every function of up to three variables and
// random ones of four to six (each run checks its own end against the core
// and would raise), the answers against an independent row-by-row
// computation here, and the textbook's examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/ValueVector.h"
#include "solutions/KarnaughDrawing.h"
#include "solutions/Report.h"
#include "minimise/SearchControl.h"
#include "solutions/SolutionWriter.h"
#include "solutions/Solutions.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TStepFunction Function(const std::string& digits)
{
    return {std::make_shared<const TTruthTable>(TableFromVector(digits, TGlyphMode::Digits)), digits};
}

std::vector<TSolution> Solve(TSolutionTopic topic, const std::vector<std::string>& vectors)
{
    std::vector<TStepFunction> functions;
    for (const std::string& v : vectors) functions.push_back(Function(v));
    return SolveTopic(topic, functions, TSearchControl());
}

std::string Plain(const TRich& text) { return PlainText(text, TStepNotation::Kestravin); }

// Everything the steps say, as plain text, tables cell by cell.
std::string AllText(const TSolution& solution)
{
    std::string text = Plain(solution.Subject) + "\n";
    for (const TSolutionStep& step : solution.Steps) {
        text += step.Title + "\n";
        for (const TSolutionBlock& block : step.Blocks) {
            text += Plain(block.Text) + "\n";
            for (const auto& row : block.Grid.Rows) {
                for (const TRich& cell : row) text += Plain(cell) + "|";
                text += "\n";
            }
        }
    }
    return text + Plain(solution.Answer);
}

const TSolutionStep* FindStep(const TSolution& solution, const std::string& title)
{
    for (const TSolutionStep& step : solution.Steps)
        if (step.Title == title) return &step;
    return nullptr;
}

std::vector<std::string> Vectors()
{
    std::vector<std::string> vectors;
    for (int n = 1; n <= 3; ++n)
        for (unsigned f = 0; f < (1u << (1u << n)); ++f) {
            std::string digits;
            for (unsigned r = 0; r < (1u << n); ++r) digits += (f >> r) & 1 ? '1' : '0';
            vectors.push_back(digits);
        }
    std::mt19937 random(18);
    for (int n = 4; n <= 6; ++n)
        for (int t = 0; t < 12; ++t) {
            std::string digits;
            for (int r = 0; r < (1 << n); ++r) digits += random() % 2 ? '1' : '0';
            vectors.push_back(digits);
        }
    return vectors;
}

// Row r's digit of variable j.
bool Digit(std::size_t r, int j, int n) { return (r >> (n - 1 - j)) & 1; }

// The polynomial written out in the program's language, coefficients from
// a_α = ⊕ f(β) over β ≤ α, monomials by degree then alphabetically.
std::string ExpectedPolynomial(const std::string& digits)
{
    const std::size_t rows = digits.size();
    int n = 0;
    while ((std::size_t{1} << n) < rows) ++n;
    std::vector<std::string> monomials;
    for (std::size_t a = 0; a < rows; ++a) {
        int sum = 0;
        for (std::size_t b = 0; b < rows; ++b)
            if ((b & ~a) == 0) sum ^= digits[b] - '0';
        if (!sum) continue;
        std::string m;
        for (int j = 0; j < n; ++j)
            if (Digit(a, j, n)) m += (m.empty() ? "" : "&") + std::string(1, kLetters[j]);
        monomials.push_back(m.empty() ? "1" : m);
    }
    std::sort(monomials.begin(), monomials.end(), [](const std::string& x, const std::string& y) {
        const std::size_t dx = x == "1" ? 0 : (x.size() + 1) / 2, dy = y == "1" ? 0 : (y.size() + 1) / 2;
        return dx != dy ? dx < dy : x < y;
    });
    std::string text = "f = ";
    for (std::size_t k = 0; k < monomials.size(); ++k) text += (k ? " ^ " : "") + monomials[k];
    return monomials.empty() ? text + "0" : text;
}

std::string ExpectedPerfect(const std::string& digits, bool cnf)
{
    const std::size_t rows = digits.size();
    int n = 0;
    while ((std::size_t{1} << n) < rows) ++n;
    std::vector<std::string> terms;
    for (std::size_t r = 0; r < rows; ++r) {
        if ((digits[r] == '1') == cnf) continue;
        std::string term;
        for (int j = 0; j < n; ++j) {
            const bool negated = Digit(r, j, n) == cnf;
            term += (j ? (cnf ? " | " : "&") : "") + std::string(negated ? "!" : "") + kLetters[j];
        }
        terms.push_back(term);
    }
    std::string text;
    for (const std::string& term : terms) {
        // A clause is parenthesised only beside another.
        const bool group = cnf && n > 1 && terms.size() > 1;
        text += (text.empty() ? "" : cnf ? "&" : " | ") + (group ? "(" + term + ")" : term);
    }
    return "f = " + text;
}

TEST(Solutions, EveryTopicOnEverySmallFunctionAgreesWithTheCore)
{
    for (const std::string& v : Vectors()) {
        for (int t = 0; t < kSolutionTopicCount; ++t) {
            const TSolutionTopic topic = static_cast<TSolutionTopic>(t);
            std::vector<std::string> operands{v};
            if (topic == TSolutionTopic::Equivalent) operands.push_back(std::string(v.size(), '1'));
            if (topic == TSolutionTopic::Post) operands.push_back("10");
            std::vector<TSolution> solutions;
            ASSERT_NO_THROW(solutions = Solve(topic, operands)) << SolutionTopicName(topic) << " on " << v;
            ASSERT_EQ(solutions.size(), topic == TSolutionTopic::Minimise ? 2u : 1u);
            for (const TSolution& s : solutions) EXPECT_FALSE(s.Steps.empty()) << SolutionTopicName(topic) << " on " << v;
        }
    }
}

TEST(Solutions, AnswersAgainstRowByRow)
{
    for (const std::string& v : Vectors()) {
        const std::string polynomial = ExpectedPolynomial(v);
        for (TSolutionTopic topic : {TSolutionTopic::AnfTriangle, TSolutionTopic::AnfCoefficients, TSolutionTopic::AnfPdnf})
            EXPECT_EQ(Plain(Solve(topic, {v})[0].Answer), polynomial) << SolutionTopicName(topic) << " on " << v;
        if (v.find('1') != std::string::npos) {
            EXPECT_EQ(Plain(Solve(TSolutionTopic::Pdnf, {v})[0].Answer), ExpectedPerfect(v, false)) << v;
        }
        if (v.find('0') != std::string::npos) {
            EXPECT_EQ(Plain(Solve(TSolutionTopic::Pcnf, {v})[0].Answer), ExpectedPerfect(v, true)) << v;
        }
        // Differing rows from f against its own first row's value everywhere.
        const std::string constant(v.size(), v[0]);
        const std::size_t differ = std::count_if(v.begin(), v.end(), [&](char c) { return c != v[0]; });
        const std::string equivalence = Plain(Solve(TSolutionTopic::Equivalent, {v, constant})[0].Answer);
        EXPECT_EQ(equivalence, differ == 0 ? "формулы равносильны."
                                           : "формулы не равносильны: они различаются на " + std::to_string(differ) +
                                                 (differ % 10 == 1 && differ != 11 ? " наборе из " : " наборах из ") + std::to_string(v.size()) + ".") << v;
    }
}

TEST(Solutions, ConstantsHaveNoPerfectForm)
{
    EXPECT_EQ(Plain(Solve(TSolutionTopic::Pdnf, {"0000"})[0].Answer), "СДНФ не существует, f ≡ 0.");
    EXPECT_EQ(Plain(Solve(TSolutionTopic::Pcnf, {"11"})[0].Answer), "СКНФ не существует, f ≡ 1.");
    EXPECT_EQ(Plain(Solve(TSolutionTopic::AnfPdnf, {"00"})[0].Answer), "f = 0");
}

// Irredundant covers of the true rows by the primes, every subset tried.
std::vector<std::vector<std::string>> IrredundantCovers(const std::string& digits, const std::vector<std::string>& cubes)
{
    auto covers = [&](const std::string& cube, std::size_t r) {
        for (std::size_t j = 0; j < cube.size(); ++j)
            if (cube[j] != '-' && (cube[j] == '1') != Digit(r, int(j), int(cube.size()))) return false;
        return true;
    };
    auto isCover = [&](unsigned subset) {
        for (std::size_t r = 0; r < digits.size(); ++r) {
            if (digits[r] != '1') continue;
            bool any = false;
            for (std::size_t p = 0; p < cubes.size(); ++p) any = any || ((subset >> p) & 1 && covers(cubes[p], r));
            if (!any) return false;
        }
        return true;
    };
    std::vector<std::vector<std::string>> result;
    for (unsigned subset = 1; subset < (1u << cubes.size()); ++subset) {
        if (!isCover(subset)) continue;
        bool irredundant = true;
        for (std::size_t p = 0; p < cubes.size(); ++p)
            if ((subset >> p) & 1 && isCover(subset & ~(1u << p))) irredundant = false;
        if (!irredundant) continue;
        std::vector<std::string> cover;
        for (std::size_t p = 0; p < cubes.size(); ++p)
            if ((subset >> p) & 1) cover.push_back(cubes[p]);
        result.push_back(cover);
    }
    return result;
}

TEST(Solutions, CyclicFunctionWithTwoMinimalDnfs)
{
    // f = Σ(0, 1, 2, 5, 6, 7): six primes, no core, two minimal DNFs of three terms.
    const std::string f = "11100111";
    const TSolution dnf = Solve(TSolutionTopic::Minimise, {f})[0];
    const TSolutionStep* core = FindStep(dnf, "Ядро");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(Plain(core->Blocks.back().Text), "Ни один набор не покрыт единственным членом: ядро пусто.");
    const TSolutionStep* petrick = FindStep(dnf, "Метод Петрика");
    ASSERT_NE(petrick, nullptr);
    const TSolutionTable& products = petrick->Blocks.back().Grid;
    const auto expected = IrredundantCovers(f, {"00-", "0-0", "-01", "-10", "1-1", "11-"});
    EXPECT_EQ(products.Rows.size(), expected.size());
    int minimal = 0;
    for (const auto& row : products.Rows) minimal += Plain(row[3]) == "да";
    EXPECT_EQ(minimal, 2);
    EXPECT_EQ(expected.size(), 5u);  // the two of three terms and three of four
    // The enumerator's lists: every тупиковая ДНФ, and the minimal ones among them.
    const TSolutionStep* all = FindStep(dnf, "Все тупиковые ДНФ");
    const TSolutionStep* minimalForms = FindStep(dnf, "Все минимальные ДНФ");
    ASSERT_TRUE(all && minimalForms);
    EXPECT_EQ(all->Blocks.back().Grid.Rows.size(), expected.size());
    EXPECT_EQ(minimalForms->Blocks.back().Grid.Rows.size(), 2u);
    const std::string answer = Plain(dnf.Answer);
    EXPECT_TRUE(answer == "f = !A&!B | A&C | B&!C" || answer == "f = !A&!C | !B&C | A&B") << answer;
}

TEST(Solutions, SelfDualAndMonotoneFunctions)
{
    const struct {
        const char* Vector;
        bool SelfDual, Monotone;
    } cases[] = {
        {"00010111", true, true},    // the majority of three
        {"00011111", false, true},   // A | B&C
        {"01101001", true, false},   // A ^ B ^ C
        {"10", true, false},         // !A
    };
    for (const auto& c : cases) {
        const std::string text = AllText(Solve(TSolutionTopic::Post, {c.Vector})[0]);
        EXPECT_NE(text.find(c.SelfDual ? "f ∈ S" : "f ∉ S"), std::string::npos) << c.Vector;
        EXPECT_NE(text.find(c.Monotone ? "f ∈ M" : "f ∉ M"), std::string::npos) << c.Vector;
    }
}

TEST(Solutions, SystemWithTwoBases)
{
    const TSolution post = Solve(TSolutionTopic::Post, {"0001", "0111", "10"})[0];
    EXPECT_EQ(Plain(post.Answer), "система полна; базисов: 2.");
    const TSolutionStep* bases = FindStep(post, "Базисы");
    ASSERT_NE(bases, nullptr);
    const TSolutionTable& list = bases->Blocks.back().Grid;
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(Plain(list.Rows[0][1]), "(f_1, f_3)");
    EXPECT_EQ(Plain(list.Rows[1][1]), "(f_2, f_3)");
    EXPECT_EQ(Plain(Solve(TSolutionTopic::Post, {"0001", "0111"})[0].Answer), "система не полна; базисов: 0.");
}

TEST(Solutions, FictitiousVariableAndItsResiduals)
{
    // The majority of A, B, C with D fictitious.
    const TSolution s = Solve(TSolutionTopic::Fictitious, {"0000000111111111"})[0];
    EXPECT_EQ(Plain(s.Answer), "существенные переменные: A, B, C, D; фиктивных нет.");
    const TSolution m = Solve(TSolutionTopic::Fictitious, {"0000001100111111"})[0];
    EXPECT_EQ(Plain(m.Answer), "существенные переменные: A, B, C; фиктивные: D.");
    const std::string text = AllText(m);
    EXPECT_NE(text.find("D|00010111|00010111|да||"), std::string::npos) << text;
    EXPECT_NE(text.find("f(0010) = 0, f(1010) = 1"), std::string::npos) << text;
}

TEST(Solutions, BeyondSixVariablesOnlyTheAnswer)
{
    std::string v(128, '0');
    v[5] = v[77] = '1';
    for (int t = 0; t < kSolutionTopicCount; ++t) {
        const TSolutionTopic topic = static_cast<TSolutionTopic>(t);
        std::vector<std::string> operands{v};
        if (topic == TSolutionTopic::Equivalent) operands.push_back(v);
        for (const TSolution& s : Solve(topic, operands)) {
            // Post's table and verdict follow the note even beyond six variables.
            ASSERT_EQ(s.Steps.size(), topic == TSolutionTopic::Post ? 3u : 1u) << SolutionTopicName(topic);
            EXPECT_NE(AllText(s).find("не более чем 6 переменных"), std::string::npos) << SolutionTopicName(topic);
            EXPECT_FALSE(s.Answer.Parts().empty()) << SolutionTopicName(topic);
        }
    }
    EXPECT_EQ(Plain(Solve(TSolutionTopic::Pdnf, {v})[0].Answer), "f = !A&!B&!C&!D&E&!F&G | A&!B&!C&D&E&!F&G");
}

// A vector with - at its undefined rows: the table reads them as 0, the
// don't-cares go beside it.
TStepFunction DontCareFunction(const std::string& vector)
{
    std::string digits = vector;
    std::vector<std::uint64_t> dontCare(vector.size() <= 64 ? 1 : vector.size() / 64, 0);
    for (std::size_t r = 0; r < vector.size(); ++r)
        if (vector[r] == '-') {
            digits[r] = '0';
            dontCare[r / 64] |= std::uint64_t{1} << (r % 64);
        }
    return {std::make_shared<const TTruthTable>(TableFromVector(digits, TGlyphMode::Digits)), vector, dontCare};
}

// Σ(1,3,7,11,15) + d(0,2,5): the gluing starts from the eight rows, the
// don't-cares marked; the matrix has the five true rows alone; row 1 is
// covered by ¬A¬B (through 0 and 2) or ¬AD (through 5), two minimal forms.
TEST(Solutions, MinimisationWithDontCares)
{
    const std::vector<TSolution> both =
        SolveTopic(TSolutionTopic::Minimise, {DontCareFunction("-1-10-0100010001")}, TSearchControl());
    const TSolution& dnf = both[0];
    EXPECT_EQ(Plain(dnf.Answer), "f = !A&!B | C&D");
    EXPECT_EQ(Plain(both[1].Answer), "f = D&(!A | C)");
    const TSolutionStep* gluing = FindStep(dnf, "Таблица склеивания: исходные члены");
    ASSERT_NE(gluing, nullptr);
    const TSolutionTable& start = gluing->Blocks.front().Grid;
    ASSERT_EQ(start.Header.size(), 5u);
    EXPECT_EQ(Plain(start.Header[2]), "f");
    std::vector<std::string> marked;
    for (const auto& row : start.Rows)
        if (Plain(row[2]) == "–") marked.push_back(Plain(row[1]));
    EXPECT_EQ(start.Rows.size(), 8u);
    EXPECT_EQ(marked, (std::vector<std::string>{"0000", "0010", "0101"}));
    const TSolutionStep* matrix = FindStep(dnf, "Импликантная матрица");
    ASSERT_NE(matrix, nullptr);
    std::vector<std::string> columns;
    for (const TRich& head : matrix->Blocks.back().Grid.Header) columns.push_back(Plain(head));
    EXPECT_EQ(columns, (std::vector<std::string>{"импликанта", "0001", "0011", "0111", "1011", "1111"}));
    EXPECT_EQ(matrix->Blocks.back().Grid.Rows.size(), 3u);  // ¬A¬B, ¬AD, CD
    const TSolutionStep* minimal = FindStep(dnf, "Все минимальные ДНФ");
    ASSERT_NE(minimal, nullptr);
    ASSERT_EQ(minimal->Blocks.back().Grid.Rows.size(), 2u);
    EXPECT_EQ(Plain(minimal->Blocks.back().Grid.Rows[1][1]), "!A&D | C&D");
    // The map: «–» in the undefined cells, the group ¬A¬B (1) through 0000 and 0010.
    const TSolutionStep* map = FindStep(dnf, "Карта Карно");
    ASSERT_NE(map, nullptr);
    const TSolutionTable& cells = map->Blocks[1].Grid;
    EXPECT_EQ(Plain(cells.Rows[0][1]), "– (1)");
    EXPECT_EQ(Plain(cells.Rows[0][4]), "– (1)");
    EXPECT_EQ(Plain(cells.Rows[1][2]), "–");  // 0101 helps neither chosen group
    EXPECT_EQ(Plain(cells.Rows[0][3]), "1 (1,2)");
    // The same rows fully defined (don't-cares as 0) need five literals.
    EXPECT_EQ(Plain(Solve(TSolutionTopic::Minimise, {"0101000100010001"})[0].Answer), "f = C&D | !A&!B&D");
}

// Random functions with don't-cares: every run checks its primes, its core
// and its minimum against the core's own with the don't-cares (a mismatch
// raises), and the тупиковые count against Petrick's products.
TEST(Solutions, DontCaresOnRandomFunctionsAgreeWithTheCore)
{
    std::mt19937 random(1820);
    for (int n = 1; n <= 5; ++n)
        for (int trial = 0; trial < 25; ++trial) {
            std::string v;
            for (int r = 0; r < (1 << n); ++r) v += "01-"[random() % 3];
            if (v.find('-') == std::string::npos) v[0] = '-';
            std::vector<TSolution> both;
            ASSERT_NO_THROW(both = SolveTopic(TSolutionTopic::Minimise, {DontCareFunction(v)}, TSearchControl())) << v;
            ASSERT_EQ(both.size(), 2u);
        }
    // A prime on don't-cares alone is named and left out of the form.
    const TSolution lone = SolveTopic(TSolutionTopic::Minimise, {DontCareFunction("-0000001")}, TSearchControl())[0];
    EXPECT_EQ(Plain(lone.Answer), "f = A&B&C");
    EXPECT_NE(AllText(lone).find("покрывающие только безразличные наборы (в форму не входят): !A&!B&!C."),
              std::string::npos);
}

// Every other topic and the report refuse such a function with the user's message.
TEST(Solutions, OnlyTheMinimisationTakesDontCares)
{
    const TStepFunction undefined = DontCareFunction("01-1");
    for (int t = 0; t < kSolutionTopicCount; ++t) {
        const TSolutionTopic topic = static_cast<TSolutionTopic>(t);
        std::vector<TStepFunction> operands{undefined};
        if (topic == TSolutionTopic::Equivalent) operands.push_back(Function("0101"));
        if (TopicTakesDontCares(topic)) {
            EXPECT_EQ(topic, TSolutionTopic::Minimise);
            continue;
        }
        EXPECT_THROW(SolveTopic(topic, operands, TSearchControl()), EDefinedFunctionOnly) << SolutionTopicName(topic);
    }
    // Post's system: a second function with don't-cares is refused too.
    EXPECT_THROW(SolveTopic(TSolutionTopic::Post, {Function("0110"), undefined}, TSearchControl()), EDefinedFunctionOnly);
    EXPECT_THROW(FunctionReport(undefined, TSearchControl()), EDefinedFunctionOnly);
    // The drawn map takes them: both its pictures, «–» in the cell 10.
    const TSolution map = KarnaughReport(undefined, TSearchControl());
    ASSERT_EQ(map.Steps.size(), 2u);
    for (const TSolutionStep& step : map.Steps) {
        // The picture, then the legend of its contours.
        ASSERT_FALSE(step.Blocks.empty());
        EXPECT_EQ(step.Blocks.front().Kind, TSolutionBlock::Picture) << step.Title;
        EXPECT_NE(step.Blocks.front().Svg.find(">–</text>"), std::string::npos) << step.Title;
    }
}

// A textbook formula's table names its variables x1, x2, x3: the working
// writes those names in every notation, not the letters that tie the columns
// to the code.
TStepFunction Named(const std::string& digits)
{
    const TTruthTable letters = TableFromVector(digits, TGlyphMode::Digits);
    return {std::make_shared<const TTruthTable>(digits, letters.VariableLetters(),
                                                std::vector<std::string>{"x1", "x2", "x3"}, TGlyphMode::Digits,
                                                letters.ResultWords()),
            digits};
}

// A, B or C; the gluing rule's K is no variable.
bool HasCapitals(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'C'; });
}

TEST(Solutions, TextbookNamesInThePolynomial)
{
    // x1x2 ⊕ x3
    const std::vector<TStepFunction> f{Named("01010110")};
    for (TSolutionTopic topic : {TSolutionTopic::AnfTriangle, TSolutionTopic::AnfCoefficients, TSolutionTopic::AnfPdnf}) {
        const TSolution s = SolveTopic(topic, f, TSearchControl())[0];
        EXPECT_EQ(PlainText(s.Answer, TStepNotation::Textbook), "f = x₃ ⊕ x₁x₂") << SolutionTopicName(topic);
        EXPECT_EQ(Plain(s.Answer), "f = x3 ^ x1&x2") << SolutionTopicName(topic);
        EXPECT_FALSE(HasCapitals(AllText(s))) << AllText(s);
    }
    const TSolution coefficients = SolveTopic(TSolutionTopic::AnfCoefficients, f, TSearchControl())[0];
    EXPECT_NE(AllText(coefficients).find("a_x1x2&x1&x2"), std::string::npos) << AllText(coefficients);
    const std::string latex = WriteSolutions({coefficients}, TSolutionFormat::Latex, TStepNotation::Textbook);
    EXPECT_NE(latex.find("a_{x_{1}x_{2}}\\cdot{}x_{1}x_{2}"), std::string::npos) << latex;
    const std::string html = WriteSolutions({coefficients}, TSolutionFormat::Html, TStepNotation::Textbook);
    EXPECT_NE(html.find("a<sub>x₁x₂</sub>·x₁x₂"), std::string::npos) << html;
    const TSolution pdnf = SolveTopic(TSolutionTopic::AnfPdnf, f, TSearchControl())[0];
    // ¬x₁ as (x₁ ⊕ 1): the bar over the whole name in Markdown and LaTeX.
    const std::string markdown = WriteSolutions({pdnf}, TSolutionFormat::Markdown, TStepNotation::Textbook);
    EXPECT_NE(markdown.find("x\xCC\x84₁\xCC\x84x\xCC\x84₂\xCC\x84x₃"), std::string::npos) << markdown;
    EXPECT_NE(WriteSolutions({pdnf}, TSolutionFormat::Latex, TStepNotation::Textbook)
                  .find("\\overline{x_{1}}\\,\\overline{x_{2}}x_{3}"),
              std::string::npos);
}

TEST(Solutions, TextbookNamesOnTheKarnaughMap)
{
    // x1x2 ∨ ¬x1x3
    const TStepFunction f = Named("01010011");
    const std::vector<TSolution> both = SolveTopic(TSolutionTopic::Minimise, {f}, TSearchControl());
    EXPECT_EQ(PlainText(both[0].Answer, TStepNotation::Textbook), "f = x\xCC\x84₁\xCC\x84x₃ ∨ x₁x₂");
    const TSolutionStep* map = FindStep(both[0], "Карта Карно");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(PlainText(map->Blocks[0].Text, TStepNotation::Textbook).rfind("Строки — x₁, столбцы — x₂x₃, в коде Грея", 0),
              0u);
    EXPECT_EQ(PlainText(map->Blocks[1].Grid.Header[0], TStepNotation::Textbook), "x₁ \\ x₂x₃");
    EXPECT_EQ(PlainText(map->Blocks[2].Grid.Rows[0][2], TStepNotation::Textbook), "x\xCC\x84₁\xCC\x84x₃");
    for (const TSolution& s : both) EXPECT_FALSE(HasCapitals(AllText(s))) << AllText(s);
    // The gluing rule's letters are no variables: they stay x and K for any names, in any notation.
    for (const TSolution& s : {both[0], Solve(TSolutionTopic::Minimise, {"01010011"})[0]})
        EXPECT_NE(AllText(s).find("x&K | !x&K = K"), std::string::npos) << AllText(s);
    // The drawing's axes.
    EXPECT_NE(KarnaughSvg(*f.Table, {}, false, nullptr).find(">x₁ \\ x₂x₃</text>"), std::string::npos);
    EXPECT_NE(KarnaughTikz(*f.Table, {}, false, nullptr).find("{$x_{1}\\backslash x_{2}x_{3}$}"), std::string::npos);
}

}  // namespace
