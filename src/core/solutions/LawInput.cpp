#include "solutions/LawInput.h"

#include <stdexcept>
#include <vector>

#include "engine/TextbookParser.h"
#include "table/TruthTableBuilder.h"

const char* const LawFormulaOnly =
    "Равносильные преобразования применяются к формуле: вектор значений и список наборов законами не "
    "преобразуют (их СДНФ и СКНФ даёт --steps pdnf и --steps pcnf).";

namespace {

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

}  // namespace

TLawInput ReadLawFunction(const std::string& text, TInputSyntax syntax)
{
    TLawInput read;
    const TFunctionInput input = LoadFunction(text, syntax, TGlyphMode::Digits);
    if (!input.Accepted) {
        read.Message = input.Message;
        read.SelStart = input.SelStart;
        read.SelLength = input.SelLength;
        return read;
    }
    if (input.IsVector) {
        read.Message = LawFormulaOnly;
        return read;
    }
    read.Function.Function = {input.Table, text};
    // The formula from the same code the table was built from: the program's
    // PushVar reads a letter (its column among the table's letters), the
    // textbook's its variable's column.
    TBitwiseProgram program;
    std::vector<int> columns;
    if (IsTextbookSyntax(syntax)) {
        TTextbookFunction function = ParseTextbook(text, TextbookOptionsOf(syntax));
        if (function.Kind != TTextbookKind::Formula) {
            read.Message = LawFormulaOnly;
            return read;
        }
        read.Function.FoldedConstants = ReadingHasConstant(function.Reading);
        // Folded whole, the formula is its constant, not the x ⊕ x its code computes it by.
        if (function.Constant >= 0) {
            read.Function.Formula = TLawFormula::Constant(function.Constant != 0);
            read.Accepted = true;
            return read;
        }
        program = std::move(function.Program);
        for (std::size_t j = 0; j < function.Variables.size(); ++j) columns.push_back(static_cast<int>(j));
    } else {
        TCalculateResult result;
        std::string letters;
        TTruthTableBuilder::Prepare(text, result, program, letters);
        columns.assign(26, 0);
        for (std::size_t j = 0; j < letters.size(); ++j) columns[letters[j] - 'A'] = static_cast<int>(j);
    }
    try {
        read.Function.Formula = LawFormulaFromProgram(program, columns);
    } catch (const std::invalid_argument&) {
        read.Message = "Эту формулу законы алгебры логики не разбирают: в ней есть не только переменные, ¬ и операции.";
        return read;
    }
    read.Accepted = true;
    return read;
}
