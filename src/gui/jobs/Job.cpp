#include "jobs/Job.h"

TJobBase::TJobBase(QObject* context) : QObject(context), FAlive(std::make_shared<TAlive>())
{
    FAlive->Job = this;
}

TJobBase::~TJobBase()
{
    {
        // A worker posting now finishes first; its event then goes with this object.
        std::lock_guard<std::mutex> lock(FAlive->Lock);
        FAlive->Job = nullptr;
    }
    if (FControl)
        FControl->Cancel();
}

void TJobBase::Cancel()
{
    if (!FRunning)
        return;
    FControl->Cancel();
    ++FGeneration;
    FRunning = false;
    emit Ended();
}

void TJobBase::StopWithBest()
{
    if (FRunning)
        FControl->StopWithBest();
}

TJobBase::TRun TJobBase::Begin()
{
    if (FControl)
        FControl->Cancel();
    FControl = std::make_shared<TJobControl>();
    FRunning = true;
    emit Started();
    return TRun{++FGeneration, FControl, FAlive};
}

void TJobBase::Post(const std::shared_ptr<TAlive>& alive, std::function<void()> deliver)
{
    std::lock_guard<std::mutex> lock(alive->Lock);
    if (alive->Job)
        QMetaObject::invokeMethod(alive->Job, std::move(deliver), Qt::QueuedConnection);
}

bool TJobBase::End(std::uint64_t generation)
{
    if (generation != FGeneration || !FRunning)
        return false;
    FRunning = false;
    emit Ended();
    return true;
}
