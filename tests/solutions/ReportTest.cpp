// The report composed from data: «Свойства» holds what the window's tab shows
// (a witness for every class the function is not in, the dual), checked here
// row by row; the forms it is given are the forms it shows; its sections are
// not steps; constants are said as constants.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <regex>
#include <string>

#include "analysis/DualFormula.h"
#include "analysis/ValueVector.h"
#include "minimise/SearchControl.h"
#include "solutions/Report.h"
#include "solutions/SolutionWriter.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"
#include "table/TruthTableBuilder.h"

namespace {

TStepFunction Vector(const std::string& digits)
{
    return {std::make_shared<const TTruthTable>(TableFromVector(digits, TGlyphMode::Digits)), digits};
}

TStepFunction Expression(const std::string& text)
{
    return {TTruthTableBuilder::Calculate(text, TGlyphMode::Digits).Table, text};
}

TReportInput Input(const TStepFunction& function)
{
    TReportInput input;
    input.Function = function;
    return input;
}

std::string Text(const TSolution& solution)
{
    std::string text;
    for (const TSolutionStep& step : solution.Steps)
        for (const TSolutionBlock& block : step.Blocks) text += PlainText(block.Text, TStepNotation::Kestravin) + "\n";
    return text;
}

bool At(const std::string& digits, std::uint64_t row) { return digits[row] == '1'; }

std::string Row(std::uint64_t row, int n)
{
    std::string text;
    for (int k = n - 1; k >= 0; --k) text += (row >> k) & 1 ? '1' : '0';
    return text;
}

TEST(Report, PropertiesHoldAWitnessForEveryClassLeft)
{
    std::mt19937_64 random(3030);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 1 + trial % 4;
        const std::uint64_t rows = std::uint64_t{1} << n, last = rows - 1;
        std::string digits;
        for (std::uint64_t r = 0; r < rows; ++r) digits += random() % 2 ? '1' : '0';
        const std::string text = Text(PropertiesReport(Input(Vector(digits))));
        const std::string what = digits + ":\n" + text;
        // T₀, T₁: the rows of zeros and of ones.
        EXPECT_EQ(text.find("не лежит в T_0: f(" + Row(0, n) + ") = 1") != std::string::npos, At(digits, 0)) << what;
        EXPECT_EQ(text.find("не лежит в T_1: f(" + Row(last, n) + ") = 0") != std::string::npos, !At(digits, last)) << what;
        // S: the first row whose opposite has the same value.
        std::int64_t selfDual = -1;
        for (std::uint64_t r = 0; r < rows && selfDual < 0; ++r)
            if (At(digits, r) == At(digits, last & ~r)) selfDual = static_cast<std::int64_t>(r);
        const std::string s = selfDual < 0 ? "" : "не лежит в S: f(" + Row(selfDual, n) + ") = f(" + Row(last & ~selfDual, n) + ") = " +
                                                      (At(digits, selfDual) ? "1" : "0");
        EXPECT_EQ(text.find("не лежит в S") != std::string::npos, selfDual >= 0) << what;
        if (selfDual >= 0) EXPECT_NE(text.find(s), std::string::npos) << what;
        // M: a pair one variable apart, the lower row 1, the upper 0.
        bool monotone = true;
        for (std::uint64_t r = 0; r < rows; ++r)
            for (int k = 0; k < n; ++k)
                if (!((r >> k) & 1) && At(digits, r) && !At(digits, r | (1u << k))) monotone = false;
        std::smatch m;
        const bool said = std::regex_search(text, m, std::regex(R"(не лежит в M: \((\d+)\) ≼ \((\d+)\), но f\(\d+\) = 1, а f\(\d+\) = 0)"));
        EXPECT_EQ(said, !monotone) << what;
        if (said) {
            const std::uint64_t low = std::stoull(m[1].str(), nullptr, 2), high = std::stoull(m[2].str(), nullptr, 2);
            EXPECT_EQ(__builtin_popcountll(low ^ high), 1) << what;
            EXPECT_EQ(low & high, low) << what;
            EXPECT_TRUE(At(digits, low) && !At(digits, high)) << what;
        }
        // The dual's vector: f*(x) = ¬f(¬x).
        std::string dual;
        for (std::uint64_t r = 0; r < rows; ++r) dual += At(digits, last & ~r) ? '0' : '1';
        const std::string grouped = VectorText(TableFromVector(dual, TGlyphMode::Digits));
        EXPECT_NE(text.find("Вектор значений f*: (" + grouped + ")"), std::string::npos) << what;
        if (selfDual < 0) EXPECT_NE(text.find("f* = f: функция самодвойственна"), std::string::npos) << what;
    }
}

