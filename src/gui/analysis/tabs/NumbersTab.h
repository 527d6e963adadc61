// «Задачи с числами»: the exam's statements about numbers and words. The
// user types the definitions and the statement, chooses the question and the
// numbers' domain; the core answers and proves it, the tab shows the answer
// large and its working below. The tab does not read the window's function.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

#include "numbers/NumberQuestions.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

class TNumbersTab : public TAnalysisTab {
public:
    TNumbersTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;

    // What the controls ask; nullopt, with the fault shown, when the range or
    // the list cannot be read.
    std::optional<TNumberAsk> Ask();
    // Reads the text and asks the core off the interface thread; the answer
    // (or the refusal) is shown when it comes.
    void Solve();
    bool Solving() const { return FSolving; }

    QPlainTextEdit* edText;
    QComboBox* cbQuestion;
    QComboBox* cbDomain;    // of x (and y)
    QLineEdit* edFrom;      // the range's ends, for «отрезок»
    QLineEdit* edTo;
    QComboBox* cbUnknownDomain;  // of A: as x's, or its own
    QLineEdit* edAmong;     // the numbers or words of «какие из»
    QPushButton* btnSolve;
    QLabel* lblAnswer;      // large
    QLabel* lblMessage;     // a refusal, or why there is no answer
    QTextBrowser* Working;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateControls();
    void ShowRefusal(const QString& message, QWidget* field, qsizetype units);

    bool FSolving = false;
    int FGeneration = 0;  // counts the changes of what is asked
};
