// kestravin-cli --steps end to end: every topic in every format, the HTML
// read by an XML parser, the LaTeX checked by chktex and, where TeX with
// Cyrillic is installed, compiled by pdflatex; and the command line's rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace {

std::string TempDir()
{
    char pattern[] = "/tmp/kestravin-steps-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

bool HaveProgram(const std::string& name)
{
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

TRun Shell(const std::string& script, const std::vector<std::string>& args = {})
{
    std::vector<std::string> all{"-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    return TChild(all, "", "/bin/sh").Finish();
}

// A topic with the operands it takes.
struct TTopicCase {
    const char* Topic;
    std::vector<std::string> Operands;
};

const TTopicCase kTopics[] = {
    {"pdnf", {"A&B|!C"}},
    {"pcnf", {"A&B|!C"}},
    {"anf-triangle", {"A&B|!C^D"}},
    {"anf-coefficients", {"A&B|!C"}},
    {"anf-pdnf", {"0110"}},
    {"post", {"A&B", "A|B", "!A"}},
    {"fictitious", {"A&C|!A&C|B&!B"}},
    {"minimise", {"11100111"}},
    {"equivalent", {"A&(B|C)", "A&B|C"}},
    {"dual", {"A&B|!C^D"}},
    {"consequence", {"A|B, !A|C, !C |- B"}},
    {"superposition", {"A^B", "A&B&C", "1"}},
    {"basis", {"A&B|!C"}},
};

std::vector<std::string> Args(const TTopicCase& c, const std::string& format, const std::string& notation = "textbook")
{
    std::vector<std::string> args{"--steps", c.Topic, "--format", format, "--notation", notation, "--"};
    args.insert(args.end(), c.Operands.begin(), c.Operands.end());
    return args;
}

TEST(KestravinCliSteps, EveryTopicInEveryFormat)
{
    for (const TTopicCase& c : kTopics)
        for (const char* format : {"markdown", "latex", "html"})
            for (const char* notation : {"textbook", "unicode", "kestravin"}) {
                const TRun run = RunCli(Args(c, format, notation));
                EXPECT_EQ(ExitCode(run), 0) << c.Topic << " " << format << " " << notation << ": " << run.Err;
                EXPECT_EQ(run.Err, "") << c.Topic;
                EXPECT_NE(run.Out.find("Ответ"), std::string::npos) << c.Topic << " " << format;
            }
    // Markdown is the default format.
    const TRun plain = RunCli({"--steps", "pdnf", "A|B"});
    EXPECT_EQ(plain.Out.rfind("# СДНФ", 0), 0u) << plain.Out;
    // Bars as combining macrons, one per negated letter.
    EXPECT_NE(plain.Out.find("**Ответ:** f = A\xCC\x84" "B ∨ AB\xCC\x84 ∨ AB\n"), std::string::npos) << plain.Out;
}

// The Latin capitals A–D a document writes outside its markup and its echo
// of the input: the variables it names by the table's letters.
std::string LettersAsVariables(const std::string& text, const std::string& format)
{
    std::string shown = text;
    auto erase = [&](const std::regex& pattern) { shown = std::regex_replace(shown, pattern, " "); };
    if (format == "html") {
        erase(std::regex("<head>[\\s\\S]*?</head>|<code>[^<]*</code>"));
        erase(std::regex("<[^>]*>"));
    } else if (format == "latex") {
        // Only the formulas: $…$, the commands taken out.
        std::string math;
        const std::regex formula("\\$([^$]*)\\$");
        for (auto it = std::sregex_iterator(shown.begin(), shown.end(), formula); it != std::sregex_iterator(); ++it)
            math += (*it)[1].str() + " ";
        shown = std::regex_replace(math, std::regex("\\\\[a-zA-Z]+"), " ");
    } else {
        erase(std::regex("` [^`]* `"));
    }
    std::string found;
    for (char c : shown)
        if (c >= 'A' && c <= 'D' && found.find(c) == std::string::npos) found += c;
    return found;
}

// A textbook formula names its variables x₁…: every topic and the report write
// the working in those names, in every format, and check their answer against
// the core's in them too.
TEST(KestravinCliSteps, TextbookNamesInEveryTopic)
{
    const TTopicCase cases[] = {
        {"pdnf", {"x1 → (x2 ≡ ¬x3)"}},
        {"pcnf", {"x1 → (x2 ≡ ¬x3)"}},
        {"anf-triangle", {"x1 ∧ x2 ⊕ x3"}},
        {"anf-coefficients", {"x1 ↓ x2"}},
        {"anf-pdnf", {"x1 ∨ x2"}},
        {"post", {"x1 ∧ x2", "x1 ∨ x2", "¬x1"}},
        {"fictitious", {"x1 ∧ x3 ∨ ¬x1 ∧ x3"}},
        {"minimise", {"x1 ∧ x2 ∨ ¬x1 ∧ x3 ∨ x2 ∧ x3"}},
        // x₂ of one formula is x₂ of the other, whatever the other's first name is.
        {"equivalent", {"x1 → x2", "¬x1 ∨ x2"}},
        {"equivalent", {"x2 ∧ x3", "x3 ∧ x2 ∨ x1 ∧ ¬x1"}},
    };
    struct TFormatNames {
        const char* Format;
        const char* Name;     // x₁ as the format writes it
        const char* Negated;  // x̄₁, in the СДНФ of the first case
    };
    const TFormatNames formats[] = {
        {"markdown", "x₁", "x\xCC\x84₁\xCC\x84"},
        {"html", "x₁", "<span style=\"text-decoration: overline\">x₁</span>"},
        {"latex", "x_{1}", "\\overline{x_{1}}"},
    };
    const std::string dir = TempDir();
    const bool xmllint = HaveProgram("xmllint"), chktex = HaveProgram("chktex"),
               pdflatex = HaveProgram("pdflatex") && ExitCode(Shell("kpsewhich t2aenc.def > /dev/null")) == 0;
    auto check = [&](const std::string& what, const TFormatNames& f, const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        const std::string out = text.str();
        EXPECT_NE(out.find(f.Name), std::string::npos) << what << " " << f.Format << ":\n" << out;
        EXPECT_EQ(LettersAsVariables(out, f.Format), "") << what << " " << f.Format << ":\n" << out;
        if (std::string(f.Format) == "html" && xmllint) {
            const TRun lint = Shell("xmllint --noout \"$1\"", {path});
            EXPECT_EQ(ExitCode(lint), 0) << what << ": " << lint.Err;
        }
        if (std::string(f.Format) == "latex" && chktex) EXPECT_EQ(Shell("chktex -q \"$1\"", {path}).Out, "") << what;
        if (std::string(f.Format) == "latex" && pdflatex) {
            const TRun tex = Shell("cd \"$1\" && pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error \"$2\"",
                                   {dir, path});
            EXPECT_EQ(ExitCode(tex), 0) << what << ":\n" << tex.Out;
        }
        return out;
    };
    for (const TFormatNames& f : formats)
        for (const TTopicCase& c : cases) {
            const std::string path = dir + "/" + c.Topic + "." + f.Format;
            std::vector<std::string> args = Args(c, f.Format);
            args.insert(args.begin(), {"--syntax", "textbook", "-o", path});
            const TRun run = RunCli(args);
            ASSERT_EQ(ExitCode(run), 0) << c.Topic << ": " << run.Err;
            const std::string out = check(std::string(c.Topic) + " " + c.Operands.front(), f, path);
            if (&c == &cases[0]) EXPECT_NE(out.find(f.Negated), std::string::npos) << f.Format << ":\n" << out;
        }
    for (const TFormatNames& f : formats) {
        if (std::string(f.Format) == "markdown") continue;  // the report is HTML or LaTeX
        const std::string path = dir + "/report." + f.Format;
        const TRun report = RunCli({"--syntax", "textbook", "--report", "--format", f.Format, "-o", path,
                                    "x1 ∧ x2 ∨ ¬x1 ∧ x3 ∨ x2 ∧ x4"});
        ASSERT_EQ(ExitCode(report), 0) << f.Format << ": " << report.Err;
        const std::string out = check("report", f, path);
        // The map's axes in the drawing: SVG and TikZ.
        EXPECT_NE(out.find(std::string(f.Format) == "html" ? ">x₁x₂ \\ x₃x₄</text>" : "{$x_{1}x_{2}\\backslash x_{3}x_{4}$}"),
                  std::string::npos)
            << out;
    }
    // The program's language has one-letter names: x1 is refused there, as --form refuses it, and x is X.
    const TRun own = RunCli({"--syntax", "textbook", "--steps", "pdnf", "--notation", "kestravin", "x1 → x2"});
    EXPECT_EQ(ExitCode(own), 1);
    EXPECT_NE(own.Err.find("Имя переменной x1 не записывается на языке Kestravin"), std::string::npos) << own.Err;
    EXPECT_EQ(own.Out, "");
    const TRun letters = RunCli({"--syntax", "textbook", "--steps", "pdnf", "--notation", "kestravin", "x ↑ y"});
    EXPECT_NE(letters.Out.find("f = !X\\&!Y \\| !X\\&Y \\| X\\&!Y"), std::string::npos) << letters.Out;
    Shell("rm -r \"$1\"", {dir});
}

// x̄₁x̄₂x̄₃ must not read as ¬(x₁x₂x₃): in HTML two overlined spans side by
// side draw one line, and so does \overline{…}\overline{…} in pdflatex. A
// thin space (HTML) or \, (LaTeX) keeps each bar over its own letter, in the
// working, its answer and the report.
TEST(KestravinCliSteps, BarsSideBySideStayApart)
{
    const char* const formula = "¬x1 ∧ ¬x2 ∧ ¬x3 ∨ x1 ∧ x2";
    const std::vector<std::vector<std::string>> runs = {
        {"--steps", "pdnf"}, {"--steps", "minimise"}, {"--steps", "anf-pdnf"}, {"--report"}};
    for (const auto& run : runs)
        for (const char* format : {"html", "latex"}) {
            std::vector<std::string> args{"--syntax", "textbook"};
            args.insert(args.end(), run.begin(), run.end());
            args.insert(args.end(), {"--format", format, formula});
            const TRun out = RunCli(args);
            ASSERT_EQ(ExitCode(out), 0) << run.front() << " " << format << ": " << out.Err;
            const std::string shown = run.back() + " " + format;
            if (std::string(format) == "html") {
                EXPECT_EQ(out.Out.find("</span><span style=\"text-decoration: overline\">"), std::string::npos) << shown;
                EXPECT_NE(out.Out.find("x₁</span>\u2009<span style=\"text-decoration: overline\">x₂</span>"),
                          std::string::npos) << shown << ":\n" << out.Out;
            } else {
                // \overline{x_{1}} (one level of braces inside) right before another \overline
                static const std::regex joined(R"(\\overline\{[^{}]*(\{[^{}]*\}[^{}]*)*\}\\overline)");
                EXPECT_FALSE(std::regex_search(out.Out, joined)) << shown << ":\n" << out.Out;
                EXPECT_NE(out.Out.find("\\overline{x_{1}}\\,\\overline{x_{2}}"), std::string::npos) << shown;
            }
        }
}

TEST(KestravinCliSteps, HtmlIsWellFormed)
{
    if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const std::string dir = TempDir();
    for (const TTopicCase& c : kTopics) {
        const std::string path = dir + "/" + c.Topic + ".html";
        std::vector<std::string> args = Args(c, "html");
        args.insert(args.begin(), {"-o", path});
        ASSERT_EQ(ExitCode(RunCli(args)), 0) << c.Topic;
        const TRun check = Shell("xmllint --noout \"$1\"", {path});
        EXPECT_EQ(ExitCode(check), 0) << c.Topic << ": " << check.Err;
    }
    Shell("rm -r \"$1\"", {dir});
}

TEST(KestravinCliSteps, LatexPassesChktex)
{
    if (!HaveProgram("chktex")) GTEST_SKIP() << "chktex is not installed";
    const std::string dir = TempDir();
    for (const TTopicCase& c : kTopics)
        for (const char* notation : {"textbook", "unicode", "kestravin"}) {
            const std::string path = dir + "/" + c.Topic + "-" + notation + ".tex";
            std::vector<std::string> args = Args(c, "latex", notation);
            args.insert(args.begin(), {"-o", path});
            ASSERT_EQ(ExitCode(RunCli(args)), 0) << c.Topic;
            // -q: no banner; every warning chktex knows stays on.
            const TRun check = Shell("chktex -q \"$1\"", {path});
            EXPECT_EQ(check.Out, "") << c.Topic << " " << notation;
        }
    Shell("rm -r \"$1\"", {dir});
}

TEST(KestravinCliSteps, LatexCompilesWithCyrillic)
{
    if (!HaveProgram("pdflatex") || ExitCode(Shell("kpsewhich t2aenc.def > /dev/null")) != 0)
        GTEST_SKIP() << "pdflatex with the T2A (Cyrillic) fonts is not installed";
    const std::string dir = TempDir();
    for (const TTopicCase& c : kTopics) {
        const std::string path = dir + "/" + c.Topic + ".tex";
        std::vector<std::string> args = Args(c, "latex");
        args.insert(args.begin(), {"-o", path});
        ASSERT_EQ(ExitCode(RunCli(args)), 0) << c.Topic;
        const TRun tex = Shell("cd \"$1\" && pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error \"$2\"",
                               {dir, path});
        EXPECT_EQ(ExitCode(tex), 0) << c.Topic << ":\n" << tex.Out;
    }
    // The report adds the Karnaugh map in TikZ and the textbook's names.
    const std::string report = dir + "/report.tex";
    ASSERT_EQ(ExitCode(RunCli({"--syntax", "textbook", "--report", "--format", "latex", "-o", report,
                               "x1 ∧ x2 ∨ ¬x1 ∧ x3 ∨ x2 ∧ x4"})),
              0);
    const TRun tex = Shell("cd \"$1\" && pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error \"$2\"",
                           {dir, report});
    EXPECT_EQ(ExitCode(tex), 0) << "report:\n" << tex.Out;
    Shell("rm -r \"$1\"", {dir});
}

TEST(KestravinCliSteps, CommandLineRules)
{
    const std::vector<std::vector<std::string>> usage = {
        {"--steps", "bogus", "A"},
        {"--steps"},
        {"--steps", "pdnf"},
        {"--steps", "pdnf", "A", "B"},
        {"--steps", "equivalent", "A"},
        {"--steps", "equivalent", "A", "B", "C"},
        {"--steps", "pdnf", "--format", "tsv", "A"},  // a table format
        {"--steps", "pdnf", "--format", "csv", "A"},
        {"--format", "html", "--steps", "pdnf", "--digits", "A"},
        {"--steps", "pdnf", "--notation", "latex", "A"},
        {"--steps", "pdnf", "--time-limit", "1", "A"},
        {"--steps", "pdnf", "--count", "A"},
        {"--form", "pdnf", "--steps", "pdnf", "A"},
        {"--format", "bogus", "A"},
        {"--form", "pdnf", "--notation", "bogus", "A"},
    };
    for (const auto& args : usage) {
        const TRun run = RunCli(args);
        std::string shown;
        for (const std::string& arg : args) shown += " " + arg;
        EXPECT_EQ(ExitCode(run), 2) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_EQ(run.Err.rfind("kestravin-cli: ", 0), 0u) << shown << ": " << run.Err;
    }
    // The table formats still belong to the table.
    EXPECT_EQ(ExitCode(RunCli({"--format", "html", "A"})), 0);
    EXPECT_EQ(ExitCode(RunCli({"--steps", "minimise", "--time-limit", "2", "A|B"})), 0);
    EXPECT_EQ(ExitCode(RunCli({"--steps", "post", "A", "B", "C", "D"})), 0);
    // A rejected operand: its message, nothing on standard output.
    const TRun bad = RunCli({"--steps", "post", "A", "B&"});
    EXPECT_EQ(ExitCode(bad), 1);
    EXPECT_EQ(bad.Out, "");
    EXPECT_EQ(bad.Err, "Ошибка синтаксиса в позиции 2\n");
}

TEST(KestravinCliSteps, OutputFileAndNoShellEscape)
{
    const std::string dir = TempDir();
    const std::string path = dir + "/steps.md";
    ASSERT_EQ(ExitCode(RunCli({"--steps", "fictitious", "-o", path, "A&B"})), 0);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), RunCli({"--steps", "fictitious", "A&B"}).Out);
    // An expression can hold nothing LaTeX would run, but the text around it is escaped all the same.
    const TRun latex = RunCli({"--steps", "pdnf", "--format", "latex", "A&B|!C"});
    EXPECT_NE(latex.Out.find("\\texttt{A\\&B\\textbar{}!C}"), std::string::npos) << latex.Out;
    EXPECT_EQ(latex.Out.find("\\write"), std::string::npos);
    EXPECT_EQ(latex.Out.find("\\input"), std::string::npos);
    Shell("rm -r \"$1\"", {dir});
}

// The minimisation's steps take a vector with - or * and the textbook list
// with d(…), in every format; HTML well formed, LaTeX chktex clean.
TEST(KestravinCliSteps, MinimisationWithDontCares)
{
    const std::string dir = TempDir();
    struct TDontCareCase {
        std::vector<std::string> Args;
        std::string Answer;  // in the Markdown, textbook notation
    };
    const TDontCareCase cases[] = {
        {{"--steps", "minimise", "--", "01-1"}, "**Ответ:** f = B"},
        {{"--steps", "minimise", "--", "-1-10-0100010001"}, "**Ответ:** f = A\xCC\x84" "B\xCC\x84 ∨ CD"},
        // The textbook's list names its variables x₁…x₄, and so does the working.
        {{"--steps", "minimise", "--syntax", "textbook", "Σ(1,3,7,11,15) + d(0,2,5)"},
         "**Ответ:** f = x\xCC\x84₁\xCC\x84x\xCC\x84₂\xCC\x84 ∨ x₃x₄"},
        {{"--steps", "minimise", "--", "1*00"}, "**Ответ:** f = A\xCC\x84\n"},
    };
    for (const TDontCareCase& c : cases) {
        const TRun markdown = RunCli(c.Args);
        ASSERT_EQ(ExitCode(markdown), 0) << c.Args.back() << markdown.Err;
        EXPECT_NE(markdown.Out.find(c.Answer), std::string::npos) << c.Args.back() << markdown.Out;
        EXPECT_NE(markdown.Out.find("Безразличные наборы"), std::string::npos) << c.Args.back();
        EXPECT_NE(markdown.Out.find("«–» — безразличный набор"), std::string::npos) << c.Args.back();
        if (HaveProgram("xmllint")) {
            std::vector<std::string> args = c.Args;
            args.insert(args.begin(), {"--format", "html", "-o", dir + "/d.html"});
            ASSERT_EQ(ExitCode(RunCli(args)), 0) << c.Args.back();
            const TRun check = Shell("xmllint --noout \"$1\"", {dir + "/d.html"});
            EXPECT_EQ(ExitCode(check), 0) << c.Args.back() << ": " << check.Err;
        }
        if (HaveProgram("chktex")) {
            std::vector<std::string> args = c.Args;
            args.insert(args.begin(), {"--format", "latex", "-o", dir + "/d.tex"});
            ASSERT_EQ(ExitCode(RunCli(args)), 0) << c.Args.back();
            EXPECT_EQ(Shell("chktex -q \"$1\"", {dir + "/d.tex"}).Out, "") << c.Args.back();
        }
    }
    Shell("rm -r \"$1\"", {dir});
}

TEST(KestravinCliSteps, ReportOfOneFunction)
{
    const TRun html = RunCli({"--report", "A&B|!A&C"});
    ASSERT_EQ(ExitCode(html), 0) << html.Err;
    for (const char* part : {"<h1>Отчёт: анализ функции</h1>", "<h2>Свойства функции</h2>", "<h2>СДНФ", "<h2>СКНФ",
                             "методом треугольника", "неопределённых коэффициентов", "через СДНФ", "<h2>Классы Поста",
                             "<h2>Фиктивные", "<h2>Минимальная ДНФ", "<h2>Минимальная КНФ", "Карта Карно"})
        EXPECT_NE(html.Out.find(part), std::string::npos) << part;
    const std::string dir = TempDir();
    if (HaveProgram("xmllint")) {
        ASSERT_EQ(ExitCode(RunCli({"--report", "-o", dir + "/r.html", "A&B|!A&C"})), 0);
        EXPECT_EQ(ExitCode(Shell("xmllint --noout \"$1\"", {dir + "/r.html"})), 0);
    }
    if (HaveProgram("chktex")) {
        ASSERT_EQ(ExitCode(RunCli({"--report", "--format", "latex", "-o", dir + "/r.tex", "A&B|!A&C"})), 0);
        EXPECT_EQ(Shell("chktex -q \"$1\"", {dir + "/r.tex"}).Out, "");
    }
    Shell("rm -r \"$1\"", {dir});
    // Beyond six variables the answers alone, the minimal forms within the time limit.
    const TRun seven = RunCli({"--report", "--time-limit", "1", "A&B|C&D|E&F|G"});
    EXPECT_EQ(ExitCode(seven), 0) << seven.Err;
    EXPECT_NE(seven.Out.find("не более чем 6 переменных"), std::string::npos);
    for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
             {"--report", "--format", "markdown", "A"}, {"--report", "A", "B"}, {"--report"},
             {"--report", "--notation", "unicode", "A"}, {"--report", "--steps", "pdnf", "A"}}) {
        const TRun run = RunCli(usage);
        EXPECT_EQ(ExitCode(run), 2) << usage[1];
        EXPECT_EQ(run.Out, "");
    }
}

}  // namespace

