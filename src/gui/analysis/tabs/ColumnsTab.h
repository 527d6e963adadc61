// «Таблица»: the school table, a column per subformula between the variables
// and the result, on the main window's grid, any size up to 26 variables;
// Copy and Save in the five table formats.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TStringGrid;
class TSubformulaColumns;
class TSubformulaModel;
template <class TResult>
class TJob;

class TColumnsTab : public TAnalysisTab {
public:
    // Copy takes tables whose text stays within this; bigger ones are saved to a file.
    static constexpr std::uint64_t MaxClipboardBytes = std::uint64_t{64} << 20;

    TColumnsTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    void Copy();
    void Save();
    // In the format the chooser names, in the background: the tab says when
    // it is written, a box why it is not.
    void SaveTo(const QString& path);
    // The whole table in the chosen format.
    std::string Text() const;

    QLabel* lblNote;
    TStringGrid* Grid;
    QComboBox* cbFormat;
    QPushButton* btnCopy;
    QPushButton* btnSave;

private:
    TAnalysedFunctionPtr FFunction;
    std::shared_ptr<const TSubformulaColumns> FColumns;
    TSubformulaModel* FModel;
    QLabel* lblSaved;
    TJob<bool>* FSave;
};
