// kestravin-cli with --syntax textbook, and the notes it gives in the
// program's language: the real binary, its bytes, its status.
#include <gtest/gtest.h>

#include "CliRunner.h"

#include <string>
#include <vector>

namespace {

// The note the program's own language prints on standard error when a run of letters such as AB is
// read as its first letter; some tests compare standard error to it whole, and others only as a
// prefix where a refusal message follows it.
const std::string kNote = "AB читается как A: имя переменной — её первая буква. Для произведения напишите A&B или "
                          "возьмите --syntax textbook.\n";

}  // namespace

// Each case runs the real binary with its arguments and standard input, and pins standard output,
// standard error and the exit status exactly. Table rows end in \r\n and other output in \n. In
// the first case x → y gives rows 00, 01, 10, 11, and only row 10 is 0.
TEST(KestravinCliTextbook, EveryCommandInTheTextbookNotation)
{
    // In is fed to standard input; it matters only where the formula argument is "-", which makes
    // the binary read the formula from there.
    const struct {
        std::vector<std::string> Args;
        std::string In, Out, Err;
        int Status;
    } cases[] = {
        {{"--syntax", "textbook", "--digits", "x → y"}, "", "x\ty\tx → y\r\n0\t0\t1\r\n0\t1\t1\r\n1\t0\t0\r\n1\t1\t1\r\n", "", 0},
        // Names as typed, in natural order; a prefix's list keeps its order and its fictitious variable.
        {{"--syntax=textbook", "--digits", "--format", "csv", "f(x₂, x1, y) = x1 ∨ X2"}, "",
         "x₂,x1,y,f(x₂, x1, y) = x1 ∨ X2\r\n0,0,0,0\r\n0,0,1,0\r\n0,1,0,1\r\n0,1,1,1\r\n1,0,0,1\r\n1,0,1,1\r\n1,1,0,1\r\n"
         "1,1,1,1\r\n",
         "", 0},
        {{"--syntax", "textbook", "--check", "¬x ∧ y → (z ≡ w)"}, "", "Прочитано как: (¬x ∧ y) → (z ≡ w)\n", "", 0},
        {{"--syntax", "textbook", "--check", "-"}, "Σm(1, 2) + d(3)\n", "Прочитано как: f(x₁, x₂) = (011-)\n", "", 0},
        {{"--syntax", "textbook", "--count", "Σ(1, 3, 5)"}, "", "3\n", "", 0},
        {{"--syntax", "textbook", "--vector", "x ↓ y"}, "", "1000\n", "", 0},
        {{"--syntax", "textbook", "--vector", "f = (0110 1001)"}, "", "01101001\n", "", 0},
        {{"--syntax", "textbook", "--form", "pdnf", "x₁ ⊕ x₂"}, "", "x̄₁x₂ ∨ x₁x̄₂\n", "", 0},
        {{"--syntax", "textbook", "--form", "mcnf", "--notation", "unicode", "x1 ≡ x2"}, "", "(¬x₁ ∨ x₂)(x₁ ∨ ¬x₂)\n", "", 0},
        {{"--syntax", "textbook", "--form", "anf", "--notation", "latex", "x1 ∨ x2"}, "",
         "x_{1} \\oplus x_{2} \\oplus x_{1}x_{2}\n", "", 0},
        {{"--syntax", "textbook", "--form", "dual", "x → y"}, "", "x̄y\n", "", 0},
        {{"--syntax", "textbook", "--form", "pdnf", "--notation", "kestravin", "x ∨ y"}, "", "!X&Y | X&!Y | X&Y\n", "", 0},
        {{"--syntax", "textbook", "--properties", "x1 ∨ x2 ∧ 0 ∨ x3x4"}, "",
         "{\"variables\":[\"x1\",\"x2\",\"x3\",\"x4\"],\"rows\":16,\"true_rows\":10,\"status\":\"satisfiable\","
         "\"essential\":[\"x1\",\"x3\",\"x4\"],\"fictitious\":[\"x2\"],\"post\":{\"T0\":true,\"T1\":true,\"S\":false,"
         "\"M\":true,\"L\":false},\"witnesses\":{\"S\":\"0011\",\"L\":[\"x3\",\"x4\"]},\"anf_monomials\":3,"
         "\"anf_degree\":3,\"essential_witnesses\":{\"x1\":[\"0000\",\"1000\"],\"x3\":[\"0001\",\"0011\"],"
         "\"x4\":[\"0010\",\"0011\"]}}\n",
         "", 0},
        // Variables matched by name across the two: x1 is x₁.
        {{"--syntax", "textbook", "--equivalent", "x₁ → x₂", "x2 ∨ ¬x1"}, "",
         "{\"variables\":[\"x₁\",\"x₂\"],\"equivalent\":true,\"differing_rows\":0,\"first_difference\":null,"
         "\"values\":null,\"first_implies_second\":true,\"second_implies_first\":true}\n",
         "", 0},
        {{"--syntax", "textbook", "--where", "0", "--digits", "x ↑ y"}, "", "x\ty\tx ↑ y\r\n1\t1\t0\r\n", "", 0},
        {{"--syntax", "textbook", "--post-table", "x ↓ y"}, "",
         "{\"functions\":[{\"T0\":false,\"T1\":false,\"S\":false,\"M\":false,\"L\":false}],\"complete\":true,"
         "\"missing\":[],\"bases\":[[1]]}\n",
         "", 0},
        // Refusals: the message on standard error, status 1, nothing on standard output.
        {{"--syntax", "textbook", "x | y"}, "", "",
         "В позиции 3: знак | читается по-разному: в программах это ИЛИ, в учебниках — штрих Шеффера. Напишите ∨ "
         "(или +) для дизъюнкции, ↑ для штриха Шеффера.\n",
         1},
        {{"--syntax", "textbook", "--check", "¬1 ∧ 0"}, "", "", "Формула не зависит от переменных: её значение 0.\n", 1},
        {{"--syntax", "textbook", "--count", "Σ(1) + d(0)"}, "", "",
         "Не полностью определённую функцию (вектор с «-» или «*», список с d(…)) принимают только --form primes, "
         "--form mdnf и --form mcnf (и с --all), --form tdnf, --form tcnf и --steps minimise.\n", 1},
        {{"--syntax", "textbook", "--form", "pdnf", "--notation", "kestravin", "x1 ∨ x2"}, "", "",
         "Имя переменной x1 не записывается на языке Kestravin: там имя — одна буква. Выберите --notation "
         "textbook, unicode или latex.\n",
         1},
        // Both languages take a vector with blanks and parentheses.
        {{"--vector", "(0110 1001)"}, "", "01101001\n", "", 0},
        {{"--count", "F = (0111)"}, "", "3\n", "", 0},
    };
    // Every case is checked on all three outputs, so a right answer written to the wrong stream,
    // or with the wrong status, still fails.
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args, c.In);
        // The last argument is usually the formula, so it labels a failing case; for the stdin
        // case it is just "-".
        const std::string shown = c.Args.back();
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, c.Err) << shown;
        EXPECT_EQ(ExitCode(run), c.Status) << shown;
    }
}

