#include "jobs/JobControl.h"

#include <algorithm>

void TJobControl::Cancel()
{
    FCancelled.store(true);
    std::lock_guard<std::mutex> lock(FLinkLock);
    if (FLinkedCancel)
        FLinkedCancel();
}

void TJobControl::StopWithBest() { FStop.store(true); }

void TJobControl::Advance(std::uint64_t done)
{
    FDone.fetch_add(done, std::memory_order_relaxed);
    ThrowIfCancelled();
}

void TJobControl::ThrowIfCancelled() const
{
    if (Cancelled())
        throw ECancelled();
}

double TJobControl::Fraction() const
{
    {
        std::lock_guard<std::mutex> lock(FLinkLock);
        if (FLinkedFraction)
            return FLinkedFraction();
    }
    const std::uint64_t total = FTotal.load(std::memory_order_relaxed);
    if (total == 0)
        return -1;
    return static_cast<double>(std::min(FDone.load(std::memory_order_relaxed), total)) / static_cast<double>(total);
}

TJobControl::TLink::TLink(TJobControl& control, std::function<void()> cancel, std::function<double()> fraction)
    : FControl(control)
{
    std::lock_guard<std::mutex> lock(control.FLinkLock);
    control.FLinkedCancel = std::move(cancel);
    control.FLinkedFraction = std::move(fraction);
    // A cancel that came before the link still reaches the linked work.
    if (control.Cancelled() && control.FLinkedCancel)
        control.FLinkedCancel();
}

TJobControl::TLink::~TLink()
{
    std::lock_guard<std::mutex> lock(FControl.FLinkLock);
    FControl.FLinkedCancel = nullptr;
    FControl.FLinkedFraction = nullptr;
}
