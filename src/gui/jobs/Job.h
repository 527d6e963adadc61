// One kind of long work of one owner, run on the background pool. Each Start
// begins a new generation and cancels the one before; a result reaches its
// owner on the owner's thread, only while the owner lives and only when its
// generation is still the latest, so a closed window or a replaced function
// never sees a late answer.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "jobs/BackgroundJob.h"
#include "jobs/JobControl.h"

class TJobBase : public QObject {
    Q_OBJECT

public:
    // The job is context's child: it goes, and its late results with it, when context goes.
    explicit TJobBase(QObject* context);
    ~TJobBase() override;

    // The running generation delivers nothing; Ended comes at once, not when the work notices.
    void Cancel();
    // The running work ends early with the best it has, and that is delivered.
    void StopWithBest();
    bool Running() const { return FRunning; }
    // The running generation's control, for its progress; null when none runs.
    std::shared_ptr<const TJobControl> Control() const { return FRunning ? FControl : nullptr; }

signals:
    void Started();
    // The latest generation has ended: delivered, failed or cancelled. Before done or failed run.
    void Ended();

protected:
    // Lets a worker post to the job until the job goes.
    struct TAlive {
        std::mutex Lock;
        TJobBase* Job = nullptr;
    };
    struct TRun {
        std::uint64_t Generation = 0;
        std::shared_ptr<TJobControl> Control;
        std::shared_ptr<TAlive> Alive;
    };

    TRun Begin();
    // From the worker: runs deliver on the job's thread if the job still lives.
    static void Post(const std::shared_ptr<TAlive>& alive, std::function<void()> deliver);
    // On the job's thread: whether generation is the latest; if so the run is over and Ended emitted.
    bool End(std::uint64_t generation);

private:
    std::uint64_t FGeneration = 0;
    bool FRunning = false;
    std::shared_ptr<TJobControl> FControl;
    std::shared_ptr<TAlive> FAlive;
};

template <class TResult>
class TJob : public TJobBase {
public:
    using TJobBase::TJobBase;

    // work runs on the pool; done gets what it returned, failed the what() of
    // what it threw (TJobControl::ECancelled ends it silently).
    void Start(std::function<TResult(TJobControl&)> work, std::function<void(const TResult&)> done,
               std::function<void(const QString&)> failed = {})
    {
        const TRun run = Begin();
        BackgroundPool()->start([run, work = std::move(work), done = std::move(done), failed = std::move(failed)] {
            LowerThisThreadsPriority();
            auto result = std::make_shared<std::optional<TResult>>();
            auto error = std::make_shared<std::optional<QString>>();
            try {
                result->emplace(work(*run.Control));
            } catch (const TJobControl::ECancelled&) {
            } catch (const std::exception& e) {
                error->emplace(QString::fromUtf8(e.what()));
            }
            if (run.Control->Cancelled())
                return;
            Post(run.Alive, [alive = run.Alive, generation = run.Generation, result, error, done, failed] {
                TJobBase* job = alive->Job;
                if (!job || !static_cast<TJob*>(job)->End(generation))
                    return;
                if (*result)
                    done(**result);
                else if (*error && failed)
                    failed(**error);
            });
        });
    }
};

// A one-off job of context's, with no cancel of its own (the work keeps its
// own stop flags): done runs on context's thread only while context lives.
template <class TResult>
void RunInBackground(QObject* context, std::function<TResult()> work, std::function<void(const TResult&)> done)
{
    auto* job = new TJob<TResult>(context);
    job->Start([work = std::move(work)](TJobControl&) { return work(); },
               [job, done = std::move(done)](const TResult& result) {
                   job->deleteLater();  // first: done may take context, and the job, with it
                   done(result);
               },
               [job](const QString& failure) {
                   job->deleteLater();
                   qWarning("a background job failed: %s", qUtf8Printable(failure));
               });
}
