/*
 * Runs the «Формы» page: six TFormPanel views (the perfect DNF and CNF, the Zhegalkin polynomial,
 * the abbreviated DNF with its count of prime implicants, and the minimal DNF and CNF), with a
 * list of all minimal forms under each minimal panel. The perfect forms and the polynomial are
 * given their writers at once. The primes and the minimal forms come from the session's
 * TFormSearches, which runs one stage at a time in the background and signals StageStarted and
 * StageEnded, handled by ShowSearching and ShowOutcome. A 100 ms timer polls the running stage for
 * ShowProgress. Each panel is given a writer lambda rather than text, called with the session's
 * notation at the moment of a copy or save.
 */
#include "analysis/tabs/FormsTab.h"

#include "analysis/model/AnalysisSession.h"
#include "analysis/model/FormSearches.h"

#include "minimise/AbbreviatedDnf.h"
#include "jobs/BackgroundJob.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "minimise/Minimizer.h"
#include "analysis/PerfectForms.h"
#include "analysis/RussianNumber.h"
#include "table/TruthTable.h"
#include "analysis/Zhegalkin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Local names for the stages, so that the stage numbers carried by signals and outcomes read
// without the class prefix.
enum { stMdnf = TFormSearches::stMdnf, stMcnf = TFormSearches::stMcnf, stPrimes = TFormSearches::stPrimes, stDone = TFormSearches::stDone };

// Polled by the primes' count and by a primes' writer.
class TStopControl : public TSearchControl {
public:
    // Points the base class's cancel flag at the shared Stop, so a writer of the primes ends once
    // the function changes or the window goes. The flag must outlive the control; in ShowOutcome's
    // writer the captured TSearchState keeps it alive.
    explicit TStopControl(const std::atomic<bool>& stop) { Cancel = &stop; }
};

QString Literals(std::int64_t count)
{
    // PhaseText calls this only after checking that Best is not negative, since the cast to
    // unsigned would turn -1 into a huge count.
    return QString::fromUtf8(CountOf(static_cast<std::uint64_t>(count), RussianNouns::Literal).c_str());
}

QString PhaseText(const TSearchProgress& p)
{
    switch (p.Phase) {
    case TSearchPhase::Primes: return QStringLiteral("поиск простых импликант: найдено %1").arg(p.Steps);
    case TSearchPhase::Reduce: return QStringLiteral("сокращение импликантной матрицы");
    case TSearchPhase::Cover:
        // A Best below 0 means no cover has been found yet, so neither a best count nor a bound is
        // shown.
        return p.Best < 0 ? QStringLiteral("поиск покрытия")
                          : QStringLiteral("поиск покрытия: лучшее \u2014 %1, нижняя граница %2").arg(Literals(p.Best)).arg(p.Bound);
    case TSearchPhase::Heuristic:
        return p.Best < 0 ? QStringLiteral("эвристический поиск")
                          : QStringLiteral("эвристический поиск: лучшее \u2014 %1").arg(Literals(p.Best));
    }
    // Reached only for a phase value outside the four cases above; it gives an empty text.
    return QString();
}

TFormPanel::TWriter TermsWriter(TFormKind kind, std::vector<TCube> terms, std::vector<std::string> names)
{
    // The terms and names are moved into the lambda, so the writer owns its copy, independent of
    // the outcome it was taken from.
    return [kind, terms = std::move(terms), names = std::move(names)](TNotation notation, TByteSink& sink) {
        TFormWriter writer(kind, notation, names, sink);
        for (const TCube& term : terms)
            writer.Term(term);
        writer.Finish();
    };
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
    cbNotation->addItem(QStringLiteral("учебная запись (x\u0304\u2081x\u2082 \u2228 x\u2083)"), int(TNotation::Textbook));
    notationLabel->setBuddy(cbNotation);
    // Starts at the session's notation. The two connections keep the combo and the session in step
    // both ways; setting the index it already has does not emit currentIndexChanged, so they do
    // not loop.
    cbNotation->setCurrentIndex(cbNotation->findData(int(Session().CopyNotation())));
    connect(cbNotation, &QComboBox::currentIndexChanged, this,
            [this] { Session().SetCopyNotation(static_cast<TNotation>(cbNotation->currentData().toInt())); });
    connect(&Session(), &TAnalysisSession::CopyNotationChanged, this,
            [this](TNotation notation) { cbNotation->setCurrentIndex(cbNotation->findData(int(notation))); });

    // Read at call time, so every panel writes in whatever notation is chosen when it copies or
    // saves.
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
    // Ten progress refreshes a second while a stage runs.
    FProgressTimer->setInterval(100);
    connect(FProgressTimer, &QTimer::timeout, this, &TFormsTab::ShowProgress);
    connect(&Session().Searches(), &TFormSearches::StageStarted, this, &TFormsTab::ShowSearching);
    connect(&Session().Searches(), &TFormSearches::StageEnded, this, &TFormsTab::ShowOutcome);
}

