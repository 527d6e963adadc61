// The table fragment of the school exam: reading it, and which variable
// stands in each of its columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/FunctionInput.h"
#include "analysis/ValueVector.h"
#include "school/FragmentMatcher.h"
#include "school/TableFragment.h"
#include "table/TruthTable.h"
#include "table/TruthTableBuilder.h"

namespace {

// A fragment written back compactly: "01.1|0" a row, rows between "/".
std::string Shown(const TTableFragment& fragment)
{
    std::string text;
    for (const TFragmentRow& row : fragment.Rows) {
        if (!text.empty()) text += '/';
        auto cell = [](TFragmentCell c) { return c == TFragmentCell::Empty ? '.' : c == TFragmentCell::One ? '1' : '0'; };
        for (TFragmentCell c : row.Cells) text += cell(c);
        text += '|';
        text += cell(row.Value);
    }
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::string> Words(const std::vector<TFragmentAnswer>& answers)
{
    std::vector<std::string> words;
    for (const TFragmentAnswer& answer : answers) words.push_back(Lower(answer.Word));
    return words;
}

std::shared_ptr<const TTruthTable> Function(const std::string& expression)
{
    const TFunctionInput input = LoadFunction(expression, TGlyphMode::Digits);
    EXPECT_TRUE(input.Accepted) << expression << ": " << input.Message;
    return input.Table;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) return parts;
        begin = end + separator.size();
    }
}

TEST(ExamTasks, EachGivesItsPublishedAnswer)
{
    std::ifstream file(KESTRAVIN_EXAM_TASKS);
    ASSERT_TRUE(file) << KESTRAVIN_EXAM_TASKS;
    int tasks = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> field = Split(line, "\t");
        ASSERT_EQ(field.size(), 6u) << line;
        ++tasks;
        std::string rows = field[3];
        for (std::size_t at; (at = rows.find(" / ")) != std::string::npos;) rows.replace(at, 3, "\n");
        const bool repeats = field[4] == "repeats";
        // As printed: the answer word is the task's own.
        const TCalculateResult textbook = TTruthTableBuilder::CalculateTextbook(field[1], TGlyphMode::Digits);
        ASSERT_EQ(textbook.End, TCalculateResult::ceTable) << field[1] << ": " << textbook.Message;
        const auto printed = MatchFragment(*textbook.Table, ParseFragment(rows, textbook.Table->VariableCount()), repeats);
        std::vector<std::string> words;
        for (const TFragmentAnswer& answer : printed) words.push_back(answer.Word);
        EXPECT_EQ(words, Split(field[5], ",")) << field[0];
        // The program's language: the same answers in its upper-case letters.
        const auto table = Function(field[2]);
        const auto answers = MatchFragment(*table, ParseFragment(rows, table->VariableCount()), repeats);
        EXPECT_EQ(Words(answers), Split(field[5], ",")) << field[0];
    }
    EXPECT_GT(tasks, 0);
}

TEST(ParseFragment, RowFormats)
{
    const struct {
        const char* Text;
        int Columns;
        const char* Rows;
    } cases[] = {
        {"0 1 . 1 0", 4, "01.1|0"},
        {"0 1 ? 1 .", 4, "01.1|."},
        {"01?1 0", 4, "01.1|0"},
        {"01?10", 4, "01.1|0"},
        {"01?1 | 0", 4, "01.1|0"},
        {"0 1 . 1|.", 4, "01.1|."},
        // Between tabs an empty field is an empty cell, first, inside and last.
        {"0\t1\t\t1\t0", 4, "01.1|0"},
        {"\t1\t0\t1\t1", 4, ".101|1"},
        {"1\t1\t0\t1\t", 4, "1101|."},
        {"0\t1\t?\t1\t0", 4, "01.1|0"},
        {"1\t\t0\t|1", 4, "1.0.|1"},
        // Headings as pages print them, then CR LF and blank lines.
        {"Перем. 1\tПерем. 2\tПерем. 3\tПерем. 4\tФункция\n???\t???\t???\t???\tF\n1\t0\t0\t0\t0\n", 4, "1000|0"},
        {"? ? ? F\r\n\r\n110 1\r\n  \r\n011 | 0\r\n", 3, "110|1/011|0"},
        {"x y F\n1 0 1\n", 2, "10|1"},
        {"\xEF\xBB\xBF" "1 0 1\n0 0 0", 2, "10|1/00|0"},
        // A first line of empty cells holds no 0 or 1: a heading.
        {". . .\n1 0 1", 2, "10|1"},
        // Without a column count the first row sets it.
        {"1 0 1 1\n0 0 0 1", 0, "101|1/000|1"},
        // What a browser copies: U+00A0 for an empty cell between tabs, or as a blank; dashes for empty cells.
        {"0\t\u00A0\t1\t1\n1\t1\t1\t0", 3, "0.1|1/111|0"},
        {"0\u00A01\u00A01\n1 1 0", 2, "01|1/11|0"},
        {"\u00A0\t1\t0\n1\t1\t1", 2, ".1|0/11|1"},
        {"0 \u2013 1 \u2014\n1 1 0 1", 3, "0.1|./110|1"},
        {"0\u20131\u2014", 3, "0.1|."},
        {"\u2013\t\u2013\t1\n0 0 0", 2, "..|1/00|0"},
        // A heading is a line of names; a name may hold a digit, a row of cells may hold one letter by mistake.
        {"x1 x2 x3 F\n0 1 1 1", 3, "011|1"},
        {"1 2 3 F\n0 1 1 1", 3, "011|1"},
        {"\u00A0\u00A0\n0 1 1", 2, "01|1"},
    };
    for (const auto& c : cases) {
        try {
            const TTableFragment fragment = ParseFragment(c.Text, c.Columns);
            EXPECT_EQ(Shown(fragment), c.Rows) << c.Text;
        } catch (const EFragmentError& e) {
            ADD_FAILURE() << c.Text << ": " << e.what();
        }
    }
}