// A usage error exits with status 2 and writes nothing to standard output; only the first line of
// standard error is pinned, so more text may follow it.
TEST(KestravinCliTextbook, UsageErrors)
{
    const struct {
        std::vector<std::string> Args;
        std::string FirstLine;
    } cases[] = {
        {{"--syntax", "textbook", "--eval", "A=1"}, "kestravin-cli: --eval takes the engine's statements, not --syntax textbook or exam\n"},
        {{"--syntax", "school", "A"}, "kestravin-cli: unknown syntax 'school' (kestravin, textbook or exam)\n"},
        {{"--syntax"}, "kestravin-cli: --syntax needs kestravin, textbook or exam\n"},
        // cp1251 has no → and no subscript digits: refused before a byte is written.
        {{"--syntax", "textbook", "--encoding", "cp1251", "x → y"},
         "kestravin-cli: --encoding cp1251 cannot write '→' of the table's header (use utf-8)\n"},
        {{"--syntax", "textbook", "--where", "1", "--encoding", "cp1251", "Σ(1)"},
         "kestravin-cli: --encoding cp1251 cannot write '₁' of the table's header (use utf-8)\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(ExitCode(run), 2) << c.Args.back();
        EXPECT_EQ(run.Out, "") << c.Args.back();
        // substr from 0 cannot throw. If standard error is shorter than the expected line, the
        // whole of it is compared and the check fails.
        EXPECT_EQ(run.Err.substr(0, c.FirstLine.size()), c.FirstLine) << run.Err;
    }
    // What cp1251 spells is written in it.
    const TRun written = RunCli({"--syntax", "textbook", "--digits", "--encoding", "cp1251", "a ∨ b"});
    // This run is still refused because ∨ has no cp1251 form, even though a, b and the table's
    // digits do.
    EXPECT_EQ(ExitCode(written), 2);  // ∨ is not in the code page either
    // Letter names and a digit vector behind an f(a, b) prefix can all be written in cp1251. The
    // header's last column is the prefix's name f, not the whole formula, which is why 7 bytes
    // cover the full header line.
    const TRun letters = RunCli({"--syntax", "textbook", "--digits", "--encoding", "cp1251", "f(a, b) = (0110)"});
    EXPECT_EQ(ExitCode(letters), 0) << letters.Err;
    EXPECT_EQ(letters.Out.substr(0, 7), "a\tb\tf\r\n");
}

// Without --syntax the program's language reads adjacent letters as the first one only; the note
// is added to standard error and the status stays what the command itself gives.
TEST(KestravinCliTextbook, TheProgramsLanguageSaysWhatItReadsDifferently)
{
    // AB is read as A: one note a run, whatever the command, the status as it was.
    const TRun table = RunCli({"--digits", "AB|!AC"});
    EXPECT_EQ(ExitCode(table), 0);
    // The note appears once, with nothing else on standard error, and the table still exits 0.
    EXPECT_EQ(table.Err, kNote);
    // Every letter typed is a column, though the engine reads only A and C.
    EXPECT_EQ(table.Out.substr(0, table.Out.find('\r')), "A\tB\tC\tAB|!AC");
    const TRun twice = RunCli({"--equivalent", "AB", "AB&C"});
    // Two formulas that both contain AB still give the note only once, since standard error must
    // equal a single copy.
    EXPECT_EQ(twice.Err, kNote);
    // AB&x is refused with status 1, and the note comes before the refusal message, so only the
    // prefix is compared.
    const TRun refused = RunCli({"--count", "AB&x"});
    EXPECT_EQ(ExitCode(refused), 1);
    EXPECT_EQ(refused.Err.substr(0, kNote.size()), kNote);
    // A&B has no adjacent letters, so the note is not given.
    EXPECT_EQ(RunCli({"A&B"}).Err, "");
    // With --syntax textbook AB is a product and nothing needs saying.
    EXPECT_EQ(RunCli({"--syntax", "textbook", "--count", "AB"}).Err, "");
    // In textbook syntax AB is A∧B over two variables, so one row of four is true and --count
    // prints 1.
    EXPECT_EQ(RunCli({"--syntax", "textbook", "--count", "AB"}).Out, "1\n");

    // Check passes what Calculate refuses: the first such character, named, on standard error.
    const struct {
        std::string Text, Warning;
    } checks[] = {
        {"A=B", "Внимание: Calculate не примет символ «=» в позиции 2.\n"},
        {"A|-B", "Внимание: Calculate не примет символ «-» в позиции 3.\n"},
        {"A|12", "Внимание: Calculate не примет символ «1» в позиции 3.\n"},
    };
    for (const auto& c : checks) {
        const TRun run = RunCli({"--check", c.Text});
        EXPECT_EQ(ExitCode(run), 0) << c.Text;
        EXPECT_EQ(run.Out, "Ошибок в выражении не обнаружено\n") << c.Text;
        EXPECT_EQ(run.Err, c.Warning) << c.Text;
    }
    // A→B gives two lines in a fixed order: the reading note for textbook operator signs first,
    // then the Calculate warning for → at position 2.
    const TRun arrow = RunCli({"--check", "A→B"});
    EXPECT_EQ(arrow.Err,
              "A→B читается как A: имя переменной — её первая буква. Знаки операций учебника (→, ≡ и другие) читает "
              "учебная запись: возьмите --syntax textbook.\nВнимание: Calculate не примет символ «→» в позиции 2.\n");
}

// A formula that names variables is a function of them where it folds to a
// constant; a constant alone is a member of a system, never a vector.
TEST(KestravinCliTextbook, ConstantsAsFunctionsAndAsMembersOfASystem)
{
    // Textbook syntax refuses a formula with no variables because it folds to a constant.
    const std::string constantRefused = "Формула не зависит от переменных: её значение 1.\n";
    // The program's language reads a bare "1" as a value vector of length 1, which is refused
    // because the length must be a power of two from 2 up.
    const std::string lengthRefused = "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 1.\n";
    // When a formula names a variable, it keeps that variable even where its value folds to a
    // constant. So x · 0 is the two-entry vector 00, and (x ∧ 0) ∨ y over x, y gives 0101, the
    // value of y on rows 00, 01, 10, 11.
    const struct {
        std::vector<std::string> Args;
        std::string Out, Err;
        int Status;
    } cases[] = {
        {{"--syntax", "textbook", "--vector", "x · 0"}, "00\n", "", 0},
        {{"--syntax", "textbook", "--vector", "(x → 1)"}, "11\n", "", 0},
        {{"--syntax", "textbook", "--vector", "(x ∧ 0) ∨ y"}, "0101\n", "", 0},
        {{"--syntax", "textbook", "--vector", "f(x, y) = 1"}, "1111\n", "", 0},
        {{"--syntax", "textbook", "--vector", "f(x, y) = y ∧ 0"}, "0000\n", "", 0},
        {{"--syntax", "textbook", "--check", "x · 0"}, "Прочитано как: x ∧ 0\n", "", 0},
        {{"--syntax", "textbook", "--columns", "all", "--digits", "x · 0"}, "x\tx · 0\r\n0\t0\r\n1\t0\r\n", "", 0},
        // Alone, a constant is no function of a variable.
        {{"--syntax", "textbook", "--vector", "1"}, "", constantRefused, 1},
        {{"--vector", "1"}, "", lengthRefused, 1},
        // In a system it is the constant: T1, M and L, not T0 or S.
        {{"--syntax", "textbook", "--post-table", "x ⊕ y", "xyz", "x ∨ y", "1"},
         "{\"functions\":[{\"T0\":true,\"T1\":false,\"S\":false,\"M\":false,\"L\":true},"
         "{\"T0\":true,\"T1\":true,\"S\":false,\"M\":true,\"L\":false},"
         "{\"T0\":true,\"T1\":true,\"S\":false,\"M\":true,\"L\":false},"
         "{\"T0\":false,\"T1\":true,\"S\":false,\"M\":true,\"L\":true}],"
         "\"complete\":true,\"missing\":[],\"bases\":[[1,2,4],[1,3,4]]}\n", "", 0},
        {{"--syntax", "textbook", "--post-table", "¬x", "¬1 ∨ 0"},
         "{\"functions\":[{\"T0\":false,\"T1\":false,\"S\":true,\"M\":false,\"L\":true},"
         "{\"T0\":true,\"T1\":false,\"S\":false,\"M\":true,\"L\":true}],"
         "\"complete\":false,\"missing\":[\"L\"],\"bases\":[]}\n", "", 0},
        {{"--post-table", "A^B", "A&B&C", " (1) "},
         "{\"functions\":[{\"T0\":true,\"T1\":false,\"S\":false,\"M\":false,\"L\":true},"
         "{\"T0\":true,\"T1\":true,\"S\":false,\"M\":true,\"L\":false},"
         "{\"T0\":false,\"T1\":true,\"S\":false,\"M\":true,\"L\":true}],"
         "\"complete\":true,\"missing\":[],\"bases\":[[1,2,3]]}\n", "", 0},
        {{"--post-table", "0", "11"},
         "{\"functions\":[{\"T0\":true,\"T1\":false,\"S\":false,\"M\":true,\"L\":true},"
         "{\"T0\":false,\"T1\":true,\"S\":false,\"M\":true,\"L\":true}],"
         "\"complete\":false,\"missing\":[\"M\",\"L\"],\"bases\":[]}\n", "", 0},
        // Two digits are a vector, and a vector is still 2^k long.
        {{"--post-table", "A", "101"}, "", "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 3.\n", 1},
    };
    // The same three-way check as the first test, labelled by the last argument.
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(run.Out, c.Out) << c.Args.back();
        EXPECT_EQ(run.Err, c.Err) << c.Args.back();
        EXPECT_EQ(ExitCode(run), c.Status) << c.Args.back();
    }
    // In --steps post, the third member "1" is worked as a constant; only two phrases of the
    // working are looked for, not the full text.
    const TRun steps = RunCli({"--syntax", "textbook", "--steps", "post", "x ⊕ y", "xyz", "1"});
    EXPECT_NE(steps.Out.find("Константа f₃ = 1."), std::string::npos) << steps.Out;
    EXPECT_NE(steps.Out.find("Значит, f₃ не сохраняет 0"), std::string::npos) << steps.Out;
    EXPECT_EQ(ExitCode(steps), 0) << steps.Err;
}

