// The analysis window's «Отчёт…» and «Печать…» on the offscreen platform: the
// report's contents gathered from the tabs, and the document written as HTML
// and as PDF (Qt's printing, the map rendered), for a random 6-variable
// function and bench/expression-26.txt, once «Формы» and «Решение» (the
// minimisation topic) have shown everything.
#include "analysis/AnalysisWindow.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/tabs/SolutionTab.h"
#include "main/frmKestravinMain.h"
#include "main/TruthTableModel.h"
#include "solutions/SolutionDocument.h"
#include "solutions/Solutions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

QString Input(int n)
{
    if (n == 26) {
        std::ifstream file(KESTRAVIN_BENCH_EXPRESSION);
        std::stringstream text;
        text << file.rdbuf();
        return QString::fromStdString(text.str()).trimmed();
    }
    QString digits;
    std::uint64_t state = 6000 + n;
    for (int row = 0; row < (1 << n); ++row) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        digits += (state >> 62) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return digits;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

// A window whose «Формы» and «Решение» have shown everything for the function.
TAnalysisWindow* Window(int n)
{
    static TfrmMain* main = [] {
        auto* w = new TfrmMain;
        w->show();
        return w;
    }();
    static std::map<int, TAnalysisWindow*> windows;
    TAnalysisWindow*& window = windows[n];
    if (window)
        return window;
    window = new TAnalysisWindow(main);
    window->resize(700, 600);
    window->Present();
    if (n == 26) {
        main->edExpression->setText(Input(n));
        main->btnCalculate->click();
        window->FollowCalculate(main->TableModel()->Table(), main->edExpression->text());
    } else {
        window->edVector->setText(Input(n));
        window->AnalyseVector();
    }
    window->Tabs->setCurrentWidget(window->Forms);
    TFormsTab* forms = window->Forms;
    WaitFor(
        [&] {
            for (TFormPanel* panel : {forms->Pdnf, forms->Pcnf, forms->Anf, forms->Primes, forms->Mdnf, forms->Mcnf})
                if (panel->IsBusy() || !panel->btnCopy->isEnabled())
                    return false;
            return !forms->MdnfList->IsRunning() && !forms->McnfList->IsRunning();
        },
        60000);
    window->Tabs->setCurrentWidget(window->Solution);
    window->Solution->cbTopic->setCurrentIndex(static_cast<int>(TSolutionTopic::Minimise));
    WaitFor([&] { return !window->Solution->Solutions().empty(); }, 60000);
    return window;
}

void BM_ReportContents(benchmark::State& state)
{
    TAnalysisWindow* window = Window(static_cast<int>(state.range(0)));
    std::size_t parts = 0;
    for (auto _ : state)
        parts = window->ReportContents().size();
    state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_ReportContents)->Arg(6)->Arg(26)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What «Отчёт…» does after its dialog: the contents gathered and the file written.
void BM_ReportSave(benchmark::State& state)
{
    TAnalysisWindow* window = Window(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    const QString path = folder.filePath(state.range(1) ? QStringLiteral("report.pdf") : QStringLiteral("report.html"));
    for (auto _ : state) {
        int saved = -1;
        window->SaveReportTo(path, [&](bool ok) { saved = ok; });
        WaitFor([&] { return saved >= 0; }, 120000);
        if (saved != 1)
            state.SkipWithError("not written");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.SetLabel(state.range(1) ? "pdf" : "html");
}
BENCHMARK(BM_ReportSave)->ArgsProduct({{6, 26}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
