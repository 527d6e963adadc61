// «Решение»: the working of a topic, step by step, as rich text with real
// tables; Copy, Save as HTML, Markdown or LaTeX, and Print through Qt's print
// dialog. The steps come whole from src/core/solutions.
#pragma once

#include "analysis/tabs/AnalysisTab.h"
#include "solutions/SolutionWriter.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTextBrowser;
class QValidator;

class TSolutionTab : public TAnalysisTab {
public:
    TSolutionTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // The minimisation takes the don't-cares; the other topics and the
    // report say they need a fully defined function.
    bool TakesDontCares() const override { return true; }
    // Works the chosen topic out again (topic changed, Enter in the field, the button).
    void Solve();
    void Copy();
    void Save();
    // format by the file's suffix: .md, .tex, anything else HTML. False when it cannot be written.
    bool SaveTo(const QString& path);
    void Print();
    void PrintTo(QPrinter& printer);
    // «Отчёт…»: the whole analysis of the function (properties, Post's table, the
    // working of every topic) as HTML, LaTeX or, by Qt's printing, PDF, by the suffix.
    void Report();
    // Built in the background; done(saved) on this thread once the file is written.
    void SaveReportTo(const QString& path, std::function<void(bool)> done = {});
    // The document in a format, as Save writes it; empty before the first result.
    std::string Document(TSolutionFormat format) const;
    // The chosen topic's working as shown; empty before the first result.
    const std::vector<TSolution>& Solutions() const { return FSolutions; }

    QComboBox* cbTopic;
    QLabel* lblOthers;
    QLineEdit* edOthers;
    QPushButton* btnSolve;
    QTextBrowser* Text;
    QPushButton* btnCopy;
    QPushButton* btnSave;
    QPushButton* btnPrint;
    QPushButton* btnReport;

private:
    void TopicChanged();
    // asked: by the user (Enter, the button), so a field that does not read gets its box and caret.
    void Work(bool asked);
    void ShowDefinedOnlyTopic();
    void ShowDocument();
    void SetButtons(bool ready);

    TAnalysedFunctionPtr FFunction;
    QValidator* FCapitals;
    std::vector<TSolution> FSolutions;
    QString FTitle;
    int FGeneration = 0;  // a late result of an earlier request is dropped
};
