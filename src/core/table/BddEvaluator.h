// The engine's postfix code run on a binary decision diagram (BuDDy) instead
// of a column of rows: the number of assignments where it is true, exact, for
// up to 64 variables — more than any table holds. One back end of the one
// evaluator: it reads the code, never the text.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct TBitwiseProgram;

// A number of assignments of up to 64 variables: up to 2^64, so 128 bits.
using TSolutionCount = unsigned __int128;

// In decimal digits.
std::string DecimalOf(TSolutionCount count);

class TBddEvaluator {
public:
    // program: code made only of PushVar (columns 0..variables-1), Not and
    // the binary operators; variables: 1..64. order: the columns in the order
    // the diagram tests them (a good order keeps it small: x1, y1, x2, y2 for
    // equations that pair them); empty for 0, 1, 2, …. Raises
    // std::invalid_argument for other code, std::length_error when the
    // diagram grows past maxNodes nodes (about 20 bytes each) between two
    // of its operations. Should one operation alone outgrow twice the
    // default, the process's store is done with: every use then raises
    // std::length_error.
    TBddEvaluator(const TBitwiseProgram& program, int variables, const std::vector<int>& order = {},
                  int maxNodes = DefaultMaxNodes);

    static constexpr int DefaultMaxNodes = 20000000;
    ~TBddEvaluator();
    TBddEvaluator(const TBddEvaluator&) = delete;
    TBddEvaluator& operator=(const TBddEvaluator&) = delete;

    // The assignments of all the variables where the code is true.
    TSolutionCount Count() const;
    // The same with some columns fixed: {column, value}; the count is over the others.
    TSolutionCount Count(const std::vector<std::pair<int, bool>>& fixed) const;
    // The code's value at one assignment: bit j of row is column j.
    bool Value(unsigned long long row) const;
    // The diagram's nodes.
    std::size_t Nodes() const;

private:
    TSolutionCount CountOf(int root) const;
    // Raises std::length_error once the store has run out inside an operation.
    void CheckStore() const;

    int FRoot = 0;
    int FVariables;
    std::vector<int> FLevelOf;  // column -> the diagram's variable
    std::vector<int> FColumnOf;
};
