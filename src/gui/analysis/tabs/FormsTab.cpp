#include "analysis/tabs/FormsTab.h"

#include "analysis/model/AnalysisSession.h"

#include "minimise/AbbreviatedDnf.h"
#include "minimise/CubeRows.h"
#include "jobs/BackgroundJob.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "minimise/Minimizer.h"
#include "analysis/PerfectForms.h"
#include "analysis/RussianNumber.h"
#include "minimise/PrimeImplicants.h"
#include "table/TruthTable.h"
#include "analysis/Zhegalkin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

#include <mutex>

// Shared by the GUI thread and the one search running at a time.
struct TSearchState {
    // Set when the function changes or the window goes: ends the search and
    // any writer of the primes (a preview, a Copy, a Save) at once.
    std::atomic<bool> Stop{false};
    // The running search's own flag: set with Stop, where nothing is to be shown.
    std::atomic<bool> CancelStage{false};
    // The user's Cancel of the running search: it ends as at its deadline,
    // with the best form found so far.
    std::atomic<bool> StopStage{false};

    void StopAll()
    {
        Stop.store(true);
        CancelStage.store(true);
    }
    std::mutex Lock;
    int Stage = -1;  // 0 minimal DNF, 1 minimal CNF, 2 the primes; -1 none running
    TSearchControl::TClock::time_point Started;
    TSearchProgress Progress;
};

namespace {

enum { stMdnf, stMcnf, stPrimes, stDone };

struct TSearchOutcome {
    bool Cancelled = false;  // and no form to show
    bool CancelledWithForm = false;  // the user's Cancel, and the search gave its best form so far
    bool PrimesCancelled = false;  // the user's Cancel ended the count of the primes
    TMinimalForm Form;
    std::uint64_t Primes = 0;
    bool AllPrimes = true;  // false: the count stopped at the time limit
    QString Error;
};

// Polled by the primes' count and by a primes' writer.
class TStopControl : public TSearchControl {
public:
    explicit TStopControl(const std::atomic<bool>& stop) { Cancel = &stop; }
};

QString Literals(std::int64_t count)
{
    return QString::fromUtf8(CountOf(static_cast<std::uint64_t>(count), RussianNouns::Literal).c_str());
}

QString PhaseText(const TSearchProgress& p)
{
    switch (p.Phase) {
    case TSearchPhase::Primes: return QStringLiteral("поиск простых импликант: найдено %1").arg(p.Steps);
    case TSearchPhase::Reduce: return QStringLiteral("сокращение импликантной матрицы");
    case TSearchPhase::Cover:
        return p.Best < 0 ? QStringLiteral("поиск покрытия")
                          : QStringLiteral("поиск покрытия: лучшее \u2014 %1, нижняя граница %2").arg(Literals(p.Best)).arg(p.Bound);
    case TSearchPhase::Heuristic:
        return p.Best < 0 ? QStringLiteral("эвристический поиск")
                          : QStringLiteral("эвристический поиск: лучшее \u2014 %1").arg(Literals(p.Best));
    }
    return QString();
}

TFormPanel::TWriter TermsWriter(TFormKind kind, std::vector<TCube> terms, std::vector<std::string> names)
{
    return [kind, terms = std::move(terms), names = std::move(names)](TNotation notation, TByteSink& sink) {
        TFormWriter writer(kind, notation, names, sink);
        for (const TCube& term : terms)
            writer.Term(term);
        writer.Finish();
    };
}

// The primes counted: of f, or of f ∨ d those holding a defined true row (as
// WriteAbbreviatedDnf writes them).
void CountPrimes(const TTruthTable& table, const std::vector<std::uint64_t>& dontCare,
                 const std::function<bool(const TCube&)>& visit, const TSearchControl& control)
{
    if (dontCare.empty()) {
        ForEachPrime(table.ResultWords(), table.VariableCount(), -1, visit, &control);
        return;
    }
    const int n = table.VariableCount();
    const std::vector<std::uint64_t>& words = table.ResultWords();
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    std::vector<std::uint64_t> upper(words.size()), outside(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        upper[w] = (words[w] | dontCare[w]) & used;
        outside[w] = ~(words[w] & ~dontCare[w]) & used;
    }
    ForEachPrime(upper, n, -1, [&](const TCube& prime) { return CubeInside(outside, n, prime) || visit(prime); },
                 &control);
}

void WritePrimes(const TTruthTable& table, const std::vector<std::uint64_t>& dontCare, TNotation notation,
                 TByteSink& sink, const TSearchControl& control)
{
    if (dontCare.empty())
        WriteAbbreviatedDnf(table, notation, sink, &control);
    else
        WriteAbbreviatedDnf(table, dontCare, notation, sink, &control);
}

}  // namespace

