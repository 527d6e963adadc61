// One page of the analysis window. The window hands a page its function only
// when the page is shown, so a switch of tabs costs one page's work at most.
#pragma once

#include "AnalysedFunction.h"

#include <QWidget>

class TAnalysisTab : public QWidget {
public:
    using QWidget::QWidget;

    // function is never null.
    virtual void ShowFunction(const TAnalysedFunctionPtr& function) = 0;
};
