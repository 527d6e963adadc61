#include "analysis/RussianNumber.h"
#include "CliMinimise.h"

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <optional>
#include <string>

#include "analysis/PartialFunction.h"
#include "minimise/AbbreviatedDnf.h"
#include "minimise/CoverEnumerator.h"
#include "CliOptions.h"
#include "analysis/FormWriter.h"
#include "analysis/PerfectForms.h"
#include "analysis/ValueVector.h"
#include "minimise/Minimizer.h"
#include "minimise/PrimeImplicants.h"
#include "solutions/Solutions.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

namespace {

constexpr int kInterrupted = 130;
std::atomic<bool> Interrupted{false};

extern "C" void OnInterrupt(int) { Interrupted.store(true); }

// Ctrl+C sets the search's cancel flag while it lives.
class TInterruptGuard {
public:
    TInterruptGuard()
    {
        Interrupted.store(false);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &FPrevious);
    }
    ~TInterruptGuard() { sigaction(SIGINT, &FPrevious, nullptr); }
    TInterruptGuard(const TInterruptGuard&) = delete;
    TInterruptGuard& operator=(const TInterruptGuard&) = delete;

private:
    struct sigaction FPrevious {};
};

}  // namespace

bool IsMinimiseForm(const std::string& form)
{
    return form == "primes" || form == "mdnf" || form == "mcnf" || form == "tdnf" || form == "tcnf";
}

namespace {

TSearchControl SearchControl(double timeLimit)
{
    TSearchControl control;
    control.Cancel = &Interrupted;
    control.Deadline = TSearchControl::TClock::now() + std::chrono::duration_cast<TSearchControl::TClock::duration>(
                                                           std::chrono::duration<double>(timeLimit));
    return control;
}

void WriteTerms(const std::vector<TCube>& terms, TFormKind kind, TNotation notation, const TTruthTable& table,
                TByteSink& out)
{
    TFormWriter writer(kind, notation, table.VariableNames(), out);
    for (const TCube& term : terms) writer.Term(term);
    writer.Finish();
    out.Write("\n", 1);
}

std::string Unproven(std::int64_t literals, std::int64_t bound)
{
    return "Минимальность не доказана: найдено " + CountOf(static_cast<std::uint64_t>(literals), RussianNouns::Literal) +
           ", нижняя граница " + std::to_string(bound) + ".";
}

// --form mdnf|mcnf --all and --form tdnf|tcnf.
int WriteFormList(const TCliOptions& options, const TPartialFunction& function, TByteSink& out,
                  const std::function<void(std::string_view)>& note)
{
    const TTruthTable& table = *function.Table;
    const bool cnf = options.Form == "mcnf" || options.Form == "tcnf";
    const TCoverKind kind = options.Form[0] == 't' ? TCoverKind::Irredundant : TCoverKind::Minimal;
    const std::size_t cap = static_cast<std::size_t>(std::min<std::uint64_t>(options.MaxForms, SIZE_MAX));
    TCoverList list;
    {
        TInterruptGuard guard;
        const TSearchControl control = SearchControl(options.TimeLimit);
        try {
            list = ListForms(cnf ? TFormKind::Cnf : TFormKind::Dnf, function, kind, cap, control);
        } catch (const ESearchCancelled&) {
            return kInterrupted;
        }
    }
    if (list.TooManyPrimes) {
        note("Простых импликант больше " + std::to_string(kListedPrimes) + ": тупиковые формы не перечислить.");
        return 1;
    }
    const TFormKind formKind = cnf ? TFormKind::Cnf : TFormKind::Dnf;
    if (list.Perfect && options.MaxForms > 0) {
        WritePerfectForm(table, formKind, options.Notation, out);
        out.Write("\n", 1);
    }
    for (const std::vector<TCube>& form : list.Forms) WriteTerms(form, formKind, options.Notation, table, out);
    if (!list.Proven) {
        note(Unproven(list.Literals, list.LowerBound));
        return 0;
    }
    const std::uint64_t written = list.Perfect ? std::min<std::uint64_t>(1, options.MaxForms) : list.Forms.size();
    if (!list.Complete)
        note("Всего форм: не менее " + std::to_string(list.Count) + " (подсчёт остановлен по времени), записано: " +
             std::to_string(written) + ".");
    else if (written < list.Count)
        note("Всего форм: " + std::to_string(list.Count) + ", записано: " + std::to_string(written) + ".");
    return 0;
}

}  // namespace