// The dual's answer read back by the textbook parser is ¬f(x̄) on every набор,
// f's own column by brute force from --vector.
TEST(KestravinCliSteps, DualAnswerIsTheDualByBruteForce)
{
    const char* const formulas[] = {
        "A ∧ B ∨ C̄", "x → y", "(x1 → x2) ≡ x3", "x ⊕ y ⊕ z", "x ↑ y", "(x ↓ y) ∨ z", "¬(x ∨ y)z",
        "x ∨ 1", "(x ∧ 0) ∨ y", "x ∨ ¬x", "xy ∨ xz ∨ yz", "(a → b)(b → c) → (a → c)", "¬¬x ∨ y",
    };
    for (const char* formula : formulas) {
        const TRun vector = RunCli({"--syntax", "textbook", "--vector", formula});
        ASSERT_EQ(ExitCode(vector), 0) << formula << ": " << vector.Err;
        const std::string f = vector.Out.substr(0, vector.Out.size() - 1);
        std::string dual(f.size(), '0');
        for (std::size_t a = 0; a < f.size(); ++a) dual[a] = f[f.size() - 1 - a] == '1' ? '0' : '1';
        const TRun steps = RunCli({"--syntax", "textbook", "--steps", "dual", formula});
        ASSERT_EQ(ExitCode(steps), 0) << formula << ": " << steps.Err;
        const std::string head = "**Ответ:** f\\* = ";
        const std::size_t at = steps.Out.find(head), end = steps.Out.find(", вектор значений", at);
        ASSERT_NE(at, std::string::npos) << steps.Out;
        const std::string answer = steps.Out.substr(at + head.size(), end - at - head.size());
        // The answer over the same variables: named by f's own prefix.
        std::string names;
        const TRun back = RunCli({"--syntax", "textbook", "--columns", "result", "--digits", formula});
        const std::string header = back.Out.substr(0, back.Out.find('\t' + std::string(formula)));
        for (char c : header) names += c == '\t' ? std::string(", ") : std::string(1, c);
        const TRun read = RunCli({"--syntax", "textbook", "--vector", "f(" + names + ") = " + answer});
        EXPECT_EQ(read.Out, dual + "\n") << formula << " -> " << answer << ": " << read.Err;
        EXPECT_NE(steps.Out.find(dual.size() <= 4 ? dual : dual.substr(0, 4) + " " + dual.substr(4)), std::string::npos)
            << formula;
    }
}

