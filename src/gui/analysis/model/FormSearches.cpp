#include "analysis/model/FormSearches.h"

#include "jobs/Job.h"
#include "minimise/AbbreviatedDnf.h"
#include "minimise/Minimizer.h"
#include "table/TruthTable.h"

namespace {

TSearchOutcome Search(int stage, const TAnalysedFunction& function, TSearchState& state)
{
    TSearchOutcome outcome;
    TSearchControl control;
    control.Cancel = &state.CancelStage;
    control.Stop = &state.StopStage;
    control.Deadline = state.Started + std::chrono::seconds(TFormSearches::TimeLimitSeconds);
    control.Progress = [&](const TSearchProgress& progress) {
        std::lock_guard<std::mutex> lock(state.Lock);
        state.Progress = progress;
    };
    try {
        if (stage == TFormSearches::stPrimes) {
            std::uint64_t count = 0;
            ForEachAbbreviatedTerm(function.Partial(), [&](const TCube&) {
                if (++count % 4096 == 0) {
                    control.CheckCancel();
                    if (control.Expired()) {
                        outcome.AllPrimes = false;
                        outcome.PrimesCancelled = control.Stopped();
                        return false;
                    }
                    control.Report({TSearchPhase::Primes, count, -1, -1});
                }
                return true;
            }, &control);
            outcome.Primes = count;
        } else {
            outcome.Form =
                MinimalForm(stage == TFormSearches::stMdnf ? TFormKind::Dnf : TFormKind::Cnf, function.Partial(), control);
            // A search that answers a Cancel with its best form so far.
            outcome.CancelledWithForm = state.StopStage.load() && !outcome.Form.Proven;
        }
    } catch (const ESearchCancelled&) {
        outcome.Cancelled = true;
    } catch (const std::exception& e) {
        outcome.Error = QString::fromUtf8(e.what());
    }
    return outcome;
}

}  // namespace

TFormSearches::TFormSearches(QObject* parent) : QObject(parent) {}

TFormSearches::~TFormSearches()
{
    if (FState)
        FState->StopAll();
}

void TFormSearches::Start(const TAnalysedFunctionPtr& function)
{
    if (FFunction == function && FState)
        return;
    Stop();
    FFunction = function;
    FState = std::make_shared<TSearchState>();
    FNext = 0;
    for (TSearchOutcome& outcome : FOutcomes)
        outcome = TSearchOutcome{};
    StartStage(stMdnf);
}

void TFormSearches::Stop()
{
    if (FState)
        FState->StopAll();
    FState.reset();
    FFunction.reset();
    FNext = 0;
}

void TFormSearches::StopCurrent()
{
    if (FState)
        FState->StopStage.store(true);
}

int TFormSearches::Running(TSearchProgress* progress, double* elapsed) const
{
    if (!FState)
        return -1;
    std::lock_guard<std::mutex> lock(FState->Lock);
    if (progress)
        *progress = FState->Progress;
    if (elapsed)
        *elapsed = std::chrono::duration<double>(TSearchControl::TClock::now() - FState->Started).count();
    return FState->Stage;
}

void TFormSearches::StartStage(int stage)
{
    const std::shared_ptr<TSearchState> state = FState;
    {
        std::lock_guard<std::mutex> lock(state->Lock);
        state->Stage = stage < stDone ? stage : -1;
        state->Started = TSearchControl::TClock::now();
        state->Progress = TSearchProgress{};
    }
    if (stage == stDone)
        return;
    state->CancelStage.store(false);
    state->StopStage.store(false);
    emit StageStarted(stage);
    const TAnalysedFunctionPtr function = FFunction;
    RunInBackground<TSearchOutcome>(
        this, [state, stage, function] { return Search(stage, *function, *state); },
        [this, state, stage](const TSearchOutcome& outcome) {
            if (state != FState)
                return;  // a search of an earlier function, or one stopped
            FOutcomes[stage] = outcome;
            FNext = stage + 1;
            // The next search first: a reader of this one's end may ask for its progress.
            StartStage(stage + 1);
            emit StageEnded(stage);
        });
}