// --consequence against brute force: each part's column over all the
// variables (read back with a prefix naming them), the counterexamples the
// rows where every premise is 1 and the conclusion 0.
TEST(KestravinCliTextbook, ConsequenceAgainstBruteForce)
{
    // Names lists every variable in order. It becomes an f(…) prefix, so each premise's and the
    // conclusion's column spans all of them, even the variables a part does not use.
    const struct {
        std::vector<std::string> Premises;
        std::string Conclusion, Names;
    } cases[] = {
        {{"Ā → (B ∨ C)", "B̄ → D", "D ∧ Ā → C̄"}, "B", "A, B, C, D"},
        {{"x → y", "x"}, "y", "x, y"},
        {{"x → y", "y"}, "x", "x, y"},
        {{"x → y", "y → z"}, "x → z", "x, y, z"},
        {{"x ∨ y", "¬x ∨ z"}, "y ∨ z", "x, y, z"},
        {{"x", "¬x"}, "y", "x, y"},
        {{}, "x ∨ ¬x", "x"},
        {{}, "x → y", "x, y"},
        {{"(a → b)(c → d)", "a ∨ c"}, "b ∨ d", "a, b, c, d"},
        {{"x1 ⊕ x2", "x2 ↓ x3"}, "x1", "x1, x2, x3"},
    };
    for (const auto& c : cases) {
        std::string text;
        // Premises are joined with ", ", then " ⊢ " and the conclusion are added. With no premises
        // the text starts with " ⊢ ".
        for (const std::string& p : c.Premises) text += (text.empty() ? "" : ", ") + p;
        text += " ⊢ " + c.Conclusion;
        auto column = [&](const std::string& formula) {
            const TRun run = RunCli({"--syntax", "textbook", "--vector", "f(" + c.Names + ") = " + formula});
            EXPECT_EQ(ExitCode(run), 0) << formula << run.Err;
            // The last byte of the output, its newline, is dropped, leaving only the 0/1 digits;
            // all columns share the length 2^n because they share the prefix.
            return run.Out.substr(0, run.Out.size() - 1);
        };
        const std::string g = column(c.Conclusion);
        // all starts as all ones and each premise's zeros clear rows, so it holds the conjunction
        // of the premises. With no premises it stays all ones, and the check becomes whether the
        // conclusion is a tautology.
        std::string all(g.size(), '1');
        for (const std::string& p : c.Premises) {
            const std::string f = column(p);
            for (std::size_t r = 0; r < all.size(); ++r)
                if (f[r] == '0') all[r] = '0';
        }
        // The column length is 2^n, so its count of trailing zero bits is the number of variables:
        // a length of 8 gives n = 3.
        const int n = __builtin_ctz(static_cast<unsigned>(g.size()));
        std::string counter;
        std::size_t count = 0;
        // A row where every premise is 1 and the conclusion is 0 is a counterexample. Row r is
        // written as n bits, highest first, so the first name is the leftmost digit. For x → y, y
        // ⊢ x, row 1 is x=0, y=1, which gives "01".
        for (std::size_t r = 0; r < g.size(); ++r)
            if (all[r] == '1' && g[r] == '0') {
                std::string digits;
                for (int b = n - 1; b >= 0; --b) digits += (r >> b) & 1 ? '1' : '0';
                // Each counterexample is quoted, and every one after the first is preceded by a
                // comma, making a JSON string list.
                counter += (count++ ? ",\"" : "\"") + digits + "\"";
            }
        std::string names = "[";
        // Commas become "," and spaces are dropped. Adding "\"]" and inserting a quote after "["
        // turns "A, B" into ["A","B"].
        for (char ch : c.Names) names += ch == ',' ? "\",\"" : ch == ' ' ? "" : std::string(1, ch);
        const std::string expected = "{\"variables\":" + (names + "\"]").insert(1, "\"") +
                                     ",\"follows\":" + (count ? "false" : "true") + ",\"counterexamples\":[" + counter +
                                     "],\"counterexample_count\":" + std::to_string(count) + "}\n";
        // The binary's --consequence answer must match the brute-force JSON exactly: follows is
        // true only when no counterexample row was found.
        const TRun run = RunCli({"--syntax", "textbook", "--consequence", text});
        EXPECT_EQ(run.Out, expected) << text << ": " << run.Err;
        // The working agrees: its table and its resolution are checked against the same core.
        const TRun steps = RunCli({"--syntax", "textbook", "--steps", "consequence", text});
        EXPECT_EQ(ExitCode(steps), 0) << text << ": " << steps.Err;
        EXPECT_NE(steps.Out.find(count ? "заключение не следует из посылок" : "заключение следует из посылок"),
                  std::string::npos)
            << steps.Out;
        EXPECT_NE(steps.Out.find(count ? "пустой дизъюнкт не выводится" : "Выведен пустой дизъюнкт"), std::string::npos)
            << steps.Out;
    }
    // One per line from standard input; a fault in a part is named with where the part begins.
    const TRun lines = RunCli({"--syntax", "textbook", "--consequence", "-"}, "x → y\ny → z\n⊢ x → z\n");
    EXPECT_EQ(lines.Out, "{\"variables\":[\"x\",\"y\",\"z\"],\"follows\":true,\"counterexamples\":[],\"counterexample_count\":0}\n");
    const TRun bad = RunCli({"--syntax", "textbook", "--consequence", "x → y, x → → y ⊢ y"});
    // In textbook syntax the position counts characters from the start of the whole text: the
    // second → of "x → y, x → → y ⊢ y" is character 12.
    EXPECT_EQ(bad.Err, "Посылка 2. В позиции 12: ожидался операнд — переменная, 0, 1 или формула в скобках, а не «→».\n");
    const TRun badProgram = RunCli({"--consequence", "A|B, (A ⊢ B"});
    // In the program's language the message gives a position inside the part, plus where that part
    // begins.
    EXPECT_EQ(badProgram.Err, "Посылка 2. Непарные скобки в позиции 2 (посылка начинается в позиции 6)\n");
    EXPECT_EQ(ExitCode(bad), 1);
    // The program's language takes |- as the turnstile, and its variables field is a string of
    // letters rather than a list.
    const TRun program = RunCli({"--consequence", "A|B, !A |- B"});
    EXPECT_EQ(program.Out, "{\"variables\":\"AB\",\"follows\":true,\"counterexamples\":[],\"counterexample_count\":0}\n");
}
