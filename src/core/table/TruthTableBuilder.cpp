#include "table/TruthTableBuilder.h"

#include <algorithm>
#include <cstdio>

#include "table/BitSliceEvaluator.h"
#include "engine/BitwiseParser.h"
#include "engine/EngineText.h"
#include "engine/ExpressionCheck.h"
#include "engine/TextbookParser.h"

namespace {

// The result column into words, reporting to progress when given; false when cancelled.
bool RunColumn(const TBitSliceEvaluator& evaluator, TCalculateProgress* progress, std::vector<std::uint64_t>& words)
{
    if (!progress) {
        words = evaluator.Run();
        return true;
    }
    progress->TotalWords = evaluator.WordCount();
    words.resize(evaluator.WordCount());
    return evaluator.Run(words.data(), progress->Cancel, progress->DoneWords);
}

bool IsAcceptedCharacter(unsigned char c) { return IsCalculateCharacter(c); }

}  // namespace

bool TTruthTableBuilder::Prepare(std::string_view expression, TCalculateResult& result, TBitwiseProgram& program,
                                 std::string& letters)
{
    // Every accepted character is ASCII, so up to the first refused byte a
    // byte is a character and i a character position of the text; the text
    // needs no conversion to the engine's bytes (no copy of a long one).
    bool inSet[26] = {};
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(expression[i]);
        if (!IsAcceptedCharacter(c)) {
            char message[96];
            std::snprintf(message, sizeof message, "Недопустимый символ в позиции %d.", static_cast<int>(i + 1));
            result.End = TCalculateResult::ceRejectedCharacter;
            result.Message = message;
            result.SelStart = static_cast<int>(i);
            result.SelLength = 1;
            return false;
        }
        if (c >= 'A' && c <= 'Z') inSet[c - 'A'] = true;
    }

    letters.clear();
    for (int k = 0; k < 26; ++k)
        if (inSet[k]) letters += static_cast<char>('A' + k);

    // One parse: Compile raises exactly what the pre-check's Evaluate would.
    TBitwiseParser parser;
    try {
        program = parser.Compile(expression);
    } catch (const EBitwiseParserError& e) {
        result.End = TCalculateResult::ceSyntaxError;
        result.Message = e.what();
        result.SelStart = e.Position;
        result.SelLength = 0;
        return false;
    }
    result.End = TCalculateResult::ceTable;
    return true;
}

TCalculateResult TTruthTableBuilder::Calculate(std::string_view expression, TGlyphMode glyphs,
                                               TCalculateProgress* progress, bool keepProgram)
{
    TCalculateResult result;
    TBitwiseProgram program;
    std::string letters;
    if (!Prepare(expression, result, program, letters)) return result;
    std::vector<std::uint64_t> words;
    if (!RunColumn(TBitSliceEvaluator(program, letters), progress, words)) {
        result.End = TCalculateResult::ceCancelled;
        return result;
    }
    result.Table =
        std::make_shared<const TTruthTable>(std::string(expression), std::move(letters), glyphs, std::move(words));
    if (keepProgram) result.Program = std::make_shared<const TBitwiseProgram>(std::move(program));
    return result;
}

TCalculateResult TTruthTableBuilder::CalculateTextbook(std::string_view text, TGlyphMode glyphs,
                                                       TCalculateProgress* progress, const TTextbookOptions& options,
                                                       bool keepProgram)
{
    TCalculateResult result;
    TTextbookFunction function;
    try {
        function = ParseTextbook(text, options);
    } catch (const ETextbookError& e) {
        if (const auto* constant = dynamic_cast<const ETextbookConstant*>(&e)) result.Constant = constant->Value;
        result.End = TCalculateResult::ceSyntaxError;
        result.Message = e.what();
        result.SelStart = e.Position;
        return result;
    }
    if (!function.DontCares.empty()) {
        result.End = TCalculateResult::ceSyntaxError;
        result.Message = "Безразличные наборы здесь не принимаются: задайте значение функции на каждом наборе.";
        result.SelStart = static_cast<int>(CharacterCount(text));
        return result;
    }
    const int n = static_cast<int>(function.Variables.size());
    std::string letters;
    for (int j = 0; j < n; ++j) letters += static_cast<char>('A' + j);
    std::vector<std::uint64_t> words;
    std::string header(text);
    if (function.Kind == TTextbookKind::Formula) {
        if (!RunColumn(TBitSliceEvaluator(function.Program, letters), progress, words)) {
            result.End = TCalculateResult::ceCancelled;
            return result;
        }
        result.Reading = std::move(function.Reading);
        // Folded whole, the formula is its constant, not the x ⊕ x its column is computed by.
        if (keepProgram && function.Constant >= 0) {
            TBitwiseProgram constant;
            constant.Code = {TInstruction{TOpCode::PushConst, function.Constant}};
            constant.MaxDepth = 1;
            result.Program = std::make_shared<const TBitwiseProgram>(std::move(constant));
        } else if (keepProgram) {
            result.Program = std::make_shared<const TBitwiseProgram>(std::move(function.Program));
        }
    } else {
        const std::string digits = TextbookDigits(function);
        words.assign(n <= 6 ? 1 : std::size_t{1} << (n - 6), 0);
        for (std::size_t i = 0; i < digits.size(); ++i)
            if (digits[i] == '1') words[i / 64] |= std::uint64_t{1} << (i % 64);
        header = function.FunctionName.empty() ? "f" : function.FunctionName;
    }
    result.Table = std::make_shared<const TTruthTable>(std::move(header), std::move(letters),
                                                       std::move(function.Variables), glyphs, std::move(words));
    return result;
}

TCountResult TTruthTableBuilder::Count(std::string_view expression)
{
    TCountResult count;
    TBitwiseProgram program;
    std::string letters;
    if (!Prepare(expression, count.Result, program, letters)) return count;
    count.TrueRows = TBitSliceEvaluator(program, letters).Count();
    return count;
}

TCountResult TTruthTableBuilder::CountReleasingText(std::string& expression)
{
    TCountResult count;
    TBitwiseProgram program;
    std::string letters;
    if (!Prepare(expression, count.Result, program, letters)) return count;
    std::string().swap(expression);
    count.TrueRows = TBitSliceEvaluator(program, letters).Count();
    return count;
}

double TTruthTableBuilder::EstimatedSeconds(std::string_view expression)
{
    // Rates measured with the benchmarks on the README's machine, rounded down:
    // the check, pre-check and compile of the text about 15 million characters
    // a second; the table about 4 * 10^11 rows times operators a second.
    constexpr double kCharactersPerSecond = 15e6;
    constexpr double kRowOperatorsPerSecond = 4e11;
    bool inSet[26] = {};
    double operators = 0;
    int letters = 0;
    for (const char c : expression) {
        if (c == '&' || c == '^' || c == '|') {
            ++operators;
        } else if (c >= 'A' && c <= 'Z' && !inSet[c - 'A']) {
            inSet[c - 'A'] = true;
            ++letters;
        }
    }
    const double rows = static_cast<double>(std::uint64_t{1} << letters);
    return static_cast<double>(expression.size()) / kCharactersPerSecond +
           std::max(1.0, operators) * rows / kRowOperatorsPerSecond;
}
