// «Таблица» against the main grid in one run: bench/expression-26.txt built
// by Calculate, both grids scrolled to the last of 2^26 rows and repainted.
// Target: the school table within 2 × the main grid's figure.
#include "analysis/AnalysisWindow.h"
#include "analysis/tabs/ColumnsTab.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/StringGrid.h"
#include "main/frmKestravinMain.h"

#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

TfrmMain& Window()
{
    static TfrmMain* window = [] {
        auto* w = new TfrmMain;
        w->show();
        QFile file(QStringLiteral(KESTRAVIN_BENCH_EXPRESSION));
        file.open(QIODevice::ReadOnly);
        w->edExpression->setText(QString::fromUtf8(file.readAll()).trimmed());
        w->btnCalculate->click();
        w->btnAnalysis->click();
        return w;
    }();
    return *window;
}

TColumnsTab* Columns()
{
    TAnalysisWindow* analysis = Window().AnalysisWindow();
    analysis->resize(900, 600);
    for (int i = 0; i < analysis->Tabs->count(); ++i)
        if (auto* tab = dynamic_cast<TColumnsTab*>(analysis->Tabs->widget(i))) {
            analysis->Tabs->setCurrentWidget(tab);
            return tab;
        }
    return nullptr;
}

// Scrolled to the last row, then each iteration a scroll by a page back and
// forth and a repaint, so that every paint asks for rows it has not shown.
void PaintAtTheEnd(benchmark::State& state, TStringGrid* grid)
{
    grid->SetCurrent(grid->ColCount() - 1, grid->RowCount() - 1);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int page = grid->VisibleRowCount();
    int step = 0;
    for (auto _ : state) {
        grid->SetCurrent(grid->ColCount() - 1, grid->RowCount() - 1 - (step++ % 2) * 4 * page);
        grid->viewport()->render(&image);
    }
    state.counters["columns"] = grid->ColCount();
}

void BM_MainGridAtTheEnd26(benchmark::State& state) { PaintAtTheEnd(state, Window().strgTable); }
BENCHMARK(BM_MainGridAtTheEnd26)->Unit(benchmark::kMillisecond);

void BM_SchoolTableAtTheEnd26(benchmark::State& state)
{
    TColumnsTab* tab = Columns();
    if (!tab || !tab->Grid->isVisible()) {
        state.SkipWithError("no school table");
        return;
    }
    PaintAtTheEnd(state, tab->Grid);
}
BENCHMARK(BM_SchoolTableAtTheEnd26)->Unit(benchmark::kMillisecond);

}  // namespace