// Phrases of the working as the notation and a teacher would have them, and
// the slips they replaced.
TEST(KestravinCliSteps, PhrasesOfTheWorking)
{
    struct TPhrase {
        std::vector<std::string> Args;
        const char* Present;
        const char* Absent;
    };
    const TPhrase phrases[] = {
        {{"--steps", "post", "A|B"}, "**T₀:**", "**T0:**"},
        {{"--steps", "post", "!(A&B)"}, "одна эта функция образует полную систему", "функция одна"},
        {{"--steps", "superposition", "!(A&B)"}, "(не линейна)", "(нелинейна)"},
        {{"--syntax", "textbook", "--steps", "consequence", "x ∨ y ⊢ x"}, "к минимальной КНФ", "(минимальной)"},
    };
    for (const TPhrase& p : phrases) {
        const TRun run = RunCli(p.Args);
        EXPECT_NE(run.Out.find(p.Present), std::string::npos) << p.Present << "\n" << run.Out;
        EXPECT_EQ(run.Out.find(p.Absent), std::string::npos) << p.Absent;
    }
}

// A formula its constants fold whole is worked as its constant: never as the
// x ⊕ x or x ≡ x its column is computed by.
TEST(KestravinCliSteps, FoldedFormulaIsItsConstant)
{
    for (const auto& [formula, dual] : {std::pair{"x ∧ 0", "1"}, {"(x → 1) ∨ y", "0"}}) {
        const TRun form = RunCli({"--syntax", "textbook", "--form", "dual", formula});
        EXPECT_EQ(form.Out, std::string(dual) + "\n") << formula << ": " << form.Err;
        const TRun steps = RunCli({"--syntax", "textbook", "--steps", "dual", formula});
        ASSERT_EQ(ExitCode(steps), 0) << formula << ": " << steps.Err;
        EXPECT_NE(steps.Out.find(std::string("**Ответ:** f\\* = ") + dual + ","), std::string::npos) << steps.Out;
        EXPECT_EQ(steps.Out.find("⊕"), std::string::npos) << steps.Out;
        EXPECT_EQ(steps.Out.find("≡"), std::string::npos) << steps.Out;
    }
}

