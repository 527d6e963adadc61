// A fragment of a truth table as the exam prints it: a few rows, one cell per
// variable in unlabelled columns, the value of F last; any cell may be empty.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class TFragmentCell : std::int8_t { Empty = -1, Zero = 0, One = 1 };

struct TFragmentRow {
    std::vector<TFragmentCell> Cells;  // one per column, in column order
    TFragmentCell Value = TFragmentCell::Empty;  // F; Empty when unknown
    int Line = 0;  // where the row stood in the text read, from 1; 0 when not read from text
};

struct TTableFragment {
    int ColumnCount = 0;  // the variable columns, F not counted
    std::vector<TFragmentRow> Rows;
};

// A fragment that cannot be read, or one that no function of its kind can
// match. what() is the whole Russian message, «Строка L, столбец C: …» when
// it has a place.
class EFragmentError : public std::runtime_error {
public:
    // line and column from 1 (column in characters); 0 for a fault with no place.
    EFragmentError(int line, int column, const std::string& description);

    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    const std::string& Description() const { return FDescription; }

private:
    int FLine;
    int FColumn;
    std::string FDescription;
};

// Reads a fragment: one row a line (CR LF or LF), blank lines skipped. Cells
// are separated by tabs (an empty cell between two tabs) or by blanks (U+00A0
// and the other Unicode spaces are blanks too; an empty cell written ., ?, –
// or —), and a run such as 01?1 is one cell a character. F is the last cell,
// or the one cell after a |; an empty cell for an unknown F. Leading lines
// whose words are names at least as often as cells («x1 x2 F», «Перем. 1 …
// Функция»), or that hold neither 0 nor 1, are headings and are skipped.
// columns: the variable columns every row must have (F not counted), or 0 to
// take them from the first row. Raises EFragmentError with the line and
// column of the first fault: a character that is no cell (a letter О or O
// among digits is named as a letter, not taken for 0), a row of the wrong
// length or without F, no row at all.
TTableFragment ParseFragment(std::string_view text, int columns);
