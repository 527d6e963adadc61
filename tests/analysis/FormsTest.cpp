// The forms read back through the engine give the function again; their
// spelling in each notation; the dual, equivalence, vectors and row filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BitwiseParser.h"
#include "analysis/DualFormula.h"
#include "analysis/FormWriter.h"
#include "analysis/RussianNumber.h"
#include "analysis/Equivalence.h"
#include "analysis/FunctionInput.h"
#include "analysis/PerfectForms.h"
#include "analysis/TableExtension.h"
#include "export/TableTextWriter.h"
#include "table/TruthTable.h"
#include "table/TruthTableBuilder.h"
#include "analysis/ValueVector.h"
#include "analysis/Zhegalkin.h"

namespace {

std::string Vector(const TTruthTable& table)
{
    std::string digits;
    TStringSink sink(digits);
    WriteValueVector(table, sink);
    return digits;
}

std::string Form(const TTruthTable& table, const std::string& form, TNotation notation = TNotation::Kestravin)
{
    std::string text;
    TStringSink sink(text);
    if (form == "pdnf") WritePerfectForm(table, TFormKind::Dnf, notation, sink);
    else if (form == "pcnf") WritePerfectForm(table, TFormKind::Cnf, notation, sink);
    else TZhegalkinPolynomial(table).Write(notation, table.VariableLetters(), sink);
    return text;
}

// The printed text, read back as an expression over the table's letters.
void ExpectReadsBackAs(const std::string& text, const TTruthTable& table, const std::string& label)
{
    const TCalculateResult back = TTruthTableBuilder::Calculate(text, TGlyphMode::Digits);
    ASSERT_EQ(back.End, TCalculateResult::ceTable) << label << ": " << text << " — " << back.Message;
    const TTruthTable wide = ExtendTable(*back.Table, table.VariableLetters());
    ASSERT_EQ(wide.ResultWords(), table.ResultWords()) << label << ": " << text;
}

std::string RandomVector(int n, std::uint64_t& seed, int density)
{
    std::string digits(std::size_t{1} << n, '0');
    for (char& d : digits) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        d = seed % 8 < static_cast<std::uint64_t>(density) ? '1' : '0';
    }
    return digits;
}

TEST(Forms, EveryFunctionOfUpToFourVariablesReadsBack)
{
    for (int n = 1; n <= 4; ++n) {
        const std::uint32_t functions = 1u << (1u << n);
        for (std::uint32_t function = 0; function < functions; ++function) {
            std::string digits;
            for (std::uint32_t r = 0; r < (1u << n); ++r) digits += (function >> r) & 1 ? '1' : '0';
            const TTruthTable table = TableFromVector(digits, TGlyphMode::Digits);
            for (const char* form : {"pdnf", "pcnf", "anf"}) ExpectReadsBackAs(Form(table, form), table, form + (" " + digits));
        }
    }
}

TEST(Forms, RandomFunctionsPastOneWordReadBack)
{
    // The perfect forms spell the variables above the word once per word.
    std::uint64_t seed = 12345;
    for (int n = 6; n <= 11; ++n)
        for (int density : {1, 4, 7}) {
            const TTruthTable table = TableFromVector(RandomVector(n, seed, density), TGlyphMode::Digits);
            for (const char* form : {"pdnf", "pcnf", "anf"})
                ExpectReadsBackAs(Form(table, form), table, form + (" n=" + std::to_string(n)));
        }
}