TEST(ParseFragment, FaultsHaveTheirLineAndColumn)
{
    const struct {
        const char* Text;
        int Columns;
        int Line, Column;
        const char* Message;
    } cases[] = {
        {"0 1 2 1 0", 4, 1, 5, "Строка 1, столбец 5: «2» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)"},
        {"0 1 1 1 0\n1 0 x 1 1", 4, 2, 5, "Строка 2, столбец 5: «x» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)"},
        {"1 1 1 1 1\n0 1 ф 1 0", 4, 2, 5, "Строка 2, столбец 5: «ф» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)"},
        {"0 1 1 0", 4, 1, 8, "Строка 1, столбец 8: нет значения F: клеток переменных 4, F пишут последним (. — если F неизвестно)"},
        {"0 1 1", 4, 1, 6, "Строка 1, столбец 6: клеток вместе с F 3, а нужно 4 и F последним"},
        {"0 1 1 0 1 1", 4, 1, 11, "Строка 1, столбец 11: лишняя клетка: клеток вместе с F 6, а нужно 4 и F последним"},
        {"0110 1\n01101 0 1", 4, 2, 7, "Строка 2, столбец 7: лишняя клетка: клеток вместе с F 7, а нужно 4 и F последним"},
        {"0 1 1 | 0", 4, 1, 7, "Строка 1, столбец 7: перед «|» клеток переменных 3, а нужно 4 и F последним"},
        {"0 1 1 0 | 0 | 1", 4, 1, 13, "Строка 1, столбец 13: второй знак «|»: после одного «|» пишут только значение F"},
        {"0 1 1 0 |", 4, 1, 10, "Строка 1, столбец 10: после «|» нет значения F: пишите 0, 1 или . (F неизвестно)"},
        {"0 1 1 0 | 0 1", 4, 1, 13, "Строка 1, столбец 13: после «|» пишут одно значение F"},
        {"| 1", 4, 1, 1, "Строка 1, столбец 1: перед «|» нет ни одной клетки переменных"},
        {"1", 0, 1, 2, "Строка 1, столбец 2: в строке одна клетка: нужны клетки переменных и F последним"},
        // Rows of one fragment agree with its first when no count is given.
        {"1 0 1\n1 0 1 1", 0, 2, 7, "Строка 2, столбец 7: лишняя клетка: клеток вместе с F 4, а нужно 2 и F последним"},
        {"", 4, 0, 0, "Во фрагменте нет ни одной строки таблицы."},
        {"Перем. 1 Перем. 2 F\n\n", 2, 0, 0, "Во фрагменте нет ни одной строки таблицы."},
        // A look-alike of 0 among digits is refused where it stands, not taken for a heading nor for 0.
        {"0 \u041E 1 1\n1 1 0 1", 3, 1, 3, "Строка 1, столбец 3: «\u041E» — русская буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)"},
        {"1\t\u043E\t1\n", 2, 1, 3, "Строка 1, столбец 3: «\u043E» — русская буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)"},
        {"O 1 1\n1 1 0", 2, 1, 1, "Строка 1, столбец 1: «O» — латинская буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)"},
        {"1 1 1\n0 1\u041E", 2, 2, 4, "Строка 2, столбец 4: «\u041E» — русская буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)"},
        {"\u041E \u041E \u041E", 2, 1, 1, "Строка 1, столбец 1: «\u041E» — русская буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)"},
        // One letter among the cells of a first row is a fault of the row, not a heading.
        {"0 1 x 1\n1 1 1 0", 3, 1, 5, "Строка 1, столбец 5: «x» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)"},
        // Columns count characters: U+00A0 is one.
        {"0\u00A01\u00A02", 2, 1, 5, "Строка 1, столбец 5: «2» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)"},
        // Dashes are cells: a row of them is a row, not a heading left with no rows.
        {"\u2013 \u2013 \u2013 1", 2, 1, 7, "Строка 1, столбец 7: лишняя клетка: клеток вместе с F 4, а нужно 2 и F последним"},
    };
    for (const auto& c : cases) {
        try {
            ParseFragment(c.Text, c.Columns);
            ADD_FAILURE() << c.Text << ": accepted";
        } catch (const EFragmentError& e) {
            EXPECT_EQ(e.Line(), c.Line) << c.Text;
            EXPECT_EQ(e.Column(), c.Column) << c.Text;
            EXPECT_STREQ(e.what(), c.Message) << c.Text;
        }
    }
}

