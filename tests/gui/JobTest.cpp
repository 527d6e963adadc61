// The job runner with real widgets: a result reaches its owner on the
// interface thread; a later Start drops the earlier generation's result;
// Cancel ends at once and delivers nothing; stop-with-best delivers the best
// so far; a failure is passed on; a gone owner gets nothing; the progress
// dialog shows only for a run still going after its delay, follows the
// progress and cancels.
#include "jobs/Job.h"
#include "jobs/JobProgress.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Lets a worker run until the test opens it (or the job is cancelled); shared, so a late worker outlives the test safely.
struct TGate {
    // Set only by the test thread; while false, a worker in Wait or in the tests' own spin loops
    // keeps waiting.
    std::atomic<bool> Open{false};
    // Set by the worker as soon as it runs, so a test can QTRY on it and know the job has really
    // started before it cancels, restarts or drops the owner.
    std::atomic<bool> Entered{false};
    // Counts loop rounds in Wait; the stop-with-best test returns it as the job's result, so it
    // stands for the best value reached so far.
    std::atomic<int> Steps{0};

    // Waits for the gate; Advance raises once the job is cancelled.
    void Wait(TJobControl& control)
    {
        // Raised before the loop, so Entered is true even when the gate is already open.
        Entered = true;
        // Ends on either an opened gate or a stop request, so both Cancel and StopWithBest release
        // the worker without the test opening the gate.
        while (!Open && !control.StopRequested()) {
            // Reports no progress; it is called only so that a cancelled job raises here rather
            // than spinning.
            control.Advance(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++Steps;
        }
        // The stop-with-best test expects delivery after StopWithBest, so this call must return
        // normally for a stop and raise only for a cancel.
        control.ThrowIfCancelled();
    }
};

}  // namespace

