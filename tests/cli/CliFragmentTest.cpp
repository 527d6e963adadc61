// kestravin-cli --match-fragment end to end: the real binary, a fragment in a
// file or on standard input, its output, messages and exit status.
#include <gtest/gtest.h>

#include "CliRunner.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class KestravinCliFragment : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kestravin-fragment-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + FDir + "'").c_str()); }

    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = FDir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string FDir;
};

struct TCase {
    std::vector<std::string> Args;
    std::string Input;  // standard input
    std::string Out, Err;
    int Status;
};

void Check(const std::vector<TCase>& cases)
{
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.Args) shown += " '" + arg + "'";
        const TRun run = RunCli(c.Args, c.Input);
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, c.Err) << shown;
        EXPECT_EQ(ExitCode(run), c.Status) << shown;
    }
}

// The 2025 sample task: F = ((w → y) → x) ∨ ¬z, three rows where F = 0, as printed.
const char* const kSampleFragment =
    "Перем. 1\tПерем. 2\tПерем. 3\tПерем. 4\tФункция\n"
    "???\t???\t???\t???\tF\n"
    "\t\t1\t\t0\n"
    "\t0\t\t\t0\n"
    "\t1\t0\t0\t0\n";
const char* const kSample = "!(!W|Y)|X|!Z";

TEST_F(KestravinCliFragment, AnswersFromAFileOrStandardInput)
{
    const std::string sample = File("sample.txt", kSampleFragment);
    const std::string twoWays = File("two.txt", "1 1 1\n");
    const std::string none = File("none.txt", "1 1 0\n");
    const std::string twice = File("twice.txt", "1 0 | 1\n1 0 | 1\n");
    Check({
        {{"--match-fragment", sample, kSample}, "", "ZYWX\n", "", 0},
        {{"--match-fragment", "-", kSample}, kSampleFragment, "ZYWX\n", "", 0},
        {{"--match-fragment", sample, "-"}, std::string(kSample) + "\n", "ZYWX\n", "", 0},
        // The formula as the task prints it; the answer in its own names.
        {{"--match-fragment", "--syntax", "textbook", sample, "((w → y) → x) ∨ ¬z"}, "", "zywx\n", "", 0},
        {{"--match-fragment", "--syntax=textbook", "-", "F = ((w → y) → x) ∨ ¬z"}, kSampleFragment, "zywx\n", "", 0},
        {{"--match-fragment", "--fillings", sample, kSample}, "",
         "{\"answers\":[{\"word\":\"ZYWX\",\"filling\":[[1,1,1,0,0],[1,0,0,0,0],[1,1,0,0,0]]}]}\n", "", 0},
        {{"--match-fragment", twoWays, "A&B"}, "", "AB\nBA\n", "Подходит несколько ответов: AB, BA\n", 3},
        {{"--match-fragment", "--fillings", twoWays, "A&B"}, "",
         "{\"answers\":[{\"word\":\"AB\",\"filling\":[[1,1,1]]},{\"word\":\"BA\",\"filling\":[[1,1,1]]}]}\n",
         "Подходит несколько ответов: AB, BA\n", 3},
        {{"--match-fragment", none, "!A|B"}, "", "", "Ни одна расстановка не подходит: проверьте фрагмент\n", 4},
        {{"--match-fragment", "--fillings", none, "!A|B"}, "", "{\"answers\":[]}\n",
         "Ни одна расстановка не подходит: проверьте фрагмент\n", 4},
        {{"--match-fragment", twice, "A&!B"}, "", "", "Ни одна расстановка не подходит: проверьте фрагмент\n", 4},
        {{"--match-fragment", "--repeats", twice, "A&!B"}, "", "AB\n", "", 0},
        // A value vector's letters are A, B, …
        {{"--match-fragment", "-", "0010"}, "0 1 1\n", "BA\n", "", 0},
    });
}

