#include "CliLaws.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "CliOptions.h"
#include "CliSyntax.h"
#include "engine/TextbookParser.h"
#include "minimise/SearchControl.h"
#include "solutions/LawSteps.h"
#include "solutions/SolutionWriter.h"
#include "table/ByteSink.h"
#include "table/TruthTableBuilder.h"

namespace {

const char* const kFormulaOnly =
    "Равносильные преобразования применяются к формуле: вектор значений и список наборов законами не "
    "преобразуют (их СДНФ и СКНФ даёт --steps pdnf и --steps pcnf).";

// Whether the reading («(A ∧ 0) ∨ B») holds a constant: a 0 or 1 that opens
// no name's index, standing after a blank, a bracket or ¬.
bool ReadingHasConstant(const std::string& reading)
{
    for (std::size_t i = 0; i < reading.size(); ++i) {
        if (reading[i] != '0' && reading[i] != '1') continue;
        const bool opens = i == 0 || reading[i - 1] == ' ' || reading[i - 1] == '(' ||
                           (i >= 2 && reading.compare(i - 2, 2, "¬") == 0);
        const bool ends = i + 1 == reading.size() || reading[i + 1] == ' ' || reading[i + 1] == ')';
        if (opens && ends) return true;
    }
    return false;
}

// The formula from the same code the table was built from: the program's
// PushVar reads a letter (its column among the table's letters), the
// textbook's its variable's column.
bool ReadFormula(const std::string& operand, const TCliOptions& options, TLawFunction& read,
                 const std::function<void(std::string_view)>& reject)
{
    TBitwiseProgram program;
    std::vector<int> columns;
    if (IsTextbookSyntax(options.Syntax)) {
        TTextbookFunction function = ParseTextbook(operand, TextbookOptionsOf(options.Syntax));
        if (function.Kind != TTextbookKind::Formula) {
            reject(kFormulaOnly);
            return false;
        }
        read.FoldedConstants = ReadingHasConstant(function.Reading);
        // Folded whole, the formula is its constant, not the x ⊕ x its code computes it by.
        if (function.Constant >= 0) {
            read.Formula = TLawFormula::Constant(function.Constant != 0);
            return true;
        }
        program = std::move(function.Program);
        for (std::size_t j = 0; j < function.Variables.size(); ++j) columns.push_back(static_cast<int>(j));
    } else {
        TCalculateResult result;
        std::string letters;
        if (!TTruthTableBuilder::Prepare(operand, result, program, letters)) {
            reject(result.Message);
            return false;
        }
        columns.assign(26, 0);
        for (std::size_t j = 0; j < letters.size(); ++j) columns[letters[j] - 'A'] = static_cast<int>(j);
    }
    try {
        read.Formula = LawFormulaFromProgram(program, columns);
    } catch (const std::invalid_argument&) {
        reject("Эту формулу законы алгебры логики не разбирают: в ней есть не только переменные, ¬ и операции.");
        return false;
    }
    return true;
}

}  // namespace

int RunLawsCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject)
{
    std::vector<TLawFunction> functions;
    for (const std::string& operand : options.Operands) {
        const TFunctionInput input = LoadFunction(operand, options.Syntax, TGlyphMode::Digits);
        if (!input.Accepted) {
            reject(input.Message);
            return 1;
        }
        if (input.IsVector) {
            reject(kFormulaOnly);
            return 1;
        }
        TLawFunction function{{input.Table, operand}, {}, false};
        if (!ReadFormula(operand, options, function, reject)) return 1;
        functions.push_back(std::move(function));
    }
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + std::chrono::seconds(10);
    const TLawWorking working = functions.size() == 2 ? LawEquivalenceSteps(functions[0], functions[1])
                                                      : LawSteps(functions[0], options.LawGoal, control);
    const std::string text = options.StepsJson
                                 ? LawWorkingJson(working) + "\n"
                                 : WriteSolutions({working.Solution}, options.StepsFormat, options.StepsNotation);
    out.Write(text.data(), text.size());
    return 0;
}
