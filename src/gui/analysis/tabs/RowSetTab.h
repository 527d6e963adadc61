// «Наборы»: the наборы where the function is 1 (or 0), every one of them in a
// grid that scrolls to the last of 2^26, their count, and a second
// expression over the function's letters that keeps only the rows where it
// holds too.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

#include <memory>

class QLabel;
class TFieldEdit;
class QPushButton;
class QRadioButton;
class TRowSetModel;
class TStringGrid;
class TTruthTable;

class TRowSetTab : public TAnalysisTab {
public:
    TRowSetTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // Reads the filter field (Enter or the button); an empty field shows every row.
    void ApplyFilter();
    void ClearFilter();

    QRadioButton* rbTrue;
    QRadioButton* rbFalse;
    QLabel* lblCount;
    TFieldEdit* edFilter;
    QPushButton* btnFilter;
    QPushButton* btnClearFilter;
    QLabel* lblFilterNote;  // why a filter kept from the previous function was dropped
    TStringGrid* Grid;
    TRowSetModel* Model;

private:
    void Refill();
    // Whether every variable of filter is one of the function's.
    bool FitsFunction(const TTruthTable& filter) const;
    void SetFilter(const std::shared_ptr<const TTruthTable>& filter);

    TAnalysedFunctionPtr FFunction;
    std::shared_ptr<const TTruthTable> FFilter;
};
