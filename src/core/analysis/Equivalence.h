// Are two functions равносильны, and where do they differ.
#pragma once

#include <cstdint>
#include <string_view>

#include "analysis/TableExtension.h"

class TTruthTable;
struct TBitwiseProgram;

struct TEquivalence {
    bool Equivalent = true;
    std::uint64_t DifferingRows = 0;
    std::uint64_t FirstDifference = 0;  // a row index; meaningful when not equivalent
    bool FirstValue = false, SecondValue = false;  // at FirstDifference
    bool FirstImpliesSecond = true, SecondImpliesFirst = true;
};

// Both tables over the same letters (ExtendTable makes them so).
TEquivalence CompareFunctions(const TTruthTable& first, const TTruthTable& second);

// The same for two expressions' code, both over letters (each program's
// variables among them), run a piece of the column at a time: neither column
// is ever held whole.
TEquivalence CompareCode(const TBitwiseProgram& first, const TBitwiseProgram& second, std::string_view letters);

// Two functions compared over their variables together (CommonVariables: the
// program's language's letters, or the textbook notation's names matched as
// that notation matches them), each table widened only where a variable is
// missing. Raises std::length_error past 26 variables together.
struct TCommonComparison {
    TCommonVariables Variables;
    TEquivalence Result;
};
TCommonComparison CompareOverCommonVariables(const TTruthTable& first, const TTruthTable& second);
