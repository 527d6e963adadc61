#include "CliColumns.h"

#include "CliOptions.h"
#include "analysis/FormulaColumns.h"
#include "export/SubformulaTableWriter.h"
#include "export/TableFileWriter.h"

int WriteColumnsTable(const TCliOptions& options, std::optional<bool> onlyResult, TByteSink& out,
                      const std::function<void(std::string_view)>& reject)
{
    const std::string& operand = options.Operands.front();
    const TFunctionInput input = LoadFunction(operand, options.Syntax, options.Glyphs);
    if (!input.Accepted) {
        reject(input.Message);
        return 1;
    }
    try {
        const std::unique_ptr<TSubformulaColumns> columns = FormulaColumns(operand, options.Syntax, *input.Table);
        if (columns) WriteSubformulaTable(*input.Table, *columns, options.Format, options.Encoding, out, onlyResult);
        else WriteTableFile(*input.Table, options.Format, options.Encoding, out, onlyResult);
    } catch (const ESubformulaLimit& e) {
        reject(e.what());
        return 1;
    }
    return 0;
}