TEST(MatchFragment, NoneSeveralAndRepeatedRows)
{
    const struct {
        const char* Expression;
        const char* Fragment;
        bool Repeats;
        std::vector<std::string> Words;
    } cases[] = {
        // x → y is 0 only at x = 1, y = 0: no row 1 1 with F = 0.
        {"!X|Y", "1 1 0", false, {}},
        // Every row of a symmetric function fits both ways.
        {"X&Y", "1 1 1", false, {"xy", "yx"}},
        // The same row twice: one row of the table cannot stand for both...
        {"X&!Y", "1 0 1\n1 0 1", false, {}},
        // ...unless rows may repeat.
        {"X&!Y", "1 0 1\n1 0 1", true, {"xy"}},
        // Four rows where F = 1, and the function has only three: distinct rows cannot fit.
        {"A&B|A&C", ". . . 1\n. . . 1\n. . . 1\n. . . 1", false, {}},
        {"A&B|A&C", ". . . 1\n. . . 1\n. . . 1\n. . . 1", true, {"abc", "acb", "bac", "bca", "cab", "cba"}},
        {"A&B|A&C", ". . . 1\n. . . 1\n. . . 1", false, {"abc", "acb", "bac", "bca", "cab", "cba"}},
        // a = 1 in all three rows where F = 1: the first column can be a only.
        {"A&B|A&C", "1 . . 1\n1 . . 1\n1 . . 1", false, {"abc", "acb"}},
        // Unknown F: only the cells count.
        {"A^B", "1 0 .", false, {"ab", "ba"}},
    };
    for (const auto& c : cases) {
        const auto table = Function(c.Expression);
        const auto answers = MatchFragment(*table, ParseFragment(c.Fragment, table->VariableCount()), c.Repeats);
        EXPECT_EQ(Words(answers), c.Words) << c.Expression << " / " << c.Fragment;
    }
}

