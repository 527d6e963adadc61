// The window's heavy paths, timed through its own buttons on the offscreen
// platform: Calculate of 26 variables, painting at the last of its rows,
// Copy of 22 variables. Peak memory of the process is reported alongside.
#include "widgets/ExpressionEdit.h"
#include "app/KestravinApplication.h"
#include "widgets/StringGrid.h"
#include "main/frmKestravinMain.h"

#include <QImage>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include "WindowBenchText.h"

#include <sys/resource.h>

namespace {

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

TfrmMain& Window()
{
    static TfrmMain* window = [] {
        auto* w = new TfrmMain;
        w->show();
        return w;
    }();
    return *window;
}

void Build(TfrmMain& window, int variables)
{
    window.edExpression->setText(AndOfLetters(variables));
    window.btnCalculate->click();
}

void BM_Calculate26(benchmark::State& state)
{
    TfrmMain& window = Window();
    window.edExpression->setText(AndOfLetters(26));
    for (auto _ : state)
        window.btnCalculate->click();
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_Calculate26)->Unit(benchmark::kMillisecond);

// Every operator, no run of equal words for the core to skip.
void BM_Calculate26Mixed(benchmark::State& state)
{
    TfrmMain& window = Window();
    window.edExpression->setText(QStringLiteral("A&B|C^D&!E|(F^G)&H|I&(J^!K)|L&M^N|(O|P)&!Q^R&S|T^(U&V)|W&!X^Y|Z"));
    for (auto _ : state)
        window.btnCalculate->click();
    if (window.strgTable->RowCount() != (1 << 26) + 1)
        state.SkipWithError("no table");
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_Calculate26Mixed)->Unit(benchmark::kMillisecond);

void BM_PaintAtTheLastRow26(benchmark::State& state)
{
    TfrmMain& window = Window();
    Build(window, 26);
    TStringGrid* grid = window.strgTable;
    grid->SetCurrent(grid->ColCount() - 1, grid->RowCount() - 1);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        grid->viewport()->render(&image);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_PaintAtTheLastRow26)->Unit(benchmark::kMillisecond);

void BM_Copy22(benchmark::State& state)
{
    TfrmMain& window = Window();
    Build(window, 22);
    for (auto _ : state)
        window.btnCopy->click();
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_Copy22)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
