// Post's closed classes T0, T1, S, M, L, and why a function is outside each.
#pragma once

#include <cstdint>

class TTruthTable;
class TZhegalkinPolynomial;

enum TPostClass : std::uint8_t { pcT0, pcT1, pcS, pcM, pcL };
constexpr int kPostClassCount = 5;
extern const char* const PostClassNames[kPostClassCount];  // "T0", "T1", "S", "M", "L"

struct TPostMembership {
    bool In[kPostClassCount] = {};

    // Witnesses, each meaningful only when the function is outside that class.
    // T0: the row 0…0; T1: the row 1…1 (implied).
    std::uint64_t SelfDualRow = 0;  // the first row α with f(α) = f(ᾱ)
    // The first pair α < β differing in one variable, f(α) = 1, f(β) = 0:
    // first by α's row, then by the variable's letter.
    std::uint64_t MonotoneLow = 0, MonotoneHigh = 0;
    std::uint32_t NonlinearMonomial = 0;  // the first monomial of degree >= 2, as a variable mask
};

// polynomial: the table's own Zhegalkin polynomial.
TPostMembership PostMembership(const TTruthTable& table, const TZhegalkinPolynomial& polynomial);
