#include "solutions/KarnaughDrawing.h"

#include <utility>

#include "analysis/Notation.h"
#include "analysis/BitPatterns.h"
#include "table/TruthTable.h"

namespace {

const char* const kColours[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};
const char* const kTikzColours[] = {"red", "blue", "green!60!black", "violet", "orange", "brown", "magenta", "cyan"};

int Gray(int i) { return i ^ (i >> 1); }

struct TLayout {
    int N = 0, RowVars = 0, ColVars = 0;
    int Rows() const { return 1 << RowVars; }
    int Cols() const { return 1 << ColVars; }
    std::uint64_t Cell(int r, int c) const { return (std::uint64_t(Gray(r)) << ColVars) | std::uint64_t(Gray(c)); }
};

// The Gray positions 0..count-1 whose code agrees with the cube on the axis'
// variables, as runs [first, last]: one, or two where the group wraps.
std::vector<std::pair<int, int>> Runs(const TCube& cube, int firstVar, int vars)
{
    std::vector<bool> in(std::size_t{1} << vars);
    for (std::size_t p = 0; p < in.size(); ++p) {
        const int code = Gray(static_cast<int>(p));
        bool agrees = true;
        for (int k = 0; k < vars; ++k) {
            const int j = firstVar + k;
            if (!((cube.Mask >> j) & 1)) continue;
            const bool bit = (code >> (vars - 1 - k)) & 1;
            agrees = agrees && bit == bool((cube.Positive >> j) & 1);
        }
        in[p] = agrees;
    }
    std::vector<std::pair<int, int>> runs;
    for (std::size_t p = 0; p < in.size(); ++p) {
        if (!in[p]) continue;
        if (!runs.empty() && runs.back().second + 1 == int(p)) runs.back().second = int(p);
        else runs.emplace_back(int(p), int(p));
    }
    return runs;
}

// A clause outlines where it is 0: the cube of its negated literals.
TCube Outlined(const TCube& term, bool clause)
{
    TCube cube = term;
    if (clause) cube.Positive = cube.Mask & ~cube.Positive;
    return cube;
}

bool Undefined(const std::vector<std::uint64_t>* dontCare, std::uint64_t row)
{
    return dontCare && row / 64 < dontCare->size() && (((*dontCare)[row / 64] >> (row % 64)) & 1);
}

// The names of variables from..to-1 one after another: the table's letters as
// they are, a textbook formula's names as x₁ (x_{1} in LaTeX). A name is a
// letter and digits, nothing to escape in SVG or in math.
std::string AxisNames(const TTruthTable& table, int from, int to, TNotation notation)
{
    if (table.NamedByLetters()) return table.VariableLetters().substr(from, to - from);
    const std::vector<std::string>& names = table.VariableNames();
    const TSpelledVariables spelled =
        SpellVariables(notation, std::vector<std::string>(names.begin() + from, names.begin() + to));
    std::string out;
    for (const std::string& name : spelled.Plain) out += name;
    return out;
}

}  // namespace

