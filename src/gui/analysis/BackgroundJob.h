// Work off the GUI thread, its result handed back on it: done runs only while
// context lives, so a closed window never sees a late result.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

template <class TResult>
void RunInBackground(QObject* context, std::function<TResult()> work, std::function<void(const TResult&)> done)
{
    auto* watcher = new QFutureWatcher<TResult>(context);
    QObject::connect(watcher, &QFutureWatcher<TResult>::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}
