// The number of solutions of a system of equations in the textbook notation
// (or of a formula: the system F = 1), exact, up to 64 variables: the decision
// diagram of its code, or where that grows too large at up to 26 variables,
// the count of its table's column; a lone formula of up to 26 variables on
// its column, as before.
#pragma once

#include <string>
#include <string_view>

#include "engine/TextbookParser.h"
#include "table/BddEvaluator.h"

struct TSystemCount {
    bool Accepted = false;
    std::string Message;  // a refusal: the parser's message
    int SelStart = 0;     // and its caret
    TTextbookFunction Function;
    TSolutionCount Solutions = 0;
};

// options.MaxVariables is taken as SystemMaxVariables. A list or a vector is
// counted from its rows. Where past 26 variables the diagram outgrows its
// memory, refused with DiagramTooLarge (its caret at the end).
TSystemCount CountSystem(std::string_view text, TTextbookOptions options);

// The count of a parsed formula or system, as CountSystem makes it. Raises
// std::length_error where past 26 variables the diagram outgrows its memory.
TSolutionCount CountSolutions(const TTextbookFunction& function);

// The refusal of a system whose diagram outgrows its memory.
extern const char* const DiagramTooLarge;
