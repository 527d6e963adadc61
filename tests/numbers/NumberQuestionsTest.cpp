// The exam's tasks about numbers, sets, segments and words: each answer
// against a brute force over a range far wider than the one the core checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "numbers/NumberQuestions.h"

namespace {

TNumberAnswer Ask(const std::string& text, TNumberQuestion question, const std::string& domain = "natural",
                  bool truth = true, std::vector<std::string> among = {})
{
    TNumberAsk ask;
    ask.Question = question;
    ask.Truth = truth;
    EXPECT_TRUE(ParseNumberRange(domain, ask.Domain));
    ask.DomainGiven = domain != "natural";
    ask.UnknownDomain = ask.Domain;
    ask.Among = std::move(among);
    return AnswerNumberQuestion(ParseNumberStatement(text), ask);
}

bool Implies(bool a, bool b) { return !a || b; }

// The least A in [from, to] for which holds(A) is true, or to + 1.
std::int64_t FirstA(std::int64_t from, std::int64_t to, const std::function<bool(std::int64_t)>& holds)
{
    for (std::int64_t a = from; a <= to; ++a)
        if (holds(a)) return a;
    return to + 1;
}

struct TCase {
    const char* Name;
    const char* Text;
    TNumberQuestion Question;
    const char* Domain;
    bool Truth;
    std::vector<std::string> Among;
    std::string Expected;                  // the answer line, "" when none exists
    std::function<std::string()> Brute;   // the same answer by brute force
};

// gtest names a failing case by its name, not its bytes
void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class NumberTasks : public ::testing::TestWithParam<TCase> {};

TEST_P(NumberTasks, AnswerAgreesWithBruteForce)
{
    const TCase& c = GetParam();
    const TNumberAnswer answer = Ask(c.Text, c.Question, c.Domain, c.Truth, c.Among);
    EXPECT_EQ(answer.Exists, !c.Expected.empty()) << answer.Answer;
    if (!c.Expected.empty()) {
        EXPECT_EQ(answer.Answer, c.Expected);
    }
    EXPECT_EQ(c.Brute(), c.Expected);
    EXPECT_FALSE(answer.Checked.empty());
}

const TCase kCases[] = {
    {"OgeLeastFalse", "НЕ ((x < 8) И (x < 21)) ИЛИ (x нечётное)", TNumberQuestion::LeastX, "natural", false, {}, "2",
     [] {
         for (int x = 1; x < 100000; ++x)
             if (!(!(x < 8 && x < 21) || x % 2 == 1)) return std::to_string(x);
         return std::string();
     }},
    {"OgeGreatestTrue", "(x < 16) И НЕ (x нечётное)", TNumberQuestion::GreatestX, "natural", true, {}, "14",
     [] {
         std::string last;
         for (int x = 1; x < 100000; ++x)
             if (x < 16 && x % 2 == 0) last = std::to_string(x);
         return last;
     }},
    {"NoGreatestTrue", "(x > 5) ∧ ¬(x mod 3 = 0)", TNumberQuestion::GreatestX, "natural", true, {}, "",
     [] { return std::string(); }},  // true at 3k + 1 without end
    {"NoLeastInIntegers", "x mod 4 = 1", TNumberQuestion::LeastX, "integer", true, {}, "", [] { return std::string(); }},
    {"OgeWhichFalse", "НЕ (число > 50) ИЛИ (число чётное)", TNumberQuestion::Which, "natural", false,
     {"123", "56", "9", "8"}, "123",
     [] {
         std::string found;
         for (int n : {123, 56, 9, 8})
             if (!(!(n > 50) || n % 2 == 0)) found += (found.empty() ? "" : ", ") + std::to_string(n);
         return found;
     }},
    {"DividesLeastA", "(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)", TNumberQuestion::LeastA, "natural", true, {}, "227",
     [] {
         return std::to_string(FirstA(1, 2000, [](std::int64_t a) {
             for (std::int64_t x = 1; x <= 20000; ++x)
                 if (!(Implies(x % 13 == 0, x % 21 != 0) || x + a >= 500)) return false;
             return true;
         }));
     }},
    {"BitAndGreatestA", "(x&A ≠ 0) → ((x&10 = 0) → (x&3 ≠ 0))", TNumberQuestion::GreatestA, "nonnegative", true, {}, "11",
     [] {
         std::int64_t best = -1;
         for (std::int64_t a = 0; a <= 5000; ++a) {
             bool holds = true;
             for (std::int64_t x = 0; x <= 16384 && holds; ++x)
                 holds = Implies((x & a) != 0, Implies((x & 10) == 0, (x & 3) != 0));
             if (holds) best = a;
         }
         return std::to_string(best);
     }},
    {"BitAndLeastA", "(x & 29 ≠ 0) → ((x & 12 = 0) → (x & A ≠ 0))", TNumberQuestion::LeastA, "nonnegative", true, {}, "17",
     [] {
         return std::to_string(FirstA(0, 5000, [](std::int64_t a) {
             for (std::int64_t x = 0; x <= 16384; ++x)
                 if (!Implies((x & 29) != 0, Implies((x & 12) == 0, (x & a) != 0))) return false;
             return true;
         }));
     }},
    {"DividesBoundedGreatestA", "ДЕЛ(90, A) ∧ (¬ДЕЛ(x, A) → (¬ДЕЛ(x, 15) ∨ ¬ДЕЛ(x, 20)))", TNumberQuestion::GreatestA,
     "natural", true, {}, "30",
     [] {
         std::int64_t best = 0;
         for (std::int64_t a = 1; a <= 1000; ++a) {
             bool holds = true;
             for (std::int64_t x = 1; x <= 20000 && holds; ++x)
                 holds = 90 % a == 0 && Implies(x % a != 0, x % 15 != 0 || x % 20 != 0);
             if (holds) best = a;
         }
         return std::to_string(best);
     }},
    {"DivisorGreatestA", "¬ДЕЛ(x, A) → (ДЕЛ(x, 6) → ¬ДЕЛ(x, 4))", TNumberQuestion::GreatestA, "natural", true, {}, "12",
     [] {
         std::int64_t best = 0;
         for (std::int64_t a = 1; a <= 1000; ++a) {
             bool holds = true;
             for (std::int64_t x = 1; x <= 20000 && holds; ++x) holds = Implies(x % a != 0, Implies(x % 6 == 0, x % 4 != 0));
             if (holds) best = a;
         }
         return std::to_string(best);
     }},
    // every multiple of 21 fits
    {"DivisorNoGreatestA", "ДЕЛ(x, A) → (ДЕЛ(x, 21) ∨ ДЕЛ(x, 35))", TNumberQuestion::GreatestA, "natural", true, {}, "",
     [] { return std::string(); }},
    {"DivisorLeastA", "ДЕЛ(x, A) → (ДЕЛ(x, 21) ∨ ДЕЛ(x, 35))", TNumberQuestion::LeastA, "natural", true, {}, "21",
     [] {
         return std::to_string(FirstA(1, 1000, [](std::int64_t a) {
             for (std::int64_t x = 1; x <= 20000; ++x)
                 if (!Implies(x % a == 0, x % 21 == 0 || x % 35 == 0)) return false;
             return true;
         }));
     }},
    {"TwoVariablesLeastA", "(y + 2x < A) ∨ (x > 20) ∨ (y > 40)", TNumberQuestion::LeastA, "nonnegative", true, {}, "81",
     [] {
         return std::to_string(FirstA(0, 400, [](std::int64_t a) {
             for (std::int64_t x = 0; x <= 300; ++x)
                 for (std::int64_t y = 0; y <= 300; ++y)
                     if (!(y + 2 * x < a || x > 20 || y > 40)) return false;
             return true;
         }));
     }},
    // every A from 81 on fits: there is no greatest
    {"TwoVariablesNoGreatestA", "(y + 2x < A) ∨ (x > 20) ∨ (y > 40)", TNumberQuestion::GreatestA, "nonnegative", true, {},
     "", [] { return std::string(); }},
    {"TwoVariablesGreatestA", "(48 ≠ y + 2x) ∨ (A < x) ∨ (A < y)", TNumberQuestion::GreatestA, "nonnegative", true, {},
     "15",
     [] {
         std::int64_t best = -1;
         for (std::int64_t a = 0; a <= 200; ++a) {
             bool holds = true;
             for (std::int64_t x = 0; x <= 200 && holds; ++x)
                 for (std::int64_t y = 0; y <= 200 && holds; ++y) holds = 48 != y + 2 * x || a < x || a < y;
             if (holds) best = a;
         }
         return std::to_string(best);
     }},
    {"SegmentLeastLength", "P = [10, 29]; Q = [13, 18]\n(x ∈ P) → (((x ∈ Q) ∧ ¬(x ∈ A)) → ¬(x ∈ P))",
     TNumberQuestion::LeastLengthA, "natural", true, {}, "5",
     [] {
         // ends on the half-integers of [0, 40], x on the quarter points
         int best = 1000;
         for (int a = 0; a <= 80; ++a)
             for (int b = a; b <= 80; ++b) {
                 bool holds = true;
                 for (int q = -8; q <= 168 && holds; ++q) {
                     const bool p = q >= 40 && q <= 116, inQ = q >= 52 && q <= 72, inA = q >= 2 * a && q <= 2 * b;
                     holds = Implies(p, Implies(inQ && !inA, !p));
                 }
                 if (holds) best = std::min(best, b - a);
             }
         return std::to_string(best / 2) + (best % 2 ? ".5" : "");
     }},
    {"SegmentTwoPieces", "P = [5, 30]; Q = [14, 23]\n((x ∈ P) ≡ (x ∈ Q)) → (x ∈ A)", TNumberQuestion::LeastLengthA,
     "natural", true, {}, "",  // x < 5 must lie in A: no segment holds them all
     [] { return std::string(); }},
    {"SetGreatestSize",
     "P = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}; Q = {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}\n"
     "((x ∈ A) → (x ∈ P)) ∨ (¬(x ∈ Q) → ¬(x ∈ A))",
     TNumberQuestion::GreatestSizeA, "natural", true, {}, "17",
     [] {
         int count = 0;
         for (int x = 1; x <= 100000; ++x) {
             const bool p = x % 2 == 0 && x <= 20, q = x % 3 == 0 && x <= 30;
             if (Implies(true, p) || Implies(!q, false)) ++count;  // x may lie in A
         }
         return std::to_string(count);
     }},
    {"SetLeastSizeProgression", "P = {2, 4, 6, …}; Q = {3, 6, …, 30}\n(x ∈ A) ∨ ¬(x ∈ P) ∨ ¬(x ∈ Q)",
     TNumberQuestion::LeastSizeA, "natural", true, {}, "5",
     [] {
         int count = 0;
         for (int x = 1; x <= 100000; ++x)
             if (x % 2 == 0 && x % 3 == 0 && x <= 30) ++count;  // must lie in A
         return std::to_string(count);
     }},
    {"SetDescribedEndless", "P = {x : ДЕЛ(x, 4)}\n(x ∈ P) → (x ∈ A)", TNumberQuestion::LeastSizeA, "natural", true, {}, "",
     [] { return std::string(); }},  // every multiple of 4 must lie in A
    {"Words", "НЕ (Первая буква гласная) И (Количество букв > 5)", TNumberQuestion::Which, "natural", true,
     {"Анна", "Игорь", "Елена", "Михаил"}, "Михаил", [] { return std::string("Михаил"); }},
    {"WordsLastLetter", "(Последняя буква согласная) ИЛИ НЕ (Количество букв < 5)", TNumberQuestion::Which, "natural", false,
     {"Игорь", "Ольга", "Иван", "Вера"}, "Вера",  // ь is not a consonant, but Игорь has five letters
     [] { return std::string("Вера"); }},
};

INSTANTIATE_TEST_SUITE_P(Exam, NumberTasks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

TEST(NumberTasks, CounterexampleRulesOutTheNextA)
{
    const TNumberAnswer answer = Ask("(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)", TNumberQuestion::LeastA);
    EXPECT_EQ(answer.CounterexampleJson, "{\"A\":226,\"x\":273}");
    const std::int64_t x = 273;
    EXPECT_FALSE(Implies(x % 13 == 0, x % 21 != 0) || x + 226 >= 500);
    EXPECT_NE(answer.Checked.find("273"), std::string::npos) << answer.Checked;  // the period is named
}

struct TRefusal {
    const char* Text;
    TNumberQuestion Question;
    const char* Domain;
    int Position;
    const char* Says;
};

TEST(NumberTasks, RefusalsNameTheFaultAndItsPlace)
{
    const TRefusal refusals[] = {
        {"x*x > 50", TNumberQuestion::LeastX, "integer", 0, "произведение"},
        {"(x > 1) → (x > 2) → (x > 3)", TNumberQuestion::LeastX, "natural", 18, "цепочка импликаций"},
        {"(x > 1) ∨ (x > 2) ⊕ (x > 3)", TNumberQuestion::LeastX, "natural", 18, "∨ и ⊕"},
        {"х > 5", TNumberQuestion::LeastX, "natural", 0, "кириллическая"},
        {"x ∈ P", TNumberQuestion::LeastX, "natural", 4, "не задано"},
        {"x & 5 + 1 = 0", TNumberQuestion::LeastX, "natural", 2, "поставьте скобки"},
        {"(x > 5) + 1 > 2", TNumberQuestion::LeastX, "natural", 0, "нужно число"},
        {"P = {1, 2, 4, …}\nx ∈ P", TNumberQuestion::LeastX, "natural", 14, "разным шагом"},
        {"x / 2 = 1", TNumberQuestion::LeastX, "natural", 2, "div"},
        {"(x > 1) | (x < 5)", TNumberQuestion::LeastX, "natural", 8, "штрих Шеффера"},
        {"(x > 5) ∨", TNumberQuestion::LeastX, "natural", 9, "оборвалась"},
        {"1 < x < 5", TNumberQuestion::LeastX, "natural", 6, "двойное сравнение"},
        {"¬x", TNumberQuestion::LeastX, "natural", 1, "нужно условие"},
        {"x - y < A", TNumberQuestion::LeastA, "nonnegative", 0, "другой переменной"},
        // no A fits, and nothing proves that none past those tried does
        {"(x mod A = 1) ∨ (x > 3)", TNumberQuestion::LeastA, "natural", 1, "не монотонно"},
        {"(x mod y = 1) ∨ (A > 3)", TNumberQuestion::LeastA, "natural", 1, "делитель"},
    };
    for (const TRefusal& r : refusals) {
        try {
            Ask(r.Text, r.Question, r.Domain);
            ADD_FAILURE() << r.Text << " accepted";
        } catch (const ENumberError& e) {
            EXPECT_EQ(e.Position, r.Position) << r.Text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(r.Says), std::string::npos) << r.Text << ": " << e.what();
        }
    }
}

TEST(NumberTasks, QuestionsThatDoNotFitTheStatementAreRefused)
{
    EXPECT_THROW(Ask("x + A > 5", TNumberQuestion::LeastX), ENumberQuestionError);
    EXPECT_THROW(Ask("x > 5", TNumberQuestion::LeastA), ENumberQuestionError);
    EXPECT_THROW(Ask("(x > 5) ∨ (y > 2)", TNumberQuestion::GreatestX), ENumberQuestionError);
    EXPECT_THROW(Ask("x > 5", TNumberQuestion::Which, "natural", true, {"7", "восемь"}), ENumberQuestionError);
}

TEST(NumberTasks, ReadingBracketsEveryInnerConnective)
{
    const TNumberStatement s = ParseNumberStatement("НЕ (x < 8) И (x < 21) ИЛИ ДЕЛ(x, 3) → x чётное");
    EXPECT_EQ(s.Reading, "((¬(x < 8) ∧ (x < 21)) ∨ ДЕЛ(x, 3)) → (x чётное)");
    EXPECT_EQ(s.Atoms.size(), 4u);
    // the same atom twice is one variable of the skeleton
    EXPECT_EQ(ParseNumberStatement("(x > 1) ∧ ¬(x > 1) ∨ (x>1)").Atoms.size(), 1u);
}

TEST(NumberTasks, RangeEndsFarAwayStillGiveTheExactExtreme)
{
    // the values repeat with period 7; the answer is found at the far end, not in the window
    EXPECT_EQ(Ask("x mod 7 = 3", TNumberQuestion::GreatestX, "1..1000000000000").Answer, "999999999995");
    EXPECT_EQ(Ask("x mod 7 = 3", TNumberQuestion::LeastX, "-1000000000000..5").Answer, "-999999999996");
}

}  // namespace

