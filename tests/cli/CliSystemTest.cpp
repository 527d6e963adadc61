// kestravin-cli on systems of equations: --count, --where 1, --steps system and
// --check in both conventions, the real binary end to end.
#include <gtest/gtest.h>

#include "CliRunner.h"

#include <string>
#include <vector>

namespace {

// Three chains of implications, each true for 5 of its 16 assignments (the values rise along the
// chain: 0000, 0001, 0011, 0111, 1111), give 5·5·5 = 125 together; the last equation drops those
// where x4, y4 and z4 are all 1, which each chain has in 4 of its 5, so 125 − 4·4·4 = 61.
const std::string kChains = "(x1 → x2) ∧ (x2 → x3) ∧ (x3 → x4) = 1; (y1 → y2) ∧ (y2 → y3) ∧ (y3 → y4) = 1; "
                            "(z1 → z2) ∧ (z2 → z3) ∧ (z3 → z4) = 1; x4 ∧ y4 ∧ z4 = 0";

}  // namespace

TEST(KestravinCliSystem, CountWhereAndCheck)
{
    // Worked counts: in the ≡ series each equation makes the equality of pair i+1 the negation of
    // that of pair i, so the first pair's equality fixes all nine and each pair then has 2
    // assignments, 2·2^9 = 1024; the 64-variable tautology counts 2^64, one past the largest
    // unsigned 64-bit value, printed in full.
    const struct {
        std::vector<std::string> Args;
        std::string In, Out, Err;
        int Status;
    } cases[] = {
        {{"--count", "--syntax", "textbook", kChains}, "", "61\n", "", 0},
        {{"--count", "--syntax", "textbook", "(¬(x1 ≡ y1)) ≡ (x2 ≡ y2) = 1 … (¬(x8 ≡ y8)) ≡ (x9 ≡ y9) = 1"}, "",
         "1024\n", "", 0},
        {{"--count", "--syntax", "exam", "x1 → x2 → x3 = 1; x2 → x3 → x4 = 1; …; x4 → x5 → x6 = 1"}, "", "5\n", "", 0},
        // One equation a line of standard input; the words of the exam.
        {{"--count", "--syntax", "exam", "-"}, "НЕ x1 ИЛИ x2 = 1\nx2 И x3 = 0\n", "4\n", "", 0},
        // 64 variables, the count in full.
        {{"--count", "--syntax", "textbook", "x1 ∨ ¬x1 ∨ x2 ∨ … ∨ x64"}, "", "18446744073709551616\n", "", 0},
        {{"--where", "1", "--digits", "--syntax", "exam", "x1 → x2 → x3 = 1; x2 → x3 → x4 = 1"}, "",
         "x1\tx2\tx3\tx4\tx1 → x2 → x3 = 1; x2 → x3 → x4 = 1\r\n0\t0\t1\t1\t1\r\n0\t1\t1\t1\t1\r\n1\t0\t0\t1\t1\r\n"
         "1\t0\t1\t1\t1\r\n1\t1\t1\t1\t1\r\n",
         "", 0},
        {{"--check", "--syntax", "exam", "x1 → x2 → x3 = 1; x2 → x3 → x4 = 1; …; x4 → x5 → x6 = 1"}, "",
         "Прочитано как: (x1 → x2) → x3 = 1; (x2 → x3) → x4 = 1; (x3 → x4) → x5 = 1; (x4 → x5) → x6 = 1 («…» в "
         "позиции 37 раскрыто, число членов: 3)\n",
         "", 0},
        // Refusals: the message with its position, status 1.
        {{"--count", "--syntax", "textbook", "x1 → x2 → x3 = 1"}, "", "",
         "В позиции 9: цепочка импликаций без скобок читается по-разному: (a → b) → c или a → (b → c); расставьте "
         "скобки.\n",
         1},
        {{"--count", "--syntax", "exam", "x1 → x2 = 1; x2 → x3 = 1; …"}, "", "",
         "В позиции 27: после «…» нет последнего члена ряда: напишите, чем ряд кончается, например … ∧ (x9 → x10) или "
         "…; x8 ∧ y8 = 1.\n",
         1},
        {{"--where", "1", "--syntax", "textbook", "(x1 → x2) ∧ … ∧ (x29 → x30)"}, "", "",
         "В позиции 13: переменная x27 — двадцать седьмая; в записи может быть не больше 26 переменных (число "
         "решений считается и для 64).\n",
         1},
        {{"--count", "--syntax", "textbook", "x1 ∧ … ∧ x65"}, "", "",
         "В позиции 10: переменная x65 — лишняя: в системе может быть не больше 64 переменных.\n", 1},
        // The program's own language keeps = as it was.
        {{"--count", "A=B"}, "", "", "Недопустимый символ в позиции 2.\n", 1},
    };
    // Positions in the refusals count characters from 1, an arrow or an ellipsis as one: the
    // second arrow of "x1 → x2 → x3 = 1" is at 9, the written x65 at 10, and an error found inside
    // an expanded series points at its ellipsis, as 13 for x27.
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args, c.In);
        const std::string shown = c.Args.back();
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, c.Err) << shown;
        EXPECT_EQ(ExitCode(run), c.Status) << shown;
    }
}

TEST(KestravinCliSystem, StepsOfASystem)
{
    const TRun markdown = RunCli({"--steps", "system", "--syntax", "textbook", kChains});
    EXPECT_EQ(ExitCode(markdown), 0) << markdown.Err;
    // rfind with start 0 can match only at the beginning, so this checks that the working opens
    // with its heading.
    EXPECT_EQ(markdown.Out.rfind("# Система логических уравнений: метод отображений", 0), 0u);
    EXPECT_NE(markdown.Out.find("**Ответ:** система имеет 61 решение."), std::string::npos);
    // Read in the exam convention as (x1 → x2) → x3, the equation is false only where x1 → x2
    // holds and x3 is 0, 3 of the 8 assignments, which leaves the 5 solutions the HTML must state.
    const TRun html = RunCli({"--steps", "system", "--format", "html", "--syntax", "exam", "x1 → x2 → x3 = 1"});
    EXPECT_EQ(ExitCode(html), 0);
    EXPECT_NE(html.Out.find("<table"), std::string::npos);
    EXPECT_NE(html.Out.find("5 решений"), std::string::npos);
    const TRun latex = RunCli({"--steps", "system", "--format", "latex", "--syntax", "textbook", "x ∨ y = 1"});
    EXPECT_NE(latex.Out.find("\\begin{document}"), std::string::npos);
    // Usage: a system's working takes the textbook notation, one SYSTEM.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--steps", "system", "x"},
                                                 {"--steps", "system", "--syntax", "exam", "x", "y"},
                                                 {"--steps", "system", "--syntax", "exam", "--notation", "unicode", "x"},
                                                 {"--syntax", "school", "x"}}) {
        const TRun usage = RunCli(args);
        EXPECT_EQ(ExitCode(usage), 2) << args.back();
        EXPECT_EQ(usage.Out, "");
    }
    const TRun refused = RunCli({"--steps", "system", "--syntax", "exam", "x ∧ (y = 1)"});
    EXPECT_EQ(ExitCode(refused), 1);
    // Position 8 is the = inside the parentheses, where it cannot stand between the two sides of
    // an equation.
    EXPECT_EQ(refused.Err.rfind("В позиции 8: знак = стоит между частями уравнения", 0), 0u) << refused.Err;
}