TEST(Forms, SpellingInEachNotation)
{
    struct TCase {
        const char* Input;
        const char* Form;
        TNotation Notation;
        const char* Text;
    };
    const TCase cases[] = {
        {"!A&C&(B|!B)", "pdnf", TNotation::Kestravin, "!A&!B&C | !A&B&C"},
        {"!A&C&(B|!B)", "pdnf", TNotation::Unicode, "\xC2\xAC" "A\xC2\xAC" "BC \xE2\x88\xA8 \xC2\xAC" "ABC"},
        {"!A&C&(B|!B)", "pdnf", TNotation::Latex, "\\overline{A}\\,\\overline{B}C \\lor \\overline{A}BC"},
        {"A^B", "pcnf", TNotation::Kestravin, "(A|B)&(!A|!B)"},
        {"A^B", "pcnf", TNotation::Unicode, "(A \xE2\x88\xA8 B)(\xC2\xAC" "A \xE2\x88\xA8 \xC2\xAC" "B)"},
        {"A", "pcnf", TNotation::Kestravin, "A"},
        {"!A", "pdnf", TNotation::Kestravin, "!A"},
        {"!A&C&(B|!B)", "anf", TNotation::Kestravin, "C ^ A&C"},
        {"!A", "anf", TNotation::Kestravin, "!A"},
        {"!(A^B&C)", "anf", TNotation::Kestravin, "!(A ^ B&C)"},
        {"!(B&C)", "anf", TNotation::Kestravin, "!(B&C)"},
        {"!(A^B&C)", "anf", TNotation::Unicode, "1 \xE2\x8A\x95 A \xE2\x8A\x95 BC"},
        {"!(A^B&C)", "anf", TNotation::Latex, "1 \\oplus A \\oplus BC"},
        {"A|B|!(A&B)", "anf", TNotation::Kestravin, "A|!A"},
        {"A&!A", "anf", TNotation::Kestravin, "A&!A"},
        {"A&!A", "pdnf", TNotation::Unicode, "0"},
        {"A|!A", "pcnf", TNotation::Kestravin, "A|!A"},
        {"A|!A", "pcnf", TNotation::Latex, "1"},
    };
    for (const TCase& c : cases) {
        const TTruthTable table = *TTruthTableBuilder::Calculate(c.Input, TGlyphMode::Digits).Table;
        EXPECT_EQ(Form(table, c.Form, c.Notation), c.Text) << c.Input << " " << c.Form;
    }
}

// LaTeX's \overline{x_{1}}\overline{x_{2}} prints as one bar over both, ¬(x₁x₂):
// two bars side by side are kept apart by \, in a perfect DNF of any width
// (the rows past one word are spelt from a prefix and a suffix), in a form
// written term by term and in the dual.
TEST(Forms, LatexBarsSideBySideHaveAGap)
{
    std::uint64_t seed = 2026;
    for (int n : {1, 2, 3, 6, 7, 9}) {
        for (int density : {1, 4, 7}) {
            const TTruthTable table = TableFromVector(RandomVector(n, seed, density), TGlyphMode::Digits);
            std::string expected;
            TStringSink sink(expected);
            TFormWriter writer(TFormKind::Dnf, TNotation::Latex, table.VariableLetters(), sink);
            const std::uint32_t all = (1u << n) - 1;
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
                if (!table.Value(n, row + 1)) continue;
                // Letter j is variable j, the first the row's highest digit.
                std::uint32_t positive = 0;
                for (int j = 0; j < n; ++j) positive |= ((row >> (n - 1 - j)) & 1) << j;
                writer.Term(TCube{all, positive});
            }
            writer.Finish();
            const std::string form = Form(table, "pdnf", TNotation::Latex);
            EXPECT_EQ(form, expected) << "n=" << n;
            EXPECT_EQ(form.find("}\\overline"), std::string::npos) << form.substr(0, 200);
        }
    }
    const TTruthTable named = *TTruthTableBuilder::CalculateTextbook("\u00ACx\u2081\u00ACx\u2082x\u2083", TGlyphMode::Digits).Table;
    EXPECT_EQ(Form(named, "pdnf", TNotation::Latex), "\\overline{x_{1}}\\,\\overline{x_{2}}x_{3}");
    TBitwiseProgram code = TBitwiseParser().Compile("!(A&B)|!C");
    EXPECT_EQ(DualFormula(code, TNotation::Latex), "\\overline{A \\lor B}\\,\\overline{C}");
}

