#include "jobs/JobProgress.h"

#include "jobs/Job.h"

#include <QTimer>

#include <climits>

namespace {

constexpr int Steps = 1000;
constexpr int PollMs = 50;

}  // namespace

TJobProgress* TJobProgress::Follow(TJobBase& job, QWidget* parent, const QString& label, const QString& objectName)
{
    auto* dialog = new TJobProgress(job, parent, label);
    dialog->setObjectName(objectName);
    if (!job.Running())
        dialog->Close();
    return dialog;
}

TJobProgress::TJobProgress(TJobBase& job, QWidget* parent, const QString& label)
    : QProgressDialog(label, QStringLiteral("Отмена"), 0, Steps, parent), FJob(job), FPoll(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Kestravin"));
    setWindowModality(Qt::WindowModal);
    // Shown by the timer below, never by QProgressDialog's own estimate.
    setMinimumDuration(INT_MAX);
    setAutoClose(false);
    setAutoReset(false);
    connect(this, &QProgressDialog::canceled, &job, &TJobBase::Cancel);
    connect(&job, &TJobBase::Ended, this, &TJobProgress::Close);
    connect(&job, &TJobBase::Started, this, &TJobProgress::Close);
    connect(&job, &QObject::destroyed, this, &TJobProgress::Close);
    QTimer::singleShot(ShowAfterMs, this, [this] {
        if (FClosed)
            return;
        show();
        Poll();
        FPoll->start(PollMs);
    });
    connect(FPoll, &QTimer::timeout, this, &TJobProgress::Poll);
}

void TJobProgress::Poll()
{
    const std::shared_ptr<const TJobControl> control = FJob.Control();
    const double fraction = control ? control->Fraction() : -1;
    if (fraction < 0)
        return;
    setValue(static_cast<int>(fraction * Steps));
}

void TJobProgress::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    FPoll->stop();
    disconnect(this, &QProgressDialog::canceled, nullptr, nullptr);
    hide();  // before a message box, whose own loop would keep it on screen
    deleteLater();
}
