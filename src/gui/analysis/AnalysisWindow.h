// The analysis window: the function of the latest Calculate (or of a value
// vector typed here) and what the core derives from it, tab by tab. Not
// modal; it follows every Calculate of the main window and closes with it.
#pragma once

#include <vector>

#include "analysis/model/AnalysedFunction.h"
#include "analysis/FunctionInput.h"
#include "report/AnalysisReport.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class QLabel;
class TElidedLabel;
class TFieldEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TAnalysisSession;
class TAnalysisTab;
class TCompletenessTab;
class TComparisonTab;
class TFormsTab;
class TKarnaughTab;
class TPropertiesTab;
class TRowSetTab;
class TSolutionTab;
class QPrinter;
class QProgressDialog;
struct TSolution;
class TTruthTable;

class TAnalysisWindow : public QWidget {
public:
    // owner: the main window; this window hides when it closes and goes with it.
    explicit TAnalysisWindow(QWidget* owner);
    ~TAnalysisWindow() override;

    // A Calculate built table from expression, read in syntax; reading: a
    // textbook formula's «Прочитано как: …».
    void FollowCalculate(std::shared_ptr<const TTruthTable> table, const QString& expression,
                         TInputSyntax syntax = TInputSyntax::Kestravin, const QString& reading = QString());
    // The language of every input field here (the switch beside the field).
    void SetSyntax(TInputSyntax syntax);
    TInputSyntax Syntax() const;
    // The textbook notation in its own convention, or the program's language.
    void SetTextbookSyntax(bool textbook);
    bool TextbookSyntax() const;
    // The main window's expression was edited after its last Calculate.
    void ExpressionEdited();
    // No function: the vector field takes the focus.
    void ShowNoFunction();
    // Shows, raises and activates the window; the focus goes to the vector
    // field when there is no function, else to the page shown.
    void Present();
    // Reads the vector field (Enter or the button).
    void AnalyseVector();

    // «Отчёт…» and «Печать…»: the session's data for the core's composition — the
    // function, its syntax, the minimal forms its searches found (started here if
    // not yet) — and «Решение»'s working as shown (see AnalysisReport.h).
    TReportInput ReportInput() const;
    // The whole report composed on the calling thread (the report's own job composes it off the interface thread).
    std::vector<TSolution> ReportContents() const;
    void Report();
    void PrintReport();
    // The contents are taken at once, the document written in the background;
    // after half a second a progress dialog with Cancel. done(written) comes on
    // this thread at the end; a cancelled report writes nothing and says so.
    void SaveReportTo(const QString& path, std::function<void(bool)> done = {});
    void PrintReportTo(std::shared_ptr<QPrinter> printer, std::function<void(bool)> done = {});
    void CancelReport();
    bool IsReporting() const { return bool(FReport); }

    // What the window shows, as its tabs read it.
    TAnalysisSession& Session() const { return *FSession; }
    const TAnalysedFunctionPtr& Function() const;
    bool IsStale() const;

    TElidedLabel* lblFunction;  // the whole caption in its tool tip
    QLabel* lblStale;
    TFieldEdit* edVector;
    // The same field on many lines, shown in its place while its text has a
    // line break (a pasted system, or Shift+Enter): Enter breaks the line
    // there, Ctrl+Enter reads it.
    QPlainTextEdit* edSystem;
    QPushButton* btnAnalyse;
    QComboBox* cmbSyntax;
    QLabel* lblReading;         // under the field: how a textbook formula was read
    QLabel* lblIdentifierNote;  // under the function: AB read as A
    QStackedWidget* Pages;
    QLabel* lblNoFunction;
    QTabWidget* Tabs;
    TPropertiesTab* Properties;
    TCompletenessTab* Completeness;
    TFormsTab* Forms;
    TComparisonTab* Comparison;
    TRowSetTab* RowSet;
    TKarnaughTab* Karnaugh;
    TSolutionTab* Solution;
    QPushButton* btnReport;       // on only while there is a function
    QPushButton* btnPrintReport;
    QLabel* lblReportStatus;      // how the last report ended
    QProgressDialog* dlgReport = nullptr;  // while a report is written

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Esc and Ctrl+W close, Ctrl+Tab and Ctrl+PgDn (and back) switch tabs, F1 opens the help.
    void AddShortcuts();
    void ShowHelp();
    // The function's vector in the vector field, or an empty field past 10 variables.
    void ShowVector();
    // The field's text, on one line or many.
    QString FieldText() const;
    // Shows the field on many lines, or on one, with its text and caret.
    void SetMultiLine(bool multiLine);
    // A rejected input's box and caret in the field shown.
    void ShowFault(const QString& message, int start, int length);
    // showVector: the vector field shows the function's vector (not so after a formula typed there).
    void SetFunction(TAnalysedFunctionPtr function, const QString& caption, bool showVector);
    void ShowNotes(const QString& expression, bool textbook, const QString& reading);
    void RefreshCurrentTab();
    void RunReport(std::function<TReportEnd(const std::vector<TSolution>&, TReportProgress&)> write, const QString& written,
                   const QString& failed, std::function<void(bool)> done);
    void EnableReport();
    const std::vector<TSolution>* ShownSolution() const;

    TAnalysisSession* FSession;
    bool FFollowsMain = false;  // the function is the main window's table
    // Tabs that have not been given the current function yet.
    QList<TAnalysisTab*> FOutdated;
    std::shared_ptr<TReportProgress> FReport;  // the report being written
};
