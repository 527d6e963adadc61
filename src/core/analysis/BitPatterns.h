// Word-level helpers shared by the analyses: the table's rows, 64 to a word,
// bit p of word i being row 64 i + p.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace BitPatterns {

// Positions p (0..63) whose bit b is 0, for b = 0..5.
constexpr std::uint64_t kLowHalf[6] = {
    0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
    0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull,
};

// Positions p (0..63) with exactly k bits set, for k = 0..6.
extern const std::uint64_t kWeight[7];

inline std::uint64_t ReverseWord(std::uint64_t x)
{
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(x);
}

// Row index m (variable j at bit n-1-j) as a variable mask (variable j at bit j).
inline std::uint32_t RowToVariables(std::uint64_t m, int n)
{
    std::uint32_t mask = 0;
    for (int j = 0; j < n; ++j) mask |= static_cast<std::uint32_t>((m >> (n - 1 - j)) & 1) << j;
    return mask;
}

// The n digits of row m, the first variable first.
std::string RowDigits(std::uint64_t m, int n);

// The letters of the variables in mask, alphabetically.
std::string MaskLetters(std::uint32_t mask, const std::string& letters);

// Bits used in the last word: 64, or 2^n below six variables.
// The reflected Gray code of i: neighbours differ in one bit, and so do the
// first and the last of a power of two (the Karnaugh map's axes).
inline int Gray(int i) { return i ^ (i >> 1); }

inline std::uint64_t UsedBits(int n) { return n >= 6 ? ~0ull : (1ull << (1u << n)) - 1; }

}  // namespace BitPatterns