namespace {

// Random formulas of the exam's atoms, and their value by plain C++.
struct TRandomFormula {
    std::string Text;
    std::function<bool(std::int64_t x, std::int64_t a)> Value;
};

TRandomFormula RandomAtom(std::mt19937& random, bool withA)
{
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const int c = pick(0, 60), d = pick(2, 6), k = pick(1, 31);
    switch (pick(0, withA ? 8 : 6)) {
    case 0: return {"(x < " + std::to_string(c) + ")", [c](std::int64_t x, std::int64_t) { return x < c; }};
    case 1: return {"(x ≥ " + std::to_string(c) + ")", [c](std::int64_t x, std::int64_t) { return x >= c; }};
    case 2: return {"ДЕЛ(x, " + std::to_string(d) + ")", [d](std::int64_t x, std::int64_t) { return x % d == 0; }};
    case 3: return {"(x mod " + std::to_string(d) + " = 1)", [d](std::int64_t x, std::int64_t) { return x % d == 1; }};
    case 4: return {"(x & " + std::to_string(k) + " = 0)", [k](std::int64_t x, std::int64_t) { return (x & k) == 0; }};
    case 5: return {"(2x − " + std::to_string(c) + " > x div 3)",
                    [c](std::int64_t x, std::int64_t) { return 2 * x - c > x / 3; }};
    case 6: return {"(x нечётное)", [](std::int64_t x, std::int64_t) { return x % 2 == 1; }};
    case 7: return {"(x + A ≥ " + std::to_string(c + 40) + ")",
                    [c](std::int64_t x, std::int64_t a) { return x + a >= c + 40; }};
    default: return {"(x < A)", [](std::int64_t x, std::int64_t a) { return x < a; }};
    }
}

TRandomFormula RandomFormula(std::mt19937& random, int depth, bool withA)
{
    if (depth == 0) return RandomAtom(random, withA);
    const TRandomFormula a = RandomFormula(random, depth - 1, withA), b = RandomFormula(random, depth - 1, withA);
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
    case 0: return {"(" + a.Text + " ∧ " + b.Text + ")", [a, b](std::int64_t x, std::int64_t v) { return a.Value(x, v) && b.Value(x, v); }};
    case 1: return {"(" + a.Text + " ∨ " + b.Text + ")", [a, b](std::int64_t x, std::int64_t v) { return a.Value(x, v) || b.Value(x, v); }};
    case 2: return {"(" + a.Text + " → " + b.Text + ")", [a, b](std::int64_t x, std::int64_t v) { return !a.Value(x, v) || b.Value(x, v); }};
    case 3: return {"(" + a.Text + " ≡ " + b.Text + ")", [a, b](std::int64_t x, std::int64_t v) { return a.Value(x, v) == b.Value(x, v); }};
    default: return {"¬" + a.Text, [a](std::int64_t x, std::int64_t v) { return !a.Value(x, v); }};
    }
}

}  // namespace

