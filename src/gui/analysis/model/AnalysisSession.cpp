#include "analysis/model/AnalysisSession.h"

#include "analysis/model/FormSearches.h"
#include "text/Utf8Text.h"
#include "analysis/TableExtension.h"
#include "analysis/FormulaColumns.h"
#include "table/SubformulaColumns.h"
#include "table/TruthTable.h"

#include <optional>
#include <utility>

TAnalysisSession::TAnalysisSession(QObject* parent) : QObject(parent), FSearches(new TFormSearches(this)) {}

TAnalysisSession::~TAnalysisSession() = default;

void TAnalysisSession::SetFunction(TAnalysedFunctionPtr function)
{
    FSearches->Stop();
    FFunction = std::move(function);
    FStale = false;
    emit FunctionChanged();
}

void TAnalysisSession::ClearFunction()
{
    FSearches->Stop();
    FFunction.reset();
    FStale = false;
    emit FunctionChanged();
}

void TAnalysisSession::SetSyntax(TInputSyntax syntax)
{
    if (FSyntax == syntax)
        return;
    FSyntax = syntax;
    emit SyntaxChanged(syntax);
}

void TAnalysisSession::SetCopyNotation(TNotation notation)
{
    if (FCopyNotation == notation)
        return;
    FCopyNotation = notation;
    emit CopyNotationChanged(notation);
}

void TAnalysisSession::SetStale(bool stale)
{
    if (FStale == stale)
        return;
    FStale = stale;
    emit StaleChanged(stale);
}

std::shared_ptr<const TSubformulaColumns> TAnalysisSession::SubformulaColumns() const
{
    if (!FFunction || FFunction->IsVector)
        return nullptr;
    return FormulaColumns(Utf8(FFunction->Source), FFunction->Syntax, *FFunction->Table);
}

namespace {

// Widened only where a letter is missing, so a table over the same letters is not copied.
TEquivalence CompareOver(const TTruthTable& first, const TTruthTable& second, const std::string& letters)
{
    const auto over = [&](const TTruthTable& table, std::optional<TTruthTable>& widened) -> const TTruthTable& {
        if (table.VariableLetters() == letters)
            return table;
        return widened.emplace(ExtendTable(table, letters));
    };
    std::optional<TTruthTable> a, b;
    return CompareFunctions(over(first, a), over(second, b));
}

}  // namespace

TComparison TAnalysisSession::CompareWith(const TTruthTable& second) const
{
    const TTruthTable& first = *FFunction->Table;
    const TCommonVariables common = CommonVariables(first, second);
    TComparison comparison;
    comparison.Names = common.Names;
    comparison.Result = common.ByLetters
                            ? CompareOver(first, second, common.Letters)
                            : CompareFunctions(OverCommonVariables(first, common), OverCommonVariables(second, common));
    return comparison;
}
