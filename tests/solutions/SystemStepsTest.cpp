// The working of a system's count: the chain's tables on the exam's examples,
// the table by the first variables where there is no chain, random systems
// (each run checks its total against the core's count and would raise), and
// every format.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/TextbookParser.h"
#include "solutions/SolutionWriter.h"
#include "solutions/SystemSteps.h"

namespace {

std::string Markdown(const std::string& text, bool exam = false)
{
    TTextbookOptions options;
    options.Exam = exam;
    options.MaxVariables = SystemMaxVariables;
    return WriteSolutions({SystemSteps(ParseTextbook(text, options), text)}, TSolutionFormat::Markdown,
                          TStepNotation::Textbook);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(SystemSteps, TheChainsTablesStepByStep)
{
    const std::string chains = Markdown("(x1 → x2) ∧ (x2 → x3) ∧ (x3 → x4) = 1; (y1 → y2) ∧ (y2 → y3) ∧ (y3 → y4) = 1; "
                                        "(z1 → z2) ∧ (z2 → z3) ∧ (z3 → z4) = 1; x4 ∧ y4 ∧ z4 = 0");
    // Ten conditions; the partial solutions by x₂, then x₃, x₄: 1 and 2, 1 and 3, 1 and 4.
    EXPECT_TRUE(Has(chains, "| 10 | ` z1 → z2 = 1 ` |") || Has(chains, "` z1 → z2 = 1 `")) << chains;
    EXPECT_TRUE(Has(chains, "¬(x4 ∧ y4 ∧ z4) = 1"));
    EXPECT_TRUE(Has(chains, "| x₂ | число решений |\n|---|---|\n| 0 | 1 |\n| 1 | 2 |")) << chains;
    EXPECT_TRUE(Has(chains, "| x₄ | число решений |\n|---|---|\n| 0 | 1 |\n| 1 | 4 |"));
    EXPECT_TRUE(Has(chains, "| x₄ | y₄ | число решений |\n|---|---|---|\n| 0 | 0 | 1 |\n| 0 | 1 | 4 |\n| 1 | 0 | 4 |\n"
                            "| 1 | 1 | 16 |"));
    EXPECT_TRUE(Has(chains, "**Ответ:** система имеет 61 решение."));

    const std::string exam = Markdown("x1 → x2 → x3 = 1; x2 → x3 → x4 = 1; …; x4 → x5 → x6 = 1", true);
    EXPECT_TRUE(Has(exam, "(x1 → x2) → x3 = 1"));
    EXPECT_TRUE(Has(exam, "система имеет 5 решений."));
    EXPECT_TRUE(Has(Markdown("(¬(x1 ≡ y1)) ≡ (x2 ≡ y2) = 1 … (¬(x8 ≡ y8)) ≡ (x9 ≡ y9) = 1"), "система имеет 1024 решения."));
    // 64 variables: the count in full, a variable in no condition doubles it.
    EXPECT_TRUE(Has(Markdown("(x1 → x2) ∧ … ∧ (x63 → x64)"), "имеет 65 решений."));
    const std::string free = Markdown("x1 → x2; x1 ∨ x3 ∧ 0 = 1");
    EXPECT_TRUE(Has(free, "не входящих ни в одно условие, 1, и каждая удваивает число решений: 2.")) << free;
}

TEST(SystemSteps, NoChainTheTableByTheFirstVariables)
{
    std::string all;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) all += std::string(all.empty() ? "" : " ∧ ") + "(x" + std::to_string(i) + " → y" + std::to_string(j) + ")";
    const std::string steps = Markdown(all);
    EXPECT_TRUE(Has(steps, "не выстраиваются в короткую цепочку"));
    EXPECT_TRUE(Has(steps, "| x₁ | x₂ | x₃ | x₄ | число решений |"));
    EXPECT_TRUE(Has(steps, "| 0 | 0 | 0 | 0 | 33 |"));
    EXPECT_TRUE(Has(steps, "Сумма по всем строкам: 63."));
    EXPECT_TRUE(Has(steps, "система имеет 63 решения."));
}

TEST(SystemSteps, RandomSystemsAgreeWithTheCoreInEveryFormat)
{
    std::mt19937 random(2028);
    static const char* const ops[] = {" ∧ ", " ∨ ", " → ", " ≡ ", " ⊕ "};
    for (int trial = 0; trial < 40; ++trial) {
        const int variables = 3 + static_cast<int>(random() % 12);
        std::string system;
        for (int k = 0, equations = 1 + static_cast<int>(random() % 6); k < equations; ++k) {
            std::string f = "x" + std::to_string(random() % variables + 1);
            for (int m = 0, size = 1 + static_cast<int>(random() % 4); m < size; ++m)
                f = "(" + f + ")" + ops[random() % 5] + "x" + std::to_string(random() % variables + 1);
            system += (k ? "\n" : "") + f + (random() % 2 ? " = 0" : " = 1");
        }
        SCOPED_TRACE(system);
        TTextbookFunction parsed;
        try {
            parsed = ParseTextbook(system);
        } catch (const ETextbookError&) {
            continue;
        }
        const TSolution solution = SystemSteps(parsed, system);
        for (TSolutionFormat format : {TSolutionFormat::Markdown, TSolutionFormat::Html, TSolutionFormat::Latex})
            EXPECT_FALSE(WriteSolutions({solution}, format, TStepNotation::Textbook).empty());
    }
}