TEST(NumberTasks, RandomFormulasAgreeWithBruteForceOverAWideRange)
{
    std::mt19937 random(28);
    for (int n = 0; n < 300; ++n) {
        const TRandomFormula f = RandomFormula(random, 2, false);
        const bool truth = n % 2 == 0;
        // the least, and the last value within a range far past every threshold and period
        std::string least, last;
        for (std::int64_t x = 1; x <= 20000; ++x)
            if (f.Value(x, 0) == truth) {
                if (least.empty()) least = std::to_string(x);
                last = std::to_string(x);
            }
        const std::string greatest = !last.empty() && std::stoll(last) > 15000 ? "" : last;
        const TNumberAnswer l = Ask(f.Text, TNumberQuestion::LeastX, "natural", truth);
        const TNumberAnswer g = Ask(f.Text, TNumberQuestion::GreatestX, "natural", truth);
        EXPECT_EQ(l.Exists ? l.Answer : "", least) << f.Text;
        EXPECT_EQ(g.Exists ? g.Answer : "", greatest) << f.Text;
    }
}

TEST(NumberTasks, RandomFormulasWithAAgreeWithBruteForce)
{
    std::mt19937 random(15);
    int answered = 0;
    for (int n = 0; n < 80; ++n) {
        const TRandomFormula f = RandomFormula(random, 2, true);
        if (f.Text.find('A') == std::string::npos) continue;
        auto holds = [&](std::int64_t a) {
            for (std::int64_t x = 1; x <= 3000; ++x)
                if (!f.Value(x, a)) return false;
            return true;
        };
        for (const bool least : {true, false}) {
            TNumberAnswer answer;
            try {
                answer = Ask(f.Text, least ? TNumberQuestion::LeastA : TNumberQuestion::GreatestA, "natural");
            } catch (const ENumberError&) {
                continue;  // refused: nothing proves the A beyond those tried
            }
            ++answered;
            std::int64_t found = -1;
            for (std::int64_t k = 0; k < 400 && found < 0; ++k) {
                const std::int64_t a = least ? 1 + k : 400 - k;
                if (holds(a)) found = a;
            }
            if (!answer.Exists) {
                // none, or none at one end: the brute force finds none there either
                if (least || answer.Answer.find("Нет наибольшего") == std::string::npos)
                    EXPECT_EQ(found, -1) << f.Text << ": " << answer.Answer;
                else
                    EXPECT_EQ(found, 400) << f.Text << ": " << answer.Answer;
            } else {
                EXPECT_EQ(answer.Answer, std::to_string(found)) << f.Text << (least ? " least" : " greatest");
            }
        }
    }
    EXPECT_GT(answered, 20);  // a formula never identically true, A not monotone in it, is refused
}
