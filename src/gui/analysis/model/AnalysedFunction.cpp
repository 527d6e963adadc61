#include "analysis/model/AnalysedFunction.h"

#include "table/TruthTable.h"

#include <utility>

TAnalysedFunctionPtr AnalyseTable(std::shared_ptr<const TTruthTable> table, bool isVector, const QString& source,
                                  TInputSyntax syntax, std::vector<std::uint64_t> dontCare)
{
    auto function = std::make_shared<TAnalysedFunction>();
    function->Properties = AnalyseFunction(*table);
    function->Table = std::move(table);
    function->IsVector = isVector;
    function->Source = source;
    function->Syntax = syntax;
    for (std::uint64_t w : dontCare)
        if (w) {
            function->DontCare = std::move(dontCare);
            break;
        }
    return function;
}
