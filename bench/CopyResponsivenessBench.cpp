// Copy of 22 variables through the button face, on the offscreen platform:
// the time until the clipboard holds the text, and the longest the event
// loop went without handling an event, while another thread posts one every
// 5 ms as input would arrive. Built against the window library only through
// its public controls, so the same source measures earlier versions too.
#include "EventGapMeter.h"
#include "widgets/ExpressionEdit.h"
#include "app/KestravinApplication.h"
#include "main/frmKestravinMain.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include "WindowBenchText.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void BM_Copy22Responsiveness(benchmark::State& state)
{
    TfrmMain window;
    window.show();
    window.edExpression->setText(AndOfLetters(22));
    window.btnCalculate->click();
    TGapMeter meter;
    double longestMs = 0;
    for (auto _ : state) {
        QGuiApplication::clipboard()->clear();
        meter.Start();
        {
            const TEventPoster poster(meter);
            window.btnCopy->click();
            // The events posted meanwhile are handled at the latest here.
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        if (QGuiApplication::clipboard()->text().isEmpty())
            state.SkipWithError("nothing copied");
        longestMs = std::max(longestMs, meter.Longest / 1e6);
    }
    state.counters["longest_gap_ms"] = longestMs;
}
BENCHMARK(BM_Copy22Responsiveness)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
