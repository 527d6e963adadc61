// The long searches of one function, run one at a time in the background:
// the minimal DNF, then the minimal CNF, then the count of the prime
// implicants, each under a time limit past which its best answer stands,
// labelled as not proven. Started by the first reader that asks and shared
// by every reader after it; dropped when the function changes.
#pragma once

#include "analysis/model/AnalysedFunction.h"
#include "minimise/Minimizer.h"
#include "minimise/SearchControl.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// Shared by the interface thread and the one search running at a time.
struct TSearchState {
    // Set when the function changes or the window goes: ends the search and
    // any writer of the primes (a preview, a Copy, a Save) at once.
    std::atomic<bool> Stop{false};
    // The running search's own flag: set with Stop, where nothing is to be shown.
    std::atomic<bool> CancelStage{false};
    // The user's Cancel of the running search: it ends as at its deadline,
    // with the best form found so far.
    std::atomic<bool> StopStage{false};

    void StopAll()
    {
        Stop.store(true);
        CancelStage.store(true);
    }
    std::mutex Lock;
    int Stage = -1;  // a TFormSearches stage running; -1 none
    TSearchControl::TClock::time_point Started;
    TSearchProgress Progress;
};

// How one search ended.
struct TSearchOutcome {
    bool Cancelled = false;          // and no form to show
    bool CancelledWithForm = false;  // the user's Cancel, and the search gave its best form so far
    bool PrimesCancelled = false;    // the user's Cancel ended the count of the primes
    TMinimalForm Form;
    std::uint64_t Primes = 0;
    bool AllPrimes = true;  // false: the count stopped at the time limit
    QString Error;
};

class TFormSearches : public QObject {
    Q_OBJECT

public:
    enum TStage { stMdnf, stMcnf, stPrimes, stDone };
    static constexpr int TimeLimitSeconds = 10;

    explicit TFormSearches(QObject* parent);
    ~TFormSearches() override;

    // The searches of function: started unless they run or ran for it already.
    void Start(const TAnalysedFunctionPtr& function);
    // Everything stops; what ended is forgotten, so the next Start begins again.
    void Stop();
    // The user's Cancel of the running search: its best so far stands.
    void StopCurrent();

    // The function searched, or null.
    const TAnalysedFunctionPtr& Function() const { return FFunction; }
    // Whether stage has ended, and how.
    bool Ended(int stage) const { return FFunction && stage < FNext; }
    const TSearchOutcome& Outcome(int stage) const { return FOutcomes[stage]; }
    // The stage running, or -1; with its progress and seconds since it began.
    int Running(TSearchProgress* progress = nullptr, double* elapsed = nullptr) const;
    // Tells a writer of the primes when to stop: the function changed.
    std::shared_ptr<TSearchState> State() const { return FState; }

signals:
    void StageStarted(int stage);
    void StageEnded(int stage);

private:
    void StartStage(int stage);

    TAnalysedFunctionPtr FFunction;
    std::shared_ptr<TSearchState> FState;
    int FNext = 0;  // the stages before it have ended
    TSearchOutcome FOutcomes[stDone];
};
