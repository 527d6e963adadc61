#include "jobs/BackgroundJob.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

QThreadPool* BackgroundPool()
{
    // Owned by the application, whose end waits for the jobs, each told to
    // stop when its window went.
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool(QCoreApplication::instance());
        // Two more than the cores: the searches and the lists of «Формы» may hold
        // three threads for their 10 s, and a preview or a Copy still finds one.
        threads->setMaxThreadCount(std::max(4, QThread::idealThreadCount() + 2));
        return threads;
    }();
    return pool;
}

bool WaitForBackgroundJobs(int milliseconds)
{
    return BackgroundPool()->waitForDone(milliseconds);
}

void LowerThisThreadsPriority()
{
    // Linux keeps a nice value per thread; a pool thread keeps it for its later jobs.
    static constexpr int kNice = 10;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    if (getpriority(PRIO_PROCESS, thread) < kNice)
        setpriority(PRIO_PROCESS, thread, kNice);
}
