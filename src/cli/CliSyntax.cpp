#include "CliSyntax.h"

#include "engine/EngineText.h"
#include "engine/ExpressionCheck.h"
#include "engine/TextbookParser.h"
#include "table/TruthTableBuilder.h"

namespace {

// constants: a formula of constants alone is the constant (a system's member).
TFunctionInput LoadTextbook(std::string_view operand, TGlyphMode glyphs, std::string* reading, bool constants,
                            bool keepProgram = false)
{
    TCalculateResult calculated = TTruthTableBuilder::CalculateTextbook(operand, glyphs, nullptr, keepProgram);
    TFunctionInput input;
    if (constants && calculated.Constant >= 0) {
        input.Accepted = true;
        input.Table = ConstantTable(calculated.Constant != 0, glyphs);
        return input;
    }
    if (calculated.End != TCalculateResult::ceTable) {
        input.Message = std::move(calculated.Message);
        input.SelStart = calculated.SelStart;
        return input;
    }
    input.Accepted = true;
    input.IsVector = calculated.Reading.empty();
    input.Table = std::move(calculated.Table);
    input.Program = std::move(calculated.Program);
    if (reading) *reading = std::move(calculated.Reading);
    return input;
}

}  // namespace

TFunctionInput LoadCliFunction(std::string_view operand, TCliSyntax syntax, TGlyphMode glyphs, std::string* reading,
                               bool keepProgram)
{
    if (syntax == TCliSyntax::Kestravin) return LoadFunction(operand, glyphs, keepProgram);
    return LoadTextbook(operand, glyphs, reading, false, keepProgram);
}

TFunctionInput LoadCliSystemMember(std::string_view operand, TCliSyntax syntax, TGlyphMode glyphs)
{
    if (syntax == TCliSyntax::Kestravin) return LoadSystemMember(operand, glyphs);
    return LoadTextbook(operand, glyphs, nullptr, true);
}

std::string LongIdentifierWarning(const std::vector<std::string>& operands)
{
    for (const std::string& operand : operands) {
        const TTextFinding found = FirstLongIdentifier(operand);
        if (found.Found) return LongIdentifierNote(found, "возьмите --syntax textbook");
    }
    return {};
}

std::string TextbookCheckLine(std::string_view operand)
{
    return ReadingLine(ParseTextbook(operand));
}

std::string FirstCharacterOutsideCp1251(const TTruthTable& table)
{
    std::vector<std::string> texts = table.VariableNames();
    texts.push_back(table.Expression());
    for (const std::string& text : texts) {
        const std::string bytes = ToEngineBytes(text);
        const std::size_t at = bytes.find('\x98');
        if (at != std::string::npos) return std::string(CharacterSlice(text, at, 1));
    }
    return {};
}

void CheckCp1251(const TCliOptions& options, const TTruthTable& table)
{
    if (options.Encoding != TTextEncoding::Cp1251 || options.Syntax != TCliSyntax::Textbook) return;
    const std::string character = FirstCharacterOutsideCp1251(table);
    if (!character.empty())
        throw ECliUsageError("--encoding cp1251 cannot write '" + character + "' of the table's header (use utf-8)");
}

std::string JsonNames(const std::vector<std::string>& names)
{
    // Names are a letter and digits: nothing in them needs escaping.
    std::string json = "[";
    for (std::size_t j = 0; j < names.size(); ++j) json += (j ? ",\"" : "\"") + names[j] + "\"";
    return json + "]";
}
