#include "analysis/model/AnalysedFunction.h"

#include "minimise/Minimizer.h"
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

TMinimalForm MinimalForm(const TAnalysedFunction& function, bool dnf, const TSearchControl& control)
{
    const TTruthTable& table = *function.Table;
    if (!function.HasDontCares())
        return dnf ? MinimalDnf(table, control) : MinimalCnf(table, control);
    return dnf ? MinimalDnf(table.ResultWords(), function.DontCare, table.VariableCount(), control)
               : MinimalCnf(table.ResultWords(), function.DontCare, table.VariableCount(), control);
}
