/*
 * Computes the geometry of a Karnaugh map. The constructor splits the variables into block, row
 * and column axes. TableRow and CellOf convert between a cell and its truth-table row by joining
 * or splitting the Gray codes of its three positions. Pieces cuts a term's or clause's cells into
 * rectangles, one set per block, using Runs on each axis to find where a group is one stretch and
 * where it wraps.
 */
#include "solutions/KarnaughLayout.h"

#include <stdexcept>
#include <utility>

#include "analysis/BitPatterns.h"

namespace {

const char* const kColours[] = {"#d61818", "#008000", "#1028c8", "#c87800", "#960096", "#008c96", "#785014", "#e60078"};
const char* const kColourNames[] = {"красный", "зелёный", "синий", "оранжевый", "фиолетовый", "бирюзовый", "коричневый", "малиновый"};

// The Gray positions 0..2^vars-1 whose code agrees with the cube on
// variables firstVar.., as runs [first, last]: one, or two where the group
// wraps round the axis.
std::vector<std::pair<int, int>> Runs(const TCube& cube, int firstVar, int vars)
{
    std::vector<std::pair<int, int>> runs;
    // With vars = 0 the loop runs once and yields the single run [0,0], so an axis with no
    // variable counts as one cell.
    for (int p = 0; p < (1 << vars); ++p) {
        const int code = BitPatterns::Gray(p);
        bool agrees = true;
        for (int k = 0; k < vars; ++k) {
            const int j = firstVar + k;
            // Variable j is bit j of the cube, and the axis's first variable is the code's highest
            // digit. For example, with two column variables and the second fixed at 0, positions 0
            // (00) and 3 (10) agree, giving runs [0,0] and [3,3].
            if ((cube.Mask >> j) & 1) agrees = agrees && ((code >> (vars - 1 - k)) & 1) == int((cube.Positive >> j) & 1);
        }
        if (!agrees) continue;
        if (!runs.empty() && runs.back().second + 1 == p) runs.back().second = p;
        else runs.emplace_back(p, p);
    }
    return runs;
}

std::string Digits(int value, int bits)
{
    return bits ? BitPatterns::RowDigits(static_cast<std::uint64_t>(value), bits) : std::string();
}

}  // namespace

TKarnaughLayout::TKarnaughLayout(int variables) : FN(variables)
{
    if (variables < 1 || variables > MaxVariables) throw std::invalid_argument("a Karnaugh map has 1 to 6 variables");
    // For example, 5 variables give one block variable, then 2 down and 2 across. 3 variables give
    // 1 row variable and 2 column variables. 1 variable gives one row of two columns.
    FBlockVars = variables > 4 ? variables - 4 : 0;
    const int rest = variables - FBlockVars;
    FRowVars = rest / 2;
    FColVars = rest - FRowVars;
}

std::uint64_t TKarnaughLayout::TableRow(int block, int row, int column) const
{
    // For example, with 3 variables, row 1 and column 2 give Gray(1) = 1 shifted past the two
    // column digits, and Gray(2) = 3, so the table row is 0b111 = 7.
    return (std::uint64_t(BitPatterns::Gray(block)) << (FRowVars + FColVars)) |
           (std::uint64_t(BitPatterns::Gray(row)) << FColVars) | std::uint64_t(BitPatterns::Gray(column));
}

TKarnaughLayout::TCell TKarnaughLayout::CellOf(std::uint64_t tableRow) const
{
    // The inverse of Gray: the prefix xor of the code's bits.
    const auto position = [](int code) {
        int p = 0;
        for (; code; code >>= 1) p ^= code;
        return p;
    };
    const int colMask = (1 << FColVars) - 1, rowMask = (1 << FRowVars) - 1;
    return {position(int(tableRow >> (FRowVars + FColVars))), position(int(tableRow >> FColVars) & rowMask),
            position(int(tableRow) & colMask)};
}

std::string TKarnaughLayout::BlockCode(int block) const { return Digits(BitPatterns::Gray(block), FBlockVars); }
std::string TKarnaughLayout::RowCode(int row) const { return Digits(BitPatterns::Gray(row), FRowVars); }
std::string TKarnaughLayout::ColumnCode(int column) const { return Digits(BitPatterns::Gray(column), FColVars); }

std::vector<TKarnaughLayout::TPiece> TKarnaughLayout::Pieces(const TCube& term, bool clause) const
{
    // A clause is 0 where every literal is false, so its cells are the cube's with each fixed
    // polarity flipped. For example, x ∨ ȳ outlines the cells with x = 0 and y = 1.
    const TCube cells{term.Mask, clause ? term.Mask & ~term.Positive : term.Positive};
    const auto blockRuns = Runs(cells, 0, FBlockVars);
    const auto rowRuns = Runs(cells, FBlockVars, FRowVars);
    const auto colRuns = Runs(cells, FBlockVars + FRowVars, FColVars);
    const bool rowsWrap = rowRuns.size() > 1, colsWrap = colRuns.size() > 1;
    std::vector<TPiece> pieces;
    for (const auto& blocks : blockRuns)
        for (int b = blocks.first; b <= blocks.second; ++b)
            for (const auto& rows : rowRuns)
                for (const auto& cols : colRuns) {
                    TPiece piece;
                    piece.Block = b;
                    piece.Row = rows.first;
                    piece.Column = cols.first;
                    piece.Rows = rows.second - rows.first + 1;
                    piece.Columns = cols.second - cols.first + 1;
                    // Only a wrapping axis opens a side, and only on the map's edge. For example,
                    // runs [0,0] and [3,3] across four columns open the left of the first piece
                    // and the right of the second.
                    piece.Open[0] = rowsWrap && rows.first == 0;
                    piece.Open[1] = colsWrap && cols.second == Columns() - 1;
                    piece.Open[2] = rowsWrap && rows.second == Rows() - 1;
                    piece.Open[3] = colsWrap && cols.first == 0;
                    pieces.push_back(piece);
                }
    return pieces;
}

const char* KarnaughColour(std::size_t group) { return kColours[group % (sizeof kColours / sizeof kColours[0])]; }
const char* KarnaughColourName(std::size_t group) { return kColourNames[group % (sizeof kColourNames / sizeof kColourNames[0])]; }
const char* const KarnaughTrueFill = "#96b4f0";
const char* const KarnaughUndefinedFill = "#eeeeee";
