#include "analysis/FunctionInput.h"

#include <string>

#include "table/TruthTableBuilder.h"
#include "analysis/ValueVector.h"
#include "engine/EngineText.h"

namespace {

bool IsVectorCharacter(char c) { return c == '0' || c == '1' || c == ' ' || c == '(' || c == ')'; }

// An input whose first character other than a space or a parenthesis is a
// digit is meant as a vector (no expression starts with one); its first
// character that no vector holds, counted in characters from 0, or -1.
int VectorFault(std::string_view input)
{
    const std::size_t first = input.find_first_not_of(" (");
    if (first == std::string_view::npos || input[first] < '0' || input[first] > '9')
        return -1;
    int characters = 0;
    for (const char c : input) {
        if (!IsVectorCharacter(c))
            return characters;
        // Continuation bytes of UTF-8 do not start a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    return -1;
}

}  // namespace

bool IsConstantMember(std::string_view input, bool& value)
{
    int digits = 0;
    for (const char c : input) {
        if (c == '0' || c == '1') {
            value = c == '1';
            ++digits;
        } else if (c != ' ' && c != '(' && c != ')') {
            return false;
        }
    }
    return digits == 1;
}

std::shared_ptr<const TTruthTable> ConstantTable(bool value, TGlyphMode glyphs)
{
    return std::make_shared<const TTruthTable>(value ? "1" : "0", std::string(), glyphs,
                                               std::vector<std::uint64_t>{value ? 1u : 0u});
}

TFunctionInput LoadFunction(std::string_view input, TGlyphMode glyphs, bool keepProgram)
{
    TFunctionInput result;
    // "(0110 1001)" and "f = (0110)" too: Calculate would refuse their digits anyway.
    std::string loose;
    if (!IsValueVector(input) && ReadLooseVector(input, loose)) {
        result = LoadFunction(loose, glyphs);
        if (!result.Accepted) result.SelStart = static_cast<int>(CharacterCount(input));
        return result;
    }
    if (IsValueVector(input)) {
        result.IsVector = true;
        try {
            result.Table = std::make_shared<const TTruthTable>(TableFromVector(input, glyphs));
            result.Accepted = true;
        } catch (const EValueVectorError& e) {
            result.Message = e.what();
            result.SelStart = static_cast<int>(input.size());
        }
        return result;
    }
    const int fault = VectorFault(input);
    if (fault >= 0) {
        result.IsVector = true;
        result.Message = "Вектор значений состоит только из цифр 0 и 1: недопустимый символ в позиции " +
                         std::to_string(fault + 1) + ".";
        result.SelStart = fault;
        result.SelLength = 1;
        return result;
    }
    TCalculateResult calculated = TTruthTableBuilder::Calculate(input, glyphs, nullptr, keepProgram);
    if (calculated.End != TCalculateResult::ceTable) {
        result.Message = std::move(calculated.Message);
        result.SelStart = calculated.SelStart;
        result.SelLength = calculated.SelLength;
        return result;
    }
    result.Accepted = true;
    result.Table = std::move(calculated.Table);
    result.Program = std::move(calculated.Program);
    return result;
}

namespace {

// constants: a formula of constants alone is the constant (a system's member).
TFunctionInput LoadTextbook(std::string_view input, TInputSyntax syntax, TGlyphMode glyphs, std::string* reading,
                            bool constants, bool keepProgram)
{
    TCalculateResult calculated =
        TTruthTableBuilder::CalculateTextbook(input, glyphs, nullptr, TextbookOptionsOf(syntax), keepProgram);
    TFunctionInput result;
    if (constants && calculated.Constant >= 0) {
        result.Accepted = true;
        result.Table = ConstantTable(calculated.Constant != 0, glyphs);
        return result;
    }
    if (calculated.End != TCalculateResult::ceTable) {
        result.Message = std::move(calculated.Message);
        result.SelStart = calculated.SelStart;
        return result;
    }
    result.Accepted = true;
    result.IsVector = calculated.Reading.empty();
    result.Table = std::move(calculated.Table);
    result.Program = std::move(calculated.Program);
    if (reading) *reading = std::move(calculated.Reading);
    return result;
}

}  // namespace

TFunctionInput LoadFunction(std::string_view input, TInputSyntax syntax, TGlyphMode glyphs, std::string* reading,
                            bool keepProgram)
{
    if (syntax == TInputSyntax::Kestravin) return LoadFunction(input, glyphs, keepProgram);
    return LoadTextbook(input, syntax, glyphs, reading, false, keepProgram);
}

TFunctionInput LoadSystemMember(std::string_view input, TInputSyntax syntax, TGlyphMode glyphs)
{
    if (IsTextbookSyntax(syntax)) return LoadTextbook(input, syntax, glyphs, nullptr, true, false);
    bool value = false;
    if (!IsConstantMember(input, value)) return LoadFunction(input, glyphs);
    TFunctionInput result;
    result.Accepted = true;
    result.Table = ConstantTable(value, glyphs);
    return result;
}

TTextbookOptions TextbookOptionsOf(TInputSyntax syntax, int maxVariables)
{
    TTextbookOptions options;
    options.Exam = syntax == TInputSyntax::Exam;
    options.MaxVariables = maxVariables;
    return options;
}
