#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "BitwiseParser.h"
#include "MFUR.h"
#include "TruthTableBuilder.h"

namespace {

// Random text of the table's characters that the engine accepts: spaces
// anywhere, "!" only before an atom or a parenthesis, names of one or more
// letters (a longer name reads as its first letter).
class TExpressionGenerator {
public:
    explicit TExpressionGenerator(unsigned seed) : FRandom(seed) {}

    std::string Generate(const std::string& letters, int operators)
    {
        FLetters = letters;
        FPending = letters;
        std::string text = Node(operators);
        // Letters the tree left out still belong to the table.
        for (char letter : FPending) text = "(" + text + ")" + Pick("&^|") + letter;
        return text;
    }

private:
    std::string Node(int operators)
    {
        std::string text;
        if (operators == 0) {
            text = Name();
        } else {
            const int left = Below(operators);
            text = Node(left) + Space() + Pick("&^|") + Space() + Node(operators - 1 - left);
            if (Below(3) == 0) text = "(" + Space() + text + Space() + ")";
        }
        if (Below(4) == 0) {
            // The engine takes no "!" straight after another.
            if (text.find_first_not_of(' ') != std::string::npos && text[text.find_first_not_of(' ')] == '!')
                text = "(" + text + ")";
            text = "!" + Space() + text;
        }
        return Space() + text;
    }

    std::string Name()
    {
        std::string name;
        const int length = Below(6) == 0 ? 2 : 1;
        for (int i = 0; i < length; ++i) {
            char letter;
            if (!FPending.empty() && Below(2) == 0) {
                const std::size_t at = Below(static_cast<int>(FPending.size()));
                letter = FPending[at];
            } else {
                letter = FLetters[Below(static_cast<int>(FLetters.size()))];
            }
            const std::size_t found = FPending.find(letter);
            if (found != std::string::npos) FPending.erase(found, 1);
            name += letter;
        }
        return name;
    }

    std::string Space() { return Below(5) == 0 ? " " : ""; }
    char Pick(const char* choices) { return choices[Below(3)]; }
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(FRandom); }

    std::mt19937 FRandom;
    std::string FLetters, FPending;
};

// The straightforward way: every row's assignments as statements, then the
// expression, on one engine.
bool RowByRow(TBitwiseParser& parser, const std::string& expression, const std::string& letters, std::uint64_t row)
{
    const std::string digits = IntToBin(static_cast<std::int32_t>(row - 1), static_cast<std::int32_t>(letters.size()));
    for (std::size_t j = 0; j < letters.size(); ++j)
        parser.Evaluate(std::string(1, letters[j]) + (digits[j] == '1' ? "=-1" : "=0"));
    return parser.Evaluate(expression) == -1;
}

TEST(BitSliceEvaluator, MatchesRowByRowEvaluation)
{
    TExpressionGenerator generator(20261215);
    std::mt19937 random(7);
    // 1 to 10 variables cross the 64-row word; 16 spans several blocks of words.
    const std::pair<int, int> sizes[] = {{1, 40}, {2, 40}, {3, 40}, {4, 40}, {5, 40}, {6, 40},
                                         {7, 40}, {8, 40}, {9, 40}, {10, 40}, {16, 3}};
    for (const auto& [n, trials] : sizes) {
        for (int trial = 0; trial < trials; ++trial) {
            std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            std::shuffle(alphabet.begin(), alphabet.end(), random);
            std::string letters = alphabet.substr(0, n);
            std::sort(letters.begin(), letters.end());
            const std::string expression = generator.Generate(letters, 1 + trial % 24);

            const TCalculateResult result = TTruthTableBuilder::Calculate(expression, TGlyphMode::Digits);
            ASSERT_EQ(result.End, TCalculateResult::ceTable) << expression << ": " << result.Message;
            const TTruthTable& table = *result.Table;
            ASSERT_EQ(table.VariableLetters(), letters) << expression;

            TBitwiseParser parser;
            for (std::uint64_t row = 1; row < table.RowCount(); ++row)
                ASSERT_EQ(table.Value(n, row), RowByRow(parser, expression, letters, row))
                    << expression << ", row " << row;
            if (n < 6) {
                EXPECT_EQ(table.ResultWords().back() >> (1u << n), 0u) << expression;
            }
        }
    }
}

TEST(BitSliceEvaluator, DeepCodeStaysCorrect)
{
    // A million operands grouped from the right, and deep parentheses at a
    // width where the scratch slots no longer fit one block of 256 words.
    std::string chain;
    for (int i = 0; i < 1000000; ++i) chain += i == 0 ? "A" : i % 3 == 1 ? "&B" : i % 3 == 2 ? "&C" : "&A";
    const TCalculateResult chained = TTruthTableBuilder::Calculate(chain, TGlyphMode::Digits);
    ASSERT_EQ(chained.End, TCalculateResult::ceTable);
    EXPECT_EQ(chained.Table->ResultWords(), TTruthTableBuilder::Calculate("A&B&C", TGlyphMode::Digits).Table->ResultWords());

    const std::string tautology = "(B|!B|C|D|E|F|G|H|I|J|K|L|M)";
    std::string nested;
    for (int i = 0; i < 3000; ++i) nested += "(A|!N)&(";
    nested += tautology + std::string(3000, ')');
    const TCalculateResult deep = TTruthTableBuilder::Calculate(nested, TGlyphMode::Digits);
    const TCalculateResult shallow = TTruthTableBuilder::Calculate("(A|!N)&" + tautology, TGlyphMode::Digits);
    ASSERT_EQ(deep.End, TCalculateResult::ceTable);
    ASSERT_EQ(shallow.Table->VariableCount(), 14);
    EXPECT_EQ(deep.Table->ResultWords(), shallow.Table->ResultWords());
}

}  // namespace
