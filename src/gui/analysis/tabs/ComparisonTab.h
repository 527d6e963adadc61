// «Сравнение»: the function beside a second expression or vector, over the
// letters of both: равносильны or not, where they differ, which implies which.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

#include <memory>

class TFieldEdit;
class QPushButton;
class QTextBrowser;
class TTruthTable;

class TComparisonTab : public TAnalysisTab {
public:
    TComparisonTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // Compares with the field's function (Enter or the button).
    void Compare();

    TFieldEdit* edSecond;
    QPushButton* btnCompare;
    QTextBrowser* Result;

private:
    void ShowComparison(const std::shared_ptr<const TTruthTable>& second);

    TAnalysedFunctionPtr FFunction;
};
