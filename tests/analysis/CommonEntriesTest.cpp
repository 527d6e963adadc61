// The entries every front end shares: two functions compared over their
// variables together, against a row-by-row answer; the subformula columns of
// a text in either syntax.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/Equivalence.h"
#include "analysis/FormulaColumns.h"
#include "analysis/FunctionInput.h"
#include "table/TruthTable.h"

namespace {

// Variables as the textbook writes them, in natural order; a table may spell one either way.
const char* const kNames[] = {"w", "x1", "x2", "x3", "y"};
const char* const kSubscripted[] = {"w", "x\u2081", "x\u2082", "x\u2083", "y"};

struct TRandomFunction {
    std::vector<int> Variables;  // indices into kNames, ascending
    std::vector<bool> Values;    // by row, the first variable the highest digit
};

TRandomFunction RandomFunction(std::mt19937_64& random)
{
    TRandomFunction f;
    while (f.Variables.empty())
        for (int v = 0; v < 5; ++v)
            if (random() % 2) f.Variables.push_back(v);
    f.Values.resize(std::size_t{1} << f.Variables.size());
    for (std::size_t r = 0; r < f.Values.size(); ++r) f.Values[r] = random() % 2;
    return f;
}

TTruthTable Table(const TRandomFunction& f, bool named, std::mt19937_64& random)
{
    std::vector<std::uint64_t> words(f.Values.size() <= 64 ? 1 : f.Values.size() / 64, 0);
    for (std::size_t r = 0; r < f.Values.size(); ++r)
        if (f.Values[r]) words[r / 64] |= std::uint64_t{1} << (r % 64);
    std::string letters;
    std::vector<std::string> names;
    for (int v : f.Variables) {
        // The program's language: letter A… per variable of the universe, so that both tables share them.
        letters += static_cast<char>('A' + v);
        names.emplace_back(random() % 2 ? kSubscripted[v] : kNames[v]);
    }
    if (!named) return TTruthTable("", letters, TGlyphMode::Digits, words);
    std::string own;
    for (std::size_t j = 0; j < names.size(); ++j) own += static_cast<char>('A' + j);
    return TTruthTable("", own, names, TGlyphMode::Digits, words);
}

// f's value on a row of the union (the union's first variable the highest digit).
bool ValueOn(const TRandomFunction& f, const std::vector<int>& all, std::uint64_t row)
{
    std::uint64_t own = 0;
    for (int v : f.Variables) {
        const std::size_t j = std::find(all.begin(), all.end(), v) - all.begin();
        own = own << 1 | ((row >> (all.size() - 1 - j)) & 1);
    }
    return f.Values[own];
}

TEST(CompareOverCommonVariables, AgreesRowByRowWithRandomPairs)
{
    std::mt19937_64 random(2030);
    for (int trial = 0; trial < 400; ++trial) {
        const bool named = trial % 2 == 1;
        const TRandomFunction f = RandomFunction(random), g = RandomFunction(random);
        // Sometimes the same function, so that equivalence is tried too.
        const TRandomFunction& second = trial % 5 == 0 ? f : g;
        const TCommonComparison c = CompareOverCommonVariables(Table(f, named, random), Table(second, named, random));
        std::vector<int> all = f.Variables;
        for (int v : second.Variables)
            if (std::find(all.begin(), all.end(), v) == all.end()) all.push_back(v);
        std::sort(all.begin(), all.end());
        const std::string what = "trial " + std::to_string(trial);
        ASSERT_EQ(c.Variables.Names.size(), all.size()) << what;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const std::string& name = c.Variables.Names[j];
            if (named) EXPECT_TRUE(name == kNames[all[j]] || name == kSubscripted[all[j]]) << what << " " << name;
            else EXPECT_EQ(name, std::string(1, static_cast<char>('A' + all[j]))) << what;
        }
        EXPECT_EQ(c.Variables.ByLetters, !named) << what;
        std::uint64_t differing = 0, first = 0;
        bool oneImpliesTwo = true, twoImpliesOne = true;
        for (std::uint64_t row = 0; row < (std::uint64_t{1} << all.size()); ++row) {
            const bool a = ValueOn(f, all, row), b = ValueOn(second, all, row);
            if (a != b && differing++ == 0) first = row;
            oneImpliesTwo = oneImpliesTwo && (!a || b);
            twoImpliesOne = twoImpliesOne && (!b || a);
        }
        EXPECT_EQ(c.Result.Equivalent, differing == 0) << what;
        EXPECT_EQ(c.Result.DifferingRows, differing) << what;
        if (differing) {
            EXPECT_EQ(c.Result.FirstDifference, first) << what;
            EXPECT_EQ(c.Result.FirstValue, ValueOn(f, all, first)) << what;
            EXPECT_EQ(c.Result.SecondValue, ValueOn(second, all, first)) << what;
        }
        EXPECT_EQ(c.Result.FirstImpliesSecond, oneImpliesTwo) << what;
        EXPECT_EQ(c.Result.SecondImpliesFirst, twoImpliesOne) << what;
    }
}

