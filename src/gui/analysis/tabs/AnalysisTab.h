// One page of the analysis window, a view of its session. The window hands a
// page the session's function only when the page is shown, so a switch of
// tabs costs one page's work at most.
#pragma once

#include "analysis/model/AnalysedFunction.h"

#include <QWidget>

class QLabel;
class TAnalysisSession;

class TAnalysisTab : public QWidget {
public:
    TAnalysisTab(TAnalysisSession& session, QWidget* parent) : QWidget(parent), FSession(session) {}

    // function is never null; it has don't-cares only for a page that takes them.
    virtual void ShowFunction(const TAnalysedFunctionPtr& function) = 0;

    // Whether the page takes a function with don't-cares (TAnalysedFunction::DontCare).
    virtual bool TakesDontCares() const { return false; }

    // Whether the page takes a system past 26 variables, which has no table (Table null).
    virtual bool TakesTableLess() const { return false; }

    // The note that covers a page which does not take such a function, in
    // place of what it showed: shown with text, or taken away.
    void ShowDefinedOnlyNote(bool shown, const QString& text = DefinedOnlyText());
    // What the note says of don't-cares, and of a system past the table's 26 variables.
    static QString DefinedOnlyText();
    static QString TableLessText();

protected:
    TAnalysisSession& Session() const { return FSession; }

private:
    TAnalysisSession& FSession;
    QLabel* FDefinedOnlyNote = nullptr;
};