TEST(Forms, DualFormulaKeepsTheGrouping)
{
    struct TCase {
        const char* Expression;
        TNotation Notation;
        const char* Dual;
    };
    const TCase cases[] = {
        {"A&B|C^D", TNotation::Kestravin, "(A | B)&!(C ^ D)"},
        {"A&B|C^D&!E", TNotation::Unicode, "(A \xE2\x88\xA8 B)\xC2\xAC(C \xE2\x8A\x95 (D \xE2\x88\xA8 \xC2\xAC" "E))"},
        {"A&B|C^D&!E", TNotation::Latex, "(A \\lor B)\\overline{C \\oplus (D \\lor \\overline{E})}"},
        {"A&B|C^!D", TNotation::Kestravin, "(A | B)&(C ^ D)"},
        // & binds tighter than |: swapping the characters alone would give (A|B)&C.
        {"A|B&C", TNotation::Kestravin, "A&(B | C)"},
        {"!(A|B)", TNotation::Kestravin, "!(A&B)"},
        // Double negations cancel, and ¬(¬a ⊕ b) is written a ⊕ b.
        {"!(!A)", TNotation::Kestravin, "A"},
        {"!(!(!A))", TNotation::Kestravin, "!A"},
        {"A^B^C", TNotation::Unicode, "A \xE2\x8A\x95 B \xE2\x8A\x95 C"},
        {"A^B^C^D", TNotation::Kestravin, "!(A ^ B ^ C ^ D)"},
        {"!A^B", TNotation::Kestravin, "A ^ B"},
        {"A^!B", TNotation::Kestravin, "A ^ B"},
        {"!(A^B)", TNotation::Kestravin, "A ^ B"},
        {"!A^!B", TNotation::Kestravin, "A ^ !B"},
        {"(A|B)^C", TNotation::Kestravin, "!(A&B ^ C)"},
    };
    for (const TCase& c : cases) EXPECT_EQ(DualFormula(c.Expression, c.Notation), c.Dual) << c.Expression;
}

TEST(Forms, DualFormulaIsTheDualFunction)
{
    const char* expressions[] = {
        "A", "!A", "A^B", "A&B|C^!D", "(A|B)&(C^D)|!(E&F)^G&H", "!(A^(B|!(C&D)))^E", "A^B^C&D|!(E|F&G^H)",
        "!(!A^B)^!(C^!D)&!(!E)", "!A^!B^!C^(!D|!(!E^F))", "!(!(!(A^!B)))",
    };
    for (const char* expression : expressions) {
        const TTruthTable table = *TTruthTableBuilder::Calculate(expression, TGlyphMode::Digits).Table;
        const TTruthTable dual = DualTable(table);
        ExpectReadsBackAs(DualFormula(expression, TNotation::Kestravin), dual, expression);
        ASSERT_EQ(DualTable(dual).ResultWords(), table.ResultWords()) << expression;
    }
    // Deep nesting costs heap, not stack.
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "!(A|";
    deep += "B" + std::string(200000, ')');
    EXPECT_EQ(DualFormula(deep, TNotation::Kestravin).size(), deep.size());
}

TEST(Forms, EquivalenceOverTheUnionOfLetters)
{
    auto compare = [](const char* a, const char* b) {
        const TTruthTable x = *TTruthTableBuilder::Calculate(a, TGlyphMode::Digits).Table;
        const TTruthTable y = *TTruthTableBuilder::Calculate(b, TGlyphMode::Digits).Table;
        const std::string letters = LetterUnion(x.VariableLetters(), y.VariableLetters());
        return CompareFunctions(ExtendTable(x, letters), ExtendTable(y, letters));
    };
    const TEquivalence e = compare("A&(B|C)", "A&B|C");
    EXPECT_FALSE(e.Equivalent);
    EXPECT_EQ(e.DifferingRows, 2u);
    EXPECT_EQ(e.FirstDifference, 1u);
    EXPECT_FALSE(e.FirstValue);
    EXPECT_TRUE(e.SecondValue);
    EXPECT_TRUE(e.FirstImpliesSecond);
    EXPECT_FALSE(e.SecondImpliesFirst);

    const TEquivalence same = compare("!(A&B)", "!A|!B");
    EXPECT_TRUE(same.Equivalent);
    EXPECT_TRUE(same.FirstImpliesSecond && same.SecondImpliesFirst);

    // Disjoint letters, so both are widened: A against Z over 26 rows' worth of letters.
    const TEquivalence wide = compare("A&B&C&D&E&F&G&H&I&J&K&L&M", "N|O|P|Q|R|S|T|U|V|W|X|Y|Z");
    EXPECT_FALSE(wide.Equivalent);
    EXPECT_TRUE(wide.FirstImpliesSecond == false && wide.SecondImpliesFirst == false);
    EXPECT_EQ(wide.FirstDifference, 1u);
}