TEST_F(KestravinCliFragment, RejectedInputsSayWhere)
{
    const std::string badCell = File("bad-cell.txt", "? ? ? ? F\n1 0 0 0 0\n1 1 2 0 0\n");
    const std::string short_ = File("short.txt", "1 0 0 0\n");
    const std::string good = File("good.txt", "1 0 0 0 0\n");
    Check({
        {{"--match-fragment", badCell, kSample}, "", "",
         "Строка 3, столбец 5: «2» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)\n", 1},
        {{"--match-fragment", short_, kSample}, "", "",
         "Строка 1, столбец 8: нет значения F: клеток переменных 4, F пишут последним (. — если F неизвестно)\n", 1},
        {{"--match-fragment", good, "A&"}, "", "", "Ошибка синтаксиса в позиции 2\n", 1},
        {{"--match-fragment", "--syntax", "textbook", good, "(w → y) → "}, "", "",
         "В позиции 11: запись оборвалась: ожидался операнд — переменная, 0, 1 или формула в скобках.\n", 1},
        {{"--match-fragment", good, "A&B&C&D&E&F&G"}, "", "",
         "Столбцы фрагмента подбираются для функций от 1 до 6 переменных, а у этой их 7.\n", 1},
        {{"--match-fragment", FDir + "/missing.txt", "A"}, "", "",
         "Не удалось прочитать фрагмент из «" + FDir + "/missing.txt»: No such file or directory\n", 1},
        {{"--match-fragment", FDir, "A"}, "", "",
         "Не удалось прочитать фрагмент из «" + FDir + "»: Is a directory\n", 1},
    });
}

// A fragment copied from a page: U+00A0 in the empty cells, dashes for them,
// a Cyrillic О typed for 0. The first row is a row, never a heading.
TEST_F(KestravinCliFragment, WhatABrowserCopies)
{
    const std::string nbsp = File("nbsp.txt", "\u00A0\t\u00A0\t1\t\u00A0\t0\n\u00A0\t0\t\u00A0\t\u00A0\t0\n"
                                              "\u00A0\t1\t0\t0\t0\n");
    const std::string dashes = File("dashes.txt", "\u2013 \u2013 1 \u2013 0\n\u2014 0 \u2014 \u2014 0\n\u2013 1 0 0 0\n");
    const std::string cyrillic = File("cyrillic.txt", "1 1 1 \u041E 0\n\u2013 0 \u2013 \u2013 0\n");
    Check({
        {{"--match-fragment", nbsp, kSample}, "", "ZYWX\n", "", 0},
        {{"--match-fragment", dashes, kSample}, "", "ZYWX\n", "", 0},
        {{"--match-fragment", cyrillic, kSample}, "", "",
         "Строка 1, столбец 7: «\u041E» — русская буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)\n", 1},
    });
}

TEST_F(KestravinCliFragment, UsageErrors)
{
    const struct {
        std::vector<std::string> Args;
        const char* FirstLine;
    } cases[] = {
        {{"--match-fragment", "-", "-"}, "kestravin-cli: standard input (-) can stand for one EXPRESSION only\n"},
        {{"--match-fragment", "A"}, "kestravin-cli: --match-fragment takes a FRAGMENT and an EXPRESSION, 1 given\n"},
        {{"--match-fragment", "f", "A", "B"}, "kestravin-cli: --match-fragment takes a FRAGMENT and an EXPRESSION, 3 given\n"},
        {{"--repeats", "A"}, "kestravin-cli: --repeats and --fillings apply to --match-fragment only\n"},
        {{"--fillings", "--count", "A"}, "kestravin-cli: --repeats and --fillings apply to --match-fragment only\n"},
        {{"--match-fragment", "--syntax", "tex", "f", "x"}, "kestravin-cli: unknown syntax 'tex' (kestravin, textbook or exam)\n"},
        {{"--match-fragment", "--count", "f", "A"},
         "kestravin-cli: --count, --check, --eval, --properties, --form, --vector, --equivalent, --post-table, "
         "--consequence, --where, --match-fragment, --steps and --report exclude one another\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(ExitCode(run), 2) << c.FirstLine;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n') + 1), c.FirstLine);
    }
}

}  // namespace
