// The analysis window at 26 variables on the offscreen platform: opening it
// with «Свойства» filled, switching to each tab, and the GUI thread's share of
// a form's preview (its text set into the view). Peak memory of the
// process is reported alongside.
#include "analysis/AnalysisWindow.h"
#include "widgets/ExpressionEdit.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "app/KestravinApplication.h"
#include "main/TruthTableModel.h"
#include "main/frmKestravinMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace {

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QString Expression26()
{
    std::ifstream file(KESTRAVIN_BENCH_EXPRESSION);
    std::stringstream text;
    text << file.rdbuf();
    return QString::fromStdString(text.str()).trimmed();
}

TfrmMain& Main()
{
    static TfrmMain* window = [] {
        auto* w = new TfrmMain;
        w->show();
        w->edExpression->setText(Expression26());
        w->btnCalculate->click();
        return w;
    }();
    return *window;
}

// From the click to a painted window with «Свойства» filled.
void BM_OpenWithProperties26(benchmark::State& state)
{
    TfrmMain& main = Main();
    for (auto _ : state) {
        TAnalysisWindow window(&main);
        window.FollowCalculate(main.TableModel()->Table(), main.edExpression->text());
        window.Present();
        window.repaint();
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_OpenWithProperties26)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first switch to a tab after a Calculate: that tab's own work and a repaint.
void BM_SwitchTab26(benchmark::State& state)
{
    TfrmMain& main = Main();
    TAnalysisWindow window(&main);
    window.resize(700, 600);
    window.Present();
    const int tab = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        window.Tabs->setCurrentIndex(0);
        window.FollowCalculate(main.TableModel()->Table(), main.edExpression->text());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.Tabs->setCurrentIndex(tab);
        window.repaint();
    }
    state.SetLabel(window.Tabs->tabText(tab).toStdString());
    // Let the background previews end before the window goes.
    while (window.Forms->Pdnf->IsBusy() || window.Forms->Pcnf->IsBusy() || window.Forms->Anf->IsBusy()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_SwitchTab26)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Switching between filled tabs while the minimisation of «Формы» runs.
void BM_SwitchDuringSearch26(benchmark::State& state)
{
    TfrmMain& main = Main();
    TAnalysisWindow window(&main);
    window.resize(700, 600);
    window.FollowCalculate(main.TableModel()->Table(), main.edExpression->text());
    window.Present();
    for (int tab = 0; tab < window.Tabs->count(); ++tab)
        window.Tabs->setCurrentIndex(tab);
    window.Tabs->setCurrentWidget(window.Forms);
    QCoreApplication::processEvents();
    int tab = 0;
    for (auto _ : state) {
        window.Tabs->setCurrentIndex(tab);
        window.repaint();
        tab = (tab + 1) % window.Tabs->count();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    TFormsTab* forms = window.Forms;
    if (forms->Mdnf->btnCancel->isHidden() && forms->Mcnf->btnCancel->isHidden() && forms->Primes->btnCancel->isHidden())
        state.SkipWithError("the searches ended before the switches");
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_SwitchDuringSearch26)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// A preview's arrival on the GUI thread: the thousand terms of the 26-variable
// СКНФ (the longest terms) set into the view.
void BM_SetPreview26(benchmark::State& state)
{
    TfrmMain& main = Main();
    TAnalysisWindow window(&main);
    window.resize(700, 600);
    window.FollowCalculate(main.TableModel()->Table(), main.edExpression->text());
    window.Present();
    window.Tabs->setCurrentWidget(window.Forms);
    TFormPanel* panel = window.Forms->Pcnf;
    while (panel->IsBusy()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    const QString text = panel->Text->toPlainText();
    for (auto _ : state) {
        panel->Text->setPlainText(text);
        panel->Text->repaint();
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_SetPreview26)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
