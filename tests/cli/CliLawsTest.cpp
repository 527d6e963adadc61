// kestravin-cli --steps laws end to end: every goal and format, the JSON
// chain read back by --syntax textbook formula by formula, and the command
// line's refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace {

std::vector<std::string> JsonFormulas(const std::string& json)
{
    std::vector<std::string> formulas;
    const std::regex formula("\"formula\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), formula); it != std::sregex_iterator(); ++it)
        formulas.push_back((*it)[1]);
    return formulas;
}

bool HaveProgram(const std::string& name)
{
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// The documents as their readers take them: the HTML by an XML parser, the
// LaTeX by chktex and pdflatex (with Cyrillic), where they are installed.
TEST(KestravinCliLaws, DocumentsAreWellFormed)
{
    char pattern[] = "/tmp/kestravin-laws-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "";
    ASSERT_FALSE(dir.empty());
    const bool tex = HaveProgram("pdflatex") && std::system("kpsewhich t2aenc.def > /dev/null 2>&1") == 0;
    const std::vector<std::vector<std::string>> operands{{"(x → y) ∧ (y ≡ ¬z) ∨ (x ↓ z)"}, {"x₁ ↑ x₂", "¬x1 ∨ ¬x2"}};
    for (const auto& formulas : operands)
        for (const char* notation : {"textbook", "unicode"}) {
            std::vector<std::string> args{"--steps", "laws", "--syntax", "textbook", "--notation", notation, "--format"};
            std::vector<std::string> html = args, latex = args;
            html.insert(html.end(), {"html", "-o", dir + "/laws.html", "--"});
            latex.insert(latex.end(), {"latex", "-o", dir + "/laws.tex", "--"});
            html.insert(html.end(), formulas.begin(), formulas.end());
            latex.insert(latex.end(), formulas.begin(), formulas.end());
            ASSERT_EQ(ExitCode(RunCli(html)), 0);
            ASSERT_EQ(ExitCode(RunCli(latex)), 0);
            if (HaveProgram("xmllint"))
                EXPECT_EQ(std::system(("xmllint --noout " + dir + "/laws.html").c_str()), 0) << formulas[0];
            if (HaveProgram("chktex"))
                EXPECT_EQ(TChild({"-c", "chktex -q \"$1\"", "sh", dir + "/laws.tex"}, "", "/bin/sh").Finish().Out, "");
            if (tex)
                EXPECT_EQ(std::system(("cd " + dir + " && pdflatex -no-shell-escape -interaction=nonstopmode "
                                       "-halt-on-error laws.tex > /dev/null 2>&1").c_str()),
                          0)
                    << formulas[0] << " " << notation;
        }
}

TEST(KestravinCliLaws, EveryGoalInEveryFormat)
{
    for (const char* goal : {"simplify", "dnf", "cnf", "pdnf", "pcnf"})
        for (const char* format : {"markdown", "latex", "html", "json"})
            for (const char* notation : {"textbook", "unicode"}) {
                const TRun run = RunCli({"--steps", "laws", "--syntax", "textbook", "--goal", goal, "--format", format,
                                         "--notation", notation, "--", "(x → y) ∧ (y ≡ ¬z) ∨ (x ↓ z)"});
                EXPECT_EQ(ExitCode(run), 0) << goal << " " << format << ": " << run.Err;
                EXPECT_EQ(run.Err, "");
                if (std::string(format) != "json") EXPECT_NE(run.Out.find("Ответ"), std::string::npos) << goal;
            }
    // Two formulas: the proof, in the program's language too.
    const TRun proof = RunCli({"--steps", "laws", "A&(!A|B)", "A&B"});
    EXPECT_EQ(ExitCode(proof), 0) << proof.Err;
    EXPECT_NE(proof.Out.find("закон Блейка — Порецкого"), std::string::npos) << proof.Out;
    EXPECT_NE(proof.Out.find("**Ответ:** формулы равносильны"), std::string::npos) << proof.Out;
}

// Every formula of every chain, as JSON writes it, is read back by the
// textbook notation as a function равносильная the first (a constant, such as
// the 1 a tautology ends in, as the constant).
TEST(KestravinCliLaws, JsonFormulasReadBack)
{
    const char* const formulas[] = {"A ∧ (A → B) → B", "¬(x ↑ y) ∨ (x ↓ z)", "(A ≡ B) ⊕ C", "x₁ ∨ ¬x₂ ∧ x₃",
                                    "¬(A ∧ ¬B) ∨ ¬(¬A ∧ B)"};
    for (const char* formula : formulas)
        for (const char* goal : {"simplify", "dnf", "cnf", "pdnf", "pcnf"}) {
            const TRun run =
                RunCli({"--steps", "laws", "--syntax", "textbook", "--goal", goal, "--format", "json", "--", formula});
            ASSERT_EQ(ExitCode(run), 0) << formula << " " << goal << ": " << run.Err;
            EXPECT_EQ(run.Out.rfind("{\"steps\":[{\"formula\":", 0), 0u) << run.Out;
            const std::vector<std::string> chain = JsonFormulas(run.Out);
            ASSERT_FALSE(chain.empty());
            for (const std::string& step : chain) {
                const TRun back = RunCli({"--syntax", "textbook", "--equivalent", "--", formula, step});
                EXPECT_EQ(ExitCode(back), 0) << step << ": " << back.Err;
                EXPECT_NE(back.Out.find("\"equivalent\":true"), std::string::npos) << formula << " → " << step;
            }
        }
}

TEST(KestravinCliLaws, NotEquivalentHasNoChain)
{
    const TRun json = RunCli({"--steps", "laws", "--syntax", "textbook", "--format", "json", "A ∧ (¬A ∨ B)", "B"});
    EXPECT_EQ(ExitCode(json), 0) << json.Err;
    EXPECT_EQ(json.Out, "{\"equivalent\":false,\"differing\":[\"01\"],\"steps\":[]}\n");
    const TRun text = RunCli({"--steps", "laws", "--syntax", "textbook", "A ∧ (¬A ∨ B)", "B"});
    EXPECT_NE(text.Out.find("формулы не равносильны"), std::string::npos) << text.Out;
    EXPECT_EQ(text.Out.find("закон"), std::string::npos) << text.Out;
}

// The reader folds constants before the code: the working says it began without them.
TEST(KestravinCliLaws, FoldedConstantsAreSaid)
{
    const char* const note = "свёрнуты уже при её чтении";
    for (const char* formula : {"(A ∧ 0) ∨ B", "A ∨ ¬1 ∧ B"})
        EXPECT_NE(RunCli({"--steps", "laws", "--syntax", "textbook", formula}).Out.find(note), std::string::npos)
            << formula;
    for (const char* formula : {"x1 ∨ x10", "x₁ ∧ ¬x₀"})
        EXPECT_EQ(RunCli({"--steps", "laws", "--syntax", "textbook", formula}).Out.find(note), std::string::npos)
            << formula;
    // Folded whole, the chain starts from the constant, not from the x ⊕ x the table is computed by.
    for (const auto& [formula, constant] : {std::pair{"A ∧ 0", "0"}, {"(A → 1) ∧ ¬0", "1"}}) {
        const TRun run = RunCli({"--steps", "laws", "--syntax", "textbook", "--format", "json", formula});
        EXPECT_EQ(run.Out, std::string("{\"steps\":[{\"formula\":\"") + constant + "\",\"law\":null}]}\n") << formula;
    }
}

TEST(KestravinCliLaws, Refusals)
{
    struct TCase {
        std::vector<std::string> Args;
        int Status;
        const char* Message;
    };
    const TCase cases[] = {
        {{"--steps", "laws", "0110"}, 1, "применяются к формуле"},
        {{"--steps", "laws", "--syntax", "textbook", "Σ(1,2)"}, 1, "применяются к формуле"},
        {{"--steps", "laws", "A&"}, 1, ""},
        {{"--steps", "laws", "--notation", "kestravin", "A"}, 2, "textbook or unicode"},
        {{"--steps", "laws", "--goal", "dnf", "A", "B"}, 2, "--goal applies to one EXPRESSION"},
        {{"--steps", "laws", "A", "B", "C"}, 2, "one EXPRESSION or two"},
        {{"--steps", "pdnf", "--goal", "dnf", "A"}, 2, "--goal applies to --steps laws only"},
        {{"--steps", "laws", "--goal", "shortest", "A"}, 2, "unknown goal"},
        {{"--steps", "pdnf", "--format", "json", "A"}, 2, "unknown format"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(ExitCode(run), c.Status) << c.Args.back() << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_NE(RunCli({"--help"}).Out.find("закон Блейка — Порецкого"), std::string::npos);
}

}  // namespace