TEST(CompareOverCommonVariables, MoreThan26VariablesTogetherAreRefused)
{
    std::vector<std::string> a, b;
    std::string letters;
    for (int j = 0; j < 14; ++j) {
        a.push_back("x" + std::to_string(j));
        b.push_back("y" + std::to_string(j));
        letters += static_cast<char>('A' + j);
    }
    const std::vector<std::uint64_t> words(std::size_t{1} << 8, 0);
    EXPECT_THROW(CompareOverCommonVariables(TTruthTable("", letters, a, TGlyphMode::Digits, words),
                                            TTruthTable("", letters, b, TGlyphMode::Digits, words)),
                 std::length_error);
}

// The headers of a text's subformula columns, or "none" when it has none.
std::string Headers(const char* text, TInputSyntax syntax)
{
    const TFunctionInput input = LoadFunction(text, syntax, TGlyphMode::Digits);
    if (!input.Accepted) return "refused: " + input.Message;
    const auto columns = FormulaColumns(text, syntax, *input.Table);
    if (!columns) return "none";
    std::string headers;
    for (std::size_t c = 0; c < columns->ColumnCount(); ++c) headers += (c ? " | " : "") + columns->Header(c);
    // The last column is the function itself.
    TSubformulaRows rows(*columns);
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << input.Table->VariableCount()); ++row)
        if (rows.Value(columns->ColumnCount() - 1, row) != input.Table->Value(input.Table->VariableCount(), row + 1))
            return "the last column differs at row " + std::to_string(row);
    return headers;
}

TEST(FormulaColumns, EitherSyntaxAndNoneForVectorsAndLists)
{
    const struct {
        const char* Text;
        TInputSyntax Syntax;
        const char* Headers;
    } cases[] = {
        // The window's «Таблица» showed no column for a textbook formula: read in its own syntax it has them.
        {"x₁ → x̄₂ ∨ x₃", TInputSyntax::Textbook, "x̄₂ | x̄₂ ∨ x₃ | x₁ → x̄₂ ∨ x₃"},
        // The last column is headed by the whole text, its prefix too.
        {"f(x, y) = x ⊕ ¬y", TInputSyntax::Textbook, "¬y | f(x, y) = x ⊕ ¬y"},
        {"!A&(B|C)", TInputSyntax::Kestravin, "!A | B|C | !A&(B|C)"},
        {"0110", TInputSyntax::Kestravin, "none"},
        {"(0110 1001)", TInputSyntax::Kestravin, "none"},
        {"(0110)", TInputSyntax::Textbook, "none"},
        {"Σm(1, 3)", TInputSyntax::Textbook, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Headers(c.Text, c.Syntax), c.Headers) << c.Text;
}

}  // namespace
