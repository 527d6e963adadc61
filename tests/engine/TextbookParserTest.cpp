#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BitwiseParser.h"
#include "engine/TextbookParser.h"

namespace {

// The value vector of a parsed function, its formula run row by row on the engine.
std::string VectorOf(const TTextbookFunction& f)
{
    if (f.Kind != TTextbookKind::Formula) return TextbookDigits(f);
    TBitwiseParser engine;
    const int n = static_cast<int>(f.Variables.size());
    std::string vector;
    for (int row = 0; row < (1 << n); ++row) {
        for (int v = 0; v < n; ++v) engine.SetVariable(v, (row >> (n - 1 - v)) & 1 ? -1 : 0);
        vector += engine.Run(f.Program) == -1 ? '1' : '0';
    }
    return vector;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
}

// "\u0304" the combining macron, "\u0305" the combining overline.
#define MACRON "\u0304"

}  // namespace

// Formulas in the notation of real exercises. Sources, cited from memory
// without a copy at hand, so a formula may differ in detail from the book's
// own exercise; the vectors were worked out separately, row by row:
//  [E20], [E21], [E22] ФИПИ, демонстрационный вариант ЕГЭ по информатике, задание 2, 2020, 2021, 2022;
//  [P]  К. Ю. Поляков, задачи к заданию 2 ЕГЭ;
//  [GS] Г. П. Гаврилов, А. А. Сапоженко, «Задачи и упражнения по дискретной математике», гл. I;
//  [Ya] С. В. Яблонский, «Введение в дискретную математику», ч. I, гл. 1;
//  [LM] И. А. Лавров, Л. Л. Максимова, «Задачи по теории множеств, математической логике и теории
//       алгоритмов», гл. 2 (тавтологии);
//  [Me] Э. Мендельсон, «Введение в математическую логику», гл. 1, схема аксиом А2;
//  [No] Ф. А. Новиков, «Дискретная математика для программистов», гл. 3;
//  [Ma] М. Моррис Мано, «Цифровая техника» (штрих и +, карты Карно);
//  [Ug] А. П. Угрюмов, «Цифровая схемотехника» (Σm, ΠM, карты Карно).
TEST(TextbookParser, ExercisesReadAsTheBookMeansThem)
{
    const struct {
        const char* Text;
        const char* Reading;  // empty for a list or a vector
        const char* Names;
        const char* Vector;
    } cases[] = {
        // [E22]
        {"((x → y) ∧ (y → w)) ∨ (z ≡ (x ∨ y))", "((x → y) ∧ (y → w)) ∨ (z ≡ (x ∨ y))", "w x y z", "1101010111110111"},
        // [E21]
        {"(x ≡ ¬y) → ((x ∧ w) ≡ z)", "(x ≡ ¬y) → ((x ∧ w) ≡ z)", "w x y z", "1110101111100111"},
        // [E20]
        {"¬(y → x) ∨ (z → w) ∨ ¬z", "¬(y → x) ∨ (z → w) ∨ ¬z", "w x y z", "1011101011111111"},
        // [P]
        {"(x ∧ ¬y) ∨ (y ≡ z) ∨ ¬w", "(x ∧ ¬y) ∨ (y ≡ z) ∨ ¬w", "w x y z", "1111111110011101"},
        {"¬x ∨ y ∨ (¬z ∧ w)", "¬x ∨ y ∨ (¬z ∧ w)", "w x y z", "1111001111111011"},
        {"¬x ∧ y → (z ≡ w)", "(¬x ∧ y) → (z ≡ w)", "w x y z", "1110111111011111"},
        // [GS]
        {"(x → y) → ((y → z) → (x → z))", "(x → y) → ((y → z) → (x → z))", "x y z", "11111111"},
        {"(x ∼ y) ⊕ (x ∨ y)", "(x ≡ y) ⊕ (x ∨ y)", "x y", "1110"},
        {"x ↓ (y ↑ z)", "x ↓ (y ↑ z)", "x y z", "00010000"},
        {"x₁x₂ ∨ x" MACRON "₁x₃ ∨ x₂x₃", "(x₁ ∧ x₂) ∨ (¬x₁ ∧ x₃) ∨ (x₂ ∧ x₃)", "x₁ x₂ x₃", "01010011"},
        {"(x₁ ∨ x₂)(x" MACRON "₁ ∨ x₃)", "(x₁ ∨ x₂) ∧ (¬x₁ ∨ x₃)", "x₁ x₂ x₃", "00110101"},
        {"f(x₁, x₂, x₃) = x₁ ⊕ x₂ ⊕ x₃ ⊕ x₁x₂", "x₁ ⊕ x₂ ⊕ x₃ ⊕ (x₁ ∧ x₂)", "x₁ x₂ x₃", "01101010"},
        {"f = (0110 1001)", "", "x₁ x₂ x₃", "01101001"},
        // [Ya]: ∧ and ∨ through ↑ and ↓; a precomposed ȳ and a y with a combining macron alike.
        {"(x ↑ y) ↑ (x ↑ y)", "(x ↑ y) ↑ (x ↑ y)", "x y", "0001"},
        {"(x ↓ x) ↓ (y ↓ y)", "(x ↓ x) ↓ (y ↓ y)", "x y", "0001"},
        {"x" MACRON "y ∨ x\u0233", "(¬x ∧ y) ∨ (x ∧ ¬y)", "x y", "0110"},
        {"(x" MACRON " ∨ y)(x ∨ z\u0305)", "(¬x ∨ y) ∧ (x ∨ ¬z)", "x y z", "10100011"},
        {"x ⊕ y ⊕ xy", "x ⊕ y ⊕ (x ∧ y)", "x y", "0111"},
        // [LM]
        {"(p → q) ∧ (q → r) → (p → r)", "((p → q) ∧ (q → r)) → (p → r)", "p q r", "11111111"},
        {"¬(p ∧ q) ⇔ ¬p ∨ ¬q", "¬(p ∧ q) ≡ (¬p ∨ ¬q)", "p q", "1111"},
        {"(A ⇒ B) ⇔ (¬B ⇒ ¬A)", "(A → B) ≡ (¬B → ¬A)", "A B", "1111"},
        // [Me]
        {"(p → (q → r)) → ((p → q) → (p → r))", "(p → (q → r)) → ((p → q) → (p → r))", "p q r", "11111111"},
        // [No]: → binds tighter than ≡.
        {"x → y ≡ ¬x ∨ y", "(x → y) ≡ (¬x ∨ y)", "x y", "1111"},
        {"(x1 → x2) ∧ (x2 → x3)", "(x1 → x2) ∧ (x2 → x3)", "x1 x2 x3", "11010001"},
        // [Ma]
        {"x′y + xy′", "(¬x ∧ y) ∨ (x ∧ ¬y)", "x y", "0110"},
        {"A′B′C + A′BC′ + AB′C′ + ABC", "(¬A ∧ ¬B ∧ C) ∨ (¬A ∧ B ∧ ¬C) ∨ (A ∧ ¬B ∧ ¬C) ∨ (A ∧ B ∧ C)", "A B C",
         "01101001"},
        {"ab" MACRON " + cd + a'c'", "(a ∧ ¬b) ∨ (c ∧ d) ∨ (¬a ∧ ¬c)", "a b c d", "1101110111110001"},
        {"(xy) ↓ z", "(x ∧ y) ↓ z", "x y z", "10101000"},
        // A barred name in parentheses after a letter: a product, not a prefix.
        {"x(y\u0305 ∨ z)", "x ∧ (¬y ∨ z)", "x y z", "00001101"},
        // [GS], [Ug]: w x y z in the textbook's order whatever the formula's.
        {"f(w, x, y, z) = w" MACRON "x ∨ yz" MACRON, "(¬w ∧ x) ∨ (y ∧ ¬z)", "w x y z", "0010111100100010"},
        // [Ug]
        {"Σm(0, 2, 5, 7, 8, 10, 13, 15)", "", "x₁ x₂ x₃ x₄", "1010010110100101"},
        {"f(x1, x2, x3, x4) = Σ(1, 3, 7, 11, 15)", "", "x1 x2 x3 x4", "0101000100010001"},
        {"ΠM(0, 3, 5, 6)", "", "x₁ x₂ x₃", "01101001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TTextbookFunction f = ParseTextbook(c.Text);
        EXPECT_EQ(f.Reading, c.Reading);
        EXPECT_EQ(Joined(f.Variables), c.Names);
        EXPECT_EQ(VectorOf(f), c.Vector);
    }
}

TEST(TextbookParser, NotationVariantsOfOneFormulaAgree)
{
    // Each line: spellings of one function; the first is the reference.
    const std::vector<std::vector<const char*>> groups = {
        {"x ∧ y", "x & y", "x·y", "x⋅y", "x∙y", "x*y", "xy", "(x)(y)", "XY"},
        {"x ∨ y", "x + y", "x∨y"},
        {"x ⊕ y", "x ^ y"},
        {"x → y", "x -> y", "x => y", "x ⇒ y", "x ⊃ y"},
        {"x ≡ y", "x ↔ y", "x <-> y", "x <=> y", "x ⇔ y", "x ~ y", "x ∼ y"},
        {"¬x", "!x", "x" MACRON, "x\u0305", "x′", "x'", "x’", "¬¬¬x", "x" MACRON "''"},
        {"¬(x ∨ y)", "(x ∨ y)" MACRON, "(x ∨ y)\u0305\u0305", "(x ∨ y)′", "x ↓ y"},
        // A bar copied from a PDF: a mark on every glyph of x₁₂ is one negation.
        {"¬x₁₂ ∨ y", "x" MACRON "₁" MACRON "₂" MACRON " ∨ y", "X12' ∨ Y", "x012′ ∨ y"},
        {"x ∧ 1", "x", "x ∨ 0", "1 → x", "x ≡ 1", "(x ⊕ 1)′", "0" MACRON " ∧ x"},
        {"x ∧ ¬y", "xy′", "x¬y", "xy" MACRON},
    };
    for (const auto& group : groups) {
        const TTextbookFunction reference = ParseTextbook(group[0]);
        for (const char* text : group) {
            SCOPED_TRACE(text);
            const TTextbookFunction f = ParseTextbook(text);
            EXPECT_EQ(f.Variables.size(), reference.Variables.size());
            EXPECT_EQ(VectorOf(f), VectorOf(reference));
        }
    }
}

TEST(TextbookParser, DoubtfulAndMalformedInputsAreRefusedAtTheirFault)
{
    const struct {
        const char* Text;
        int Caret;            // characters, 0-based
        const char* Message;  // a part of the message that names the fault or the way out
    } cases[] = {
        {"", 0, "Выражение отсутствует!"},
        {"f = ", 4, "Выражение отсутствует!"},
        // Blanks between operands: a product or a word standing for an operator.
        {"x y", 2, "напишите xy или x ∧ y"},
        {"x v y", 2, "напишите x ∨ y (или x + y)"},
        {"a or b", 2, "напишите a ∨ b"},
        {"a and b", 2, "напишите a ∧ b"},
        {"a xor b", 2, "напишите a ⊕ b"},
        {"a not b", 2, "напишите a ∧ ¬b"},
        {"x ¬y", 2, "напишите x¬… или x ∧ ¬…"},
        {"x₁ x₂", 3, "напишите x₁x₂ или x₁ ∧ x₂"},
        // Constants stand alone.
        {"1x", 1, "константа не ставится рядом с операндом"},
        {"x 1", 2, "константа не ставится рядом с операндом"},
        {"(x)0", 3, "константа не ставится рядом с операндом"},
        // A formula of constants alone is no function of a variable (one digit is the constant, not a vector).
        {"1 ∧ 0", 0, "Формула не зависит от переменных: её значение 0."},
        {"0 ∨ 1", 0, "Формула не зависит от переменных: её значение 1."},
        {"¬(1) ∨ 1", 0, "её значение 1."},
        {"1", 0, "Формула не зависит от переменных: её значение 1."},
        {"f = (0)", 0, "Формула не зависит от переменных: её значение 0."},
        // Textbooks disagree: the caret at the second operator.
        {"x → y → z", 6, "(a → b) → c или a → (b → c)"},
        {"x ∨ y ⊕ z", 6, "(a ∨ b) ⊕ c или a ∨ (b ⊕ c)"},
        {"x ⊕ y + z", 6, "(a ⊕ b) ∨ c или a ⊕ (b ∨ c)"},
        {"x ↑ y ↑ z", 6, "(a ↑ b) ↑ c или a ↑ (b ↑ c)"},
        {"xy ↑ z", 3, "(a ∧ b) ↑ c или a ∧ (b ↑ c)"},
        {"x ↑ y ∨ z", 6, "(a ↑ b) ∨ c или a ↑ (b ∨ c)"},
        {"x ↑ yz", 5, "(a ↑ b) ∧ c или a ↑ (b ∧ c)"},
        {"x ∨ y ↓ z", 6, "стрелки Пирса ↓"},
        {"x | y", 2, "Напишите ∨ (или +) для дизъюнкции, ↑ для штриха Шеффера"},
        {"x ∧ (x = y)", 7, "для равносильности внутри формулы напишите ≡"},
        {"f(x) = x = 1", 9, "для равносильности напишите ≡"},
        {"x - y", 2, "импликация пишется → или ->"},
        // Characters the notation does not take.
        {"х ∨ y", 0, "буква «х» — кириллическая; в формуле нужна латинская «x»"},
        {"x ∨ у", 4, "кириллическая; в формуле нужна латинская «y»"},
        {"x ∧ Р", 4, "латинская «P»"},
        {"x²", 1, "верхний индекс не читается как номер переменной"},
        {"x ∨ ж", 4, "символ «ж» не входит в учебную запись"},
        {"é ∨ x", 0, "буква «é» не читается"},
        {"x ∨\u0304 y", 3, "черта стоит над знаком операции"},
        {"x ∨ \u0304y", 4, "над пробелом"},
        {"x\u0301 ∨ y", 1, "этот знак над буквой не читается"},
        {"x ∨ 2", 4, "константы — только 0 и 1"},
        {"x, y", 1, "запятая допустима только"},
        // Structure.
        {"x ∧", 3, "ожидался операнд"},
        {"x ∧ ∧ y", 4, "ожидался операнд"},
        {"()", 1, "ожидался операнд"},
        {"(x ∨ y", 0, "скобка не закрыта"},
        {"x ∨ y)", 5, "закрывающая скобка без открывающей"},
        {"x1234567890", 1, "номер переменной слишком длинный"},
        // Lists and the prefix.
        {"Σ(1, 3) ∨ x", 8, "это вся запись функции, а не операнд формулы"},
        {"x ∨ Σ(1)", 4, "это вся запись функции, а не операнд формулы"},
        {"Σ(1, 3, 1)", 8, "номер 1 повторяется"},
        {"Σ(1, 2) + d(2)", 12, "указан и среди наборов, и среди безразличных"},
        {"Σ()", 0, "пустой список"},
        {"Σ(1; 2)", 3, "номера разделяются запятыми"},
        {"Σ(1, x)", 5, "ожидался номер набора"},
        {"Σ(67108864)", 2, "номер слишком велик"},
        {"f(x, y) = Σ(4)", 12, "номер 4 вне таблицы: наборы нумеруются от 0 до 3"},
        {"f(x, X) = x", 5, "переменная X названа в списке дважды"},
        {"g(a, b) = a ∨ c", 14, "переменной c нет в списке g(…) приставки"},
        {"f(a, b, c) = (0110)", 19, "Вектор значений длиной 4 не подходит к префиксу: переменных в нём 3, нужна длина 8."},
        {"(011)", 5, "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 3."},
        {"(01 10", 0, "скобка не закрыта"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseTextbook(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const ETextbookError& e) {
            EXPECT_EQ(e.Position, c.Caret);
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST(TextbookParser, TwentySeventhVariableIsNamed)
{
    std::string text = "a";
    for (char c = 'b'; c <= 'z'; ++c) text += std::string(" ∨ ") + c;
    EXPECT_EQ(ParseTextbook(text).Variables.size(), 26u);
    try {
        ParseTextbook(text + " ∨ x1");
        ADD_FAILURE();
    } catch (const ETextbookError& e) {
        EXPECT_EQ(e.Position, 1 + 25 * 4 + 3);
        EXPECT_NE(std::string(e.what()).find("переменная x1 — двадцать седьмая"), std::string::npos) << e.what();
    }
}

TEST(TextbookParser, VariablesInNaturalOrderNamedAsFirstTyped)
{
    const struct {
        const char* Text;
        const char* Names;
    } cases[] = {
        {"z ∨ y ∨ x ∨ w", "w x y z"},
        {"x10 ∨ x2 ∨ x ∨ x1", "x x1 x2 x10"},
        {"x₁₂x₃ ∨ X3 ∨ x03", "x₃ x₁₂"},  // one x3 however written, shown as first typed
        {"B ∨ a ∨ A", "a B"},
        {"y2 ∨ x10", "x10 y2"},
        // The prefix's order wins, and a listed variable the formula leaves out keeps its column.
        {"f(z, y, x) = x ∨ y", "z y x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Joined(ParseTextbook(c.Text).Variables), c.Names) << c.Text;
    EXPECT_TRUE(NaturalLess("x", "x2"));
    EXPECT_TRUE(NaturalLess("x2", "x10"));
    EXPECT_TRUE(NaturalLess("X10", "y"));
    EXPECT_FALSE(NaturalLess("x₂", "x2"));
    EXPECT_EQ(VectorOf(ParseTextbook("f(z, y, x) = x ∨ y")), "01110111");
}

TEST(TextbookParser, EachOperatorIsOneInstructionSpanningItsText)
{
    const std::string text = "¬x ∧ y → (z ≡ w)";
    const TTextbookFunction f = ParseTextbook(text);
    ASSERT_EQ(f.Program.Spans.size(), f.Program.Code.size());
    std::vector<std::string> spans;
    for (const TSourceSpan& span : f.Program.Spans) {
        // Characters: the text's ¬ → ≡ are one each.
        std::u32string wide;
        std::string piece;
        int index = 0;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 1;
            const unsigned char b = static_cast<unsigned char>(text[i]);
            if (b >= 0xF0) length = 4; else if (b >= 0xE0) length = 3; else if (b >= 0xC0) length = 2;
            if (index >= span.Start && index < span.Start + span.Length) piece += text.substr(i, length);
            i += length;
            ++index;
        }
        spans.push_back(piece);
    }
    const std::vector<std::string> expected = {"x", "¬x", "y", "¬x ∧ y", "z", "w", "z ≡ w", "¬x ∧ y → (z ≡ w)"};
    EXPECT_EQ(spans, expected);
    std::vector<TOpCode> ops;
    for (const TInstruction& in : f.Program.Code) ops.push_back(in.Op);
    const std::vector<TOpCode> code = {TOpCode::PushVar, TOpCode::Not, TOpCode::PushVar, TOpCode::And,
                                       TOpCode::PushVar, TOpCode::PushVar, TOpCode::Eqv, TOpCode::Imp};
    EXPECT_EQ(ops, code);
    // w x y z: x is column 1, w column 0.
    EXPECT_EQ(f.Program.Code[0].Operand, 1);
    EXPECT_EQ(f.Program.Code[5].Operand, 0);
}

TEST(TextbookParser, ListsAndVectorsWithTheirDontCares)
{
    const TTextbookFunction list = ParseTextbook("Σm(1, 3) + d(0, 2)");
    EXPECT_EQ(list.Kind, TTextbookKind::TrueRows);
    EXPECT_EQ(list.DontCares, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(TextbookDigits(list), "-1-1");
    const TTextbookFunction product = ParseTextbook("g(a, b, c) = ∏(7)");
    EXPECT_EQ(product.FunctionName, "g");
    EXPECT_EQ(TextbookDigits(product), "11111110");
    EXPECT_EQ(TextbookDigits(ParseTextbook("f(a, b) = Σ()")), "0000");
    EXPECT_EQ(TextbookDigits(ParseTextbook("Σ(0)")), "10");
    const TTextbookFunction vector = ParseTextbook("((01) (1-))");
    EXPECT_EQ(vector.Kind, TTextbookKind::Vector);
    EXPECT_EQ(vector.Digits, "011-");
    EXPECT_EQ(vector.DontCares, (std::vector<std::uint32_t>{3}));
    // Only 0 and 1: a vector, never a formula of constants.
    EXPECT_EQ(ParseTextbook("1 0").Kind, TTextbookKind::Vector);
}

TEST(TextbookParser, AnyLengthAndDepthWithoutRecursion)
{
    const std::size_t n = 1000000;
    std::string nested(n, '(');
    nested += "x" + std::string(n, ')') + "′";
    EXPECT_EQ(VectorOf(ParseTextbook(nested)), "10");
    std::string chain = "x₁";
    for (std::size_t i = 1; i < n; ++i) chain += i % 2 ? " → (x₂" : " ∧ x₃";
    chain += std::string(n / 2, ')');
    const TTextbookFunction f = ParseTextbook(chain);
    EXPECT_EQ(f.Variables.size(), 3u);
    // The reading stops at 500 characters.
    EXPECT_EQ(f.Reading.substr(f.Reading.size() - 3), "…");
    std::size_t characters = 0;
    for (char c : f.Reading) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_EQ(characters, ReadingLimit + 1);
}