TEST(Report, TheDualOfAFormulaIsTheDualFunction)
{
    for (const char* expression : {"A&B|!C", "A^B", "!(A|B)&C|A&!B", "A|B&C"}) {
        const std::string text = Text(PropertiesReport(Input(Expression(expression))));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(Формула: f\* = (.*)\.)"))) << text;
        const TTruthTable told = *TTruthTableBuilder::Calculate(m[1].str(), TGlyphMode::Digits).Table;
        const TTruthTable f = *TTruthTableBuilder::Calculate(expression, TGlyphMode::Digits).Table;
        EXPECT_EQ(told.ResultWords(), DualTable(f).ResultWords()) << expression << ": " << m[1].str();
    }
    // The textbook notation's formula, read in its own syntax.
    TReportInput textbook = Input({TTruthTableBuilder::CalculateTextbook("x₁ → x̄₂", TGlyphMode::Digits).Table, "x₁ → x̄₂"});
    textbook.Syntax = TInputSyntax::Textbook;
    EXPECT_NE(Text(PropertiesReport(textbook)).find("Формула: f* = !x₁&!x₂."), std::string::npos)
        << Text(PropertiesReport(textbook));
}

TEST(Report, ConstantsAreSaidAsConstants)
{
    const std::string one = Text(PropertiesReport(Input(Expression("A|!A"))));
    EXPECT_NE(one.find("f* = 0: двойственная функция тождественно ложна"), std::string::npos) << one;
    EXPECT_EQ(one.find("Формула"), std::string::npos) << one;
    const std::string zero = Text(PropertiesReport(Input(Expression("A&!A&B"))));
    EXPECT_NE(zero.find("f* = 1: двойственная функция тождественно истинна"), std::string::npos) << zero;
    const std::string forms = Text(FormsReport(Input(Expression("A&!A&B")), TSearchControl()));
    EXPECT_NE(forms.find("Функция тождественно ложна: СДНФ нет"), std::string::npos) << forms;
    EXPECT_NE(forms.find("Функция тождественно ложна: в СКНФ входят все 4 дизъюнкции."), std::string::npos) << forms;
}

TEST(Report, SectionsAreNotStepsAndGivenFormsAreShown)
{
    TReportInput input = Input(Expression("A&B|!A&C"));
    // A form the window found, not proven: shown as it is, and said so.
    TMinimalForm found;
    found.Terms = {TCube{0b011, 0b011}, TCube{0b101, 0b100}};
    found.Literals = 4;
    found.LowerBound = 3;
    found.Proven = false;
    input.Forms.Mdnf = found;
    input.Topics = std::vector<TSolutionTopic>{TSolutionTopic::Minimise};
    const std::vector<TSolution> report = ComposeReport(input, TSearchControl());
    ASSERT_GE(report.size(), 4u);
    EXPECT_EQ(report[0].Title, "Свойства функции");
    EXPECT_EQ(report[1].Title, "Формы");
    EXPECT_EQ(report.back().Title, "Карта Карно");
    const std::string forms = Text(report[1]);
    EXPECT_NE(forms.find("f = A&B | !A&C"), std::string::npos) << forms;
    EXPECT_NE(forms.find("Минимальность не доказана за отведённое время: найдено 4 литерала, нижняя граница 3."),
              std::string::npos)
        << forms;
    const std::string markdown = WriteSolutions(report, TSolutionFormat::Markdown, TStepNotation::Textbook, "Отчёт");
    EXPECT_NE(markdown.find("## Свойства\n"), std::string::npos);
    EXPECT_NE(markdown.find("## Таблица Поста\n"), std::string::npos);
    EXPECT_EQ(markdown.find("Шаг 1. Свойства"), std::string::npos);
    // The working is numbered still.
    EXPECT_NE(markdown.find("## Шаг 1."), std::string::npos);
    // Only the topic asked for.
    for (const TSolution& s : report) EXPECT_EQ(s.Title.find("СДНФ ("), std::string::npos) << s.Title;
}

TEST(Report, LongFormsAreCut)
{
    // Twelve variables: the perfect forms and the polynomial show their first terms and how many there are.
    const std::string forms = Text(FormsReport(Input(Expression("A^B^C^D^E^F^G^H^I^J^K^L")), TSearchControl()));
    EXPECT_NE(forms.find("Показаны первые 64 конъюнкции из 2048."), std::string::npos) << forms.substr(0, 400);
    EXPECT_NE(forms.find("Показаны первые 64 дизъюнкции из 2048."), std::string::npos);
    EXPECT_NE(forms.find("простые импликанты в отчёт не выписываются"), std::string::npos);
}

TEST(Report, TheSubjectNamesTheFunctionOnce)
{
    const TTruthTable table = *TTruthTableBuilder::CalculateTextbook("f(x, y, z) = x → y", TGlyphMode::Digits).Table;
    const struct {
        const char* Input;
        const char* Subject;
    } cases[] = {
        {"f(x, y, z) = x → y", "Функция f(x, y, z) = x → y."},
        {"F = x → y", "Функция f(x, y, z) = x → y."},
        // => and <=> are operators, not a prefix's =.
        {"x => y", "Функция f(x, y, z) = x => y."},
        {"x <=> y", "Функция f(x, y, z) = x <=> y."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainText(Subject(table, c.Input), TStepNotation::Textbook), c.Subject) << c.Input;
}

}  // namespace
