// A term of a normal form: a conjunction of literals (in a DNF) or, read
// dually, a disjunction (a clause of a CNF), over a table's variables.
// Variable j is the table's j-th letter: j = 0 is the first letter, the most
// significant digit of a row index.
#pragma once

#include <cstdint>

struct TCube {
    std::uint32_t Mask = 0;      // bit j: variable j occurs in the term
    std::uint32_t Positive = 0;  // bit j: it occurs un-negated; always a subset of Mask

    int LiteralCount() const { return __builtin_popcount(Mask); }
    friend bool operator==(const TCube& a, const TCube& b) { return a.Mask == b.Mask && a.Positive == b.Positive; }
    friend bool operator!=(const TCube& a, const TCube& b) { return !(a == b); }
};