class TJobTest : public QObject {
    Q_OBJECT

private slots:
    void deliversOnTheInterfaceThread()
    {
        QObject owner;
        // Parented to owner, so the job is destroyed with it at the end of the test and no test
        // deletes a job itself.
        auto* job = new TJob<int>(&owner);
        QSignalSpy ended(job, &TJobBase::Ended);
        int got = 0;
        QThread* thread = nullptr;
        job->Start([](TJobControl&) { return 42; }, [&](const int& value) {
            got = value;
            thread = QThread::currentThread();
        });
        // Checked straight after Start, before the event loop has run, so the job must count as
        // running before any result exists.
        QVERIFY(job->Running());
        // QTRY keeps the event loop turning, which the queued delivery to the interface thread
        // needs in order to arrive.
        QTRY_COMPARE(got, 42);
        QCOMPARE(thread, QApplication::instance()->thread());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!job->Running());
        // Once the run has ended the job holds no control object any more.
        QVERIFY(!job->Control());
    }

    void aLaterStartDropsTheEarlierGeneration()
    {
        QObject owner;
        auto* job = new TJob<int>(&owner);
        auto gate = std::make_shared<TGate>();
        std::vector<int> got;
        // The first ignores its cancel, so that it would deliver if the generation were not checked.
        job->Start(
            [gate](TJobControl&) {
                // This worker never looks at its control, so only the job's generation check can
                // keep its late result out.
                gate->Entered = true;
                while (!gate->Open)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 1;
            },
            [&](const int& value) { got.push_back(value); });
        QTRY_VERIFY(gate->Entered);
        // The second Start arrives while the first worker is still spinning on the closed gate.
        job->Start([](TJobControl&) { return 2; }, [&](const int& value) { got.push_back(value); });
        QTRY_COMPARE(got, std::vector<int>{2});
        // Releasing the first worker only now lets its result of 1 come back after the second
        // generation has already delivered 2.
        gate->Open = true;
        QTest::qWait(100);
        QCOMPARE(got, std::vector<int>{2});
    }

    void cancelEndsAtOnceAndDeliversNothing()
    {
        QObject owner;
        auto* job = new TJob<int>(&owner);
        auto gate = std::make_shared<TGate>();
        bool delivered = false;
        bool failed = false;
        job->Start([gate](TJobControl& control) { gate->Wait(control); return 1; },
                   [&](const int&) { delivered = true; }, [&](const QString&) { failed = true; });
        QTRY_VERIFY(gate->Entered);
        // Created after Start, so the spy counts only the Ended that Cancel causes.
        QSignalSpy ended(job, &TJobBase::Ended);
        job->Cancel();
        // The count is checked with no wait at all: Ended is emitted inside Cancel itself.
        QCOMPARE(ended.size(), 1);  // not when the worker notices
        QVERIFY(!job->Running());
        gate->Open = true;
        QTest::qWait(100);
        QVERIFY(!delivered);
        QVERIFY(!failed);
        // Still one: the worker's later exit through the cancel adds no second Ended.
        QCOMPARE(ended.size(), 1);
    }

    void stopWithBestDeliversTheBestSoFar()
    {
        QObject owner;
        auto* job = new TJob<int>(&owner);
        auto gate = std::make_shared<TGate>();
        int got = -1;
        job->Start(
            [gate](TJobControl& control) {
                gate->Wait(control);
                // The value of Steps when the stop is seen, which is more than 3 because the test
                // waits for that before stopping.
                return gate->Steps.load();
            },
            [&](const int& value) { got = value; });
        QTRY_VERIFY(gate->Steps > 3);
        job->StopWithBest();
        QTRY_VERIFY(got > 3);
        QVERIFY(!job->Running());
    }

    void aFailureIsPassedOn()
    {
        QObject owner;
        auto* job = new TJob<int>(&owner);
        QString failure;
        bool delivered = false;
        // The exact comparison checks that the exception's text, non-ASCII letters included,
        // reaches the failure callback unchanged.
        job->Start([](TJobControl&) -> int { throw std::runtime_error("Нет места на устройстве"); },
                   [&](const int&) { delivered = true; }, [&](const QString& message) { failure = message; });
        QTRY_COMPARE(failure, QStringLiteral("Нет места на устройстве"));
        QVERIFY(!delivered);
        QVERIFY(!job->Running());
    }

    void aGoneOwnerGetsNothing()
    {
        // A heap owner, so that it can be destroyed while the worker is still running; the job
        // goes with it.
        auto owner = std::make_unique<QObject>();
        auto* job = new TJob<int>(owner.get());
        auto gate = std::make_shared<TGate>();
        // Captured by value in a shared pointer, so a callback that outlives this frame still
        // writes to valid memory.
        auto delivered = std::make_shared<bool>(false);
        job->Start(
            [gate](TJobControl&) {
                gate->Entered = true;
                while (!gate->Open)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 1;
            },
            [delivered](const int&) { *delivered = true; });
        QTRY_VERIFY(gate->Entered);
        // Deletes the owner and its job while the worker is still held at the gate.
        owner.reset();
        gate->Open = true;
        QTest::qWait(100);
        QVERIFY(!*delivered);
    }

    void theDialogShowsLateFollowsAndCancels()
    {
        QWidget window;
        // Shown so that the progress dialog, a child of this window, can become visible at all.
        window.show();
        auto* job = new TJob<int>(&window);
        auto gate = std::make_shared<TGate>();
        bool delivered = false;
        job->Start(
            [gate](TJobControl& control) {
                // A total of 4 and an advance of 2 put the run at exactly half, which the dialog's
                // value must reflect.
                control.SetTotal(4);
                control.Advance(2);
                gate->Wait(control);
                return 1;
            },
            [&](const int&) { delivered = true; });
        // Follow creates the dialog as a child of window under the given object name, which is how
        // findChild locates it below.
        TJobProgress::Follow(*job, &window, QStringLiteral("Работа…"), QStringLiteral("JobProgress"));
        auto* dialog = window.findChild<TJobProgress*>(QStringLiteral("JobProgress"));
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());  // not before its delay
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->windowModality() != Qt::NonModal);
        // 2 of 4 steps: the dialog shows half its maximum, whatever scale it uses.
        QTRY_COMPARE(dialog->value(), dialog->maximum() / 2);
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!job->Running());
        // The dialog disappears from the window's children after the cancel.
        QTRY_VERIFY(!window.findChild<TJobProgress*>(QStringLiteral("JobProgress")));
        gate->Open = true;
        QTest::qWait(100);
        QVERIFY(!delivered);
    }

    void aShortRunShowsNoDialog()
    {
        QWidget window;
        window.show();
        auto* job = new TJob<int>(&window);
        bool delivered = false;
        job->Start([](TJobControl&) { return 1; }, [&](const int&) { delivered = true; });
        // The QPointer becomes null once the dialog is destroyed, which ends the polling loop
        // below.
        QPointer<TJobProgress> dialog =
            TJobProgress::Follow(*job, &window, QStringLiteral("Работа…"), QStringLiteral("JobProgress"));
        bool shown = false;
        while (dialog) {
            // Sticky: one visible sample during the short run would be enough to fail the test.
            shown = shown || dialog->isVisible();
            QTest::qWait(5);
        }
        QVERIFY(delivered);
        QVERIFY(!shown);
    }
};

// Generates a main that creates the application object and runs every private slot as a test.
QTEST_MAIN(TJobTest)
#include "JobTest.moc"