TFormsTab::TFormsTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    auto* notationLabel = new QLabel(QStringLiteral("&Запись при копировании и сохранении:"), this);
    cbNotation = new QComboBox(this);
    cbNotation->setObjectName(QStringLiteral("cbNotation"));
    cbNotation->addItem(QStringLiteral("язык Kestravin (!A&B | C)"), int(TNotation::Kestravin));
    cbNotation->addItem(QStringLiteral("Unicode (\u00ACAB \u2228 C)"), int(TNotation::Unicode));
    cbNotation->addItem(QStringLiteral("LaTeX (\\overline{A}B \\lor C)"), int(TNotation::Latex));
    notationLabel->setBuddy(cbNotation);
    cbNotation->setCurrentIndex(cbNotation->findData(int(Session().CopyNotation())));
    connect(cbNotation, &QComboBox::currentIndexChanged, this,
            [this] { Session().SetCopyNotation(static_cast<TNotation>(cbNotation->currentData().toInt())); });
    connect(&Session(), &TAnalysisSession::CopyNotationChanged, this,
            [this](TNotation notation) { cbNotation->setCurrentIndex(cbNotation->findData(int(notation))); });

    const auto notation = [this] { return Notation(); };
    auto* body = new QWidget;
    Pdnf = new TFormPanel(QStringLiteral("СДНФ"), TFormKind::Dnf, QStringLiteral("конъюнкций"), notation, body);
    Pcnf = new TFormPanel(QStringLiteral("СКНФ"), TFormKind::Cnf, QStringLiteral("дизъюнкций"), notation, body);
    Anf = new TFormPanel(QStringLiteral("Полином Жегалкина"), TFormKind::Anf, QStringLiteral("одночленов"), notation, body);
    Primes = new TFormPanel(QStringLiteral("Сокращённая ДНФ"), TFormKind::Dnf, QStringLiteral("простых импликант"), notation, body);
    Mdnf = new TFormPanel(QStringLiteral("Минимальная ДНФ"), TFormKind::Dnf, QStringLiteral("конъюнкций"), notation, body);
    Mcnf = new TFormPanel(QStringLiteral("Минимальная КНФ"), TFormKind::Cnf, QStringLiteral("дизъюнкций"), notation, body);
    Pdnf->setObjectName(QStringLiteral("Pdnf"));
    Pcnf->setObjectName(QStringLiteral("Pcnf"));
    Anf->setObjectName(QStringLiteral("Anf"));
    Primes->setObjectName(QStringLiteral("Primes"));
    Mdnf->setObjectName(QStringLiteral("Mdnf"));
    Mcnf->setObjectName(QStringLiteral("Mcnf"));
    AddFormLists();
    auto* panels = new QVBoxLayout(body);
    for (TFormPanel* panel : {Pdnf, Pcnf, Anf, Primes, Mdnf, Mcnf})
        panels->addWidget(panel, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);

    auto* top = new QHBoxLayout;
    top->addWidget(notationLabel);
    top->addWidget(cbNotation, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);

    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(100);
    connect(FProgressTimer, &QTimer::timeout, this, &TFormsTab::ShowProgress);
}

TFormsTab::~TFormsTab()
{
    if (FSearch)
        FSearch->StopAll();
}

void TFormsTab::StopSearches()
{
    if (FSearch)
        FSearch->StopAll();
    FSearch.reset();
    FProgressTimer->stop();
    StopFormLists(QString());
}

void TFormsTab::AddFormLists()
{
    const auto notation = [this] { return Notation(); };
    MdnfList = new TFormList(TFormKind::Dnf, notation, TimeLimitSeconds, Mdnf);
    McnfList = new TFormList(TFormKind::Cnf, notation, TimeLimitSeconds, Mcnf);
    MdnfList->setObjectName(QStringLiteral("MdnfList"));
    McnfList->setObjectName(QStringLiteral("McnfList"));
    Mdnf->AddSection(MdnfList);
    Mcnf->AddSection(McnfList);
}

void TFormsTab::StartFormList(int stage, const TMinimalForm* minimum, const QString& none)
{
    TFormList* list = stage == stMdnf ? MdnfList : stage == stMcnf ? McnfList : nullptr;
    if (!list)
        return;
    if (minimum)
        list->Start(FFunction->Table, *minimum, FFunction->DontCare);
    else
        list->SetUnavailable(none);
}

void TFormsTab::StopFormLists(const QString& note)
{
    for (TFormList* list : {MdnfList, McnfList})
        list->SetUnavailable(note);
}

