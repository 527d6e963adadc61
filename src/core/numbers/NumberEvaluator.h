// The atoms of a statement at one number (or word), and the statement's
// value from them through the engine's postfix code: 32 numbers a run, one
// bit each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BitwiseParser.h"
#include "numbers/NumberStatement.h"

class TNumberEvaluator {
public:
    explicit TNumberEvaluator(const TNumberStatement& statement);

    void SetUnknown(std::int64_t value) { FUnknown = value; }
    // Whether the number stands in the unknown set A, for every x ∈ A.
    void SetInUnknown(bool in) { FInUnknown = in; }

    // Bit j: atom j at the variables' values (one per statement variable).
    // Throws ENumberError at an atom whose arithmetic leaves 64 bits.
    std::uint32_t Atoms(const std::int64_t* values) const;
    // Bit j: atom j for a word (its letters in lower case, ё as е kept apart).
    std::uint32_t WordAtoms(const std::u32string& word) const;

    bool Value(std::uint32_t atoms);
    // Bit k of the result: the statement at atoms[k], k < count <= 32.
    std::uint32_t Values(const std::uint32_t* atoms, int count);

    // The whole truth table of the skeleton over its atoms, bit r of word
    // r / 32 the value at the row whose bit j is atom j (up to 20 atoms).
    std::vector<std::uint32_t> Column();

    const TNumberStatement& Statement() const { return FStatement; }

private:
    std::int64_t Term(int index, const std::int64_t* values) const;

    const TNumberStatement& FStatement;
    TBitwiseParser FEngine;
    std::int64_t FUnknown = 0;
    bool FInUnknown = false;
};

// Vowels and consonants of the Russian alphabet: ь and ъ are neither.
bool IsRussianVowel(char32_t lower);
bool IsRussianConsonant(char32_t lower);
