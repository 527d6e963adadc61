// The progress dialog of one run of a job: made when the run starts, shown
// only if it is still running half a second later, its Cancel the job's
// Cancel; gone when the run ends or another starts.
#pragma once

#include <QProgressDialog>

class QTimer;
class TJobBase;

class TJobProgress : public QProgressDialog {
    Q_OBJECT

public:
    // Call right after job's Start; objectName names the dialog for tests.
    static TJobProgress* Follow(TJobBase& job, QWidget* parent, const QString& label, const QString& objectName);

    static constexpr int ShowAfterMs = 500;

private:
    TJobProgress(TJobBase& job, QWidget* parent, const QString& label);
    void Poll();
    void Close();

    TJobBase& FJob;
    QTimer* FPoll;
    bool FClosed = false;
};
