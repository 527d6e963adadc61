// What the analysis window shows, held once for all its tabs: the function,
// the language of its fields, the notation of Copy and Save, whether the
// main window's expression moved on. Tabs read it; only the window writes it.
// Where a tab needs an answer the core derives from the function (the school
// table's columns, a comparison), it asks here, so each is computed one way.
#pragma once

#include "analysis/model/AnalysedFunction.h"
#include "analysis/FunctionInput.h"
#include "analysis/Notation.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class TFormSearches;
class TSubformulaColumns;
class TTruthTable;

class TAnalysisSession : public QObject {
    Q_OBJECT

public:
    explicit TAnalysisSession(QObject* parent = nullptr);
    ~TAnalysisSession() override;

    // Null when there is none.
    const TAnalysedFunctionPtr& Function() const { return FFunction; }
    void SetFunction(TAnalysedFunctionPtr function);
    void ClearFunction();

    // The language every input field of the window reads: the program's,
    // the textbook notation, or the same with the exam's convention.
    TInputSyntax Syntax() const { return FSyntax; }
    void SetSyntax(TInputSyntax syntax);
    // Either convention of the textbook notation.
    bool Textbook() const { return IsTextbookSyntax(FSyntax); }

    TNotation CopyNotation() const { return FCopyNotation; }
    void SetCopyNotation(TNotation notation);

    // The main window's expression was edited after the Calculate this function came from.
    bool IsStale() const { return FStale; }
    void SetStale(bool stale);

    // The long searches of the function's minimal forms and primes, shared
    // by every reader; stopped when the function changes.
    TFormSearches& Searches() const { return *FSearches; }

    // The school table's subformula columns of the function's text, in the
    // syntax it was written in; null for a function given by its values
    // (a vector, a list). Raises ESubformulaLimit past the table's limits.
    std::shared_ptr<const TSubformulaColumns> SubformulaColumns() const;

signals:
    void FunctionChanged();
    void SyntaxChanged(TInputSyntax syntax);
    void CopyNotationChanged(TNotation notation);
    void StaleChanged(bool stale);

private:
    TAnalysedFunctionPtr FFunction;
    TFormSearches* FSearches;
    TInputSyntax FSyntax = TInputSyntax::Kestravin;
    TNotation FCopyNotation = TNotation::Kestravin;
    bool FStale = false;
};
