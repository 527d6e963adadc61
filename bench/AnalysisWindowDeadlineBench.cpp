// How far past its time limit the analysis window's «Формы» runs each
// minimal-form search, and how soon a Cancel ends one with its best form so
// far: the real window on the offscreen platform, the parity of 20..26 letters
// and seeded random vectors of 16..22 variables (half the rows true). One run
// per case (a search to its limit takes 10 s); the figures are counters.
#include "analysis/AnalysisWindow.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/FunctionInput.h"
#include "main/frmKestravinMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include <sys/resource.h>

namespace {

using TClock = std::chrono::steady_clock;

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Since(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// range: 0 the parity of n letters, 1 a random vector of n variables.
std::string Input(int kind, int n)
{
    std::string text;
    if (kind == 0) {
        for (int i = 0; i < n; ++i)
            text += (i ? "^" : "") + std::string(1, char('A' + i));
    } else {
        std::mt19937_64 random(1000 + n);
        text.resize(std::size_t{1} << n);
        for (char& c : text)
            c = random() & 1 ? '1' : '0';
    }
    return text;
}

TfrmMain& Main()
{
    static TfrmMain* window = [] {
        auto* w = new TfrmMain;
        w->show();
        return w;
    }();
    return *window;
}

// Events until done(), polled every millisecond.
template <class TDone>
void Until(const TDone& done)
{
    while (!done()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

bool Searching(const TFormPanel* panel) { return !panel->btnCancel->isHidden(); }

std::string Label(int kind, int n, const TFormPanel* panel)
{
    const bool proven = panel->lblNote->text().startsWith(QStringLiteral("минимальность доказана"));
    return (kind == 0 ? "parity " : "random ") + std::to_string(n) + (proven ? ", proven" : ", not proven");
}

// The minimal DNF's and then the minimal CNF's search, each from its start to
// its form shown, less the window's limit.
void BM_WindowOverrun(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const TFunctionInput input = LoadFunction(Input(kind, n), TGlyphMode::Digits);
    if (!input.Accepted) {
        state.SkipWithError("the input was rejected");
        return;
    }
    constexpr double limit = TFormsTab::TimeLimitSeconds;
    double dnf = 0, cnf = 0;
    for (auto _ : state) {
        TAnalysisWindow window(&Main());
        window.resize(700, 600);
        window.Present();
        window.Tabs->setCurrentWidget(window.Forms);
        window.FollowCalculate(input.Table, kind == 0 ? QString::fromStdString(Input(kind, n)) : QStringLiteral("вектор"));
        TFormsTab* forms = window.Forms;
        Until([&] { return Searching(forms->Mdnf); });
        TClock::time_point start = TClock::now();
        Until([&] { return !Searching(forms->Mdnf); });
        dnf = Since(start);
        start = TClock::now();
        Until([&] { return !Searching(forms->Mcnf); });
        cnf = Since(start);
        state.SetLabel(Label(kind, n, forms->Mdnf) + "; CNF" +
                       (forms->Mcnf->lblNote->text().startsWith(QStringLiteral("минимальность доказана")) ? " proven"
                                                                                                            : " not proven"));
        forms->StopSearches();
        Until([&] { return !forms->Primes->IsBusy() && !forms->Mdnf->IsBusy() && !forms->Mcnf->IsBusy(); });
    }
    state.counters["dnf_s"] = dnf;
    state.counters["cnf_s"] = cnf;
    state.counters["overrun_s"] = std::max({0.0, dnf - limit, cnf - limit});
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_WindowOverrun)
    ->ArgsProduct({{0}, {20, 21, 22, 23, 24, 25, 26}})
    ->ArgsProduct({{1}, {16, 17, 18, 19, 20, 21, 22}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A Cancel 1.5 s into the minimal DNF's search (for 14 variables, in the
// search for a cover, where one LP solve takes seconds): from the click to the
// best form so far shown.
void BM_WindowCancel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const TFunctionInput input = LoadFunction(Input(1, n), TGlyphMode::Digits);
    double answer = 0;
    bool withForm = false;
    for (auto _ : state) {
        TAnalysisWindow window(&Main());
        window.resize(700, 600);
        window.Present();
        window.Tabs->setCurrentWidget(window.Forms);
        window.FollowCalculate(input.Table, QStringLiteral("вектор"));
        TFormPanel* mdnf = window.Forms->Mdnf;
        Until([&] { return Searching(mdnf); });
        const TClock::time_point start = TClock::now();
        Until([&] { return Since(start) >= 1.5 || !Searching(mdnf); });
        if (!Searching(mdnf)) {
            state.SkipWithError("the search ended before the Cancel");
            break;
        }
        const TClock::time_point click = TClock::now();
        mdnf->btnCancel->click();
        Until([&] { return !Searching(mdnf); });
        answer = Since(click);
        withForm = mdnf->btnCopy->isEnabled() && mdnf->lblNote->text().startsWith(QStringLiteral("поиск отменён, показана"));
        window.Forms->StopSearches();
        Until([&] { return !window.Forms->Mdnf->IsBusy() && !window.Forms->Mcnf->IsBusy(); });
    }
    state.SetLabel(withForm ? "best form shown" : "no form");
    state.counters["cancel_to_form_s"] = answer;
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_WindowCancel)->DenseRange(14, 22, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
