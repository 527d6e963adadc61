// Statements about numbers and words as the school exam prints them:
// «НЕ (x < 8) ИЛИ (x нечётное)», «(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)»,
// «(x ∈ P) → ¬(x ∈ A)» after «P = [10, 29]», «НЕ (Первая буква гласная)».
//
// The connectives make a Boolean formula over atoms (comparisons, memberships,
// predicates); that skeleton is compiled to the engine's postfix code, atom j
// being the engine's variable j, so the one Boolean evaluator runs it. The
// atoms keep their integer terms, evaluated per number. Positions count
// characters (code points) of the text as typed. No Qt.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BitwiseParser.h"

// Every refusal: "В позиции N: …" (N 1-based), Position 0-based.
class ENumberError : public std::runtime_error {
public:
    ENumberError(const std::string& message, int position);
    const int Position;
};

enum class TTermKind : std::uint8_t {
    Constant,     // Value
    Variable,     // Value: index into TNumberStatement::Variables
    Unknown,      // the number A
    LetterCount,  // «количество букв» of the word
    Negate,       // -Left
    Add, Subtract, Multiply,
    Divide, Modulo,  // floor division and its remainder, of the sign of m, as Python's // and %
    BitAnd,          // two's complement, as Python's &
};

struct TNumberTerm {
    TTermKind Kind = TTermKind::Constant;
    std::int64_t Value = 0;
    int Left = -1, Right = -1;
};

enum class TCompare : std::uint8_t { Less, Greater, LessEqual, GreaterEqual, Equal, NotEqual };

enum class TAtomKind : std::uint8_t {
    Compare,    // Left Op Right
    Divides,    // ДЕЛ(Left, Right): Right divides Left (0 divides 0 only)
    Parity,     // Left чётное, or нечётное when Odd
    InSet,      // Left ∈ Sets[Set]: a segment, a finite set or a progression
    InUnknown,  // Left ∈ A, the unknown segment or set
    Letter,     // the letter at Place of the word is a vowel (Vowel) or a consonant
};

// Where the letter stands: first, second, third, last, the one before the last.
enum class TLetterPlace : std::uint8_t { First, Second, Third, Last, BeforeLast };

struct TNumberAtom {
    TAtomKind Kind = TAtomKind::Compare;
    TCompare Op = TCompare::Equal;
    int Left = -1, Right = -1;  // terms
    int Set = -1;
    bool Odd = false;
    TLetterPlace Place = TLetterPlace::First;
    bool Vowel = false;
    std::string Text;  // as the working shows it: «x < 8», «ДЕЛ(x, 13)», «x ∈ P»
    int Position = 0;  // where it was first typed
};

enum class TSetKind : std::uint8_t {
    Segment,      // Values: {a, b}, a <= b
    Finite,       // Values: the elements, ascending, no repeats
    Progression,  // Values: {first, step > 0}: first, first + step, … without end
};

struct TNumberSet {
    std::string Name;
    TSetKind Kind = TSetKind::Finite;
    std::vector<std::int64_t> Values;
    std::string Text;  // «[10, 29]», «{2, 4, 6, …}»
};

struct TNumberStatement {
    std::vector<std::string> Variables;  // as first typed: «x», «y», «число»
    std::vector<TNumberTerm> Terms;
    std::vector<TNumberAtom> Atoms;      // atom j is the engine's variable j
    std::vector<TNumberSet> Sets;        // the defined segments and sets that atoms use
    TBitwiseProgram Program;             // PushVar, PushConst, Not and the binary connectives
    std::string Reading;                 // every binary connective inside another in brackets
    std::string UnknownName;             // «A» as typed, when the statement has it
    bool UnknownIsNumber = false;        // A in a term
    bool UnknownIsSet = false;           // A after ∈
    bool AboutWords = false;             // letters and «количество букв»: no number variables
};

// Definitions (P = [a, b], Q = {…}, one a line or between ;), then the formula.
TNumberStatement ParseNumberStatement(std::string_view utf8);

// Integer arithmetic of the atoms, as Python computes it; throws
// std::overflow_error past 64 bits and std::domain_error on a zero divisor.
std::int64_t FloorDivide(std::int64_t n, std::int64_t m);
std::int64_t FloorModulo(std::int64_t n, std::int64_t m);
