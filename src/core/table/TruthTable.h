// A built truth table: n variables, 2^n assignment rows plus the header row.
// Only the result column is stored (one bit per row); every other cell is
// derived on demand, so even n = 26 costs 8 MiB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TGlyphMode : std::uint8_t {
    Letters,  // "И" / "Л"
    Digits,   // "1" / "0"
};

class TTruthTable {
public:
    // variableLetters: the distinct letters of expression in alphabetical
    // order (1..26 of them; none for a constant, a member of a system); result: max(1, 2^(n-6)) words, bit i the value in
    // row i + 1. Bits past row 2^n are cleared here. Raises
    // std::invalid_argument for a letter count or word count out of range.
    TTruthTable(std::string expression, std::string variableLetters, TGlyphMode glyphs,
                std::vector<std::uint64_t> result);
    // The same with a name of its own for each variable (the textbook
    // notation's x₁, w, …), one per letter, UTF-8; the letters then only tie
    // the columns to the code's variables.
    TTruthTable(std::string expression, std::string variableLetters, std::vector<std::string> variableNames,
                TGlyphMode glyphs, std::vector<std::uint64_t> result);

    int VariableCount() const { return static_cast<int>(FVariables.size()); }
    int ColumnCount() const { return VariableCount() + 1; }
    std::uint64_t RowCount() const { return (std::uint64_t{1} << VariableCount()) + 1; }
    TGlyphMode GlyphMode() const { return FGlyphs; }
    const std::string& Expression() const { return FExpression; }
    const std::string& VariableLetters() const { return FVariables; }
    // What the header and every form call variable j: its letter, or the
    // name it was given.
    const std::vector<std::string>& VariableNames() const { return FNames; }
    // Whether the names are the letters themselves.
    bool NamedByLetters() const { return FNamedByLetters; }

    // Row 1..2^n: the value of column 0..n-1 (digit of IntToBin(row - 1, n)) or
    // of the result column n.
    bool Value(int column, std::uint64_t row) const;

    // The text of cell (column, row), UTF-8: the variable names and the
    // expression in row 0, a truth glyph elsewhere. Both indices in range.
    std::string_view Cell(int column, std::uint64_t row) const;

    // Rows whose result is true.
    std::uint64_t TrueCount() const;

    const std::vector<std::uint64_t>& ResultWords() const { return FResult; }

private:
    std::string FExpression;
    std::string FVariables;
    std::vector<std::string> FNames;
    bool FNamedByLetters = true;
    TGlyphMode FGlyphs;
    std::vector<std::uint64_t> FResult;
};
