// A cube against a function's result bitset (n variables, max(1, 2^(n-6))
// words, variable j is bit n-1-j of a row index): word operations over the
// rows the cube spans, never row by row.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/Cube.h"

// True when every row of the cube is a true row of words.
bool CubeInside(const std::vector<std::uint64_t>& words, int n, const TCube& cube);

// Sets the cube's rows in words.
void PaintCube(std::vector<std::uint64_t>& words, int n, const TCube& cube);

// The words a cube spans: those whose index has FixedWord's bits and any of
// FreeWord's, and its rows within each, WordMask.
struct TCubeWords {
    std::uint64_t WordMask = 0;
    std::uint64_t FixedWord = 0;
    std::uint64_t FreeWord = 0;
};
TCubeWords CubeWords(int n, const TCube& cube);

// Calls visit(word index, rows there) for each word the cube spans, until it returns false.
template <typename TVisit>
bool ForEachCubeWord(const TCubeWords& span, TVisit visit)
{
    std::uint64_t sub = 0;
    do {
        if (!visit(span.FixedWord | sub, span.WordMask)) return false;
        sub = (sub - span.FreeWord) & span.FreeWord;
    } while (sub);
    return true;
}

// Each word the cube spans, with the cube's bits in it: visit(word index, bits).
void ForEachCubeWord(int n, const TCube& cube, const std::function<void(std::uint64_t, std::uint64_t)>& visit);

// The lowest row of the cube (its free variables 0).
std::uint64_t CubeFirstRow(int n, const TCube& cube);

// The cube of one row: every variable, as the row has it.
TCube RowCube(int n, std::uint64_t row);
