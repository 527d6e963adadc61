/*
 * Turns truth-table data into the TMath and TRich pieces the steps show: cubes as conjunctions or
 * clauses over the table's names, monomial masks as a polynomial, rows as digit strings, and the
 * function's opening line. Variable j is bit j of a mask or cube, but the j-th digit from the left
 * of a row number, as Digit and RowText read it. Values unpacks the table's result words into one
 * bool per row for the row-by-row checks. CheckAgainstCore turns a disagreement into
 * ESolutionMismatch.
 */
#include "solutions/StepTerms.h"

#include <cctype>
#include <string_view>

#include "analysis/BitPatterns.h"
#include "analysis/RussianNumber.h"
#include "table/TruthTable.h"

// The message names the topic and what differed; nothing is thrown when same holds.
void CheckAgainstCore(bool same, const std::string& topic, const std::string& what)
{
    if (!same) throw ESolutionMismatch("Решение (" + topic + ") разошлось с ядром: " + what + ".");
}

// Walks the names, not the mask, so mask bits at or past names.size() are ignored. A cleared
// Positive bit marks a negated literal. Example: Mask 0b101 and Positive 0b001 over x, y, z write
// x joined by ∧ to a negated z.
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
    // A clause with at most one literal is never bracketed, even when parenthesise is set.
    const bool group = parenthesise && clause.LiteralCount() > 1;
    if (group) math.Sym(TMathSymbol::Open);
    bool first = true;
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (!((clause.Mask >> j) & 1)) continue;
        if (!first) math.Sym(TMathSymbol::Or);
        math.Var(names[j], !((clause.Positive >> j) & 1));
        first = false;
    }
    // The empty disjunction is false, hence 0, just as the empty conjunction above writes 1.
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
        // Clauses are bracketed only when there are several of them, so a one-clause CNF reads x ∨
        // y rather than (x ∨ y).
        math.Append(ClauseMath(clauses[k], names, clauses.size() > 1));
    }
    if (clauses.empty()) math.Num("1");
    return math;
}

TMath PolynomialMath(const std::vector<std::uint32_t>& masks, const std::vector<std::string>& names)
{
    TMath math;
    for (std::size_t k = 0; k < masks.size(); ++k) {
        // Monomials are joined by ⊕ in the given order, and mask 0 is written as 1. So {0, 0b011}
        // reads as 1 ⊕ the product of the first two variables.
        if (k) math.Sym(TMathSymbol::Xor);
        math.Append(MonomialMath(masks[k], names));
    }
    if (masks.empty()) math.Num("0");
    return math;
}

// No separator is placed between the names, so they read as one product or as one axis of a map.
TMath NamesMath(std::uint32_t mask, const std::vector<std::string>& names)
{
    TMath math;
    for (std::size_t j = 0; j < names.size(); ++j)
        if ((mask >> j) & 1) math.Var(names[j]);
    return math;
}

TRich NamesText(std::uint32_t mask, const TTruthTable& table, bool listed)
{
    // Letter-named tables go through BitPatterns::MaskLetters as plain text; any other table
    // becomes math, with commas only when listed.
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

// Index 0 gives a bare f, and index 2 gives f with subscript 2, so ValueAt(5, 3, 2) writes
// f₂(101).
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
    // Result words pack 64 rows each, row r in bit r % 64 of word r / 64. For example, row 70 is
    // bit 6 of word 1.
    const std::uint64_t rows = std::uint64_t{1} << table.VariableCount();
    std::vector<bool> values(rows);
    const std::vector<std::uint64_t>& w = table.ResultWords();
    for (std::uint64_t r = 0; r < rows; ++r) values[r] = (w[r / 64] >> (r % 64)) & 1;
    return values;
}

TSolutionTable OppositePairs(const std::vector<bool>& f, int n, const TMath& name, bool& selfDual,
                             std::uint64_t& firstSame)
{
    // all is the row with every digit 1, so all ^ a is the opposite набор. For n = 3, a = 001
    // pairs with 110.
    const std::uint64_t all = f.size() - 1;
    TSolutionTable pairs;
    pairs.Header = {"α", "ᾱ", TMath(name).Sym(TMathSymbol::Open).Num("α").Sym(TMathSymbol::Close),
                    TMath(name).Sym(TMathSymbol::Open).Num("ᾱ").Sym(TMathSymbol::Close), "противоположны"};
    selfDual = true;
    firstSame = 0;
    // a runs over the first half, 0 to all/2, and each a pairs with all ^ a in the second half, so
    // every pair is listed once. firstSame records only the first non-opposite pair and stays 0
    // when all pairs are opposite, so it carries meaning only when selfDual is false.
    for (std::uint64_t a = 0; a <= all / 2; ++a) {
        const bool opposite = f[a] != f[all ^ a];
        if (!opposite && selfDual) {
            selfDual = false;
            firstSame = a;
        }
        pairs.Rows.push_back({RowText(a, n), RowText(all ^ a, n), f[a] ? "1" : "0", f[all ^ a] ? "1" : "0",
                              opposite ? "да" : "нет"});
    }
    return pairs;
}

