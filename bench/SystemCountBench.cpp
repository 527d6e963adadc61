// The count of a system: its decision diagram against its table's column, on
// the same code, where both can run (up to 26 variables); the diagram alone past.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/TextbookParser.h"
#include "table/BddEvaluator.h"
#include "table/BitSliceEvaluator.h"

namespace {

TTextbookFunction Parse(const std::string& text)
{
    TTextbookOptions options;
    options.MaxVariables = SystemMaxVariables;
    return ParseTextbook(text, options);
}

std::string Chain(int n) { return "(x1 → x2) ∧ … ∧ (x" + std::to_string(n - 1) + " → x" + std::to_string(n) + ")"; }

std::string Pairs(int n)
{
    return "(¬(x1 ≡ y1)) ≡ (x2 ≡ y2) = 1 … (¬(x" + std::to_string(n - 1) + " ≡ y" + std::to_string(n - 1) + ")) ≡ (x" +
           std::to_string(n) + " ≡ y" + std::to_string(n) + ") = 1";
}

void Diagram(benchmark::State& state, const std::string& text)
{
    const TTextbookFunction f = Parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TBddEvaluator(f.Program, static_cast<int>(f.Variables.size()), f.FirstUse).Count());
}

void Table(benchmark::State& state, const std::string& text)
{
    const TTextbookFunction f = Parse(text);
    std::string letters;
    for (std::size_t j = 0; j < f.Variables.size(); ++j) letters += static_cast<char>('A' + j);
    for (auto _ : state) benchmark::DoNotOptimize(TBitSliceEvaluator(f.Program, letters).Count());
}

}  // namespace

BENCHMARK_CAPTURE(Diagram, chain_26, Chain(26))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Table, chain_26, Chain(26))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Diagram, pairs_26, Pairs(13))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Table, pairs_26, Pairs(13))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Diagram, chain_64, Chain(64))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Diagram, pairs_64, Pairs(32))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
