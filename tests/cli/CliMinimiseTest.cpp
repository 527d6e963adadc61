// kestravin-cli's minimising forms end to end: the real binary, its standard
// output and error, its exit status, and Ctrl+C sent to it.
#include <gtest/gtest.h>

#include "analysis/RussianNumber.h"
#include "CliRunner.h"

#include <signal.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

// With interruptAfterMs >= 0 the run gets SIGINT once it has been quiet that long.
TRun RunMinimise(const std::vector<std::string>& args, int interruptAfterMs = -1)
{
    return TChild(args, "").Finish(std::string::npos, interruptAfterMs);
}


std::string RandomVector(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string digits;
    for (int i = 0; i < (1 << n); ++i) digits += static_cast<char>('0' + (random() & 1));
    return digits;
}

struct TCase {
    std::vector<std::string> Args;
    std::string Out, Err;
    int Status;
};

TEST(KestravinCliMinimise, FormsAndTheirRejections)
{
    const TCase cases[] = {
        {{"--form", "mdnf", "A&B|A&C|B&C|A&B&C"}, "A&B | A&C | B&C\n", "", 0},
        {{"--form", "mcnf", "A&B|A&C|B&C"}, "(A|B)&(A|C)&(B|C)\n", "", 0},
        {{"--form", "primes", "A&B|!A&C"}, "!A&C | A&B | B&C\n", "", 0},
        {{"--form", "mdnf", "A&B|!A&C"}, "!A&C | A&B\n", "", 0},
        // Terms by their number of literals, then by their literals.
        {{"--form", "mdnf", "B&!C&D | !A | A&B&C&D"}, "!A | B&D\n", "", 0},
        {{"--form", "mcnf", "(A^B)&C|!A&C"}, "C&(!A|!B)\n", "", 0},
        {{"--form", "mdnf", "--notation", "unicode", "A&B|A&C|B&C"}, "AB ∨ AC ∨ BC\n", "", 0},
        {{"--form", "mdnf", "0110"}, "!A&B | A&!B\n", "", 0},
        {{"--form", "mdnf", "A&!A&B"}, "A&!A\n", "", 0},
        {{"--form", "mdnf", "A|!A|B"}, "A|!A\n", "", 0},
        {{"--form", "mcnf", "A&!A"}, "A&!A\n", "", 0},
        {{"--form", "mcnf", "B|!B"}, "B|!B\n", "", 0},
        {{"--form", "primes", "0000"}, "A&!A\n", "", 0},
        {{"--form", "mdnf", "--time-limit", "0.5", "A^B"}, "!A&B | A&!B\n", "", 0},
        {{"--form=mcnf", "--time-limit=3", "A^B"}, "(!A|!B)&(A|B)\n", "", 0},
        {{"--form", "mdnf", "A&"}, "", "Ошибка синтаксиса в позиции 2\n", 1},
    };
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.Args) shown += " '" + arg + "'";
        const TRun run = RunMinimise(c.Args);
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, c.Err) << shown;
        EXPECT_EQ(ExitCode(run), c.Status) << shown;
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--form", "pdnf", "--time-limit", "1", "A"},
             {"--form", "primes", "--time-limit", "1", "A"},
             {"--count", "--time-limit", "1", "A"},
             {"--form", "mdnf", "--time-limit", "-1", "A"},
             {"--form", "mdnf", "--time-limit", "ten", "A"},
             {"--form", "mdnf", "--time-limit"},
             {"--form", "minimal", "A"},
         }) {
        const TRun run = RunMinimise(args);
        EXPECT_EQ(ExitCode(run), 2) << args[1] << " " << args[2];
        EXPECT_EQ(run.Out, "");
    }
}

TEST(KestravinCliMinimise, MinimalFormsAreEquivalentAndProven)
{
    for (int n : {4, 7, 9}) {
        const std::string vector = RandomVector(n, 40 + n);
        for (const char* form : {"mdnf", "mcnf"}) {
            const TRun run = RunMinimise({"--form", form, vector});
            ASSERT_EQ(ExitCode(run), 0) << form << " " << n;
            EXPECT_EQ(run.Err, "") << form << " " << n;
            ASSERT_FALSE(run.Out.empty());
            EXPECT_EQ(run.Out.back(), '\n');
            const TRun same = RunMinimise({"--equivalent", vector, run.Out.substr(0, run.Out.size() - 1)});
            EXPECT_NE(same.Out.find("\"equivalent\":true"), std::string::npos) << form << " " << n << same.Out;
            // Deterministic: the same minimum again.
            EXPECT_EQ(RunMinimise({"--form", form, vector}).Out, run.Out) << form << " " << n;
        }
    }
}