namespace {

// --form primes|mdnf|mcnf|tdnf|tcnf (and --all) of a function with or without don't-cares.
int WriteFunctionForm(const TCliOptions& options, const TPartialFunction& function, TByteSink& out,
                      const std::function<void(std::string_view)>& note)
{
    const std::string& form = options.Form;
    const TNotation notation = options.Notation;
    if (form == "primes") {
        WriteAbbreviatedDnf(function, notation, out);
        out.Write("\n", 1);
        return 0;
    }
    if (options.AllForms || form == "tdnf" || form == "tcnf") return WriteFormList(options, function, out, note);
    const TFormKind kind = form == "mcnf" ? TFormKind::Cnf : TFormKind::Dnf;
    TMinimalForm result;
    {
        TInterruptGuard guard;
        const TSearchControl control = SearchControl(options.TimeLimit);
        try {
            result = MinimalForm(kind, function, control);
        } catch (const ESearchCancelled&) {
            return kInterrupted;
        }
    }
    if (result.Perfect) {
        WritePerfectForm(*function.Table, kind, notation, out);
        out.Write("\n", 1);
    } else {
        WriteTerms(result.Terms, kind, notation, *function.Table, out);
    }
    if (!result.Proven) note(Unproven(result.Literals, result.LowerBound));
    return 0;
}

}  // namespace

int WriteMinimiseForm(const TCliOptions& options, std::shared_ptr<const TTruthTable> table, TByteSink& out,
                      const std::function<void(std::string_view)>& note)
{
    return WriteFunctionForm(options, TPartialFunction{std::move(table), {}}, out, note);
}

bool TakesDontCares(const TCliOptions& options)
{
    return (options.Command == TCliOptions::ccForm && IsMinimiseForm(options.Form)) ||
           (options.Command == TCliOptions::ccSteps && TopicTakesDontCares(options.StepsTopic));
}

const char* const DontCareRefusal =
    "Не полностью определённую функцию (вектор с «-» или «*», список с d(…)) принимают только "
    "--form primes, --form mdnf и --form mcnf (и с --all), --form tdnf, --form tcnf и --steps minimise.";

int WriteDontCareForm(const TCliOptions& options, std::string_view vector, TByteSink& out,
                      const std::function<void(std::string_view)>& note,
                      const std::function<void(std::string_view)>& reject, const std::vector<std::string>* names)
{
    const bool cnf = options.Form == "mcnf" || options.Form == "tcnf";
    // The undefined rows read as the value the perfect-form fallback leaves out.
    std::vector<std::uint64_t> dontCare;
    const std::shared_ptr<const TTruthTable> table = DontCareTable(vector, cnf ? '1' : '0', names, dontCare, reject);
    if (!table) return 1;
    return WriteFunctionForm(options, TPartialFunction{table, std::move(dontCare)}, out, note);
}

std::shared_ptr<const TTruthTable> DontCareTable(std::string_view vector, char undefinedAs,
                                                 const std::vector<std::string>* names,
                                                 std::vector<std::uint64_t>& dontCare,
                                                 const std::function<void(std::string_view)>& reject)
{
    try {
        return std::make_shared<TTruthTable>(TableFromDontCareVector(vector, undefinedAs, names, dontCare));
    } catch (const EValueVectorError& e) {
        reject(e.what());
        return nullptr;
    }
}
