#include "table/SystemCount.h"

#include <algorithm>
#include <stdexcept>

#include "engine/EngineText.h"
#include "table/BitSliceEvaluator.h"

namespace {

// Where a table is the other way, the diagram gives up early: 2 million nodes, 40 MB.
constexpr int kNodesBeforeTable = 2000000;
constexpr int kTableVariables = 26;

std::uint64_t TableCount(const TTextbookFunction& function)
{
    std::string letters;
    for (std::size_t j = 0; j < function.Variables.size(); ++j) letters += static_cast<char>('A' + j);
    return TBitSliceEvaluator(function.Program, letters).Count();
}

}  // namespace

const char* const DiagramTooLarge =
    "Система слишком сложна для точного подсчёта: её диаграмма решений выросла больше 20 миллионов узлов. "
    "Таблица истинности считает формулы до 26 переменных.";

TSolutionCount CountSolutions(const TTextbookFunction& function)
{
    const int n = static_cast<int>(function.Variables.size());
    if (function.Kind != TTextbookKind::Formula) {
        const std::string digits = TextbookDigits(function);
        return static_cast<TSolutionCount>(std::count(digits.begin(), digits.end(), '1'));
    }
    // A lone formula a table holds is counted on its column, as it always was.
    if (function.Equations == 0 && n <= kTableVariables) return TableCount(function);
    try {
        return TBddEvaluator(function.Program, n, function.FirstUse,
                             n <= kTableVariables ? kNodesBeforeTable : TBddEvaluator::DefaultMaxNodes)
            .Count();
    } catch (const std::length_error&) {
        if (n > kTableVariables) throw;
    }
    return TableCount(function);
}

TSystemCount CountSystem(std::string_view text, TTextbookOptions options)
{
    TSystemCount result;
    options.MaxVariables = SystemMaxVariables;
    try {
        result.Function = ParseTextbook(text, options);
    } catch (const ETextbookError& e) {
        result.Message = e.what();
        result.SelStart = e.Position;
        return result;
    }
    try {
        result.Solutions = CountSolutions(result.Function);
    } catch (const std::length_error&) {
        result.Message = DiagramTooLarge;
        result.SelStart = static_cast<int>(CharacterCount(text));
        return result;
    }
    result.Accepted = true;
    return result;
}