// Every construction is checked by its table inside the run (a wrong one ends
// it with «разошлось»); here the answers of the textbook's bases.
TEST(KestravinCliSteps, SuperpositionInCompleteSystems)
{
    const struct {
        std::vector<std::string> System;
        std::string Answer;
    } cases[] = {
        {{"x ↑ y"}, "x̄ = f₁(x, x), 0 = f₁(f₁(x, f₁(x, x)), f₁(x, f₁(x, x))), 1 = f₁(x, f₁(x, x)), "
                    "x ∧ y = f₁(f₁(x, y), f₁(x, y))."},
        {{"x ↓ y"}, "x̄ = f₁(x, x), 0 = f₁(x, f₁(x, x)), 1 = f₁(f₁(x, f₁(x, x)), f₁(x, f₁(x, x))), "
                    "x ∧ y = f₁(f₁(x, x), f₁(y, y))."},
        {{"x ⊕ y", "xy", "1"}, "x̄ = f₁(x, f₃), 0 = f₁(f₃, f₃), 1 = f₃, x ∧ y = f₂(x, y)."},
        {{"x ∨ y", "¬x"}, "x̄ = f₂(x), 0 = f₂(f₁(x, f₂(x))), 1 = f₁(x, f₂(x)), x ∧ y = f₂(f₁(f₂(x), f₂(y)))."},
        {{"x → y", "0"}, ""},
        {{"xy ∨ yz ∨ xz", "x ⊕ y ⊕ z", "0", "1"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--syntax", "textbook", "--steps", "superposition"};
        args.insert(args.end(), c.System.begin(), c.System.end());
        const TRun run = RunCli(args);
        EXPECT_EQ(ExitCode(run), 0) << c.System.front() << ": " << run.Err;
        EXPECT_NE(run.Out.find("**Ответ:** система полна; " + c.Answer), std::string::npos) << run.Out;
    }
    const TRun incomplete = RunCli({"--syntax", "textbook", "--steps", "superposition", "x ∧ y", "x ∨ y", "0", "1"});
    EXPECT_NE(incomplete.Out.find("Все функции системы лежат в классе M"), std::string::npos) << incomplete.Out;
    EXPECT_NE(incomplete.Out.find("**Ответ:** система не полна"), std::string::npos) << incomplete.Out;
}

// The formula in each basis read back is the function, and holds only the basis's signs.
TEST(KestravinCliSteps, FormulaInABasisIsTheFunction)
{
    const struct {
        const char* Basis;
        const char* Allowed;  // the signs besides variables, bars and parentheses
    } bases[] = {
        {"nand", "↑"}, {"nor", "↓"}, {"imp-not", "→¬"}, {"zhegalkin", "⊕1"}, {"or-not", "∨¬"}, {"and-not", "∧¬"},
        {"and-or-not", "∧∨¬"},
    };
    const char* const formulas[] = {"x → y ∧ z", "x ⊕ y ⊕ z", "xy ∨ yz ∨ xz", "x ≡ y", "x ∨ ¬x", "(x ↓ y) ∧ 0 ∨ x"};
    for (const auto& b : bases)
        for (const char* formula : formulas) {
            const TRun vector = RunCli({"--syntax", "textbook", "--vector", formula});
            const TRun back = RunCli({"--syntax", "textbook", "--columns", "result", "--digits", formula});
            std::string names;
            for (char c : back.Out.substr(0, back.Out.find('\t' + std::string(formula))))
                names += c == '\t' ? std::string(", ") : std::string(1, c);
            const TRun steps = RunCli({"--syntax", "textbook", "--steps", "basis", "--basis", b.Basis, formula});
            ASSERT_EQ(ExitCode(steps), 0) << b.Basis << " " << formula << ": " << steps.Err;
            const std::string head = "**Ответ:** f = ";
            const std::size_t at = steps.Out.find(head), end = steps.Out.find(" (операций: ", at);
            ASSERT_NE(at, std::string::npos) << steps.Out;
            std::string answer = steps.Out.substr(at + head.size(), end - at - head.size());
            const TRun read = RunCli({"--syntax", "textbook", "--vector", "f(" + names + ") = " + answer});
            EXPECT_EQ(read.Out, vector.Out) << b.Basis << " " << formula << " -> " << answer << ": " << read.Err;
            // Only the basis's signs: every other operator sign is absent.
            for (const char* sign : {"↑", "↓", "→", "⊕", "∨", "∧", "¬", "≡"})
                if (std::string(b.Allowed).find(sign) == std::string::npos && std::string(sign) != "∧")
                    EXPECT_EQ(answer.find(sign), std::string::npos) << b.Basis << ": " << answer;
        }
}
