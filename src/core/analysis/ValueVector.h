// A function given by its value vector (вектор значений): 2^k digits 0 and 1,
// its values in row order over the first k letters A, B, ….
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "table/TruthTable.h"

class TByteSink;

// A vector of the wrong length; the message is the one the user reads.
class EValueVectorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when input is non-empty and made only of the characters 0 and 1: such
// an input is read as a vector, anything else as an expression.
bool IsValueVector(std::string_view input);

// A value vector with - or * at its undefined rows (an incompletely
// specified function, не полностью определённая): only 0, 1, - and *, at
// least one of the last two.
bool IsDontCareVector(std::string_view input);

// A vector as textbooks print it: an optional "f =" or "F =", then 0 and 1
// with blanks and parentheses ("(0110 1001)"), at least one digit. Its
// digits alone into digits; false for anything else, digits untouched.
bool ReadLooseVector(std::string_view input, std::string& digits);

// The table of the vector digits (IsValueVector holds): the letters A… of its
// k variables, the result header "F". Raises EValueVectorError «Длина вектора
// значений должна быть степенью двойки от 2 до 67108864, а не N.» unless its
// length is 2^k with 1 <= k <= 26.
TTruthTable TableFromVector(std::string_view digits, TGlyphMode glyphs);

// The table of a vector with - or * (IsDontCareVector holds), undefinedAs
// ('0' or '1') read at its undefined rows, and those rows set in dontCare.
// names: the variables' names (a textbook list's) when given and of the
// table's size. Raises EValueVectorError as TableFromVector does.
TTruthTable TableFromDontCareVector(std::string_view digits, char undefinedAs, const std::vector<std::string>* names,
                                    std::vector<std::uint64_t>& dontCare);

// The table's result column as bare digits, row order, no newline.
void WriteValueVector(const TTruthTable& table, TByteSink& sink);
