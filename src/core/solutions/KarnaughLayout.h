// The Karnaugh map (карта Карно) of a function of 1..6 variables, laid out
// once for every picture of it: the window paints it, the SVG and TikZ
// drawings draw it, all from this. Units are cells; a front end scales them.
//
// Up to four variables one block: rows the first ⌊n/2⌋ variables, columns the
// rest. Five and six: the first one or two variables choose a block of 4 × 4
// (the next two down, the last two across); the blocks stand side by side
// (five) or 2 × 2 (six), in Gray order round the square (00 01 above, 10 11
// below), so that blocks side by side differ in one variable. Every axis is
// in Gray code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Cube.h"

class TKarnaughLayout {
public:
    static constexpr int MaxVariables = 6;

    // variables: 1..MaxVariables; std::invalid_argument otherwise.
    explicit TKarnaughLayout(int variables);

    int VariableCount() const { return FN; }
    // The first variables, one value of them a block: 0, 1 or 2 of them.
    int BlockVariables() const { return FBlockVars; }
    // The next ones, down the side of a block; then the rest across its top.
    int RowVariables() const { return FRowVars; }
    int ColumnVariables() const { return FColVars; }
    int BlockCount() const { return 1 << FBlockVars; }
    int BlocksAcross() const { return FBlockVars >= 1 ? 2 : 1; }
    int BlocksDown() const { return FBlockVars == 2 ? 2 : 1; }
    int Rows() const { return 1 << FRowVars; }  // of one block
    int Columns() const { return 1 << FColVars; }

    // Where block b (0..BlockCount()-1, its Gray position) stands among the blocks.
    int BlockAcross(int block) const { return block == 1 || block == 2 ? 1 : 0; }
    int BlockDown(int block) const { return block >= 2 ? 1 : 0; }

    // The table row (0-based, the first variable its highest digit) of a cell.
    std::uint64_t TableRow(int block, int row, int column) const;
    struct TCell {
        int Block = 0, Row = 0, Column = 0;
    };
    TCell CellOf(std::uint64_t tableRow) const;

    // The digits written on the axes: the block's variables' values, a row's,
    // a column's ("01"); empty where the axis has no variable.
    std::string BlockCode(int block) const;
    std::string RowCode(int row) const;
    std::string ColumnCode(int column) const;

    // One rectangle of a group's outline within a block. A group that goes
    // on round an edge of the block (it wraps to the far side) is drawn open
    // there: that side is not drawn, and the piece reaches the edge.
    struct TPiece {
        int Block = 0;
        int Row = 0, Column = 0;    // the first cell
        int Rows = 1, Columns = 1;  // cells down and across
        bool Open[4] = {};          // top, right, bottom, left
    };
    // term: a DNF's conjunction, outlining the cells where it is 1; clause:
    // a CNF's clause, outlining the cells where it is 0 (every literal false).
    std::vector<TPiece> Pieces(const TCube& term, bool clause) const;

private:
    int FN, FBlockVars, FRowVars, FColVars;
};

// One palette for every picture of the map: group g's colour, "#rrggbb".
const char* KarnaughColour(std::size_t group);
// Its name for a legend in words: «красный», …
const char* KarnaughColourName(std::size_t group);
// The fill of a cell where f = 1, and of an undefined one.
extern const char* const KarnaughTrueFill;
extern const char* const KarnaughUndefinedFill;
