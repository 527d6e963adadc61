#include "CliAnalysis.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/BitPatterns.h"
#include "engine/BitwiseParser.h"
#include "CliColumns.h"
#include "CliMinimise.h"
#include "CliOptions.h"
#include "CliSyntax.h"
#include "engine/TextbookParser.h"
#include "analysis/DualFormula.h"
#include "analysis/EssentialWitness.h"
#include "analysis/Equivalence.h"
#include "analysis/FunctionInput.h"
#include "analysis/FunctionProperties.h"
#include "analysis/PerfectForms.h"
#include "analysis/PostBases.h"
#include "analysis/TableExtension.h"
#include "export/TableFileWriter.h"
#include "table/ByteSink.h"
#include "table/TruthTableBuilder.h"
#include "analysis/ValueVector.h"
#include "analysis/Zhegalkin.h"

namespace {

constexpr int kRejected = 1;

using TTablePtr = std::shared_ptr<const TTruthTable>;

void Put(TByteSink& out, std::string_view text) { out.Write(text.data(), text.size()); }

// Compact JSON: only letters, digits and fixed words ever go into a string.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
const char* Bool(bool value) { return value ? "true" : "false"; }

std::string PostObject(const TPostMembership& post)
{
    std::string json = "{";
    for (int c = 0; c < kPostClassCount; ++c) {
        if (c) json += ',';
        json += Quoted(PostClassNames[c]) + ":" + Bool(post.In[c]);
    }
    return json + "}";
}

// The variables of mask: a string of letters, or with names an array of them.
std::string MaskJson(std::uint32_t mask, const TTruthTable& table, bool names)
{
    if (!names) return Quoted(BitPatterns::MaskLetters(mask, table.VariableLetters()));
    std::vector<std::string> chosen;
    for (int j = 0; j < table.VariableCount(); ++j)
        if ((mask >> j) & 1) chosen.push_back(table.VariableNames()[j]);
    return JsonNames(chosen);
}

std::string PropertiesJson(const TTruthTable& table, const TFunctionProperties& p, bool names)
{
    const std::string& letters = table.VariableLetters();
    const int n = table.VariableCount();
    const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
    const char* status = p.Status == TFunctionStatus::Tautology       ? "tautology"
                         : p.Status == TFunctionStatus::Contradiction ? "contradiction"
                                                                      : "satisfiable";
    std::string json = "{\"variables\":" + (names ? JsonNames(table.VariableNames()) : Quoted(letters)) +
                       ",\"rows\":" + std::to_string(p.Rows) +
                       ",\"true_rows\":" + std::to_string(p.TrueRows) + ",\"status\":" + Quoted(status) +
                       ",\"essential\":" + MaskJson(p.Essential, table, names) +
                       ",\"fictitious\":" + MaskJson(all & ~p.Essential, table, names) +
                       ",\"post\":" + PostObject(p.Post) + ",\"witnesses\":{";
    std::vector<std::string> witnesses;
    const TPostMembership& post = p.Post;
    if (!post.In[pcT0]) witnesses.push_back("\"T0\":" + Quoted(std::string(n, '0')));
    if (!post.In[pcT1]) witnesses.push_back("\"T1\":" + Quoted(std::string(n, '1')));
    if (!post.In[pcS]) witnesses.push_back("\"S\":" + Quoted(BitPatterns::RowDigits(post.SelfDualRow, n)));
    if (!post.In[pcM])
        witnesses.push_back("\"M\":[" + Quoted(BitPatterns::RowDigits(post.MonotoneLow, n)) + "," +
                            Quoted(BitPatterns::RowDigits(post.MonotoneHigh, n)) + "]");
    if (!post.In[pcL]) witnesses.push_back("\"L\":" + MaskJson(post.NonlinearMonomial, table, names));
    for (std::size_t k = 0; k < witnesses.size(); ++k) json += (k ? "," : "") + witnesses[k];
    json += "},\"anf_monomials\":" + std::to_string(p.AnfMonomials) + ",\"anf_degree\":" + std::to_string(p.AnfDegree);
    json += ",\"essential_witnesses\":{";
    const std::vector<TEssentialWitness> pairs = EssentialWitnesses(table);
    for (std::size_t k = 0; k < pairs.size(); ++k)
        json += (k ? "," : "") +
                Quoted(names ? table.VariableNames()[pairs[k].Variable] : std::string(1, letters[pairs[k].Variable])) + ":[" +
                Quoted(BitPatterns::RowDigits(pairs[k].Low, n)) + "," + Quoted(BitPatterns::RowDigits(pairs[k].High, n)) + "]";
    return json + "}}\n";
}

int Form(const TCliOptions& options, const TFunctionInput& input, TByteSink& out,
         const std::function<void(std::string_view)>& reject, const std::function<void(std::string_view)>& note)
{
    const TTruthTable& table = *input.Table;
    const std::string& form = options.Form;
    const std::string unwritable = NameTheNotationRefuses(options.Notation, table.VariableNames());
    if (!unwritable.empty()) {
        reject("Имя переменной " + unwritable + " не записывается на языке Kestravin: там имя — одна буква. "
             "Выберите --notation textbook, unicode или latex.");
        return kRejected;
    }
    if (IsMinimiseForm(form)) return WriteMinimiseForm(options, input.Table, out, note);
    if (form == "pdnf" || form == "pcnf") {
        WritePerfectForm(table, form == "pdnf" ? TFormKind::Dnf : TFormKind::Cnf, options.Notation, out);
    } else if (form == "anf") {
        TZhegalkinPolynomial(table).Write(options.Notation, table.VariableNames(), out);
    } else {
        // Only a vector comes here, and it has no formula to dualise: the dual's perfect DNF.
        WritePerfectForm(DualTable(table), TFormKind::Dnf, options.Notation, out);
    }
    Put(out, "\n");
    return 0;
}

void PutEquivalence(const TEquivalence& e, const std::string& letters, TByteSink& out,
                    const std::vector<std::string>* names = nullptr)
{
    const int n = static_cast<int>(letters.size());
    std::string json = "{\"variables\":" + (names ? JsonNames(*names) : Quoted(letters)) +
                       ",\"equivalent\":" + Bool(e.Equivalent) +
                       ",\"differing_rows\":" + std::to_string(e.DifferingRows) + ",\"first_difference\":";
    if (e.Equivalent) {
        json += "null,\"values\":null";
    } else {
        json += Quoted(BitPatterns::RowDigits(e.FirstDifference, n)) + ",\"values\":[" +
                std::to_string(int(e.FirstValue)) + "," + std::to_string(int(e.SecondValue)) + "]";
    }
    json += std::string(",\"first_implies_second\":") + Bool(e.FirstImpliesSecond) +
            ",\"second_implies_first\":" + Bool(e.SecondImpliesFirst) + "}\n";
    Put(out, json);
}

// Two functions over their variables together; names: the JSON names them (the textbook notation).
int Equivalent(const TTablePtr& first, const TTablePtr& second, bool names, TByteSink& out,
               const std::function<void(std::string_view)>& reject)
{
    TCommonComparison comparison;
    try {
        comparison = CompareOverCommonVariables(*first, *second);
    } catch (const std::length_error&) {
        reject("У двух функций вместе больше 26 переменных: сравнить их нельзя.");
        return kRejected;
    }
    PutEquivalence(comparison.Result, comparison.Variables.Letters, out, names ? &comparison.Variables.Names : nullptr);
    return 0;
}

// The dual's formula from the expression's own code: no table is built.
int DualOfExpression(const std::string& expression, TNotation notation, TByteSink& out,
                     const std::function<void(std::string_view)>& reject)
{
    TCalculateResult result;
    TBitwiseProgram code;
    std::string letters;
    if (!TTruthTableBuilder::Prepare(expression, result, code, letters)) {
        reject(result.Message);
        return kRejected;
    }
    Put(out, DualFormula(code, notation) + "\n");
    return 0;
}

// Two expressions run side by side over the union of their letters, a piece
// at a time, so neither table is built.
int EquivalentExpressions(const std::string& first, const std::string& second, TByteSink& out,
                          const std::function<void(std::string_view)>& reject)
{
    TCalculateResult result;
    TBitwiseProgram code[2];
    std::string letters[2];
    const std::string* texts[2] = {&first, &second};
    for (int k = 0; k < 2; ++k) {
        if (!TTruthTableBuilder::Prepare(*texts[k], result, code[k], letters[k])) {
            reject(result.Message);
            return kRejected;
        }
    }
    const std::string all = LetterUnion(letters[0], letters[1]);
    PutEquivalence(CompareCode(code[0], code[1], all), all, out);
    return 0;
}

// The dual of a textbook formula from its code, in the book's names.
int DualOfTextbook(const std::string& text, TCliSyntax syntax, TNotation notation, TByteSink& out,
                   const std::function<void(std::string_view)>& reject)
{
    TTextbookFunction f;
    try {
        f = ParseTextbook(text, TextbookOptionsOf(syntax));
    } catch (const ETextbookError& e) {
        reject(e.what());
        return kRejected;
    }
    const std::string unwritable = NameTheNotationRefuses(notation, f.Variables);
    if (!unwritable.empty()) {
        reject("Имя переменной " + unwritable + " не записывается на языке Kestravin: там имя — одна буква. "
               "Выберите --notation textbook, unicode или latex.");
        return kRejected;
    }
    // The dual of a formula its constants fold whole is the other constant.
    if (f.Constant >= 0) {
        Put(out, f.Constant ? "0\n" : "1\n");
        return 0;
    }
    Put(out, DualFormula(f.Program, notation, f.Variables) + "\n");
    return 0;
}

int PostTable(const std::vector<TTablePtr>& tables, TByteSink& out)
{
    std::string json = "{\"functions\":[";
    std::vector<TPostMembership> system;
    bool holdsForAll[kPostClassCount] = {true, true, true, true, true};
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const TTruthTable& table = *tables[k];
        const TPostMembership post = PostMembership(table, TZhegalkinPolynomial(table));
        system.push_back(post);
        for (int c = 0; c < kPostClassCount; ++c) holdsForAll[c] = holdsForAll[c] && post.In[c];
        json += (k ? "," : "") + PostObject(post);
    }
    std::string missing;
    for (int c = 0; c < kPostClassCount; ++c)
        if (holdsForAll[c]) missing += (missing.empty() ? "" : ",") + Quoted(PostClassNames[c]);
    // Post's criterion: complete exactly when no class holds every function.
    json += std::string("],\"complete\":") + Bool(missing.empty()) + ",\"missing\":[" + missing + "],\"bases\":[";
    const std::vector<std::vector<int>> bases = PostBases(system);
    for (std::size_t b = 0; b < bases.size(); ++b) {
        json += b ? ",[" : "[";
        for (std::size_t k = 0; k < bases[b].size(); ++k) json += (k ? "," : "") + std::to_string(bases[b][k] + 1);
        json += "]";
    }
    json += "]}\n";
    Put(out, json);
    return 0;
}

}  // namespace

