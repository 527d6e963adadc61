// What a long job and the window share while it runs: the window asks it to
// cancel, or to stop and keep the best it has found; the work says how far it
// has come. Safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

class TJobControl {
public:
    // Raised by Advance once Cancel has been asked for; the job then ends delivering nothing.
    class ECancelled : public std::exception {};

    void Cancel();
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    // The work ends early with what it has; a cancel implies it.
    void StopWithBest();
    bool StopRequested() const { return FStop.load(std::memory_order_relaxed) || Cancelled(); }

    // total: what the Advance calls add up to; 0 while unknown.
    void SetTotal(std::uint64_t total) { FTotal.store(total, std::memory_order_relaxed); }
    void Advance(std::uint64_t done);
    void ThrowIfCancelled() const;
    // Done of total in [0, 1]; -1 while the total is unknown.
    double Fraction() const;

    // For work whose own code keeps its cancel flag and counters (the core's
    // TCalculateProgress): Cancel also calls cancel, Fraction asks fraction.
    // Undone when the guard goes, which must be before what they refer to.
    class TLink {
    public:
        TLink(TJobControl& control, std::function<void()> cancel, std::function<double()> fraction);
        ~TLink();
        TLink(const TLink&) = delete;
        TLink& operator=(const TLink&) = delete;

    private:
        TJobControl& FControl;
    };

private:
    std::atomic<bool> FCancelled{false};
    std::atomic<bool> FStop{false};
    std::atomic<std::uint64_t> FDone{0};
    std::atomic<std::uint64_t> FTotal{0};
    mutable std::mutex FLinkLock;
    std::function<void()> FLinkedCancel;
    std::function<double()> FLinkedFraction;
};
