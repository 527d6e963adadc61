// Long work off the GUI thread: the window keeps painting and processing
// input while it runs, and past half a second a progress dialog with Cancel
// shows how far it has come. User input to the program's other windows is
// dropped meanwhile, so no command starts while another is under way.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "table/ByteSink.h"

class QWidget;

class TProgressJob {
public:
    // Raised inside the work once Cancel has been pressed.
    class ECancelled : public std::exception {};

    // What the work reports to: Advance after each piece done; it raises
    // ECancelled when the user has cancelled.
    class TProgress {
    public:
        void Advance(std::uint64_t done);

    private:
        friend class TProgressJob;
        std::atomic<std::uint64_t> FDone{0};
        std::atomic<bool> FCancelled{false};
    };

    // A sink that reports every write to progress before passing it on.
    class TProgressSink : public TByteSink {
    public:
        TProgressSink(TByteSink& target, TProgress& progress) : FTarget(target), FProgress(progress) {}
        void Write(const char* data, std::size_t size) override;

    private:
        TByteSink& FTarget;
        TProgress& FProgress;
    };

    enum TEnd { jeDone, jeCancelled, jeFailed };
    struct TResult {
        TEnd End = jeDone;
        QString Error;  // what() of the exception that ended the work
    };

    // Runs work on a thread of its own and returns when it has ended. total is
    // what the Advance calls add up to.
    static TResult Run(QWidget* parent, const QString& label, std::uint64_t total,
                       const std::function<void(TProgress&)>& work);

    static constexpr int ShowAfterMs = 500;
};
