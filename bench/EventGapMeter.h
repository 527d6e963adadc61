// The longest the event loop went without handling an event, as a user's
// input would feel it: another thread posts one every few milliseconds.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Records the longest gap between the events it handles, the first counted
// from Start.
class TGapMeter : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        const qint64 now = FClock.nsecsElapsed();
        Longest = std::max(Longest, now - FLast);
        FLast = now;
        return true;
    }
    void Start()
    {
        FClock.start();
        FLast = 0;
        Longest = 0;
    }
    qint64 Longest = 0;

private:
    QElapsedTimer FClock;
    qint64 FLast = 0;
};

// Posts an event to meter every 5 ms while it lives.
class TEventPoster {
public:
    explicit TEventPoster(QObject& meter)
        : FThread([this, &meter] {
              while (!FDone.load()) {
                  QCoreApplication::postEvent(&meter, new QEvent(QEvent::User));
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~TEventPoster()
    {
        FDone.store(true);
        FThread.join();
    }
    TEventPoster(const TEventPoster&) = delete;
    TEventPoster& operator=(const TEventPoster&) = delete;

private:
    std::atomic<bool> FDone{false};
    std::thread FThread;
};
