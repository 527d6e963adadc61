// The result column of a truth table, 64 rows to a word: the engine's postfix
// code for the expression, turned into whole-word operations over blocks of rows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TBitwiseProgram;
enum class TOpCode : std::uint8_t;

class TBitSliceEvaluator {
public:
    // program: the compiled code of an expression whose variables are all among
    // variableLetters (1..26 distinct letters in alphabetical order), made only
    // of PushVar, Not, And, Xor and Or, which is all an expression of the
    // table's characters compiles to. Raises std::invalid_argument otherwise.
    TBitSliceEvaluator(const TBitwiseProgram& program, std::string_view variableLetters);

    // Bit i of word i / 64 is the expression's truth in row i + 1 of the table
    // (variable j holding bit n-1-j of i, true = all bits set); max(1, 2^(n-6))
    // words. Below six variables the bits past row 2^n are left unspecified:
    // TTruthTable clears them.
    std::vector<std::uint64_t> Run() const;

private:
    // Operand ids: 0..25 the row-index bits, then the two constants; kOutput
    // is the result as a destination; from kFirstSlot on, scratch slots.
    static constexpr std::uint32_t kZeros = 26, kOnes = 27, kOutput = 28, kFirstSlot = 29;

    struct TWordInstruction {
        std::uint32_t Dst, A, B;
        TOpCode Op;  // And, Xor or Or
        bool NotA, NotB;  // the operand's "!", folded in
    };

    static void RunBlock(const TWordInstruction* code, std::size_t size, const std::uint64_t* const* sources,
                         std::uint64_t* slots, std::uint64_t* output, std::size_t words);

    int FVariables;
    std::vector<TWordInstruction> FCode;
    std::uint32_t FSlotCount = 0;
};
