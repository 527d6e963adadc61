// Work off the GUI thread, its result handed back on it: done runs only while
// context lives, so a closed window never sees a late result.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

class QThreadPool;

// The threads of the analysis window's jobs. They run at a lower priority
// than the GUI thread, so that a search at full speed on every core still
// leaves the window its share.
QThreadPool* BackgroundPool();
// At the program's end, once every window has told its jobs to stop: waits
// up to milliseconds for them; false when one is still running.
bool WaitForBackgroundJobs(int milliseconds);
void LowerThisThreadsPriority();

template <class TResult>
void RunInBackground(QObject* context, std::function<TResult()> work, std::function<void(const TResult&)> done)
{
    auto* watcher = new QFutureWatcher<TResult>(context);
    QObject::connect(watcher, &QFutureWatcher<TResult>::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(BackgroundPool(), [work = std::move(work)] {
        LowerThisThreadsPriority();
        return work();
    }));
}
