#include "school/TableFragment.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/EngineText.h"

namespace {

struct TCellAt {
    TFragmentCell Cell;
    std::size_t Offset;  // byte offset in the line
};

// What a character of a fragment can be. Pages and browsers write blanks and
// empty cells in more ways than the keyboard: U+00A0 for an empty cell, a dash.
enum class TKind : std::uint8_t { Blank, Digit, Empty, LookAlike, Letter, Other };

struct TChar {
    char32_t Code;
    std::size_t Length;
    TKind Kind;
};

bool IsUnicodeBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\v' || c == U'\f' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200B) ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Letters a row of digits may hold by mistake: Latin O and o, Cyrillic О and о look like 0.
bool IsLookAlike(char32_t c) { return c == U'O' || c == U'o' || c == 0x041E || c == 0x043E; }

TChar CharAt(std::string_view line, std::size_t offset)
{
    std::size_t length = 1;
    const char32_t c = DecodeAt(line, offset, length);
    TKind kind = TKind::Other;
    if (IsUnicodeBlank(c)) kind = TKind::Blank;
    else if (c == U'0' || c == U'1') kind = TKind::Digit;
    else if (c == U'.' || c == U'?' || c == 0x2013 || c == 0x2014) kind = TKind::Empty;  // – and — too
    else if (IsLookAlike(c)) kind = TKind::LookAlike;
    else if (c < 0x80 ? std::isalpha(static_cast<unsigned char>(c)) != 0 : c != 0xFFFFFFFF) kind = TKind::Letter;
    return {c, length, kind};
}

int ColumnOf(std::string_view line, std::size_t offset)
{
    offset = std::min(offset, line.size());
    return 1 + static_cast<int>(CharacterCount(line.substr(0, offset)));
}

// The whole UTF-8 character that starts at offset.
std::string CharacterAt(std::string_view line, std::size_t offset)
{
    return std::string(line.substr(offset, CharAt(line, offset).Length));
}

bool IsBlankLine(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); i += CharAt(line, i).Length)
        if (CharAt(line, i).Kind != TKind::Blank) return false;
    return true;
}

// A heading such as «Перем. 1 … Функция», «x1 x2 F» or «??? ??? F»: its words
// (runs between blanks, tabs and |) are names at least as often as they are
// cells, or it holds no 0, no 1 and no look-alike of 0 at all. A row of digits
// with one Cyrillic О is a row, so the caret can show the О.
bool IsHeading(std::string_view line)
{
    int names = 0;
    int cells = 0;
    bool digitLike = false;
    bool inWord = false;
    bool name = false;
    bool cell = false;
    const auto endWord = [&] {
        if (inWord) {
            names += name ? 1 : 0;
            cells += !name && cell ? 1 : 0;
        }
        inWord = name = cell = false;
    };
    for (std::size_t i = 0; i < line.size();) {
        const TChar c = CharAt(line, i);
        i += c.Length;
        if (c.Kind == TKind::Blank || c.Code == U'|') {
            endWord();
            continue;
        }
        inWord = true;
        name = name || c.Kind == TKind::Letter;
        cell = cell || c.Kind == TKind::Digit || c.Kind == TKind::LookAlike || c.Kind == TKind::Empty;
        digitLike = digitLike || c.Kind == TKind::Digit || c.Kind == TKind::LookAlike;
    }
    endWord();
    return !digitLike || (names > 0 && names >= cells);
}

class TLineReader {
public:
    TLineReader(std::string_view line, int lineNumber) : FLine(line), FNumber(lineNumber) {}

    [[noreturn]] void Fail(std::size_t offset, const std::string& description) const
    {
        throw EFragmentError(FNumber, ColumnOf(FLine, offset), description);
    }

    // The cells of [begin, end): blank-separated runs, each character a cell.
    void Runs(std::size_t begin, std::size_t end, std::vector<TCellAt>& cells) const
    {
        for (std::size_t i = begin; i < end;) {
            const TChar c = CharAt(FLine, i);
            if (c.Kind == TKind::Digit) cells.push_back({c.Code == U'1' ? TFragmentCell::One : TFragmentCell::Zero, i});
            else if (c.Kind == TKind::Empty) cells.push_back({TFragmentCell::Empty, i});
            else if (c.Kind == TKind::LookAlike)
                Fail(i, "«" + CharacterAt(FLine, i) + "» — " + (c.Code < 0x80 ? "латинская" : "русская") +
                            " буква, а не цифра 0: пишите 0, 1 или пустую клетку (. или ?)");
            else if (c.Kind != TKind::Blank)
                Fail(i, "«" + CharacterAt(FLine, i) + "» не может стоять в клетке: пишите 0, 1 или пустую клетку (. или ?)");
            i += c.Length;
        }
    }

