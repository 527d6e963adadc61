// One input of the analysis commands: an expression, or a value vector.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/TextbookParser.h"
#include "table/TruthTable.h"

// The input languages: the program's own (A&!B, the default everywhere), the
// textbook notation (x₁ → x̄₂ ∨ x₃, TextbookParser) and the same with the exam's
// convention (TTextbookOptions::Exam: one priority runs left to right, НЕ И ИЛИ).
enum class TInputSyntax : std::uint8_t { Kestravin, Textbook, Exam };

// The textbook notation, in either convention.
constexpr bool IsTextbookSyntax(TInputSyntax syntax) { return syntax != TInputSyntax::Kestravin; }

// How the textbook notation reads for syntax: the exam's convention or not;
// maxVariables past 26 only where no table is built.
TTextbookOptions TextbookOptionsOf(TInputSyntax syntax, int maxVariables = 26);

struct TBitwiseProgram;

struct TFunctionInput {
    bool Accepted = false;
    std::string Message;  // when rejected: Calculate's message, or the vector's length fault
    // When rejected: where a front end puts the caret, as Calculate gives it
    // (characters; SelLength 1 marks a rejected character). A vector's length
    // fault points past its last digit.
    int SelStart = 0;
    int SelLength = 0;
    bool IsVector = false;
    std::shared_ptr<const TTruthTable> Table;
    // An expression's code, when asked for (see TCalculateResult::Program).
    std::shared_ptr<const TBitwiseProgram> Program;
};

// input made only of 0 and 1 is a vector (TableFromVector), and so is one
// ReadLooseVector takes; anything else an expression, validated and built
// exactly as Calculate does.
TFunctionInput LoadFunction(std::string_view input, TGlyphMode glyphs, bool keepProgram = false);

// input in either language: the above in the program's language;
// TTruthTableBuilder::CalculateTextbook in the textbook notation (IsVector
// then for a list or a vector too). reading, when given, takes a textbook
// formula's reading («Прочитано как»); keepProgram, an expression's code.
TFunctionInput LoadFunction(std::string_view input, TInputSyntax syntax, TGlyphMode glyphs,
                            std::string* reading = nullptr, bool keepProgram = false);

// A member of a system of functions (Post's criterion, superposition) may be
// a constant: the digit 0 or 1 alone, blanks and parentheses around it
// allowed. One digit is never a vector (a function of a variable has two
// values at least), so nothing else is read so. value: the digit's.
bool IsConstantMember(std::string_view input, bool& value);

// The constant's table: no variables, one row, headed by its digit.
std::shared_ptr<const TTruthTable> ConstantTable(bool value, TGlyphMode glyphs);

// LoadFunction, or the constant: IsConstantMember in the program's language,
// a formula of constants alone (1, ¬0) in the textbook notation.
TFunctionInput LoadSystemMember(std::string_view input, TInputSyntax syntax, TGlyphMode glyphs);
