#include "CliSteps.h"

#include <chrono>
#include <vector>

#include "CliConsequence.h"
#include "CliMinimise.h"
#include "CliOptions.h"
#include "CliSyntax.h"
#include "analysis/FunctionInput.h"
#include "minimise/SearchControl.h"
#include "solutions/Report.h"
#include "solutions/SolutionWriter.h"
#include "solutions/Solutions.h"
#include "solutions/SystemSteps.h"
#include "table/SystemCount.h"
#include "analysis/Notation.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

namespace {

// The working names the variables as the formula does; the program's language
// has one-letter names only, so there x1 is refused as --form refuses it.
bool NamesWritable(const TCliOptions& options, const TTruthTable& table,
                   const std::function<void(std::string_view)>& reject)
{
    if (options.StepsNotation != TStepNotation::Kestravin) return true;
    const std::string unwritable = NameTheNotationRefuses(TNotation::Kestravin, table.VariableNames());
    if (unwritable.empty()) return true;
    reject("Имя переменной " + unwritable + " не записывается на языке Kestravin: там имя — одна буква. "
           "Выберите --notation textbook или unicode.");
    return false;
}

}  // namespace

int RunStepsCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject)
{
    if (options.SystemSteps) {
        const std::string& operand = options.Operands.front();
        TTextbookFunction system;
        try {
            system = ParseTextbook(operand, TextbookOptionsOf(options.Syntax, SystemMaxVariables));
        } catch (const ETextbookError& e) {
            reject(e.what());
            return 1;
        }
        if (system.Kind != TTextbookKind::Formula) {
            reject("--steps system решает систему уравнений или формулу, а не список номеров или вектор значений.");
            return 1;
        }
        std::string text;
        try {
            text = WriteSolutions({SystemSteps(system, operand)}, options.StepsFormat, options.StepsNotation);
        } catch (const std::length_error&) {
            reject(DiagramTooLarge);
            return 1;
        }
        out.Write(text.data(), text.size());
        return 0;
    }
    std::vector<TStepFunction> functions;
    if (options.StepsTopic == TSolutionTopic::Consequence &&
        !LoadConsequence(options.Operands.front(), options.Syntax, functions, reject))
        return 1;
    for (const std::string& operand : options.Operands) {
        if (options.StepsTopic == TSolutionTopic::Consequence) break;
        const TFunctionInput input = options.StepsTopic == TSolutionTopic::Post ||
                                             options.StepsTopic == TSolutionTopic::Superposition
                                         ? LoadSystemMember(operand, options.Syntax, TGlyphMode::Digits)
                                         : LoadFunction(operand, options.Syntax, TGlyphMode::Digits, nullptr,
                                                        options.StepsTopic == TSolutionTopic::Dual);
        if (!input.Accepted) {
            reject(input.Message);
            return 1;
        }
        if (!NamesWritable(options, *input.Table, reject)) return 1;
        functions.push_back({input.Table, operand, {}, input.Program});
    }
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + std::chrono::duration_cast<TSearchControl::TClock::duration>(
                                                            std::chrono::duration<double>(options.TimeLimit));
    const std::vector<TSolution> solutions = SolveTopic(options.StepsTopic, functions, control, options.Basis);
    const std::string text = WriteSolutions(solutions, options.StepsFormat, options.StepsNotation,
                                            options.StepsTopic == TSolutionTopic::Minimise
                                                ? "Минимизация: ДНФ и КНФ"
                                                : std::string());
    out.Write(text.data(), text.size());
    return 0;
}

int RunReportCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject)
{
    const std::string& operand = options.Operands.front();
    const TFunctionInput input = LoadFunction(operand, options.Syntax, TGlyphMode::Digits);
    if (!input.Accepted) {
        reject(input.Message);
        return 1;
    }
    if (!NamesWritable(options, *input.Table, reject)) return 1;
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + std::chrono::duration_cast<TSearchControl::TClock::duration>(
                                                            std::chrono::duration<double>(options.TimeLimit));
    TReportInput report;
    report.Function = {input.Table, operand};
    report.Syntax = options.Syntax;
    const std::string text = WriteSolutions(ComposeReport(report, control), options.StepsFormat,
                                            options.StepsNotation, "Отчёт: анализ функции");
    out.Write(text.data(), text.size());
    return 0;
}

int RunDontCareSteps(const TCliOptions& options, std::string_view vector, const std::string& input, TByteSink& out,
                     const std::function<void(std::string_view)>& reject, const std::vector<std::string>* names)
{
    TStepFunction function;
    function.Input = input;
    function.Table = DontCareTable(vector, '0', names, function.DontCare, reject);
    if (!function.Table || !NamesWritable(options, *function.Table, reject)) return 1;
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + std::chrono::duration_cast<TSearchControl::TClock::duration>(
                                                            std::chrono::duration<double>(options.TimeLimit));
    const std::string text =
        WriteSolutions(SolveTopic(options.StepsTopic, {function}, control), options.StepsFormat, options.StepsNotation,
                       "Минимизация: ДНФ и КНФ");
    out.Write(text.data(), text.size());
    return 0;
}
