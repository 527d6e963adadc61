// Systems of equations in the textbook notation: how they read, the «…» runs
// written out, the exam's convention, and every refusal with its caret.
#include <gtest/gtest.h>

#include <string>

#include "engine/BitwiseParser.h"
#include "engine/TextbookParser.h"

namespace {

TTextbookOptions Exam()
{
    TTextbookOptions options;
    options.Exam = true;
    return options;
}

TTextbookOptions Wide()
{
    TTextbookOptions options;
    options.MaxVariables = SystemMaxVariables;
    return options;
}

// The rows of a parsed function where its code is true, by the engine row by row.
int TrueRows(const TTextbookFunction& f)
{
    TBitwiseParser engine;
    const int n = static_cast<int>(f.Variables.size());
    int count = 0;
    for (int row = 0; row < (1 << n); ++row) {
        for (int v = 0; v < n; ++v) engine.SetVariable(v, (row >> (n - 1 - v)) & 1 ? -1 : 0);
        count += engine.Run(f.Program) == -1;
    }
    return count;
}

}  // namespace

TEST(TextbookSystem, EquationsReadAndCompileToTheirConjunction)
{
    const struct {
        const char* Text;
        bool Exam;
        const char* Reading;
        int Equations;
        int Solutions;
    } cases[] = {
        // F = 1, F = 0, F ≡ 1, F = G and a bare F, separated by ; or line breaks.
        {"x ∧ y = 1", false, "x ∧ y = 1", 1, 1},
        {"x ∧ y = 0", false, "x ∧ y = 0", 1, 3},
        {"x ∨ y ≡ 1; x", false, "(x ∨ y) ≡ 1; x", 2, 2},
        {"x ∧ y = x ∨ y", false, "x ∧ y = x ∨ y", 1, 2},
        {"x → y\ny → z\nz → x", false, "x → y; y → z; z → x", 3, 2},
        // A line break where the formula goes on is no separator; blank lines and a last ; are none either.
        {"x ∧\ny = 1\n\n", false, "x ∧ y = 1", 1, 1},
        {"x = 1;\n y = 0;", false, "x = 1; y = 0", 2, 1},
        {"x ↑ y = 1", false, "x ↑ y = 1", 1, 3},
        // The exam's convention: → runs left to right; the reading shows every bracket.
        {"x1 → x2 → x3 = 1", true, "(x1 → x2) → x3 = 1", 1, 5},
        {"x ∧ y ∧ z ∨ w", true, "((x ∧ y) ∧ z) ∨ w", 0, 9},
        {"НЕ x ИЛИ y и НЕ z", true, "¬x ∨ (y ∧ ¬z)", 0, 5},
        {"не (x или y) = 0", true, "¬(x ∨ y) = 0", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TTextbookOptions options;
        options.Exam = c.Exam;
        const TTextbookFunction f = ParseTextbook(c.Text, options);
        EXPECT_EQ(f.Reading, c.Reading);
        EXPECT_EQ(f.Equations, c.Equations);
        EXPECT_EQ(TrueRows(f), c.Solutions);
    }
    // A lone formula is read as before: a prefix stays a prefix.
    const TTextbookFunction prefixed = ParseTextbook("f = x ∨ y");
    EXPECT_EQ(prefixed.Equations, 0);
    EXPECT_EQ(prefixed.FunctionName, "f");
    // The columns in order of first use, for the decision diagram.
    EXPECT_EQ(ParseTextbook("x1 ≡ y1; x2 ≡ y2").FirstUse, (std::vector<int>{0, 2, 1, 3}));
}

TEST(TextbookSystem, EllipsisRunsAreWrittenOut)
{
    const struct {
        const char* Text;
        const char* Reading;
        int Terms;
    } cases[] = {
        {"(x1 → x2) ∧ … ∧ (x4 → x5)", "(x1 → x2) ∧ (x2 → x3) ∧ (x3 → x4) ∧ (x4 → x5)", 4},
        {"x1 ∨ ... ∨ x3 = 0", "x1 ∨ x2 ∨ x3 = 0", 3},
        {"x5 ∧ … ∧ x2", "x5 ∧ x4 ∧ x3 ∧ x2", 4},
        {"x₁ ⊕ … ⊕ x₁₁", "x₁ ⊕ x₂ ⊕ x₃ ⊕ x₄ ⊕ x₅ ⊕ x₆ ⊕ x₇ ⊕ x₈ ⊕ x₉ ⊕ x₁₀ ⊕ x₁₁", 11},
        // The term before the first gives the step.
        {"x1 ∧ x3 ∧ x5 ∧ … ∧ x9", "x1 ∧ x3 ∧ x5 ∧ x7 ∧ x9", 3},
        {"(x1 ∧ x2) ∨ (x3 ∧ x4) ∨ … ∨ (x7 ∧ x8)", "(x1 ∧ x2) ∨ (x3 ∧ x4) ∨ (x5 ∧ x6) ∨ (x7 ∧ x8)", 3},
        // The index that moves least moves by one, the others in proportion.
        {"(x1 ∧ y2) ∨ … ∨ (x3 ∧ y6)", "(x1 ∧ y2) ∨ (x2 ∧ y4) ∨ (x3 ∧ y6)", 3},
        {"(x1 ≡ y1) ∧ … ∧ (x3 ≡ y3) ∧ z", "(x1 ≡ y1) ∧ (x2 ≡ y2) ∧ (x3 ≡ y3) ∧ z", 3},
        // Equations one after another, with or without separators round the «…».
        {"(¬(x1 ≡ y1)) ≡ (x2 ≡ y2) = 1 … (¬(x3 ≡ y3)) ≡ (x4 ≡ y4) = 1",
         "¬(x1 ≡ y1) ≡ x2 ≡ y2 = 1; ¬(x2 ≡ y2) ≡ x3 ≡ y3 = 1; ¬(x3 ≡ y3) ≡ x4 ≡ y4 = 1", 3},
        {"x1 ∧ y1 = 0\n…\nx3 ∧ y3 = 0", "x1 ∧ y1 = 0; x2 ∧ y2 = 0; x3 ∧ y3 = 0", 3},
        {"x1 → x2 = 1; x2 → x3 = 1; …; x4 → x5 = 1", "x1 → x2 = 1; x2 → x3 = 1; x3 → x4 = 1; x4 → x5 = 1", 3},
        // Two runs in one text.
        {"x1 ∧ … ∧ x3 = y1 ∨ … ∨ y3", "x1 ∧ x2 ∧ x3 = y1 ∨ y2 ∨ y3", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TTextbookFunction f = ParseTextbook(c.Text);
        EXPECT_EQ(f.Reading, c.Reading);
        ASSERT_FALSE(f.Ellipses.empty());
        EXPECT_EQ(f.Ellipses.front().Terms, c.Terms);
        // The reading line names the «…»'s place and its number of terms.
        EXPECT_NE(ReadingLine(f).find("число членов: " + std::to_string(c.Terms) + ")"), std::string::npos);
    }
    // A long run: its reading cut past 500 characters, the number of terms still said.
    const TTextbookFunction chain = ParseTextbook("(x1 → x2) ∧ … ∧ (x63 → x64)", Wide());
    EXPECT_EQ(chain.Variables.size(), 64u);
    EXPECT_NE(chain.Reading.find("(x30 → x31)"), std::string::npos);
    EXPECT_EQ(chain.Reading.substr(chain.Reading.size() - 3), "…");
    EXPECT_NE(ReadingLine(chain).find("«…» в позиции 13 раскрыто, число членов: 63"), std::string::npos);
    // A fault inside a written-out term is shown at the «…», one in a typed term where it stands.
    try {
        ParseTextbook("x1 ∧ … ∧ x30");
        FAIL();
    } catch (const ETextbookError& e) {
        EXPECT_EQ(e.Position, 5);
    }
}

TEST(TextbookSystem, RefusalsWithTheirCaret)
{
    const struct {
        const char* Text;
        bool Exam;
        int Position;
        const char* Message;
    } cases[] = {
        {"x = y = z", false, 6, "в уравнении один знак ="},
        {"(x = y) ∧ z", false, 3, "знак = стоит между частями уравнения, не в скобках"},
        {"x ∧ (y; z)", false, 6, "«;» разделяет уравнения"},
        {"x ∧ ; y", false, 4, "перед «;» уравнение оборвалось"},
        {"f = x; y", false, 5, "после приставки f = пишется одна формула"},
        // The textbook notation keeps refusing a chain of → without brackets, in a system too.
        {"x1 → x2 → x3 = 1", false, 8, "цепочка импликаций без скобок"},
        {"x ∨ y ⊕ z = 1", true, 6, "∨ и ⊕ без скобок читаются по-разному"},
        {"x И y", false, 2, "слово «И» — операция только в записи экзамена"},
        {"НЕ x", false, 0, "слово «НЕ» — операция только в записи экзамена"},
        {"x ИЛИ или", true, 6, "ожидался операнд"},
        // The «…».
        {"x1 ∧ … ∧ x1", false, 5, "одинаковы"},
        // The typed terms disagree on the step.
        {"x1 ∧ x2 ∧ x4 ∧ … ∧ x8", false, 15,
         "читается по-разному: x4 ∧ x6 ∧ x8 (число членов: 3) или x4 ∧ x5 ∧ x6 ∧ … (число членов: 5)"},
        {"(x1 ∧ y2) ∨ … ∨ (x3 ∧ y5)", false, 12, "меняются на 2, 3: шагом по одному их не пройти"},
        {"x1 ∧ … ∨ x5", false, 5, "один и тот же знак операции"},
        {"x1 ∧ x2 ∧ …", false, 10, "после «…» нет последнего члена"},
        {"… ∧ x5", false, 0, "перед «…» нет члена"},
        {"x1 → x2 = 1; x2 → x3 = 1; …", false, 26, "после «…» нет последнего члена"},
        {"x1 ∧ y1 … x5 ∨ y5", false, 8, "различаются не только номерами"},
        {"x1 = … = x5", false, 5, "рядом со знаком ="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TTextbookOptions options;
        options.Exam = c.Exam;
        try {
            ParseTextbook(c.Text, options);
            ADD_FAILURE() << "accepted";
        } catch (const ETextbookError& e) {
            EXPECT_EQ(e.Position, c.Position);
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
    // 26 variables for a table, 64 for a count; the 65th is refused where it stands.
    const std::string wide = "x1 ∧ … ∧ x65";
    try {
        ParseTextbook("(x1 → x2) ∧ … ∧ (x26 → x27) = 1");
        ADD_FAILURE();
    } catch (const ETextbookError& e) {
        EXPECT_NE(std::string(e.what()).find("двадцать седьмая"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("число решений считается и для 64"), std::string::npos);
    }
    try {
        ParseTextbook(wide, Wide());
        ADD_FAILURE();
    } catch (const ETextbookError& e) {
        EXPECT_EQ(e.Position, 9);
        EXPECT_NE(std::string(e.what()).find("x65 — лишняя"), std::string::npos);
    }
}
