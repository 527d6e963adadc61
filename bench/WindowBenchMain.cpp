// The start of every window benchmark: the real application on the offscreen
// platform, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QtGlobal>

#include "app/KestravinApplication.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TKestravinApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestravin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
