#include "table/TruthTable.h"

#include <bitset>
#include <stdexcept>

namespace {

std::size_t WordCount(int variables) { return variables <= 6 ? 1 : std::size_t{1} << (variables - 6); }

}  // namespace

TTruthTable::TTruthTable(std::string expression, std::string variableLetters, TGlyphMode glyphs,
                         std::vector<std::uint64_t> result)
    : FExpression(std::move(expression)),
      FVariables(std::move(variableLetters)),
      FGlyphs(glyphs),
      FResult(std::move(result))
{
    if (FVariables.size() > 26) throw std::invalid_argument("a truth table has 0 to 26 variables");
    for (char letter : FVariables) FNames.emplace_back(1, letter);
    if (FResult.size() != WordCount(VariableCount()))
        throw std::invalid_argument("result bitset of the wrong size");
    // The one place that keeps the rows past 2^n (only n < 6 has them) zero.
    if (VariableCount() < 6) FResult.back() &= (std::uint64_t{1} << (1u << VariableCount())) - 1;
}

TTruthTable::TTruthTable(std::string expression, std::string variableLetters, std::vector<std::string> variableNames,
                         TGlyphMode glyphs, std::vector<std::uint64_t> result)
    : TTruthTable(std::move(expression), std::move(variableLetters), glyphs, std::move(result))
{
    if (variableNames.size() != FVariables.size()) throw std::invalid_argument("one name per variable");
    FNames = std::move(variableNames);
    FNamedByLetters = false;
}

bool TTruthTable::Value(int column, std::uint64_t row) const
{
    const std::uint64_t index = row - 1;
    if (column < VariableCount()) return (index >> (VariableCount() - 1 - column)) & 1;
    return (FResult[index / 64] >> (index % 64)) & 1;
}

std::string_view TTruthTable::Cell(int column, std::uint64_t row) const
{
    if (row == 0) {
        if (column < VariableCount()) return FNames[column];
        return FExpression;
    }
    const bool value = Value(column, row);
    if (FGlyphs == TGlyphMode::Digits) return value ? "1" : "0";
    return value ? "И" : "Л";
}

std::uint64_t TTruthTable::TrueCount() const
{
    std::uint64_t count = 0;
    for (std::uint64_t word : FResult) count += std::bitset<64>(word).count();
    return count;
}