TFormsTab::~TFormsTab() = default;

void TFormsTab::StopSearches()
{
    // Stop forgets what ended, so the next StartMinimisation begins the searches again; the lists
    // are emptied with no note.
    Session().Searches().Stop();
    FProgressTimer->stop();
    StopFormLists(QString());
}

void TFormsTab::AddFormLists()
{
    const auto notation = [this] { return Notation(); };
    // Each list is given the search time limit and is placed inside its minimal panel as an extra
    // section.
    MdnfList = new TFormList(TFormKind::Dnf, notation, TimeLimitSeconds, Mdnf);
    McnfList = new TFormList(TFormKind::Cnf, notation, TimeLimitSeconds, Mcnf);
    MdnfList->setObjectName(QStringLiteral("MdnfList"));
    McnfList->setObjectName(QStringLiteral("McnfList"));
    Mdnf->AddSection(MdnfList);
    Mcnf->AddSection(McnfList);
}

void TFormsTab::StartFormList(int stage, const TMinimalForm* minimum, const QString& none)
{
    // Only the two minimal stages have lists; for the primes stage nothing is done.
    TFormList* list = stage == stMdnf ? MdnfList : stage == stMcnf ? McnfList : nullptr;
    if (!list)
        return;
    // With no minimum (the search failed or was cancelled) the list shows the caller's reason
    // instead.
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

TNotation TFormsTab::Notation() const { return Session().CopyNotation(); }

void TFormsTab::OfferNotations()
{
    // The program's language names its variables A…Z: x₁ written there would not read back.
    const bool letters = FFunction->Table->NamedByLetters();
    // The combo's default model is a QStandardItemModel, which is what lets a single item be
    // disabled.
    auto* items = qobject_cast<QStandardItemModel*>(cbNotation->model());
    QStandardItem* kestravin = items->item(cbNotation->findData(int(TNotation::Kestravin)));
    kestravin->setEnabled(letters);
    kestravin->setToolTip(letters ? QString()
                                  : QStringLiteral("Язык Kestravin называет переменные буквами A\u2026Z и не прочтёт "
                                                   "имена этой функции: выберите учебную запись, её читает учебный "
                                                   "синтаксис."));
    // Moving the session off that notation also moves the combo, through the CopyNotationChanged
    // connection.
    if (!letters && Notation() == TNotation::Kestravin)
        Session().SetCopyNotation(TNotation::Textbook);
}

void TFormsTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    OfferNotations();
    const std::shared_ptr<const TTruthTable> table = function->Table;
    const TFunctionProperties& p = function->Properties;
    // The writers capture the table by shared pointer, so a panel can still write after FFunction
    // moves on. The counts are the rows each perfect form has a term for: over 3 variables with 5
    // true rows, the СДНФ has 5 conjunctions and the СКНФ 8 - 5 = 3 disjunctions.
    Pdnf->SetForm([table](TNotation notation, TByteSink& sink) { WritePerfectForm(*table, TFormKind::Dnf, notation, sink); },
                  p.TrueRows);
    Pcnf->SetForm([table](TNotation notation, TByteSink& sink) { WritePerfectForm(*table, TFormKind::Cnf, notation, sink); },
                  p.Rows - p.TrueRows);
    Anf->SetForm(
        [table](TNotation notation, TByteSink& sink) {
            TZhegalkinPolynomial(*table).Write(notation, table->VariableNames(), sink);
        },
        p.AnfMonomials);
    // A perfect form of a constant is that constant only when it has no term:
    // the СКНФ of 0 is every clause, the СДНФ of 1 every product.
    if (p.Status == TFunctionStatus::Contradiction)
        MarkConstant(Pdnf);
    if (p.Status == TFunctionStatus::Tautology)
        MarkConstant(Pcnf);
    // The polynomial of a constant is that constant, so Anf needs no status check here;
    // MarkConstant itself leaves a non-constant function alone.
    MarkConstant(Anf);
    // With don't-cares, the three perfect panels are made unavailable after their writers were
    // set.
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
    // Satisfiable means the function is neither constant; otherwise ShowConstant gets true for a
    // tautology and false for a contradiction.
    if (status != TFunctionStatus::Satisfiable)
        panel->ShowConstant(status == TFunctionStatus::Tautology);
}

void TFormsTab::StartMinimisation()
{
    const QString waiting = QStringLiteral("ждёт своей очереди");
    // Each searched panel starts as waiting, with no cancel action; stages that have ended or are
    // running overwrite that below.
    for (TFormPanel* panel : {Primes, Mdnf, Mcnf})
        panel->SetSearching(waiting, nullptr);
    StopFormLists(QStringLiteral("список форм — после поиска минимальной формы"));
    // Searches another reader began for this function go on; what they found is shown at once.
    TFormSearches& searches = Session().Searches();
    // Start leaves running or finished searches for this same function as they are.
    searches.Start(FFunction);
    // The stages before the next one to run have ended. With the MDNF done and the MCNF running,
    // stMdnf's outcome is shown here and stMcnf gets the searching state just below.
    for (int stage = stMdnf; stage < stDone; ++stage)
        if (searches.Ended(stage))
            ShowOutcome(stage);
    const int running = searches.Running();
    if (running >= 0)
        ShowSearching(running);
}