TEST(Forms, EquivalenceOfCodeRunPieceByPieceAgreesWithTheTables)
{
    const char* pairs[][2] = {
        {"A&(B|C)", "A&B|C"},
        {"A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T", "!(A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^!T)"},
        {"A&B&C&D&E&F&G&H&I&J&K&L&M&N&O&P&Q&R&S&T&U", "A&B&C&D&E&F&G&H&I&J&K&L&M&N&O&P&Q&R&S&T&U&V"},
        {"(A|B)&(C^D)|!(E&F)^G&H|I&(J^K)|L&!M^N|O&P&Q|R^S&T", "(A|B)&(C^D)|!(E&F)^G&H|I&(J^K)|L&!M^N|O&P&Q|R^S"},
        {"Z", "A"},
    };
    for (const auto& pair : pairs) {
        TCalculateResult result;
        TBitwiseProgram code[2];
        std::string letters[2];
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(TTruthTableBuilder::Prepare(pair[k], result, code[k], letters[k]));
        const std::string all = LetterUnion(letters[0], letters[1]);
        const TEquivalence streamed = CompareCode(code[0], code[1], all);
        const TTruthTable x = ExtendTable(*TTruthTableBuilder::Calculate(pair[0], TGlyphMode::Digits).Table, all);
        const TTruthTable y = ExtendTable(*TTruthTableBuilder::Calculate(pair[1], TGlyphMode::Digits).Table, all);
        const TEquivalence whole = CompareFunctions(x, y);
        EXPECT_EQ(streamed.Equivalent, whole.Equivalent) << pair[0];
        EXPECT_EQ(streamed.DifferingRows, whole.DifferingRows) << pair[0];
        EXPECT_EQ(streamed.FirstDifference, whole.FirstDifference) << pair[0];
        EXPECT_EQ(streamed.FirstValue, whole.FirstValue) << pair[0];
        EXPECT_EQ(streamed.SecondValue, whole.SecondValue) << pair[0];
        EXPECT_EQ(streamed.FirstImpliesSecond, whole.FirstImpliesSecond) << pair[0];
        EXPECT_EQ(streamed.SecondImpliesFirst, whole.SecondImpliesFirst) << pair[0];
    }
}

TEST(Forms, ValueVectors)
{
    for (const char* digits : {"01", "0110", "00010111", "0110100110010110"}) {
        const TFunctionInput input = LoadFunction(digits, TGlyphMode::Digits);
        ASSERT_TRUE(input.Accepted) << digits;
        EXPECT_TRUE(input.IsVector);
        EXPECT_EQ(input.Table->Expression(), "F");
        EXPECT_EQ(Vector(*input.Table), digits);
    }
    std::uint64_t seed = 99;
    for (int n : {6, 7, 12}) {
        const std::string digits = RandomVector(n, seed, 4);
        EXPECT_EQ(Vector(TableFromVector(digits, TGlyphMode::Digits)), digits) << n;
    }
    for (const char* bad : {"0", "011", "011010"}) {
        const TFunctionInput input = LoadFunction(bad, TGlyphMode::Digits);
        EXPECT_FALSE(input.Accepted);
        EXPECT_EQ(input.Message, "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не " +
                                     std::to_string(std::string(bad).size()) + ".");
    }
    // What starts with a digit is meant as a vector: its fault is the first
    // character that no vector holds, not the digit before it.
    const struct {
        const char* Input;
        int Fault;  // 0-based, in characters
    } typos[] = {{"0110 1001 2", 10}, {"0120", 2}, {"01x1", 2}, {"0,1,1,0", 1}, {"0110a", 4}, {"(01\xD1\x85" "1)", 3}};
    for (const auto& typo : typos) {
        const TFunctionInput input = LoadFunction(typo.Input, TGlyphMode::Digits);
        EXPECT_FALSE(input.Accepted) << typo.Input;
        EXPECT_EQ(input.Message, "Вектор значений состоит только из цифр 0 и 1: недопустимый символ в позиции " +
                                     std::to_string(typo.Fault + 1) + ".")
            << typo.Input;
        EXPECT_EQ(input.SelStart, typo.Fault) << typo.Input;
        EXPECT_EQ(input.SelLength, 1) << typo.Input;
    }
    // Anything else is an expression, validated as Calculate validates it.
    const TFunctionInput mixed = LoadFunction("A&0110", TGlyphMode::Digits);
    EXPECT_FALSE(mixed.Accepted);
    EXPECT_EQ(mixed.Message, "Недопустимый символ в позиции 3.");
}

