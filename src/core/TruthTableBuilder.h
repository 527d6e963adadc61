// The Calculate command, for any front end: validation, variables, the
// engine's syntax pre-check, then the table.
#pragma once

#include <cstdint>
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

struct TCountResult {
    TCalculateResult Result;     // End, Message and selection exactly as Calculate's; never a Table
    std::uint64_t TrueRows = 0;  // ceTable only: rows whose value is true
};

struct TBitwiseProgram;

class TTruthTableBuilder {
public:
    // expression: UTF-8 text exactly as the expression box holds it.
    static TCalculateResult Calculate(std::string_view expression, TGlyphMode glyphs);

    // Calculate's checks, then only the number of true rows, counted a block
    // at a time: the result column is never held.
    static TCountResult Count(std::string_view expression);

    // The checks both make: on success (true, result.End ceTable) the engine's
    // code and the table's letters; otherwise result holds the rejection.
    static bool Prepare(std::string_view expression, TCalculateResult& result, TBitwiseProgram& program,
                        std::string& letters);
};