TShownForms TFormsTab::Shown() const
{
    TShownForms shown;
    for (const TFormPanel* panel : {Pdnf, Pcnf, Anf, Primes, Mdnf, Mcnf}) {
        TShownForm form;
        form.Title = QTextDocumentFragment::fromHtml(panel->lblTitle->text()).toPlainText();
        form.Text = panel->Text->toPlainText();
        form.Note = panel->lblNote->text();
        if (form.Title.isEmpty() && form.Text.isEmpty() && form.Note.isEmpty())
            continue;
        const TFormList* list = panel == Mdnf ? MdnfList : panel == Mcnf ? McnfList : nullptr;
        if (list && !list->lblCount->text().isEmpty()) {
            form.ListCount = list->lblCount->text();
            if (list->lblNote->isVisibleTo(list))
                form.ListNote = list->lblNote->text();
            const QString forms = list->Text->toPlainText();
            if (!forms.isEmpty())
                form.List = forms.split(QLatin1Char('\n'));
        }
        shown.push_back(std::move(form));
    }
    return shown;
}

TNotation TFormsTab::Notation() const { return Session().CopyNotation(); }

void TFormsTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    const std::shared_ptr<const TTruthTable> table = function->Table;
    const TFunctionProperties& p = function->Properties;
    Pdnf->SetForm([table](TNotation notation, TByteSink& sink) { WritePerfectForm(*table, TFormKind::Dnf, notation, sink); },
                  p.TrueRows);
    Pcnf->SetForm([table](TNotation notation, TByteSink& sink) { WritePerfectForm(*table, TFormKind::Cnf, notation, sink); },
                  p.Rows - p.TrueRows);
    Anf->SetForm(
        [table](TNotation notation, TByteSink& sink) {
            TZhegalkinPolynomial(*table).Write(notation, table->VariableNames(), sink);
        },
        p.AnfMonomials);
    for (TFormPanel* panel : {Pdnf, Pcnf, Anf})
        MarkConstant(panel);
    if (function->HasDontCares())
        ShowUndefinedPerfectForms();
    StartMinimisation();
}

void TFormsTab::ShowUndefinedPerfectForms()
{
    for (TFormPanel* panel : {Pdnf, Pcnf, Anf})
        panel->SetUnavailable(QStringLiteral("строится только для полностью определённой функции, а у этой есть "
                                             "безразличные наборы («–»)"));
}

void TFormsTab::MarkConstant(TFormPanel* panel) const
{
    // The table reads 0 on the don't-cares: its status is not the forms'.
    if (FFunction->HasDontCares())
        return;
    const TFunctionStatus status = FFunction->Properties.Status;
    if (status != TFunctionStatus::Satisfiable)
        panel->ShowConstant(status == TFunctionStatus::Tautology);
}

void TFormsTab::StartMinimisation()
{
    if (FSearch)
        FSearch->StopAll();
    FSearch = std::make_shared<TSearchState>();
    const QString waiting = QStringLiteral("ждёт своей очереди");
    for (TFormPanel* panel : {Primes, Mdnf, Mcnf})
        panel->SetSearching(waiting, nullptr);
    StopFormLists(QStringLiteral("список форм — после поиска минимальной формы"));
    StartSearch(stMdnf);
}

