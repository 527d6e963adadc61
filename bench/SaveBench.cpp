// Save of the 26-variable table in digits (3.7 GB of tab text) from the
// window, into the folder KESTRAVIN_BENCH_DIR (default: the current one): the
// time until the file is in place, and how far the program's resident memory
// rose above what it held before, sampled every 10 ms.
#include "widgets/ExpressionEdit.h"
#include "app/KestravinApplication.h"
#include "export/TableFileWriter.h"
#include "main/frmKestravinMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_Save26(benchmark::State& state)
{
    TfrmMain window;
    window.show();
    window.OneZeroCalculate->setChecked(true);
    QString text;
    for (char c = 'A'; c <= 'Z'; ++c)
        text += (c == 'A' ? QString() : QStringLiteral("|")) + QLatin1Char(c);
    window.edExpression->setText(text);
    window.btnCalculate->click();
    const QString folder = qEnvironmentVariable("KESTRAVIN_BENCH_DIR", QDir::currentPath());
    const QString path = QDir(folder).filePath(QStringLiteral("kestravin-save-bench.tsv"));
    double rise = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        const double before = ResidentMiB();
        std::atomic<bool> done{false};
        std::atomic<double> highest{before};
        std::thread sampler([&] {
            while (!done.load()) {
                highest.store(std::max(highest.load(), ResidentMiB()));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        state.ResumeTiming();
        window.SaveTable(path, TTableFormat::Tsv);
        while (window.Saving())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        state.PauseTiming();
        const bool saved = QFile::exists(path);
        done.store(true);
        sampler.join();
        if (!saved)
            state.SkipWithError("not saved");
        rise = std::max(rise, highest.load() - before);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    state.counters["rss_rise_MiB"] = rise;
    QFile::remove(path);
}
BENCHMARK(BM_Save26)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
