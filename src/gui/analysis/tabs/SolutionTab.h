// «Решение»: the working of a topic, step by step, as rich text with real
// tables; Copy, Save as HTML, Markdown or LaTeX, and Print through Qt's print
// dialog. The steps come whole from src/core/solutions.
#pragma once

#include "analysis/tabs/AnalysisTab.h"
#include "solutions/SolutionWriter.h"
#include "solutions/Solutions.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTextBrowser;
class QValidator;
class TSearchControl;
struct TLawInput;

class TSolutionTab : public TAnalysisTab {
public:
    TSolutionTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // The minimisation takes the don't-cares; the other topics and the
    // report say they need a fully defined function.
    bool TakesDontCares() const override { return true; }
    // A system past 26 variables: its count's working alone.
    bool TakesTableLess() const override { return true; }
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

    // After the TSolutionTopic items: the working by the laws and a system's count.
    static constexpr int LawsTopic = kSolutionTopicCount, SystemTopic = kSolutionTopicCount + 1;
    // cbGoal's items: the TLawGoal values, then the proof of равносильность with the second formula.
    static constexpr int EquivalenceGoal = 5;

    QComboBox* cbTopic;
    QLabel* lblGoal;
    QComboBox* cbGoal;  // the laws' goal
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
    // A topic the function cannot take, said in the text.
    void ShowRefusal(const QString& text);
    void WorkLaws(bool asked);
    void WorkSystem();
    // Runs solve in the background and shows its working (or the core's mismatch) when it ends.
    void Run(std::function<std::vector<TSolution>(const TSearchControl&)> solve);
    // The field's text read as the second formula of the laws' proof; false after its box and caret (asked) or a word.
    bool ReadSecondFormula(bool asked, TLawInput& read);
    void ShowDocument();
    void SetButtons(bool ready);

    TAnalysedFunctionPtr FFunction;
    QValidator* FCapitals;
    std::vector<TSolution> FSolutions;
    QString FTitle;
    int FGeneration = 0;  // a late result of an earlier request is dropped
};
