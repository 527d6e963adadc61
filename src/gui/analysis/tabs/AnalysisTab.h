// One page of the analysis window. The window hands a page its function only
// when the page is shown, so a switch of tabs costs one page's work at most.
#pragma once

#include "analysis/model/AnalysedFunction.h"

#include <QWidget>

class QLabel;

class TAnalysisTab : public QWidget {
public:
    using QWidget::QWidget;

    // function is never null; it has don't-cares only for a page that takes them.
    virtual void ShowFunction(const TAnalysedFunctionPtr& function) = 0;

    // Whether the page takes a function with don't-cares (TAnalysedFunction::DontCare).
    virtual bool TakesDontCares() const { return false; }

    // The note that covers a page which does not take such a function, in
    // place of what it showed: shown, or taken away.
    void ShowDefinedOnlyNote(bool shown);
    // What the note says.
    static QString DefinedOnlyText();

private:
    QLabel* FDefinedOnlyNote = nullptr;
};
