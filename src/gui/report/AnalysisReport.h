// The analysis window's report: the core's composition (ComposeReport: the
// properties, the forms, the Karnaugh map) of the session's data, then the
// working «Решение» shows, as one document.
#pragma once

#include "solutions/Report.h"
#include "solutions/SolutionDocument.h"
#include "text/PrintableDocument.h"

#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QPaintDevice;
class QPrinter;
class QTextDocument;

// input: the function and the forms the session's searches found (the rest
// searched within control: run it off the interface thread). solution: the
// topic's working «Решение» shows, null while the tab has not yet been shown
// this function (the report says so).
std::vector<TSolution> AnalysisReport(const TReportInput& input, const std::vector<TSolution>* solution,
                                      const TSearchControl& control);
// HTML, LaTeX: the whole document.
std::string AnalysisReportText(const std::vector<TSolution>& report, bool latex);
// Between the GUI thread and a report written off it: Stop ends the writing
// at its next step; Permille tells how far it got.
struct TReportProgress {
    std::atomic<bool> Stop{false};
    std::atomic<int> Permille{0};
};
enum class TReportEnd { Written, Failed, Stopped };

// By the suffix: .tex LaTeX, .pdf PDF through Qt's printing, anything else
// HTML. Off the GUI thread too. Nothing is left at path unless Written (an
// existing file stays as it was).
TReportEnd SaveAnalysisReport(const std::vector<TSolution>& report, const QString& path, TReportProgress& progress);
// A stopped print is aborted (QPrinter::abort).
TReportEnd PrintAnalysisReport(const std::vector<TSolution>& report, QPrinter& printer, TReportProgress& progress);
