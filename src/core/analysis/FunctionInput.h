// One input of the analysis commands: an expression, or a value vector.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "table/TruthTable.h"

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

// A member of a system of functions (Post's criterion, superposition) may be
// a constant: the digit 0 or 1 alone, blanks and parentheses around it
// allowed. One digit is never a vector (a function of a variable has two
// values at least), so nothing else is read so. value: the digit's.
bool IsConstantMember(std::string_view input, bool& value);

// The constant's table: no variables, one row, headed by its digit.
std::shared_ptr<const TTruthTable> ConstantTable(bool value, TGlyphMode glyphs);

// LoadFunction, or the constant when IsConstantMember holds.
TFunctionInput LoadSystemMember(std::string_view input, TGlyphMode glyphs);
