// The exam's number tasks in process: reading the text and answering with the
// proof, without the process start that the CLI benchmark includes.
#include <benchmark/benchmark.h>

#include "numbers/NumberQuestions.h"

namespace {

void Answer(benchmark::State& state, const char* text, TNumberQuestion question, const char* domain, bool truth)
{
    TNumberAsk ask;
    ask.Question = question;
    ask.Truth = truth;
    ParseNumberRange(domain, ask.Domain);
    ask.UnknownDomain = ask.Domain;
    for (auto _ : state) benchmark::DoNotOptimize(AnswerNumberQuestion(ParseNumberStatement(text), ask));
}

void BM_LeastX(benchmark::State& state)
{
    Answer(state, "НЕ ((x < 8) И (x < 21)) ИЛИ (x нечётное)", TNumberQuestion::LeastX, "natural", false);
}
void BM_LeastADivides(benchmark::State& state)
{
    Answer(state, "(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)", TNumberQuestion::LeastA, "natural", true);
}
void BM_GreatestABitAnd(benchmark::State& state)
{
    Answer(state, "(x&A ≠ 0) → ((x&10 = 0) → (x&3 ≠ 0))", TNumberQuestion::GreatestA, "nonnegative", true);
}
void BM_LeastATwoVariables(benchmark::State& state)
{
    Answer(state, "(y + 2x < A) ∨ (x > 20) ∨ (y > 40)", TNumberQuestion::LeastA, "nonnegative", true);
}
void BM_LeastLength(benchmark::State& state)
{
    Answer(state, "P = [10, 29]; Q = [13, 18]; (x ∈ P) → (((x ∈ Q) ∧ ¬(x ∈ A)) → ¬(x ∈ P))",
           TNumberQuestion::LeastLengthA, "natural", true);
}
void BM_GreatestSize(benchmark::State& state)
{
    Answer(state,
           "P = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}; Q = {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}\n"
           "((x ∈ A) → (x ∈ P)) ∨ (¬(x ∈ Q) → ¬(x ∈ A))",
           TNumberQuestion::GreatestSizeA, "natural", true);
}

}  // namespace

BENCHMARK(BM_LeastX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeastADivides)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreatestABitAnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeastATwoVariables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeastLength)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreatestSize)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
