// kestravin-cli --numbers end to end: the answer line, the JSON, the caret of
// a refusal and every exit status.
#include <gtest/gtest.h>

#include "CliRunner.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(KestravinCliNumbers, AnswerLineThenTheWorking)
{
    const TRun run = RunCli({"--numbers", "least-x", "--false", "НЕ ((x < 8) И (x < 21)) ИЛИ (x нечётное)"});
    EXPECT_EQ(ExitCode(run), 0) << run.Err;
    EXPECT_EQ(FirstLine(run.Out), "2");
    EXPECT_NE(run.Out.find("Прочитано как: ¬((x < 8) ∧ (x < 21)) ∨ (x нечётное)"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err, "");
}

// A set with no element is written ∅, as the textbook writes it, not {}.
TEST(KestravinCliNumbers, EmptySetIsWrittenAsSuch)
{
    const TRun run =
        RunCli({"--numbers", "least-size-A", "P = {2, 4, 6}; Q = {3, 6}; (x ∈ A) → ((x ∈ P) → ¬(x ∈ Q))"});
    EXPECT_EQ(ExitCode(run), 0) << run.Err;
    EXPECT_EQ(FirstLine(run.Out), "0");
    EXPECT_NE(run.Out.find("Наименьшее A = ∅: 0 элементов."), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("{}"), std::string::npos) << run.Out;
}

TEST(KestravinCliNumbers, JsonHoldsTheAnswerTheCounterexampleAndWhyTheRangeSuffices)
{
    const TRun run = RunCli({"--numbers", "least-A", "--format", "json", "--", "(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)"});
    EXPECT_EQ(ExitCode(run), 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("{\"answer\":227,\"counterexample\":{\"A\":226,\"x\":273},\"checked\":\"", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("наименьшее общее кратное — 273"), std::string::npos) << run.Out;
}

TEST(KestravinCliNumbers, WhichAmongAndStandardInput)
{
    const TRun numbers =
        RunCli({"--numbers", "which", "--false", "--among", "123,56,9,8", "-"}, "НЕ (число > 50) ИЛИ (число чётное)");
    EXPECT_EQ(ExitCode(numbers), 0) << numbers.Err;
    EXPECT_EQ(FirstLine(numbers.Out), "123");
    const TRun words = RunCli({"--numbers", "which", "--true", "--among", "Анна, Игорь, Михаил", "--format=json",
                               "НЕ (Первая буква гласная) И (Количество букв > 5)"});
    EXPECT_EQ(ExitCode(words), 0) << words.Err;
    EXPECT_EQ(words.Out.rfind("{\"answer\":[\"Михаил\"],", 0), 0u) << words.Out;
}

TEST(KestravinCliNumbers, NoAnswerIsStatusFourWithTheReason)
{
    const TRun run = RunCli({"--numbers", "greatest-A", "--domain", "nonnegative", "(y + 2x < A) ∨ (x > 20) ∨ (y > 40)"});
    EXPECT_EQ(ExitCode(run), 4);
    EXPECT_NE(run.Err.find("Нет наибольшего A"), std::string::npos) << run.Err;
    const TRun json = RunCli({"--numbers", "least-size-A", "--format", "json", "P = {x : ДЕЛ(x, 4)}; (x ∈ P) → (x ∈ A)"});
    EXPECT_EQ(ExitCode(json), 4);
    EXPECT_EQ(json.Out.rfind("{\"answer\":null,", 0), 0u) << json.Out;
}

TEST(KestravinCliNumbers, RefusalShowsTheLineAndACaret)
{
    const TRun run = RunCli({"--numbers", "least-x", "--true", "--domain", "integer", "P = [1, 5]\n(x ∈ P) ∧ (x*x > 50)"});
    EXPECT_EQ(ExitCode(run), 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("В позиции 23: произведение"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("\n(x ∈ P) ∧ (x*x > 50)\n           ^\n"), std::string::npos) << run.Err;
}

TEST(KestravinCliNumbers, OutputFileTakesTheAnswer)
{
    char pattern[] = "/tmp/kestravin-numbers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/answer.txt";
    const TRun run = RunCli({"--numbers", "greatest-x", "--true", "-o", path, "--", "(x < 16) И НЕ (x нечётное)"});
    EXPECT_EQ(ExitCode(run), 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    std::ifstream file(path);
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first, "14");
    std::remove(path.c_str());
    rmdir(pattern);
}

TEST(KestravinCliNumbers, UsageErrors)
{
    const std::vector<std::vector<std::string>> lines = {
        {"--numbers", "least-x", "x > 5"},                                  // neither --true nor --false
        {"--numbers", "smallest-x", "--true", "x > 5"},                     // no such question
        {"--numbers", "least-x", "--true", "--among", "1,2", "x > 5"},      // --among is which's
        {"--numbers", "least-A", "--true", "x > A"},                        // --true is not least-A's
        {"--numbers", "least-x", "--true", "--domain", "5..1", "x > 5"},    // an empty range
        {"--numbers", "least-length-A", "--domain", "integer", "x ∈ A"},    // x is on the number line
        {"--numbers", "least-x", "--true", "x > 5", "x > 6"},               // two texts
    };
    for (const auto& args : lines) {
        const TRun run = RunCli(args);
        EXPECT_EQ(ExitCode(run), 2) << args[1] << ": " << run.Err;
        EXPECT_NE(run.Err.find("Usage:"), std::string::npos);
    }
}

}  // namespace
