// «Фрагмент таблицы»: the exam's task of a table fragment whose columns are
// unlabelled. The user types or pastes the rows; the tab says which variable
// stands in each column and shows the fragment filled for that answer.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

#include "school/FragmentMatcher.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TFragmentTab : public TAnalysisTab {
public:
    TFragmentTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;

    // Below the current row (at the end with none), and the current one removed.
    void AddRow();
    void RemoveRow();
    // Reads text as a fragment in any of the row formats; a fault is shown
    // with its line and column and leaves the grid as it was.
    void PasteFragment(const QString& text);
    // The grid as a fragment: rows without any cell given are left out.
    TTableFragment Fragment() const;
    const std::vector<TFragmentAnswer>& Answers() const { return FAnswers; }

    QTableWidget* Grid;
    QPushButton* btnAddRow;
    QPushButton* btnRemoveRow;
    QPushButton* btnPaste;
    QCheckBox* cbRepeats;
    QLabel* lblAnswer;   // the answer word, large
    QLabel* lblMessage;  // several, none, a fault of a paste, or what to do
    QComboBox* cbAnswer;  // which answer's filling is shown, when several fit
    QTableWidget* Filled;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColumns(int variables);
    void EnterPressed();
    void Match();
    void ShowFilling(int answer);
    void SetMessage(const QString& text, bool fault);

    TAnalysedFunctionPtr FFunction;
    std::vector<TFragmentAnswer> FAnswers;
    bool FFilling = false;  // the grid is being filled by code, not typed in
};