TEST(KestravinCliMinimise, UnprovenAtTheTimeLimitIsLabelled)
{
    // 12 variables: no machine proves that in 10 ms.
    const std::string vector = RandomVector(12, 7);
    for (const char* form : {"mdnf", "mcnf"}) {
        const TRun run = RunMinimise({"--form", form, "--time-limit", "0.01", vector});
        EXPECT_EQ(ExitCode(run), 0) << form;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.Err, match,
                                     std::regex("Минимальность не доказана: найдено ([0-9]+) (литерал|литерала|литералов), "
                                                "нижняя граница ([0-9]+)\\.\n")))
            << run.Err;
        // The noun agrees with its count: 1361 литерал, 1362 литерала, 1365 литералов.
        EXPECT_EQ(match[2].str(), NounForm(std::stoul(match[1]), RussianNouns::Literal)) << run.Err;
        EXPECT_LT(std::stoi(match[3]), std::stoi(match[1]));
        const TRun same = RunMinimise({"--equivalent", vector, run.Out.substr(0, run.Out.size() - 1)});
        EXPECT_NE(same.Out.find("\"equivalent\":true"), std::string::npos) << form;
    }
}

std::string Joined(int n, const char* op, const char* before = "")
{
    std::string text;
    for (int j = 0; j < n; ++j) text += std::string(j ? op : "") + before + char('A' + j);
    return text;
}

// Minima a bound of 0 left unproven: every term an essential prime, or a
// literal of every variable the function depends on.
TEST(KestravinCliMinimise, ObviousMinimaAreProven)
{
    std::string pairs;  // A&B | C&D | … | Y&Z
    for (int j = 0; j < 26; j += 2) pairs += std::string(j ? " | " : "") + char('A' + j) + "&" + char('A' + j + 1);
    const TRun perfect = RunMinimise({"--form", "pdnf", Joined(17, "^")});
    struct TObvious {
        std::vector<std::string> Args;
        std::string Out;
    };
    const TObvious cases[] = {
        {{"--form", "mdnf", Joined(17, "^")}, perfect.Out},
        {{"--form", "mdnf", "!(" + Joined(22, "&") + ")"}, Joined(22, " | ", "!") + "\n"},
        {{"--form", "mcnf", "!(" + Joined(22, "|") + ")"}, Joined(22, "&", "!") + "\n"},
    };
    for (const TObvious& c : cases) {
        const TRun run = RunMinimise(c.Args);
        EXPECT_EQ(ExitCode(run), 0) << c.Args[2];
        EXPECT_EQ(run.Err, "") << c.Args[2];
        EXPECT_EQ(run.Out, c.Out) << c.Args[2];
    }
    // 106,496 literals: one clause for each choice of a letter from every pair.
    const TRun cnf = RunMinimise({"--form", "mcnf", pairs});
    EXPECT_EQ(ExitCode(cnf), 0);
    EXPECT_EQ(cnf.Err, "");
    EXPECT_EQ(std::count(cnf.Out.begin(), cnf.Out.end(), '('), 8192);
}

// A deadline that cuts even the first cover leaves the perfect form, labelled.
TEST(KestravinCliMinimise, TheFirstCoverCutGivesThePerfectForm)
{
    const std::string vector = RandomVector(18, 11);
    for (const char* form : {"mdnf", "mcnf"}) {
        const TRun run = TChild({"--form", form, "--time-limit", "0", "-"}, vector).Finish(std::string::npos, -1);
        EXPECT_EQ(ExitCode(run), 0) << form;
        EXPECT_NE(run.Err.find("не доказана"), std::string::npos) << form << run.Err;
        const TRun perfect =
            TChild({"--form", std::string(form) == "mdnf" ? "pdnf" : "pcnf", "-"}, vector).Finish(std::string::npos, -1);
        // The same terms; the minimal forms' order (by literals) differs from the rows' for a CNF.
        const auto sorted = [](const std::string& text, char separator) {
            std::vector<std::string> terms;
            std::string term;
            for (char c : text) {
                if (c == separator || c == '\n') {
                    terms.push_back(term);
                    term.clear();
                } else if (c != ' ' && c != '(' && c != ')') {
                    term += c;
                }
            }
            std::sort(terms.begin(), terms.end());
            return terms;
        };
        const char separator = std::string(form) == "mdnf" ? '|' : '&';
        EXPECT_TRUE(sorted(run.Out, separator) == sorted(perfect.Out, separator)) << form;
    }
}