void TFormsTab::StartSearch(int stage)
{
    const std::shared_ptr<TSearchState> state = FSearch;
    if (stage == stDone) {
        FProgressTimer->stop();
        return;
    }
    TFormPanel* panel = stage == stMdnf ? Mdnf : stage == stMcnf ? Mcnf : Primes;
    {
        std::lock_guard<std::mutex> lock(state->Lock);
        state->Stage = stage;
        state->Started = TSearchControl::TClock::now();
        state->Progress = TSearchProgress{};
    }
    state->CancelStage.store(false);
    state->StopStage.store(false);
    panel->SetSearching(QStringLiteral("идёт поиск\u2026"), [state] { state->StopStage.store(true); });
    FProgressTimer->start();

    const TAnalysedFunctionPtr function = FFunction;
    const std::shared_ptr<const TTruthTable> table = FFunction->Table;
    const std::vector<std::uint64_t> dontCare = FFunction->DontCare;
    RunInBackground<TSearchOutcome>(
        this,
        [state, stage, function, table, dontCare] {
            TSearchOutcome outcome;
            TSearchControl control;
            control.Cancel = &state->CancelStage;
            control.Stop = &state->StopStage;
            control.Deadline = state->Started + std::chrono::seconds(TimeLimitSeconds);
            control.Progress = [&](const TSearchProgress& progress) {
                std::lock_guard<std::mutex> lock(state->Lock);
                state->Progress = progress;
            };
            try {
                if (stage == stPrimes) {
                    std::uint64_t count = 0;
                    CountPrimes(*table, dontCare, [&](const TCube&) {
                        if (++count % 4096 == 0) {
                            control.CheckCancel();
                            if (control.Expired()) {
                                outcome.AllPrimes = false;
                                outcome.PrimesCancelled = control.Stopped();
                                return false;
                            }
                            control.Report({TSearchPhase::Primes, count, -1, -1});
                        }
                        return true;
                    }, control);
                    outcome.Primes = count;
                } else {
                    outcome.Form = MinimalForm(*function, stage == stMdnf, control);
                    // A search that answers a Cancel with its best form so far.
                    outcome.CancelledWithForm = state->StopStage.load() && !outcome.Form.Proven;
                }
            } catch (const ESearchCancelled&) {
                outcome.Cancelled = true;
            } catch (const std::exception& e) {
                outcome.Error = QString::fromUtf8(e.what());
            }
            return outcome;
        },
        [this, state, stage, panel, table, dontCare](const TSearchOutcome& outcome) {
            if (state != FSearch)
                return;
            if (!outcome.Error.isEmpty()) {
                panel->SetUnavailable(QStringLiteral("поиск не удался: %1").arg(outcome.Error));
                StartFormList(stage, nullptr, QString());
            } else if (outcome.Cancelled) {
                panel->SetUnavailable(QStringLiteral("поиск отменён"));
                StartFormList(stage, nullptr, QString());
            } else if (stage == stPrimes) {
                const std::shared_ptr<TSearchState> search = state;
                panel->SetForm(
                    [table, search, dontCare](TNotation notation, TByteSink& sink) {
                        const TStopControl control(search->Stop);
                        WritePrimes(*table, dontCare, notation, sink, control);
                    },
                    outcome.Primes,
                    outcome.AllPrimes         ? QString()
                    : outcome.PrimesCancelled ? QStringLiteral("подсчёт отменён: простых импликант не менее %1")
                                                    .arg(outcome.Primes)
                                              : QStringLiteral("подсчёт остановлен через %1 с: простых импликант не менее %2")
                                                    .arg(TimeLimitSeconds)
                                                    .arg(outcome.Primes),
                    !outcome.AllPrimes);
                MarkConstant(panel);
            } else {
                const TMinimalForm& form = outcome.Form;
                QString note =
                    form.Proven ? QStringLiteral("минимальность доказана (литералов: %1)").arg(form.Literals)
                                : QStringLiteral("минимальность не доказана: найдено %1, нижняя граница %2")
                                      .arg(Literals(form.Literals))
                                      .arg(form.LowerBound);
                if (outcome.CancelledWithForm)
                    note = QStringLiteral("поиск отменён, показана лучшая найденная форма; ") + note;
                const TFormKind kind = stage == stMdnf ? TFormKind::Dnf : TFormKind::Cnf;
                if (form.Perfect)
                    panel->SetForm([table, kind](TNotation notation,
                                                 TByteSink& sink) { WritePerfectForm(*table, kind, notation, sink); },
                                   form.Literals / table->VariableCount(), note);
                else
                    panel->SetForm(TermsWriter(kind, form.Terms, table->VariableNames()), form.Terms.size(), note);
                MarkConstant(panel);
                StartFormList(stage, &form, QString());
            }
            StartSearch(stage + 1);
        });
}

void TFormsTab::ShowProgress()
{
    if (!FSearch)
        return;
    TSearchState& state = *FSearch;
    int stage;
    TSearchControl::TClock::time_point started;
    TSearchProgress progress;
    {
        std::lock_guard<std::mutex> lock(state.Lock);
        stage = state.Stage;
        started = state.Started;
        progress = state.Progress;
    }
    if (stage < 0 || stage >= stDone)
        return;
    TFormPanel* panel = stage == stMdnf ? Mdnf : stage == stMcnf ? Mcnf : Primes;
    const double elapsed = std::chrono::duration<double>(TSearchControl::TClock::now() - started).count();
    const int permille = std::min(1000, static_cast<int>(elapsed * 1000 / TimeLimitSeconds));
    // Past the limit the search is finishing its step, not still searching.
    const QString time = elapsed < TimeLimitSeconds
                             ? QStringLiteral("%1 с из %2").arg(elapsed, 0, 'f', 1).arg(TimeLimitSeconds)
                             : QStringLiteral("время вышло, поиск завершается");
    panel->SetProgress(permille, QStringLiteral("%1 (%2)").arg(PhaseText(progress), time));
}
