// The Calculate command, for any front end: validation, variables, the
// engine's syntax pre-check, then the table.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "TruthTable.h"

struct TCalculateResult {
    enum TEnd { ceRejectedCharacter, ceSyntaxError, ceTable };
    TEnd End = ceTable;

    // ceRejectedCharacter: "Недопустимый символ в позиции %d." (1-based), and
    // the selection start (0-based) and length 1 to set afterwards.
    // ceSyntaxError: the engine's message; SelStart its Position, SelLength 0,
    // to set before the message is shown. Positions count characters.
    std::string Message;
    int SelStart = 0;
    int SelLength = 0;

    std::shared_ptr<const TTruthTable> Table;  // ceTable only
};

class TTruthTableBuilder {
public:
    // expression: UTF-8 text exactly as the expression box holds it.
    static TCalculateResult Calculate(std::string_view expression, TGlyphMode glyphs);
};
