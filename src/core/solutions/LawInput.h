// One formula for the working by the laws, read once for every front end: its
// table as the analysis commands build it, and the formula from the same code.
#pragma once

#include <string>

#include "analysis/FunctionInput.h"
#include "solutions/LawSteps.h"

struct TLawInput {
    bool Accepted = false;
    std::string Message;  // a refusal, with its caret as LoadFunction gives it
    int SelStart = 0;
    int SelLength = 0;
    TLawFunction Function;
};

// A value vector or a list of rows is refused with LawFormulaOnly: the laws
// transform formulas.
TLawInput ReadLawFunction(const std::string& text, TInputSyntax syntax);

extern const char* const LawFormulaOnly;