// Σ(0,1,2,5,6,7): two minimal DNFs, five тупиковые.
TEST(KestravinCliMinimise, ListsOfForms)
{
    const std::string cyclic = "11100111";
    const std::string minimal = "!A&!B | A&C | B&!C\n!A&!C | A&B | !B&C\n";
    const TCase cases[] = {
        {{"--form", "mdnf", "--all", cyclic}, minimal, "", 0},
        {{"--all", "--form=mdnf", "--max-forms", "1", cyclic}, "!A&!B | A&C | B&!C\n", "Всего форм: 2, записано: 1.\n", 0},
        {{"--form", "mdnf", "--all", "--max-forms=0", cyclic}, "", "Всего форм: 2, записано: 0.\n", 0},
        {{"--form", "mcnf", "--all", "--notation", "unicode", "A&B|!A&C"}, "(¬A ∨ B)(A ∨ C)\n", "", 0},
        // By their term lists: two of the three of four terms come first.
        {{"--form", "tdnf", "--max-forms", "2", cyclic},
         "!A&!B | !A&!C | A&B | A&C\n!A&!B | A&B | !B&C | B&!C\n",
         "Всего форм: 5, записано: 2.\n",
         0},
        // The consensus clause B|C is redundant: one тупиковая КНФ.
        {{"--form", "tcnf", "--time-limit", "5", "A&B|!A&C"}, "(!A|B)&(A|C)\n", "", 0},
        // One form: a constant (written as mdnf writes it), a parity.
        {{"--form", "tdnf", "A&!A"}, "A&!A\n", "", 0},
        {{"--form", "mdnf", "--all", "A^B"}, "!A&B | A&!B\n", "", 0},
    };
    for (const TCase& c : cases) {
        const TRun run = RunMinimise(c.Args);
        EXPECT_EQ(run.Out, c.Out) << c.Args[c.Args.size() - 1] << " " << c.Args[1];
        EXPECT_EQ(run.Err, c.Err) << c.Args[1];
        EXPECT_EQ(ExitCode(run), c.Status) << c.Args[1];
    }
    // Refused: options where they mean nothing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--form", "tdnf", "--all", "A"}, {"--form", "primes", "--all", "A"},
          {"--form", "mdnf", "--max-forms", "3", "A"}, {"--form", "tdnf", "--max-forms", "x", "A"},
          {"--all", "A"}, {"--form", "pdnf", "--max-forms", "3", "A"}}) {
        const TRun run = RunMinimise(args);
        EXPECT_EQ(ExitCode(run), 2) << args[1] << " " << args[2];
        EXPECT_EQ(run.Out, "");
    }
    // Every form listed is equivalent to the function, and the minimal ones
    // are the shortest of the тупиковые.
    const std::string vector = RandomVector(5, 21);
    const TRun all = RunMinimise({"--form", "tdnf", vector});
    ASSERT_EQ(ExitCode(all), 0);
    std::size_t lines = 0, start = 0;
    for (std::size_t end; (end = all.Out.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        const TRun same = RunMinimise({"--equivalent", vector, all.Out.substr(start, end - start)});
        EXPECT_NE(same.Out.find("\"equivalent\":true"), std::string::npos) << all.Out.substr(start, end - start);
    }
    EXPECT_GT(lines, 1u);
    const TRun mdnf = RunMinimise({"--form", "mdnf", vector});
    const TRun minimalAll = RunMinimise({"--form", "mdnf", "--all", vector});
    EXPECT_NE(minimalAll.Out.find(mdnf.Out), std::string::npos);
}