TEST(MatchFragment, FirstFillingInRowOrder)
{
    // F = b. Row 1 may be the table's 01 or 11 (columns a, b), the first of
    // them 01; but row 2 is 01, so among distinct rows row 1 takes 11.
    const auto table = Function("B&(A|!A)");
    const TTableFragment fragment = ParseFragment(". 1 1\n0 1 1", 2);
    const auto distinct = MatchFragment(*table, fragment, false);
    ASSERT_EQ(Words(distinct), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(distinct[0].Filling, (std::vector<std::vector<std::uint8_t>>{{1, 1, 1}, {0, 1, 1}}));
    const auto repeated = MatchFragment(*table, fragment, true);
    EXPECT_EQ(repeated[0].Filling, (std::vector<std::vector<std::uint8_t>>{{0, 1, 1}, {0, 1, 1}}));
}

TEST(MatchFragment, AnswerWords)
{
    const auto table = Function("A&!B");
    const TTableFragment fragment = ParseFragment("0 1 1", 2);
    EXPECT_EQ(MatchFragment(*table, fragment, false, {"x", "y"})[0].Word, "yx");
    EXPECT_EQ(MatchFragment(*table, fragment, false, {"x1", "x2"})[0].Word, "x2 x1");
    EXPECT_EQ(MatchFragment(*table, fragment, false, {"ж", "щ"})[0].Word, "щж");
}

TEST(MatchFragment, RefusesMoreThanSixVariables)
{
    const auto table = Function("A&B&C&D&E&F&G");
    try {
        RequireFragmentVariables(table->VariableCount());
        ADD_FAILURE() << "accepted";
    } catch (const EFragmentError& e) {
        EXPECT_STREQ(e.what(), "Столбцы фрагмента подбираются для функций от 1 до 6 переменных, а у этой их 7.");
    }
    EXPECT_NO_THROW(RequireFragmentVariables(6));
}

// Independent answer: every assignment of variables to columns, and every
// choice of table rows for the fragment's rows tried in row order, each row's
// candidates in the order of their cells read in column order, from the
// table's cells one by one.
std::vector<TFragmentAnswer> BruteForce(const TTruthTable& table, const TTableFragment& fragment, bool repeats)
{
    const int k = table.VariableCount();
    std::vector<TFragmentAnswer> answers;
    std::vector<int> variables(static_cast<std::size_t>(k));
    std::iota(variables.begin(), variables.end(), 0);
    do {
        // cells of table row t (1-based) in column order, as a number
        auto fits = [&](const TFragmentRow& row, std::uint64_t t) {
            for (int c = 0; c < k; ++c) {
                const TFragmentCell cell = row.Cells[static_cast<std::size_t>(c)];
                if (cell != TFragmentCell::Empty && table.Value(variables[static_cast<std::size_t>(c)], t) != (cell == TFragmentCell::One))
                    return false;
            }
            return row.Value == TFragmentCell::Empty || table.Value(k, t) == (row.Value == TFragmentCell::One);
        };
        auto rowOf = [&](int key) {
            std::uint64_t index = 0;
            for (int c = 0; c < k; ++c)
                if ((key >> (k - 1 - c)) & 1) index |= std::uint64_t{1} << (k - 1 - variables[static_cast<std::size_t>(c)]);
            return index + 1;
        };
        std::vector<std::uint64_t> chosen;
        std::function<bool(std::size_t)> fill = [&](std::size_t r) {
            if (r == fragment.Rows.size()) return true;
            for (int key = 0; key < (1 << k); ++key) {
                const std::uint64_t t = rowOf(key);
                if (!fits(fragment.Rows[r], t)) continue;
                if (!repeats && std::find(chosen.begin(), chosen.end(), t) != chosen.end()) continue;
                chosen.push_back(t);
                if (fill(r + 1)) return true;
                chosen.pop_back();
            }
            return false;
        };
        if (!fill(0)) continue;
        TFragmentAnswer answer;
        answer.Variables = variables;
        for (std::uint64_t t : chosen) {
            std::vector<std::uint8_t> cells;
            for (int c = 0; c < k; ++c) cells.push_back(table.Value(variables[static_cast<std::size_t>(c)], t));
            cells.push_back(table.Value(k, t));
            answer.Filling.push_back(cells);
        }
        answers.push_back(answer);
    } while (std::next_permutation(variables.begin(), variables.end()));
    return answers;
}

TEST(MatchFragment, AgreesWithEveryFillingTriedInOrder)
{
    std::mt19937 random(19);
    // 1 to 6 variables: both sides of a full 64-row word.
    for (int k = 1; k <= kMaxFragmentVariables; ++k) {
        for (int trial = 0; trial < 40; ++trial) {
            std::string digits;
            for (int i = 0; i < (1 << k); ++i) digits += static_cast<char>('0' + (random() & 1));
            const TTruthTable table = TableFromVector(digits, TGlyphMode::Digits);
            TTableFragment fragment;
            fragment.ColumnCount = k;
            fragment.Rows.resize(1 + random() % (k < 5 ? 4 : 3));
            std::string text;  // what a failure shows
            auto cell = [&](unsigned choices) {
                const unsigned pick = random() % choices;
                text += pick == 0 ? '.' : (pick & 1) ? '1' : '0';
                return pick == 0 ? TFragmentCell::Empty : (pick & 1) ? TFragmentCell::One : TFragmentCell::Zero;
            };
            for (TFragmentRow& row : fragment.Rows) {
                for (int c = 0; c < k; ++c) row.Cells.push_back(cell(5));  // variable cells mostly filled
                row.Value = cell(3);
                text += '\n';
            }
            for (bool repeats : {false, true}) {
                const auto expected = BruteForce(table, fragment, repeats);
                const auto answers = MatchFragment(table, fragment, repeats);
                ASSERT_EQ(answers.size(), expected.size()) << digits << "\n" << text << "repeats " << repeats;
                for (std::size_t a = 0; a < answers.size(); ++a) {
                    EXPECT_EQ(answers[a].Variables, expected[a].Variables) << digits << "\n" << text;
                    EXPECT_EQ(answers[a].Filling, expected[a].Filling) << digits << "\n" << text << "repeats " << repeats;
                }
            }
        }
    }
}

}  // namespace
