#include "CliColumns.h"

#include "CliOptions.h"
#include "CliSyntax.h"
#include "engine/TextbookParser.h"
#include "analysis/FunctionInput.h"
#include "engine/BitwiseParser.h"
#include "engine/EngineText.h"
#include "export/SubformulaTableWriter.h"
#include "export/TableFileWriter.h"
#include "table/SubformulaColumns.h"
#include "table/TruthTableBuilder.h"

int WriteColumnsTable(const TCliOptions& options, std::optional<bool> onlyResult, TByteSink& out,
                      const std::function<void(std::string_view)>& reject)
{
    const std::string& operand = options.Operands.front();
    const bool textbook = IsTextbookSyntax(options.Syntax);
    const TFunctionInput input = LoadCliFunction(operand, options.Syntax, options.Glyphs);
    if (!input.Accepted) {
        reject(input.Message);
        return 1;
    }
    if (input.IsVector) {
        WriteTableFile(*input.Table, options.Format, options.Encoding, out, onlyResult);
        return 0;
    }
    // The input passed its checks above; its code again, now with the text
    // each instruction came from (the textbook notation's code always has it).
    TTextbookFunction function;
    if (textbook) {
        function = ParseTextbook(operand, TextbookOptionsOf(options.Syntax));
        if (function.Kind != TTextbookKind::Formula) {
            WriteTableFile(*input.Table, options.Format, options.Encoding, out, onlyResult);
            return 0;
        }
    }
    const TBitwiseProgram program = textbook ? std::move(function.Program) : TBitwiseParser().Compile(ToEngineBytes(operand), true);
    try {
        const TSubformulaColumns columns(program, operand, input.Table->VariableLetters());
        WriteSubformulaTable(*input.Table, columns, options.Format, options.Encoding, out, onlyResult);
    } catch (const ESubformulaLimit& e) {
        reject(e.what());
        return 1;
    }
    return 0;
}