int RunAnalysisCommand(const TCliOptions& options, TByteSink& out,
                       const std::function<void(std::string_view)>& reject,
                       const std::function<void(std::string_view)>& note)
{
    const bool textbook = IsTextbookSyntax(options.Syntax);
    std::string loose;
    auto isVector = [&](const std::string& operand) { return IsValueVector(operand) || ReadLooseVector(operand, loose); };
    if (!textbook && options.Command == TCliOptions::ccEquivalent && !isVector(options.Operands[0]) &&
        !isVector(options.Operands[1]))
        return EquivalentExpressions(options.Operands[0], options.Operands[1], out, reject);
    if (options.Command == TCliOptions::ccWhere && options.AllColumns)
        return WriteColumnsTable(options, options.WhereValue, out, reject);
    if (!textbook && options.Command == TCliOptions::ccForm && options.Form == "dual" && !isVector(options.Operands[0]))
        return DualOfExpression(options.Operands[0], options.Notation, out, reject);
    const TGlyphMode glyphs = options.Command == TCliOptions::ccWhere ? options.Glyphs : TGlyphMode::Digits;
    std::vector<TFunctionInput> inputs;
    for (const std::string& operand : options.Operands) {
        // A constant is a member of a system, and a side of an equivalence (x ∨ x̄ ≡ 1) as the textbook writes it.
        const bool constants = options.Command == TCliOptions::ccPostTable ||
                               (textbook && options.Command == TCliOptions::ccEquivalent);
        inputs.push_back(constants ? LoadSystemMember(operand, options.Syntax, glyphs)
                                   : LoadFunction(operand, options.Syntax, glyphs));
        // A textbook formula's dual comes from its own code, as the program's language's does.
        if (textbook && options.Command == TCliOptions::ccForm && options.Form == "dual" && inputs.back().Accepted &&
            !inputs.back().IsVector)
            return DualOfTextbook(operand, options.Syntax, options.Notation, out, reject);
        if (!inputs.back().Accepted) {
            reject(inputs.back().Message);
            return kRejected;
        }
    }
    const TTruthTable& table = *inputs.front().Table;
    switch (options.Command) {
    case TCliOptions::ccProperties: Put(out, PropertiesJson(table, AnalyseFunction(table), textbook)); return 0;
    case TCliOptions::ccForm: return Form(options, inputs.front(), out, reject, note);
    case TCliOptions::ccVector:
        WriteValueVector(table, out);
        Put(out, "\n");
        return 0;
    case TCliOptions::ccEquivalent:
        return Equivalent(inputs[0].Table, inputs[1].Table, textbook, out, reject);
    case TCliOptions::ccPostTable: {
        std::vector<TTablePtr> tables;
        for (const TFunctionInput& input : inputs) tables.push_back(input.Table);
        return PostTable(tables, out);
    }
    case TCliOptions::ccWhere:
        CheckCp1251(options, table);
        WriteTableFile(table, options.Format, options.Encoding, out, options.WhereValue);
        return 0;
    default: break;
    }
    return 0;
}
