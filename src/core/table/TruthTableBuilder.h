// The Calculate command, for any front end: validation, variables, the
// engine's syntax pre-check, then the table.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/TextbookParser.h"
#include "table/TruthTable.h"

struct TBitwiseProgram;

struct TCalculateResult {
    enum TEnd { ceRejectedCharacter, ceSyntaxError, ceTable, ceCancelled };
    TEnd End = ceTable;

    // ceRejectedCharacter: "Недопустимый символ в позиции %d." (1-based), and
    // the selection start (0-based) and length 1 to set afterwards.
    // ceSyntaxError: the engine's message; SelStart its Position, SelLength 0,
    // to set before the message is shown. Positions count characters.
    std::string Message;
    int SelStart = 0;
    int SelLength = 0;

    std::shared_ptr<const TTruthTable> Table;  // ceTable only

    // The textbook notation's formula: how it was read (ReadingPrefix not
    // included); empty for a list, a vector, and the program's language.
    std::string Reading;

    // The textbook notation's formula of constants alone (1, ¬0): its value,
    // refused as ceSyntaxError with the message; -1 for anything else.
    int Constant = -1;

    // The formula's code, when Calculate was asked to keep it (a working
    // that explains the formula itself); null for a list or a vector.
    std::shared_ptr<const TBitwiseProgram> Program;
};

struct TCountResult {
    TCalculateResult Result;     // End, Message and selection exactly as Calculate's; never a Table
    std::uint64_t TrueRows = 0;  // ceTable only: rows whose value is true
};

// Shared by a Calculate on a thread of its own and the thread that watches it.
struct TCalculateProgress {
    std::atomic<bool> Cancel{false};            // set to stop; Calculate then ends ceCancelled
    std::atomic<std::uint64_t> DoneWords{0};    // of the result's TotalWords
    std::atomic<std::uint64_t> TotalWords{0};   // 0 until the table's rows begin
};


class TTruthTableBuilder {
public:
    // expression: UTF-8 text exactly as the expression box holds it.
    // progress, when given, is reported to and may cancel the run; the check
    // and parse of the text come first and are not cut short.
    static TCalculateResult Calculate(std::string_view expression, TGlyphMode glyphs,
                                      TCalculateProgress* progress = nullptr, bool keepProgram = false);

    // Calculate's checks, then only the number of true rows, counted a block
    // at a time: the result column is never held.
    static TCountResult Count(std::string_view expression);
    // The same, emptying expression once it is compiled, so that a long text
    // is not held beside its code while that is turned into the word code.
    static TCountResult CountReleasingText(std::string& expression);

    // The checks both make: on success (true, result.End ceTable) the engine's
    // code and the table's letters; otherwise result holds the rejection.
    static bool Prepare(std::string_view expression, TCalculateResult& result, TBitwiseProgram& program,
                        std::string& letters);

    // Calculate in the textbook notation: a formula, a list of rows or a
    // vector (ParseTextbook), its table carrying the notation's variable
    // names. A refusal ends ceSyntaxError, SelStart its caret; a function
    // with don't-care rows is refused here (it is no one table). options:
    // the exam's convention, or not.
    static TCalculateResult CalculateTextbook(std::string_view text, TGlyphMode glyphs,
                                              TCalculateProgress* progress = nullptr,
                                              const TTextbookOptions& options = TTextbookOptions(),
                                              bool keepProgram = false);

    // A forecast of Calculate's time in seconds on a machine like the one the
    // figures in the README come from: the characters checked and parsed,
    // and the binary operators times the rows of the table.
    static double EstimatedSeconds(std::string_view expression);
};
