// Copy of 22 variables through the button face, on the offscreen platform:
// the time until the clipboard holds the text, and the longest the event
// loop went without handling an event, while another thread posts one every
// 5 ms as input would arrive. Built against the window library only through
// its public controls, so the same source measures earlier versions too.
#include "ExpressionEdit.h"
#include "KestravinApplication.h"
#include "frmKestravinMain.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QString AndOfLetters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (i ? QStringLiteral("&") : QString()) + QChar(u'A' + i);
    return text;
}

// Records the longest gap between the events it handles, the first counted
// from Start.
class TGapMeter : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        const qint64 now = FClock.nsecsElapsed();
        Longest = std::max(Longest, now - FLast);
        FLast = now;
        return true;
    }
    void Start()
    {
        FClock.start();
        FLast = 0;
        Longest = 0;
    }
    qint64 Longest = 0;

private:
    QElapsedTimer FClock;
    qint64 FLast = 0;
};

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
        std::atomic<bool> done{false};
        std::thread poster([&] {
            while (!done.load()) {
                QCoreApplication::postEvent(&meter, new QEvent(QEvent::User));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        window.btnCopy->click();
        // The events posted meanwhile are handled at the latest here.
        QCoreApplication::processEvents();
        done.store(true);
        poster.join();
        QCoreApplication::processEvents();
        if (QGuiApplication::clipboard()->text().isEmpty())
            state.SkipWithError("nothing copied");
        longestMs = std::max(longestMs, meter.Longest / 1e6);
    }
    state.counters["longest_gap_ms"] = longestMs;
}
BENCHMARK(BM_Copy22Responsiveness)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