// Vectors with - or * at the undefined rows and lists with d(…): the
// minimising forms use them, every other command refuses them and says which
// take one.
TEST(KestravinCliMinimise, DontCares)
{
    const std::string refusal =
        "Не полностью определённую функцию (вектор с «-» или «*», список с d(…)) принимают только --form primes, "
        "--form mdnf и --form mcnf (и с --all), --form tdnf, --form tcnf и --steps minimise.\n";
    // Σ(1,3,7,11,15) + d(0,2,5): row 1 joins ¬A¬B through the don't-cares 0 and 2, or ¬AD through 5.
    const std::string textbook = "-1-10-0100010001";
    const TCase cases[] = {
        {{"--form", "mdnf", "--", "01-1"}, "B\n", "", 0},
        {{"--form", "mcnf", "0*-1"}, "A\n", "", 0},
        // Σ(1,3) + d(2,7) over three letters: !A&C covers 1 and 3 (C alone would take row 5).
        {{"--form", "mdnf", "01-1000-"}, "!A&C\n", "", 0},
        {{"--form", "mdnf", "01-1000-1"}, "", "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 9.\n", 1},
        {{"--form", "mdnf", "--", "----"}, "A&!A\n", "", 0},
        {{"--count", "--", "01-1"}, "", refusal, 1},
        {{"--", "01-1"}, "", refusal, 1},
        {{"--properties", "01-1"}, "", refusal, 1},
        {{"--form", "primes", "01-1"}, "A | B\n", "", 0},
        {{"--form", "primes", "--", textbook}, "!A&!B | !A&D | C&D\n", "", 0},
        // A prime on don't-cares alone (¬A¬B¬C here) is no part of the form.
        {{"--form", "primes", "--", "-0000001"}, "A&B&C\n", "", 0},
        {{"--form", "tdnf", "--", textbook}, "!A&!B | C&D\n!A&D | C&D\n", "", 0},
        {{"--form", "mdnf", "--all", "--", textbook}, "!A&!B | C&D\n!A&D | C&D\n", "", 0},
        {{"--form", "tdnf", "--max-forms", "1", "--", textbook}, "!A&!B | C&D\n", "Всего форм: 2, записано: 1.\n", 0},
        {{"--form", "mdnf", "--", textbook}, "!A&!B | C&D\n", "", 0},
        {{"--form", "tcnf", "--", textbook}, "D&(!A|C)\n", "", 0},
        {{"--form", "mcnf", "--all", "--", textbook}, "D&(!A|C)\n", "", 0},
        // 0 wherever defined: the one form is the constant.
        {{"--form", "tdnf", "0--0"}, "A&!A\n", "", 0},
        {{"--form", "mdnf", "--all", "0-0-"}, "A&!A\n", "", 0},
        {{"--form", "tdnf", "0110-0-1"}, "A&B | B&!C | !A&!B&C\n", "", 0},
        {{"--form", "tdnf", "01-1000-1"}, "", "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 9.\n", 1},
        {{"--equivalent", "0101", "01-1"}, "", refusal, 1},
        {{"--check", "01-1"}, "", refusal, 1},
        {{"--vector", "01-1"}, "", refusal, 1},
        {{"--where", "1", "01-1"}, "", refusal, 1},
        {{"--post-table", "0110", "01-1"}, "", refusal, 1},
        {{"--columns", "all", "01-1"}, "", refusal, 1},
        {{"--form", "pdnf", "01-1"}, "", refusal, 1},
        {{"--form", "anf", "01-1"}, "", refusal, 1},
        {{"--form", "dual", "01-1"}, "", refusal, 1},
        {{"--steps", "pdnf", "01-1"}, "", refusal, 1},
        {{"--steps", "post", "01-1"}, "", refusal, 1},
        {{"--report", "01-1"}, "", refusal, 1},
        // The textbook's list with d(…) and its vector with - are the same function, in its own names.
        {{"--syntax", "textbook", "--form", "mdnf", "Σ(1, 3) + d(2, 7)"}, "x̄₁x₃\n", "", 0},
        {{"--syntax", "textbook", "--form", "mdnf", "--notation", "unicode", "f(a, b, c) = Σ(1, 3) + d(2, 7)"},
         "¬ac\n", "", 0},
        {{"--syntax", "textbook", "--form", "mcnf", "f = (0*-1)"}, "x₁\n", "", 0},
        {{"--syntax", "textbook", "--count", "Σ(1, 3) + d(2, 7)"}, "", refusal, 1},
        {{"--syntax", "textbook", "--form", "tdnf", "Σ(1, 3, 7, 11, 15) + d(0, 2, 5)"}, "x̄₁x̄₂ ∨ x₃x₄\nx̄₁x₄ ∨ x₃x₄\n", "", 0},
        {{"--syntax", "textbook", "--form", "primes", "f(a, b, c, d) = Σ(1, 3, 7, 11, 15) + d(0, 2, 5)"},
         "a\u0304b\u0304 ∨ a\u0304d ∨ cd\n", "", 0},
        {{"--syntax", "textbook", "--form", "mcnf", "--all", "Σ(1, 3, 7, 11, 15) + d(0, 2, 5)"}, "x₄(x̄₁ ∨ x₃)\n", "", 0},
        {{"--syntax", "textbook", "--properties", "Σ(1, 3) + d(2, 7)"}, "", refusal, 1},
        {{"--syntax", "textbook", "--form", "pcnf", "Σ(1, 3) + d(2, 7)"}, "", refusal, 1},
        {{"--syntax", "textbook", "--steps", "pdnf", "Σ(1, 3) + d(2, 7)"}, "", refusal, 1},
        {{"--syntax", "textbook", "--report", "f = (01-1)"}, "", refusal, 1},
        {{"--syntax", "textbook", "--form", "mdnf", "x → y"}, "x̄ ∨ y\n", "", 0},
    };
    for (const TCase& c : cases) {
        const TRun run = RunMinimise(c.Args);
        EXPECT_EQ(run.Out, c.Out) << c.Args.back();
        EXPECT_EQ(run.Err, c.Err) << c.Args.back();
        EXPECT_EQ(ExitCode(run), c.Status) << c.Args.back();
    }
    // A vector that begins with - through standard input.
    const TRun piped = TChild({"--form", "mdnf", "-"}, "-1-0\n").Finish(std::string::npos, -1);
    EXPECT_EQ(piped.Out, "!A\n");
    // Ten variables, 30 % undefined: the form agrees with every defined row.
    std::mt19937 random(30);
    std::string vector;
    for (int row = 0; row < 1024; ++row) vector += random() % 10 < 3 ? '-' : char('0' + random() % 2);
    for (const char* form : {"mdnf", "mcnf"}) {
        const TRun run = TChild({"--form", form, "-"}, vector).Finish(std::string::npos, -1);
        ASSERT_EQ(ExitCode(run), 0) << form << run.Err;
        EXPECT_EQ(run.Err, "") << form;
        const TRun values = RunMinimise({"--vector", run.Out.substr(0, run.Out.size() - 1)});
        ASSERT_EQ(values.Out.size(), 1025u) << form;
        for (int row = 0; row < 1024; ++row)
            if (vector[row] != '-') {
                EXPECT_EQ(values.Out[row], vector[row]) << form << " row " << row;
            }
    }
    // Its minimal forms are far too many to list in two seconds: the list, cut,
    // still holds the minimum (it once held nothing), and each form is f where defined.
    const TRun all = TChild({"--form", "mdnf", "--all", "--time-limit", "2", "-"}, vector).Finish(std::string::npos, -1);
    ASSERT_EQ(ExitCode(all), 0) << all.Err;
    ASSERT_FALSE(all.Out.empty()) << all.Err;
    const std::string first = all.Out.substr(0, all.Out.find('\n'));
    const TRun values = RunMinimise({"--vector", first});
    ASSERT_EQ(values.Out.size(), 1025u);
    for (int row = 0; row < 1024; ++row)
        if (vector[row] != '-') {
            EXPECT_EQ(values.Out[row], vector[row]) << "--all, row " << row;
        }
}

TEST(KestravinCliMinimise, CtrlCEndsTheSearchWithNothingWritten)
{
    // A 14-variable function: its search runs far longer than the signal takes to come.
    const std::string vector = RandomVector(14, 3);
    for (const char* form : {"mdnf", "mcnf"}) {
        const TRun run = RunMinimise({"--form", form, "--time-limit", "100", vector}, 500);
        EXPECT_EQ(ExitCode(run), 130) << form;
        EXPECT_EQ(run.Out, "") << form;
        EXPECT_EQ(run.Err, "") << form;
    }
}

}  // namespace
