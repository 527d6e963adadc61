// The chains of laws in process, built (every formula checked by its table)
// and written as HTML: the slowest of the committed exercises, the slowest of
// its random formulas, and the parity of six.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/TextbookParser.h"
#include "minimise/SearchControl.h"
#include "solutions/LawSteps.h"
#include "solutions/SolutionWriter.h"
#include "table/TruthTableBuilder.h"

namespace {

TLawFunction Function(const std::string& text)
{
    const TCalculateResult result = TTruthTableBuilder::CalculateTextbook(text, TGlyphMode::Digits);
    TTextbookFunction parsed = ParseTextbook(text);
    std::vector<int> columns;
    for (std::size_t j = 0; j < parsed.Variables.size(); ++j) columns.push_back(static_cast<int>(j));
    return {{result.Table, text}, LawFormulaFromProgram(parsed.Program, columns), false};
}

void Simplify(benchmark::State& state, const std::string& text)
{
    const TLawFunction function = Function(text);
    std::size_t steps = 0;
    for (auto _ : state) {
        const TLawWorking working = LawSteps(function, TLawGoal::Simplify, TSearchControl());
        benchmark::DoNotOptimize(WriteSolutions({working.Solution}, TSolutionFormat::Html, TStepNotation::Textbook));
        steps = working.Chain.Steps.size();
    }
    state.counters["steps"] = static_cast<double>(steps);
}

void Exercise(benchmark::State& state) { Simplify(state, "((x → y) ∧ (y → z)) → (x → z)"); }
void RandomFormula(benchmark::State& state)
{
    Simplify(state, "((¬(¬(¬(A ∧ C) → (C ∨ C)) ≡ (C ⊕ D)) ∨ ((¬D ⊕ (C ↓ ¬C)) ∨ ¬(¬A → ¬C))) ∧ ¬((A → C) ∨ B))");
}
void ParityOfSix(benchmark::State& state) { Simplify(state, "A ⊕ B ⊕ C ⊕ D ⊕ E ⊕ F"); }

void Proof(benchmark::State& state)
{
    const TLawFunction first = Function("(x → y) → z"), second = Function("(x ∨ z) ∧ (y → z)");
    for (auto _ : state) benchmark::DoNotOptimize(LawEquivalenceSteps(first, second));
}

}  // namespace

BENCHMARK(Exercise)->Unit(benchmark::kMillisecond);
BENCHMARK(RandomFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(ParityOfSix)->Unit(benchmark::kMillisecond);
BENCHMARK(Proof)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
