// The core's answers in the textbook's words and notation, for the window.
#pragma once

#include "text/Utf8Text.h"

#include <QString>

#include <cstdint>
#include <string_view>

class TTruthTable;

// A набор as the textbooks write it in f(…): "(0,1,0)".
QString RowTuple(std::uint64_t row, int variableCount);

// The function's value on row (0-based, row order).
bool ValueAt(const TTruthTable& table, std::uint64_t row);

// Digits grouped by four, in parentheses: "(0110 1001)".
QString GroupedVector(const QString& digits);

// Letters with commas: "A, B, C"; emptyText when there are none.
QString LetterList(const QString& letters, const QString& emptyText);

// A formula in the Unicode notation as rich text: a negated letter overlined
// (a textbook name's letter, x̄₁, its index outside the bar), any other ¬
// kept; HTML special characters escaped.
QString FormulaHtml(std::string_view unicode);

// The same as plain text: a negated letter gets a combining macron (U+0304,
// which, unlike the overline, does not join its neighbour's into one bar
// over both), any other ¬ stays. Long forms are shown this way: a view lays
// plain text out several times faster than rich text with a span per letter.
QString FormulaOverlined(std::string_view unicode);

// "2^n" as textbooks write it, the power in Unicode's superscript digits
// ("2²⁶"), so that a copy of the text keeps it and no line is cut at its top.
QString PowerOfTwo(int n);
