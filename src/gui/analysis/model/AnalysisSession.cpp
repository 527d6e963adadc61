#include "analysis/model/AnalysisSession.h"

#include "analysis/model/FormSearches.h"
#include "text/Utf8Text.h"
#include "analysis/FormulaColumns.h"
#include "table/SubformulaColumns.h"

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
