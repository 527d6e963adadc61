// The textbook notation (учебная запись): a function as Russian problem books
// and exams print it — a formula with → ≡ ↑ ↓, products by juxtaposition,
// named and indexed variables, constants; a list of row numbers Σ(…) / Π(…);
// or a value vector — compiled to the engine's postfix code, so that every
// evaluator downstream runs it as it runs the program's own language.
//
// Where textbooks disagree or a reading is doubtful the text is refused, with
// a Russian message naming the readings. Positions count characters of the
// text as typed (code points; a malformed byte is one). Standard library only;
// nothing here recurses on the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BitwiseParser.h"
#include "engine/EllipsisExpansion.h"

// Every refusal of the notation.
class ETextbookError : public std::runtime_error {
public:
    ETextbookError(const std::string& message, int position);

    // The 0-based caret index in characters of the text: at the fault, and
    // for an ambiguity at its second operator.
    const int Position;
};

// A formula of constants alone (1, ¬0, 0 ∨ 1): no function of a variable. A
// system of functions takes it as the constant; elsewhere it is refused.
class ETextbookConstant : public ETextbookError {
public:
    explicit ETextbookConstant(bool value);
    const bool Value;
};

enum class TTextbookKind : std::uint8_t {
    Formula,
    TrueRows,   // Σ(…): the rows where the function is 1
    FalseRows,  // Π(…): the rows where it is 0
    Vector,
};

struct TTextbookFunction {
    TTextbookKind Kind = TTextbookKind::Formula;
    std::string FunctionName;            // the prefix's letter as typed, or empty
    bool NamedVariables = false;         // the prefix listed the variables
    // The table's columns in order (UTF-8, each name as first typed): the
    // prefix's order, else natural order (x, x2, x10, y); without a prefix a
    // list or vector is over x₁…xₙ. 1..26 of them.
    std::vector<std::string> Variables;
    // Formula: the code, PushVar j reading Variables[j], constants folded
    // away, Spans filled; only PushVar, Not and binary operators.
    TBitwiseProgram Program;
    // Formula: its value where its constants fold it whole (x ∧ 0, x → 1),
    // the Program then x ⊕ x or x ≡ x over the first column; else -1.
    std::int8_t Constant = -1;
    std::string Reading;                 // Formula: how it was read, see ReadingPrefix
    std::vector<std::uint32_t> Rows;     // TrueRows / FalseRows: the numbers as listed
    // Rows given as don't-cares: a list's "+ d(…)", a vector's - or *.
    std::vector<std::uint32_t> DontCares;
    std::string Digits;                  // Vector: '0', '1' or '-' per row, in row order
    // A system of equations (F = 1, F = 0, F = G, a bare F; separated by ;
    // or line breaks): how many; 0 for a formula. Its Program is the
    // conjunction of the equations, each F = G compiled as F ≡ G.
    int Equations = 0;
    // The columns in order of first use in the text: the order a decision
    // diagram tests them in (x1, y1, x2, y2 where the text pairs them).
    std::vector<int> FirstUse;
    // Every «…» written out: where it stood and its run's number of terms.
    std::vector<TEllipsisRun> Ellipses;
};

// How the text is read. Exam: the exam's convention — operations of one
// binding run left to right (x → y → z is (x → y) → z) and the words НЕ, И,
// ИЛИ are operators; everything else as the textbook notation.
struct TTextbookOptions {
    bool Exam = false;
    // More than 26 only for what needs no table (the count of a system).
    int MaxVariables = 26;
};

// At most this many variables with TTextbookOptions::MaxVariables.
constexpr int SystemMaxVariables = 64;

// "Прочитано как: ", shown before TTextbookFunction::Reading.
extern const char* const ReadingPrefix;
// The reading is cut with "…" past this many characters.
constexpr std::size_t ReadingLimit = 500;

// Parses one whole input. Raises ETextbookError for every refusal,
// ETextbookConstant for a formula of constants alone.
TTextbookFunction ParseTextbook(std::string_view utf8, const TTextbookOptions& options = TTextbookOptions());

// The value vector of a list or vector function, '0'/'1'/'-' per row (a
// formula has none: raises std::invalid_argument).
std::string TextbookDigits(const TTextbookFunction& function);

// What Check says of a parsed function: «Прочитано как: (¬x ∧ y) → z», or for
// a list or a vector «Прочитано как: f(x₁, x₂) = (0110)», digits by four;
// a system «Прочитано как: (x1 → x2) → x3 = 1; …», and for each «…» its
// position and number of terms.
std::string ReadingLine(const TTextbookFunction& function);

// Natural order of variable names: the letter alphabetically, either case
// alike, the bare letter first, then by index as a number: x, x2, x10, y.
bool NaturalLess(std::string_view a, std::string_view b);