std::string VectorText(const TTruthTable& table) { return VectorText(Values(table)); }

std::string VectorText(const std::vector<bool>& values)
{
    std::string text;
    for (std::size_t r = 0; r < values.size(); ++r) {
        // A blank goes after every fourth value: the eight values 10110010 read "1011 0010".
        if (r && r % 4 == 0) text += ' ';
        text += values[r] ? '1' : '0';
    }
    return text;
}

namespace {

// The text after a textbook prefix («f(x, y) =», «F =»), which the subject
// writes itself from the table; the whole text when it has none. The
// notation has = only there and in the arrows => and <=>.
std::string_view WithoutPrefix(std::string_view text)
{
    // Looks at each '=' in turn, skipping those inside => and <=>. The first other '=' decides the
    // result: the text after it when everything before it looks like a name, else the whole text.
    for (std::size_t at = text.find('='); at != std::string_view::npos; at = text.find('=', at + 1)) {
        if ((at + 1 < text.size() && text[at + 1] == '>') || (at > 0 && text[at - 1] == '<')) continue;
        const std::string_view head = text.substr(0, at);
        const std::size_t first = head.find_first_not_of(' ');
        if (first == std::string_view::npos) return text;
        const char letter = head[first];
        // A prefix must start with a Latin letter. «F =» passes, while «1 = x» and a text that
        // starts with = do not.
        if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return text;
        // A name, then maybe its variables: letters, digits (subscripts too), commas, blanks, parentheses.
        for (std::size_t i = first + 1; i < head.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(head[i]);
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == ',' || c == ' ' || c == '(' || c == ')' || c >= 0x80;
            if (!plain) return text;
        }
        const std::string_view rest = text.substr(at + 1);
        const std::size_t start = rest.find_first_not_of(' ');
        // A prefix with nothing after it keeps the whole text.
        return start == std::string_view::npos ? text : rest.substr(start);
    }
    return text;
}

}  // namespace

TRich Subject(const TTruthTable& table, const std::string& input, int index)
{
    // With no variables the function is a constant, read from row 0.
    if (table.VariableCount() == 0)
        return TRich("Константа ").Math(TMath(FunctionName(index)).Sym(TMathSymbol::Equals).Num(Values(table)[0] ? "1" : "0"))
            .Text(".");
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
    // An empty input falls back to the table's own expression.
    const std::string_view expression = WithoutPrefix(input.empty() ? table.Expression() : input);
    // The input counts as a value vector only when it holds nothing but 0, 1, blanks and
    // parentheses. «(0110 1001)» and «01» count; any text with a letter does not.
    const bool vector = !expression.empty() && expression.find_first_not_of("01 ()") == std::string::npos;
    // Up to kStepVariables the vector is printed, grouped by four. Beyond that only its length is
    // named: n = 8 gives 256 digits.
    if (vector && table.VariableCount() <= kStepVariables) {
        text.Text("вектор значений (" + VectorText(table) + ")");
    } else if (vector) {
        text.Text("вектор значений из " +
                  CountOf(std::uint64_t{1} << table.VariableCount(), RussianNouns::Digit, TRussianCase::Genitive));
    } else {
        // An expression of any length is named by its first 200 characters.
        const std::size_t limit = 200;
        std::size_t cut = expression.size() <= limit ? expression.size() : limit;
        while (cut < expression.size() && (static_cast<unsigned char>(expression[cut]) & 0xC0) == 0x80) --cut;
        text.Code(std::string(expression.substr(0, cut)));
        if (cut < expression.size()) text.Text("…");
    }
    return text.Text(".");
}

TRich TooManyVariables(int n)
{
    // States n and the limit kStepVariables in Russian, with CountOf supplying the noun forms.
    return TRich("У функции " + CountOf(n, RussianNouns::Variable) +
                 "; решение по шагам показывается только для функций не более чем " +
                 CountOf(kStepVariables, RussianNouns::Variable, TRussianCase::Genitive) + ". Ответ получен тем же ядром.");
}
