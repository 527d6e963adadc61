// «Полнота»: Post's table of a system of functions, the current one first,
// and Post's verdict on the system.
#pragma once

#include "analysis/tabs/AnalysisTab.h"
#include "analysis/PostClasses.h"

#include <vector>

class QLabel;
class TFieldEdit;
class QPushButton;
class QTableWidget;

class TCompletenessTab : public TAnalysisTab {
public:
    TCompletenessTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // Adds the field's function to the system (Enter or the button).
    void AddFunction();
    // Removes the selected added functions; the current one stays.
    void RemoveSelected();

    TFieldEdit* edFunction;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QTableWidget* Table;
    QLabel* lblVerdict;
    QLabel* lblBases;  // the bases, by their rows in the table

private:
    struct TMember {
        QString Text;
        TPostMembership Post;
    };
    void Rebuild();
    void UpdateRemove();
    void ShowBases(const std::vector<const TMember*>& members);

    TMember FCurrent;
    std::vector<TMember> FAdded;
};
