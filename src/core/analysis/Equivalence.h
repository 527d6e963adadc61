// Are two functions равносильны, and where do they differ.
#pragma once

#include <cstdint>

class TTruthTable;

struct TEquivalence {
    bool Equivalent = true;
    std::uint64_t DifferingRows = 0;
    std::uint64_t FirstDifference = 0;  // a row index; meaningful when not equivalent
    bool FirstValue = false, SecondValue = false;  // at FirstDifference
    bool FirstImpliesSecond = true, SecondImpliesFirst = true;
};

// Both tables over the same letters (ExtendTable makes them so).
TEquivalence CompareFunctions(const TTruthTable& first, const TTruthTable& second);
