#include "TruthTableBuilder.h"

#include <cstdio>

#include "BitSliceEvaluator.h"
#include "BitwiseParser.h"
#include "EngineText.h"

namespace {

bool IsAcceptedCharacter(unsigned char c)
{
    switch (c) {
    case ' ': case '!': case '&': case '(': case ')': case '^': case '|':
        return true;
    default:
        return c >= 'A' && c <= 'Z';
    }
}

}  // namespace

bool TTruthTableBuilder::Prepare(std::string_view expression, TCalculateResult& result, TBitwiseProgram& program,
                                 std::string& letters)
{
    // One byte per character, so i is a character position of the text.
    const std::string bytes = ToEngineBytes(expression);

    bool inSet[26] = {};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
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

    // Every character passed the check, so the text is ASCII and already the
    // engine's bytes: no second conversion.
    TBitwiseParser parser;
    try {
        parser.Evaluate(bytes);
    } catch (const EBitwiseParserError& e) {
        result.End = TCalculateResult::ceSyntaxError;
        result.Message = e.what();
        result.SelStart = e.Position;
        result.SelLength = 0;
        return false;
    }
    program = parser.Compile(bytes);
    result.End = TCalculateResult::ceTable;
    return true;
}

TCalculateResult TTruthTableBuilder::Calculate(std::string_view expression, TGlyphMode glyphs)
{
    TCalculateResult result;
    TBitwiseProgram program;
    std::string letters;
    if (!Prepare(expression, result, program, letters)) return result;
    const TBitSliceEvaluator evaluator(program, letters);
    result.Table = std::make_shared<const TTruthTable>(std::string(expression), std::move(letters), glyphs,
                                                       evaluator.Run());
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
