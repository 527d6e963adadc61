#include "CliConsequence.h"

#include "CliSyntax.h"
#include "analysis/BitPatterns.h"
#include "analysis/Consequence.h"
#include "engine/ConsequenceText.h"
#include "engine/TextbookParser.h"
#include "table/ByteSink.h"

bool LoadConsequence(const std::string& text, TCliSyntax syntax, std::vector<TStepFunction>& functions,
                     const std::function<void(std::string_view)>& reject)
{
    TConsequenceText parts;
    try {
        parts = SplitConsequence(text);
    } catch (const ETextbookError& e) {
        reject(e.what());
        return false;
    }
    std::vector<const TConsequencePart*> all;
    for (const TConsequencePart& premise : parts.Premises) all.push_back(&premise);
    all.push_back(&parts.Conclusion);
    for (std::size_t k = 0; k < all.size(); ++k) {
        const TFunctionInput input = LoadFunction(all[k]->Text, syntax, TGlyphMode::Digits, nullptr, true);
        if (!input.Accepted) {
            // The caret in the whole text: the part's own «В позиции N» moved by where it begins.
            const std::string part = k + 1 == all.size() ? "Заключение" : "Посылка " + std::to_string(k + 1);
            const std::string at = "В позиции ";
            std::string message = input.Message;
            const std::size_t colon = message.find(": ");
            if (message.rfind(at, 0) == 0 && colon != std::string::npos)
                message = at + std::to_string(all[k]->Start + input.SelStart + 1) + message.substr(colon);
            else
                message += " (" + std::string(k + 1 == all.size() ? "заключение" : "посылка") + " начинается в позиции " +
                           std::to_string(all[k]->Start + 1) + ")";
            reject(part + ". " + message);
            return false;
        }
        functions.push_back({input.Table, all[k]->Text, {}, input.Program});
    }
    return true;
}

std::vector<std::string> ConsequenceParts(const std::string& text)
{
    std::vector<std::string> parts;
    try {
        const TConsequenceText split = SplitConsequence(text);
        for (const TConsequencePart& premise : split.Premises) parts.push_back(premise.Text);
        parts.push_back(split.Conclusion.Text);
    } catch (const ETextbookError&) {
    }
    return parts;
}

int RunConsequenceCommand(const TCliOptions& options, TByteSink& out,
                          const std::function<void(std::string_view)>& reject)
{
    std::vector<TStepFunction> functions;
    if (!LoadConsequence(options.Operands.front(), options.Syntax, functions, reject)) return 1;
    std::vector<const TTruthTable*> premises;
    for (std::size_t k = 0; k + 1 < functions.size(); ++k) premises.push_back(functions[k].Table.get());
    TConsequence result;
    try {
        result = CheckConsequence(premises, *functions.back().Table);
    } catch (const std::length_error&) {
        reject("У посылок и заключения вместе больше 26 переменных: проверить следование нельзя.");
        return 1;
    }
    const int n = static_cast<int>(result.Variables.Names.size());
    std::string json = "{\"variables\":" + (options.Syntax == TCliSyntax::Textbook
                                                 ? JsonNames(result.Variables.Names)
                                                 : "\"" + result.Variables.Letters + "\"") +
                       ",\"follows\":" + (result.Follows ? "true" : "false") + ",\"counterexamples\":[";
    for (std::size_t k = 0; k < result.FirstCounterexamples.size(); ++k)
        json += (k ? ",\"" : "\"") + BitPatterns::RowDigits(result.FirstCounterexamples[k], n) + "\"";
    json += "],\"counterexample_count\":" + std::to_string(result.Counterexamples) + "}\n";
    out.Write(json.data(), json.size());
    return 0;
}