TEST(Forms, RowFilterKeepsTheHeaderAndTheLineBreaks)
{
    const TTruthTable table = *TTruthTableBuilder::Calculate("A^B", TGlyphMode::Digits).Table;
    auto where = [&](bool value) {
        std::string text;
        TStringSink sink(text);
        WriteTableText(table, TSeparator::Comma, TTextEncoding::Utf8, sink, value);
        return text;
    };
    EXPECT_EQ(where(true), "A,B,A^B\r\n0,1,1\r\n1,0,1");
    EXPECT_EQ(where(false), "A,B,A^B\r\n0,0,0\r\n1,1,0");
    const TTruthTable none = *TTruthTableBuilder::Calculate("A&!A", TGlyphMode::Digits).Table;
    std::string text;
    TStringSink sink(text);
    WriteTableText(none, TSeparator::Tab, TTextEncoding::Utf8, sink, true);
    EXPECT_EQ(text, "A\tA&!A");
    // Runs across words and blocks: every filtered line is one of the full text's lines.
    const TTruthTable big = *TTruthTableBuilder::Calculate("A&B|C^D&E|F&(G^H)|I&J&K&L&M^N", TGlyphMode::Digits).Table;
    std::string all, ones, zeros;
    TStringSink allSink(all), onesSink(ones), zerosSink(zeros);
    WriteTableText(big, TSeparator::Tab, TTextEncoding::Utf8, allSink);
    WriteTableText(big, TSeparator::Tab, TTextEncoding::Utf8, onesSink, true);
    WriteTableText(big, TSeparator::Tab, TTextEncoding::Utf8, zerosSink, false);
    const std::size_t header = all.find("\r\n") + 2;
    const std::size_t line = all.find("\r\n", header) + 2 - header;
    std::string expectOnes = all.substr(0, header - 2), expectZeros = expectOnes;
    for (std::uint64_t r = 0; r < big.RowCount() - 1; ++r)
        (big.Value(big.VariableCount(), r + 1) ? expectOnes : expectZeros) += "\r\n" + all.substr(header + r * line, line - 2);
    EXPECT_EQ(ones, expectOnes);
    EXPECT_EQ(zeros, expectZeros);
}

}  // namespace

TEST(Forms, CountsAgreeWithTheirNouns)
{
    struct TCase {
        std::uint64_t Count;
        const char* Text;
    };
    const TCase cases[] = {
        {0, "0 литералов"},   {1, "1 литерал"},     {2, "2 литерала"},    {4, "4 литерала"},
        {5, "5 литералов"},   {11, "11 литералов"}, {12, "12 литералов"}, {14, "14 литералов"},
        {21, "21 литерал"},   {22, "22 литерала"},  {25, "25 литералов"}, {101, "101 литерал"},
        {111, "111 литералов"}, {112, "112 литералов"}, {1000002, "1000002 литерала"},
        {106496, "106496 литералов"},
    };
    for (const TCase& c : cases) EXPECT_EQ(CountOf(c.Count, RussianNouns::Literal), c.Text) << c.Count;
    EXPECT_EQ(CountOf(3, RussianNouns::PrimeImplicant), "3 простые импликанты");
    EXPECT_EQ(CountOf(21, RussianNouns::Conjunction), "21 конъюнкция");
}
