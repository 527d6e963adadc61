#include "solutions/StepTerms.h"

#include <cctype>
#include <string_view>

#include "analysis/BitPatterns.h"
#include "table/TruthTable.h"

void CheckAgainstCore(bool same, const std::string& topic, const std::string& what)
{
    if (!same) throw ESolutionMismatch("Решение (" + topic + ") разошлось с ядром: " + what + ".");
}

TMath ConjunctionMath(const TCube& term, const std::vector<std::string>& names)
{
    TMath math;
    bool first = true;
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (!((term.Mask >> j) & 1)) continue;
        if (!first) math.Sym(TMathSymbol::And);
        math.Var(names[j], !((term.Positive >> j) & 1));
        first = false;
    }
    if (first) math.Num("1");
    return math;
}

TMath ClauseMath(const TCube& clause, const std::vector<std::string>& names, bool parenthesise)
{
    TMath math;
    const bool group = parenthesise && clause.LiteralCount() > 1;
    if (group) math.Sym(TMathSymbol::Open);
    bool first = true;
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (!((clause.Mask >> j) & 1)) continue;
        if (!first) math.Sym(TMathSymbol::Or);
        math.Var(names[j], !((clause.Positive >> j) & 1));
        first = false;
    }
    if (first) math.Num("0");
    if (group) math.Sym(TMathSymbol::Close);
    return math;
}

TMath MonomialMath(std::uint32_t mask, const std::vector<std::string>& names)
{
    TMath math;
    bool first = true;
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (!((mask >> j) & 1)) continue;
        if (!first) math.Sym(TMathSymbol::And);
        math.Var(names[j]);
        first = false;
    }
    if (first) math.Num("1");
    return math;
}

TMath DnfMath(const std::vector<TCube>& terms, const std::vector<std::string>& names)
{
    TMath math;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        if (k) math.Sym(TMathSymbol::Or);
        math.Append(ConjunctionMath(terms[k], names));
    }
    if (terms.empty()) math.Num("0");
    return math;
}

TMath CnfMath(const std::vector<TCube>& clauses, const std::vector<std::string>& names)
{
    TMath math;
    for (std::size_t k = 0; k < clauses.size(); ++k) {
        if (k) math.Sym(TMathSymbol::And);
        math.Append(ClauseMath(clauses[k], names, clauses.size() > 1));
    }
    if (clauses.empty()) math.Num("1");
    return math;
}

TMath PolynomialMath(const std::vector<std::uint32_t>& masks, const std::vector<std::string>& names)
{
    TMath math;
    for (std::size_t k = 0; k < masks.size(); ++k) {
        if (k) math.Sym(TMathSymbol::Xor);
        math.Append(MonomialMath(masks[k], names));
    }
    if (masks.empty()) math.Num("0");
    return math;
}

TMath NamesMath(std::uint32_t mask, const std::vector<std::string>& names)
{
    TMath math;
    for (std::size_t j = 0; j < names.size(); ++j)
        if ((mask >> j) & 1) math.Var(names[j]);
    return math;
}

TRich NamesText(std::uint32_t mask, const TTruthTable& table, bool listed)
{
    if (table.NamedByLetters()) return TRich(BitPatterns::MaskLetters(mask, table.VariableLetters()));
    if (!listed) return TRich(NamesMath(mask, table.VariableNames()));
    TMath math;
    const std::vector<std::string>& names = table.VariableNames();
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (!((mask >> j) & 1)) continue;
        if (!math.Empty()) math.Sym(TMathSymbol::Comma);
        math.Var(names[j]);
    }
    return TRich(math);
}

std::string RowText(std::uint64_t row, int n) { return BitPatterns::RowDigits(row, n); }

TMath FunctionName(int index)
{
    TMath math;
    if (index > 0) math.Idx("f", std::to_string(index));
    else math.Num("f");
    return math;
}

TMath ValueAt(std::uint64_t row, int n, int index)
{
    TMath math = FunctionName(index);
    math.Sym(TMathSymbol::Open).Num(RowText(row, n)).Sym(TMathSymbol::Close);
    return math;
}

std::vector<bool> Values(const TTruthTable& table)
{
    const std::uint64_t rows = std::uint64_t{1} << table.VariableCount();
    std::vector<bool> values(rows);
    const std::vector<std::uint64_t>& w = table.ResultWords();
    for (std::uint64_t r = 0; r < rows; ++r) values[r] = (w[r / 64] >> (r % 64)) & 1;
    return values;
}

std::string VectorText(const TTruthTable& table)
{
    std::string text;
    const std::vector<bool> values = Values(table);
    for (std::size_t r = 0; r < values.size(); ++r) {
        if (r && r % 4 == 0) text += ' ';
        text += values[r] ? '1' : '0';
    }
    return text;
}

namespace {

// The length of a textbook prefix «f(x, y, z) =» or «F =» at the start of
// text, or 0: the subject names the function itself, once.
std::size_t PrefixLength(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(text[i]))) return 0;
    i = text.find_first_not_of(' ', i + 1);
    if (i != std::string_view::npos && text[i] == '(') {
        i = text.find(')', i);
        if (i != std::string_view::npos) i = text.find_first_not_of(' ', i + 1);
    }
    // => and <=> are operators, not the prefix's =.
    if (i == std::string_view::npos || text[i] != '=' || (i + 1 < text.size() && text[i + 1] == '>')) return 0;
    const std::size_t rest = text.find_first_not_of(' ', i + 1);
    return rest == std::string_view::npos ? 0 : rest;
}

}  // namespace

TRich Subject(const TTruthTable& table, const std::string& input, int index)
{
    TMath name = FunctionName(index);
    name.Sym(TMathSymbol::Open);
    const std::vector<std::string>& names = table.VariableNames();
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (j) name.Sym(TMathSymbol::Comma);
        name.Var(names[j]);
    }
    name.Sym(TMathSymbol::Close).Sym(TMathSymbol::Equals);
    TRich text;
    text.Text("Функция ").Math(name);
    const std::string& typed = input.empty() ? table.Expression() : input;
    const std::string expression = typed.substr(PrefixLength(typed));
    const bool vector = !expression.empty() && expression.find_first_not_of("01 ()") == std::string::npos;
    if (vector && table.VariableCount() <= kStepVariables) {
        text.Text("вектор значений (" + VectorText(table) + ")");
    } else if (vector) {
        text.Text("вектор значений из " + std::to_string(std::uint64_t{1} << table.VariableCount()) + " цифр");
    } else {
        // An expression of any length is named by its first 200 characters.
        const std::size_t limit = 200;
        std::size_t cut = expression.size() <= limit ? expression.size() : limit;
        while (cut < expression.size() && (static_cast<unsigned char>(expression[cut]) & 0xC0) == 0x80) --cut;
        text.Code(expression.substr(0, cut));
        if (cut < expression.size()) text.Text("…");
    }
    return text.Text(".");
}

TRich TooManyVariables(int n)
{
    return TRich("У функции " + std::to_string(n) + " переменных; решение по шагам показывается только для функций "
                 "не более чем " + std::to_string(kStepVariables) + " переменных. Ответ получен тем же ядром.");
}
