// The count of a system on the decision diagram: against the table's column
// on random systems, on the exam's examples, and past the table's 26 variables.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/TextbookParser.h"
#include "table/BddEvaluator.h"
#include "table/BitSliceEvaluator.h"
#include "table/SystemCount.h"

namespace {

TSolutionCount Count(const std::string& text, bool exam = false)
{
    TTextbookOptions options;
    options.Exam = exam;
    const TSystemCount count = CountSystem(text, options);
    EXPECT_TRUE(count.Accepted) << count.Message;
    return count.Solutions;
}

// The table's count: the column of the same code, row by row of 64.
std::uint64_t TableCount(const TTextbookFunction& f)
{
    std::string letters;
    for (std::size_t j = 0; j < f.Variables.size(); ++j) letters += static_cast<char>('A' + j);
    return TBitSliceEvaluator(f.Program, letters).Count();
}

std::string RandomFormula(std::mt19937& random, int variables, int operators)
{
    static const char* const ops[] = {" ∧ ", " ∨ ", " → ", " ≡ ", " ⊕ "};
    std::string f = "x" + std::to_string(random() % variables + 1);
    for (int k = 0; k < operators; ++k) {
        const std::string operand = (random() % 3 == 0 ? "¬x" : "x") + std::to_string(random() % variables + 1);
        f = "(" + f + ")" + ops[random() % 5] + operand;
        if (random() % 4 == 0) f = "¬(" + f + ")";
    }
    return f;
}

}  // namespace

TEST(SystemCount, TheExamsExamples)
{
    EXPECT_EQ(DecimalOf(Count("(x1 → x2) ∧ (x2 → x3) ∧ (x3 → x4) = 1; (y1 → y2) ∧ (y2 → y3) ∧ (y3 → y4) = 1; "
                              "(z1 → z2) ∧ (z2 → z3) ∧ (z3 → z4) = 1; x4 ∧ y4 ∧ z4 = 0")),
              "61");
    // The «…» as printed; 1024 by brute force over the 2^18 rows, here the table's column.
    const std::string pairs = "(¬(x1 ≡ y1)) ≡ (x2 ≡ y2) = 1 … (¬(x8 ≡ y8)) ≡ (x9 ≡ y9) = 1";
    EXPECT_EQ(DecimalOf(Count(pairs)), "1024");
    EXPECT_EQ(TableCount(ParseTextbook(pairs)), 1024u);
    // Read left to right, as the exam's rules say, 5; the other way 33.
    EXPECT_EQ(DecimalOf(Count("x1 → x2 → x3 = 1; x2 → x3 → x4 = 1; …; x4 → x5 → x6 = 1", true)), "5");
    EXPECT_EQ(DecimalOf(Count("x1 → (x2 → x3) = 1; x2 → (x3 → x4) = 1; …; x4 → (x5 → x6) = 1")), "33");
}

TEST(SystemCount, PastTheTablesVariablesInFull)
{
    const struct {
        const char* Text;
        const char* Count;
    } cases[] = {
        {"(x1 → x2) ∧ … ∧ (x63 → x64)", "65"},
        {"x1 ∧ … ∧ x64", "1"},
        {"x1 ∨ … ∨ x64 = 0", "1"},
        {"x1 ⊕ … ⊕ x64", "9223372036854775808"},
        // Every assignment of 64 variables: 2^64, past 64 bits.
        {"x1 ∨ ¬x1 ∨ x2 ∨ … ∨ x64", "18446744073709551616"},
        {"(x1 ≡ y1) ∧ … ∧ (x32 ≡ y32) = 1", "4294967296"},
        {"(x1 → x2) ∧ … ∧ (x31 → x32) = 1; (y1 → y2) ∧ … ∧ (y31 → y32) = 1; x32 ∧ y32 = 0", "65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DecimalOf(Count(c.Text)), c.Count);
    }
}

TEST(SystemCount, AgreesWithTheTableOnRandomSystems)
{
    std::mt19937 random(28);
    for (int trial = 0; trial < 60; ++trial) {
        const int variables = 2 + static_cast<int>(random() % 20);
        std::string system;
        const int equations = 1 + static_cast<int>(random() % 5);
        for (int k = 0; k < equations; ++k) {
            system += (k ? "; " : "") + RandomFormula(random, variables, 1 + static_cast<int>(random() % 8));
            const int right = static_cast<int>(random() % 3);
            if (right < 2) system += " = " + std::to_string(right);
        }
        SCOPED_TRACE(system);
        TTextbookFunction f;
        try {
            f = ParseTextbook(system);
        } catch (const ETextbookError&) {
            continue;  // a system folded to a constant
        }
        const int n = static_cast<int>(f.Variables.size());
        const TBddEvaluator natural(f.Program, n), firstUse(f.Program, n, f.FirstUse);
        EXPECT_EQ(natural.Count(), TSolutionCount(TableCount(f)));
        EXPECT_EQ(firstUse.Count(), natural.Count());
        EXPECT_EQ(CountSolutions(f), natural.Count());
        // With the first variable fixed, the two halves add up; a row's value is the column's.
        EXPECT_EQ(firstUse.Count({{0, false}}) + firstUse.Count({{0, true}}), natural.Count());
        if (n <= 12) {
            std::string letters;
            for (int j = 0; j < n; ++j) letters += static_cast<char>('A' + j);
            const std::vector<std::uint64_t> column = TBitSliceEvaluator(f.Program, letters).Run();
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
                unsigned long long bits = 0;
                for (int j = 0; j < n; ++j) bits |= ((row >> (n - 1 - j)) & 1ull) << j;
                ASSERT_EQ(firstUse.Value(bits), (column[row / 64] >> (row % 64) & 1) != 0) << row;
            }
        }
    }
}

TEST(SystemCount, RefusalsAndOtherCode)
{
    const TSystemCount refused = CountSystem("x1 → x2 → x3 = 1", TTextbookOptions());
    EXPECT_FALSE(refused.Accepted);
    EXPECT_EQ(refused.SelStart, 8);
    // A list is counted from its rows.
    EXPECT_EQ(DecimalOf(Count("Σ(1, 3, 5)")), "3");
    TBitwiseProgram constant;
    constant.Code.push_back({TOpCode::PushConst, 1});
    EXPECT_THROW(TBddEvaluator(constant, 1), std::invalid_argument);
    // Pairs tested in the worst order outgrow a small store; the store serves the next diagram as before.
    std::string pairs = "(x1 ∨ … ∨ x20 ∨ y1 ∨ … ∨ y20)";
    for (int i = 1; i <= 20; ++i) pairs += " ∧ (x" + std::to_string(i) + " ≡ y" + std::to_string(i) + ")";
    TTextbookOptions wide;
    wide.MaxVariables = SystemMaxVariables;
    const TTextbookFunction worst = ParseTextbook(pairs, wide);
    EXPECT_THROW(TBddEvaluator(worst.Program, 40, worst.FirstUse, 20000), std::length_error);
    EXPECT_EQ(DecimalOf(Count("(x1 → x2) ∧ … ∧ (x63 → x64)")), "65");
    std::vector<int> paired;
    for (int i = 0; i < 20; ++i) paired.insert(paired.end(), {i, 20 + i});
    EXPECT_EQ(DecimalOf(TBddEvaluator(worst.Program, 40, paired).Count()), "1048575");
}