void TFormsTab::ShowSearching(int stage)
{
    // Signals from searches of another function, or arriving before any function is shown, are
    // ignored.
    if (Session().Searches().Function() != FFunction || !FFunction)
        return;
    TFormPanel* panel = stage == stMdnf ? Mdnf : stage == stMcnf ? Mcnf : Primes;
    TFormSearches* searches = &Session().Searches();
    // The panel's cancel calls StopCurrent: the stage ends as at its deadline, keeping its best
    // form so far.
    panel->SetSearching(QStringLiteral("идёт поиск\u2026"), [searches] { searches->StopCurrent(); });
    FProgressTimer->start();
}

void TFormsTab::ShowOutcome(int stage)
{
    const TFormSearches& searches = Session().Searches();
    if (searches.Function() != FFunction || !FFunction)
        return;
    // The timer is stopped only when nothing runs, since the next stage may already have begun.
    if (searches.Running() < 0)
        FProgressTimer->stop();
    const TSearchOutcome& outcome = searches.Outcome(stage);
    TFormPanel* panel = stage == stMdnf ? Mdnf : stage == stMcnf ? Mcnf : Primes;
    const std::shared_ptr<const TTruthTable> table = FFunction->Table;

    // The order matters: an error or a cancel with nothing to show wins over the stage's own
    // display, and both leave the list without a reason.
    if (!outcome.Error.isEmpty()) {
        panel->SetUnavailable(QStringLiteral("поиск не удался: %1").arg(outcome.Error));
        StartFormList(stage, nullptr, QString());
    } else if (outcome.Cancelled) {
        panel->SetUnavailable(QStringLiteral("поиск отменён"));
        StartFormList(stage, nullptr, QString());
    } else if (stage == stPrimes) {
        const std::shared_ptr<TSearchState> search = Session().Searches().State();
        panel->SetForm(
            [function = FFunction->Partial(), search](TNotation notation, TByteSink& sink) {
                const TStopControl control(search->Stop);
                WriteAbbreviatedDnf(function, notation, sink, &control);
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
        // Example: a form of 9 literals against a lower bound of 7 is noted as not proven, with
        // both numbers, until the search proves it.
        QString note =
            form.Proven ? QStringLiteral("минимальность доказана (литералов: %1)").arg(form.Literals)
                        : QStringLiteral("минимальность не доказана: найдено %1, нижняя граница %2")
                              .arg(Literals(form.Literals))
                              .arg(form.LowerBound);
        if (outcome.CancelledWithForm)
            note = QStringLiteral("поиск отменён, показана лучшая найденная форма; ") + note;
        const TFormKind kind = stage == stMdnf ? TFormKind::Dnf : TFormKind::Cnf;
        // A perfect minimal form is written from the table itself, not from its terms. Each of its
        // terms holds every variable, so Literals / VariableCount is the number of terms: 12
        // literals over 3 variables make 4 terms.
        if (form.Perfect)
            panel->SetForm([table, kind](TNotation notation,
                                         TByteSink& sink) { WritePerfectForm(*table, kind, notation, sink); },
                           form.Literals / table->VariableCount(), note);
        else
            panel->SetForm(TermsWriter(kind, form.Terms, table->VariableNames()), form.Terms.size(), note);
        MarkConstant(panel);
        // The list of all minimal forms starts from the form just shown.
        StartFormList(stage, &form, QString());
    }
}

void TFormsTab::ShowProgress()
{
    TSearchProgress progress;
    double elapsed = 0;
    const int stage = Session().Searches().Running(&progress, &elapsed);
    // Nothing to show between stages, or while another function's search runs.
    if (stage < 0 || Session().Searches().Function() != FFunction)
        return;
    TFormPanel* panel = stage == stMdnf ? Mdnf : stage == stMcnf ? Mcnf : Primes;
    // The share of the time limit used, in thousandths, capped at 1000: 2.5 s of 10 gives 250, and
    // 11 s gives 1000.
    const int permille = std::min(1000, static_cast<int>(elapsed * 1000 / TimeLimitSeconds));
    // Past the limit the search is finishing its step, not still searching.
    const QString time = elapsed < TimeLimitSeconds
                             ? QStringLiteral("%1 с из %2 с").arg(QLocale(QLocale::Russian).toString(elapsed, 'f', 1)).arg(TimeLimitSeconds)
                             : QStringLiteral("время вышло, поиск завершается");
    panel->SetProgress(permille, QStringLiteral("%1 (%2)").arg(PhaseText(progress), time));
}
