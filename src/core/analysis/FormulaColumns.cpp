#include "analysis/FormulaColumns.h"

#include <string>

#include "analysis/ValueVector.h"
#include "engine/BitwiseParser.h"
#include "engine/EngineText.h"
#include "engine/TextbookParser.h"

std::unique_ptr<TSubformulaColumns> FormulaColumns(std::string_view text, TInputSyntax syntax, const TTruthTable& table)
{
    if (IsTextbookSyntax(syntax)) {
        // The textbook notation's code always carries the text each instruction came from.
        TTextbookFunction function = ParseTextbook(text, TextbookOptionsOf(syntax));
        if (function.Kind != TTextbookKind::Formula) return nullptr;
        return std::make_unique<TSubformulaColumns>(function.Program, text, table.VariableLetters());
    }
    std::string loose;
    if (IsValueVector(text) || ReadLooseVector(text, loose)) return nullptr;
    return std::make_unique<TSubformulaColumns>(TBitwiseParser().Compile(ToEngineBytes(text), true), text,
                                                table.VariableLetters());
}