    // The cells of [begin, end); between tabs a field without a cell is one empty cell.
    std::vector<TCellAt> Cells(std::size_t begin, std::size_t end) const
    {
        std::vector<TCellAt> cells;
        if (FLine.find('\t') == std::string_view::npos) {
            Runs(begin, end, cells);
            return cells;
        }
        for (std::size_t field = begin; field <= end;) {
            const std::size_t tab = std::min(FLine.find('\t', field), end);
            const std::size_t before = cells.size();
            Runs(field, tab, cells);
            if (cells.size() == before) cells.push_back({TFragmentCell::Empty, field});
            field = tab + 1;
        }
        return cells;
    }

    std::string_view Text() const { return FLine; }

private:
    std::string_view FLine;
    int FNumber;
};

// row: one line that is not blank. columns: 0 when not known yet.
TFragmentRow ReadRow(const TLineReader& reader, int lineNumber, int columns)
{
    const std::string_view line = reader.Text();
    const std::size_t bar = line.find('|');
    TFragmentRow row;
    row.Line = lineNumber;
    std::vector<TCellAt> cells;
    std::optional<TCellAt> value;
    if (bar != std::string_view::npos) {
        if (const std::size_t second = line.find('|', bar + 1); second != std::string_view::npos)
            reader.Fail(second, "второй знак «|»: после одного «|» пишут только значение F");
        cells = reader.Cells(0, bar);
        std::vector<TCellAt> after;
        reader.Runs(bar + 1, line.size(), after);
        if (after.empty()) reader.Fail(line.size(), "после «|» нет значения F: пишите 0, 1 или . (F неизвестно)");
        if (after.size() > 1) reader.Fail(after[1].Offset, "после «|» пишут одно значение F");
        value = after.front();
        if (cells.empty()) reader.Fail(bar, "перед «|» нет ни одной клетки переменных");
    } else {
        cells = reader.Cells(0, line.size());
        if (cells.size() == 1) reader.Fail(line.size(), "в строке одна клетка: нужны клетки переменных и F последним");
        value = cells.back();
        cells.pop_back();
    }
    const int count = static_cast<int>(cells.size());
    if (columns != 0 && count != columns) {
        const std::string need = "нужно " + std::to_string(columns) + " и F последним";
        if (bar != std::string_view::npos)
            reader.Fail(count > columns ? cells[columns].Offset : bar,
                        "перед «|» клеток переменных " + std::to_string(count) + ", а " + need);
        if (count + 1 == columns)
            reader.Fail(line.size(), "нет значения F: клеток переменных " + std::to_string(columns) +
                                         ", F пишут последним (. — если F неизвестно)");
        if (count > columns)
            reader.Fail(columns + 1 < count ? cells[columns + 1].Offset : value->Offset,
                        "лишняя клетка: клеток вместе с F " + std::to_string(count + 1) + ", а " + need);
        reader.Fail(line.size(), "клеток вместе с F " + std::to_string(count + 1) + ", а " + need);
    }
    for (const TCellAt& cell : cells) row.Cells.push_back(cell.Cell);
    row.Value = value->Cell;
    return row;
}

}  // namespace

EFragmentError::EFragmentError(int line, int column, const std::string& description)
    : std::runtime_error(line > 0 ? "Строка " + std::to_string(line) + ", столбец " + std::to_string(column) + ": " +
                                        description
                                  : description),
      FLine(line), FColumn(column), FDescription(description)
{
}

TTableFragment ParseFragment(std::string_view text, int columns)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark is not a heading
    TTableFragment fragment;
    fragment.ColumnCount = columns;
    bool inHeadings = true;
    int lineNumber = 0;
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsBlankLine(line)) continue;
        if (inHeadings && IsHeading(line)) continue;
        inHeadings = false;
        fragment.Rows.push_back(ReadRow(TLineReader(line, lineNumber), lineNumber, fragment.ColumnCount));
        fragment.ColumnCount = static_cast<int>(fragment.Rows.back().Cells.size());
    }
    if (fragment.Rows.empty()) throw EFragmentError(0, 0, "Во фрагменте нет ни одной строки таблицы.");
    return fragment;
}
