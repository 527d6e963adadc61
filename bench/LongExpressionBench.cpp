// The window with a 10 MB expression in its box, on the offscreen platform:
// what a key press, a repaint of the box (a blink of the caret) and a scroll
// of the grid cost, QLineEdit's repaint beside it, and how long the event
// loop goes unanswered while a Calculate of 2^26 rows runs behind its dialog.
#include "widgets/ExpressionEdit.h"
#include "app/KestravinApplication.h"
#include "widgets/StringGrid.h"
#include "table/TruthTableBuilder.h"
#include "main/frmKestravinMain.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

constexpr qsizetype TenMegabytes = 10'000'000;

QString Repeated(const QString& term, qsizetype size)
{
    QString text = term;
    text.reserve(size + term.size() + 1);
    while (text.size() < size)
        text += QLatin1Char('|') + term;
    return text;
}

QString Expression26()
{
    std::ifstream file(KESTRAVIN_BENCH_EXPRESSION);
    std::stringstream text;
    text << file.rdbuf();
    return QString::fromStdString(text.str()).trimmed();
}

TfrmMain& Window()
{
    static TfrmMain* window = [] {
        auto* w = new TfrmMain;
        w->show();
        w->activateWindow();
        return w;
    }();
    return *window;
}

// The expression pasted as a user pastes it, caret at its end.
void Paste(TfrmMain& window, const QString& text)
{
    window.edExpression->clear();
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(window.edExpression, QKeySequence::Paste);
}

void BM_Paste10MB(benchmark::State& state)
{
    TfrmMain& window = Window();
    const QString text = Repeated(QStringLiteral("(a&b|c^!d)&(e|f^g&h)"), TenMegabytes);
    for (auto _ : state)
        Paste(window, text);
}
BENCHMARK(BM_Paste10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// A character typed at the start of the text and taken back, each followed by
// a repaint of the box: two key presses a run.
void BM_KeyPressAtStart10MB(benchmark::State& state)
{
    TfrmMain& window = Window();
    Paste(window, Repeated(QStringLiteral("(A&B|C^!D)&(E|F^G&H)"), TenMegabytes));
    TExpressionEdit* box = window.edExpression;
    QTest::keyClick(box, Qt::Key_Home);
    QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_A, Qt::NoModifier);
        box->render(&image);
        QTest::keyClick(box, Qt::Key_Backspace);
        box->render(&image);
    }
}
BENCHMARK(BM_KeyPressAtStart10MB)->Unit(benchmark::kMillisecond);

void BM_RepaintBoxAtEnd10MB(benchmark::State& state)
{
    TfrmMain& window = Window();
    Paste(window, Repeated(QStringLiteral("(A&B|C^!D)&(E|F^G&H)"), TenMegabytes));
    QImage image(window.edExpression->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        window.edExpression->render(&image);
}
BENCHMARK(BM_RepaintBoxAtEnd10MB)->Unit(benchmark::kMillisecond);

// The widget the box replaced, for comparison; 1 MB, as 10 MB takes it seconds.
void BM_RepaintQLineEdit1MB(benchmark::State& state)
{
    QLineEdit edit;
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.resize(230, 21);
    edit.setText(Repeated(QStringLiteral("(A&B|C^!D)&(E|F^G&H)"), TenMegabytes / 10));
    edit.show();
    QImage image(edit.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        edit.render(&image);
}
BENCHMARK(BM_RepaintQLineEdit1MB)->Unit(benchmark::kMillisecond);

// Calculate of 10 MB over eight letters, then one row of scrolling with the
// expression's column in view.
void BM_Calculate10MBEightLetters(benchmark::State& state)
{
    TfrmMain& window = Window();
    Paste(window, Repeated(QStringLiteral("(A&B|C^!D)&(E|F^G&H)"), TenMegabytes));
    for (auto _ : state) {
        window.btnCalculate->click();
        while (!window.btnCopy->isEnabled())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        window.btnCopy->setEnabled(false);
    }
    state.counters["column_px"] = window.strgTable->ColWidths(8);
}
BENCHMARK(BM_Calculate10MBEightLetters)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ScrollGridWith10MBHeader(benchmark::State& state)
{
    TfrmMain& window = Window();
    Paste(window, Repeated(QStringLiteral("(A&B|C^!D)&(E|F^G&H)"), TenMegabytes));
    window.btnCalculate->click();
    while (!window.btnCopy->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    TStringGrid* grid = window.strgTable;
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int row = 1;
    for (auto _ : state) {
        grid->SetCurrent(8, row = row % 200 + 1);
        grid->viewport()->render(&image);
    }
}
BENCHMARK(BM_ScrollGridWith10MBHeader)->Unit(benchmark::kMillisecond);

// What the click does on the window's thread before the run leaves it.
void BM_ToUtf8AndEstimate10MB(benchmark::State& state)
{
    const QString text = Repeated(Expression26(), TenMegabytes);
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        benchmark::DoNotOptimize(
            TTruthTableBuilder::EstimatedSeconds(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
    }
}
BENCHMARK(BM_ToUtf8AndEstimate10MB)->Unit(benchmark::kMillisecond);

// 10 MB over 26 letters: minutes of work. The longest the event loop waits
// between two ticks of a 10 ms timer during 3 s of it, then how long Cancel takes.
void BM_EventLoopDuring10MBCalculate26(benchmark::State& state)
{
    TfrmMain& window = Window();
    Paste(window, Repeated(Expression26(), TenMegabytes));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.btnCalculate->click();
        state.counters["click_ms"] = static_cast<double>(clock.restart());
        qint64 last = 0, longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(10);
        while (clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("CalculateProgress"));
        if (!dialog) {
            state.SkipWithError("no progress dialog");
            return;
        }
        QElapsedTimer cancel;
        cancel.start();
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        // The dialog goes once the run has ended.
        while (window.findChild<QProgressDialog*>(QStringLiteral("CalculateProgress"))) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.counters["longest_gap_ms"] = static_cast<double>(longest);
        state.counters["cancel_ms"] = static_cast<double>(cancel.elapsed());
    }
}
BENCHMARK(BM_EventLoopDuring10MBCalculate26)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
