// What a long minimisation is told and tells while it runs, so that a caller
// can run it in the background: a cancel flag, a deadline, progress reports.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>

// Raised out of a search whose cancel flag was set; the search leaves nothing
// behind (everything it holds is owned by its stack).
class ESearchCancelled : public std::runtime_error {
public:
    ESearchCancelled() : std::runtime_error("cancelled") {}
};

// Raised inside the minimiser by a phase that the deadline cuts before it has
// anything usable (the first cover); the minimiser catches it and answers with
// the perfect form.
class ESearchExpired : public std::runtime_error {
public:
    ESearchExpired() : std::runtime_error("deadline") {}
};

enum class TSearchPhase { Primes, Reduce, Cover, Heuristic };

struct TSearchProgress {
    TSearchPhase Phase = TSearchPhase::Primes;
    std::uint64_t Steps = 0;    // primes found, reduction passes, or search nodes visited
    std::int64_t Best = -1;     // literals of the best answer so far, -1 before the first
    std::int64_t Bound = -1;    // proven lower bound on the literals, -1 before the first
};

struct TCoverProblem;
struct TCoverSolution;

class TSearchControl {
public:
    using TClock = std::chrono::steady_clock;

    const std::atomic<bool>* Cancel = nullptr;
    // Set: the search ends as at its deadline, with the best form found so far
    // (a window's Cancel); Cancel instead ends it with nothing.
    const std::atomic<bool>* Stop = nullptr;
    TClock::time_point Deadline = TClock::time_point::max();
    std::function<void(const TSearchProgress&)> Progress;  // at most about ten times a second
    // Another solver for the cyclic core, tried before the built-in search: it
    // returns false when it cannot run, else a cover (Columns, Cost) with
    // Proven and a LowerBound. It must honour Deadline and Cancel itself.
    std::function<bool(const TCoverProblem& core, TCoverSolution& solution)> CoverSolver;

    // Raises ESearchCancelled when the flag is set.
    void CheckCancel() const
    {
        if (Cancel && Cancel->load(std::memory_order_relaxed)) throw ESearchCancelled();
    }
    bool Stopped() const { return Stop && Stop->load(std::memory_order_relaxed); }
    bool Expired() const
    {
        return Stopped() || (Deadline != TClock::time_point::max() && TClock::now() >= Deadline);
    }
    // Raises ESearchCancelled or ESearchExpired.
    void CheckCancelAndDeadline() const
    {
        CheckCancel();
        if (Expired()) throw ESearchExpired();
    }
    void Report(const TSearchProgress& progress) const
    {
        if (!Progress) return;
        const TClock::time_point now = TClock::now();
        // A new phase is always told: its first step may be the last one for seconds (a root LP solve).
        if (now < FNextReport && progress.Phase == FLastPhase) return;
        FNextReport = now + std::chrono::milliseconds(100);
        FLastPhase = progress.Phase;
        Progress(progress);
    }

private:
    mutable TClock::time_point FNextReport{};
    mutable TSearchPhase FLastPhase = TSearchPhase::Primes;
};
