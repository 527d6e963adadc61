#include "jobs/ProgressJob.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <thread>

namespace {

constexpr int PollMs = 20;
constexpr int Steps = 1000;

// Drops user input meant for anything but the progress dialog.
class TInputBlocker : public QObject {
public:
    explicit TInputBlocker(QWidget* allowed) : FAllowed(allowed) { qApp->installEventFilter(this); }
    ~TInputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu: {
            auto* widget = qobject_cast<QWidget*>(watched);
            return !(widget && FAllowed->isAncestorOf(widget)) && widget != FAllowed;
        }
        default: return false;
        }
    }

private:
    QWidget* FAllowed;
};

}  // namespace

void TProgressJob::TProgress::Advance(std::uint64_t done)
{
    FDone.fetch_add(done, std::memory_order_relaxed);
    if (FCancelled.load(std::memory_order_relaxed)) throw ECancelled();
}

void TProgressJob::TProgressSink::Write(const char* data, std::size_t size)
{
    FTarget.Write(data, size);
    FProgress.Advance(size);
}

TProgressJob::TResult TProgressJob::Run(QWidget* parent, const QString& label, std::uint64_t total,
                                        const std::function<void(TProgress&)>& work)
{
    TProgress progress;
    TResult result;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        try {
            work(progress);
        } catch (const ECancelled&) {
            result.End = jeCancelled;
        } catch (const std::exception& error) {
            result.End = jeFailed;
            result.Error = QString::fromLocal8Bit(error.what());
        }
        finished.store(true);
    });

    QProgressDialog dialog(label, QProgressDialog::tr("Cancel"), 0, Steps, parent);
    dialog.setObjectName(QStringLiteral("ProgressDialog"));
    dialog.setWindowTitle(QStringLiteral("Kestravin"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(ShowAfterMs);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { progress.FCancelled.store(true); });
    const TInputBlocker blocker(&dialog);

    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (finished.load()) {
            loop.quit();
            return;
        }
        if (dialog.wasCanceled())
            progress.FCancelled.store(true);
        const std::uint64_t done = progress.FDone.load(std::memory_order_relaxed);
        // setValue also shows the dialog once its minimum duration has passed.
        dialog.setValue(total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(done, total) * Steps / total));
    });
    timer.start(PollMs);
    dialog.setValue(0);
    if (!finished.load()) loop.exec();
    worker.join();
    return result;
}
