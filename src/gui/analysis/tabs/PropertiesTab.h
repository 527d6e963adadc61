// «Свойства»: status, essential and fictitious variables, Post's table with a
// witness for every class the function is outside, the polynomial's degree,
// the dual function.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

class QTextBrowser;

class TPropertiesTab : public TAnalysisTab {
public:
    TPropertiesTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // A system past 26 variables: its count.
    bool TakesTableLess() const override { return true; }

    QTextBrowser* Text;
};