std::string KarnaughSvg(const TTruthTable& table, const std::vector<TCube>& groups, bool clauses,
                        const std::vector<std::uint64_t>* dontCare)
{
    const int n = table.VariableCount();
    const TLayout l{n, n / 2, n - n / 2};
    const std::string rowNames = AxisNames(table, 0, l.RowVars, TNotation::Textbook),
                      colNames = AxisNames(table, l.RowVars, n, TNotation::Textbook);
    const int cell = 32, left = 48, top = 40;
    const int width = left + l.Cols() * cell + 8, height = top + l.Rows() * cell + 8;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<text x=\"4\" y=\"16\">" + rowNames + " \\ " + colNames + "</text>\n";
    for (int c = 0; c < l.Cols(); ++c)
        svg += "<text x=\"" + std::to_string(left + c * cell + 4) + "\" y=\"" + std::to_string(top - 6) + "\">" +
               BitPatterns::RowDigits(Gray(c), l.ColVars) + "</text>\n";
    for (int r = 0; r < l.Rows(); ++r) {
        if (l.RowVars)
            svg += "<text x=\"4\" y=\"" + std::to_string(top + r * cell + 20) + "\">" +
                   BitPatterns::RowDigits(Gray(r), l.RowVars) + "</text>\n";
        for (int c = 0; c < l.Cols(); ++c) {
            const bool value = table.Value(n, l.Cell(r, c) + 1);
            const bool undefined = Undefined(dontCare, l.Cell(r, c));
            const int x = left + c * cell, y = top + r * cell;
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(cell) +
                   "\" height=\"" + std::to_string(cell) + "\" fill=\"" +
                   (undefined ? "#eeeeee" : value ? "#dde8f6" : "white") + "\" stroke=\"#888\"/>\n";
            svg += "<text x=\"" + std::to_string(x + 12) + "\" y=\"" + std::to_string(y + 20) + "\">" +
                   (undefined ? "–" : value ? "1" : "0") + "</text>\n";
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TCube cube = Outlined(groups[g], clauses);
        const int inset = 2 + 2 * int(g % 6);
        for (const auto& rows : Runs(cube, 0, l.RowVars))
            for (const auto& cols : Runs(cube, l.RowVars, l.ColVars)) {
                const int x = left + cols.first * cell + inset, y = top + rows.first * cell + inset;
                const int w = (cols.second - cols.first + 1) * cell - 2 * inset;
                const int h = (rows.second - rows.first + 1) * cell - 2 * inset;
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
                       "\" height=\"" + std::to_string(h) + "\" rx=\"6\" fill=\"none\" stroke-width=\"2\" stroke=\"" +
                       kColours[g % 8] + "\"><title>" + std::to_string(g + 1) + "</title></rect>\n";
            }
    }
    return svg + "</svg>\n";
}

std::string KarnaughTikz(const TTruthTable& table, const std::vector<TCube>& groups, bool clauses,
                         const std::vector<std::uint64_t>* dontCare)
{
    const int n = table.VariableCount();
    const TLayout l{n, n / 2, n - n / 2};
    const std::string rowNames = AxisNames(table, 0, l.RowVars, TNotation::Latex),
                      colNames = AxisNames(table, l.RowVars, n, TNotation::Latex);
    auto at = [](double x, double y) { return "(" + std::to_string(x).substr(0, 5) + ", " + std::to_string(y).substr(0, 5) + ")"; };
    std::string tikz = "\\begin{tikzpicture}[x=0.8cm, y=-0.8cm]\n";
    tikz += "\\node at " + at(-0.7, -0.7) + " {$" + rowNames + "\\backslash " + colNames + "$};\n";
    for (int c = 0; c < l.Cols(); ++c)
        tikz += "\\node at " + at(c + 0.5, -0.4) + " {" + BitPatterns::RowDigits(Gray(c), l.ColVars) + "};\n";
    for (int r = 0; r < l.Rows(); ++r) {
        if (l.RowVars) tikz += "\\node at " + at(-0.5, r + 0.5) + " {" + BitPatterns::RowDigits(Gray(r), l.RowVars) + "};\n";
        for (int c = 0; c < l.Cols(); ++c) {
            const bool value = table.Value(n, l.Cell(r, c) + 1);
            const bool undefined = Undefined(dontCare, l.Cell(r, c));
            tikz += std::string("\\draw[gray") + (undefined ? ", fill=gray!15" : value ? ", fill=blue!10" : "") + "] " +
                    at(c, r) + " rectangle " + at(c + 1, r + 1) + ";\n";
            tikz += "\\node at " + at(c + 0.5, r + 0.5) + " {" + (undefined ? "\\textendash{}" : value ? "1" : "0") + "};\n";
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TCube cube = Outlined(groups[g], clauses);
        const double inset = 0.06 + 0.06 * double(g % 6);
        for (const auto& rows : Runs(cube, 0, l.RowVars))
            for (const auto& cols : Runs(cube, l.RowVars, l.ColVars))
                tikz += std::string("\\draw[thick, rounded corners=2pt, ") + kTikzColours[g % 8] + "] " +
                        at(cols.first + inset, rows.first + inset) + " rectangle " +
                        at(cols.second + 1 - inset, rows.second + 1 - inset) + ";\n";
    }
    return tikz + "\\end{tikzpicture}\n";
}
