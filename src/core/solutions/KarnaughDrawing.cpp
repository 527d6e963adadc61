#include "solutions/KarnaughDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/Notation.h"
#include "solutions/KarnaughLayout.h"
#include "table/TruthTable.h"

namespace {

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

// The sides of an outline's piece: a closed rounded rectangle, or, where it
// is open, the chain of its closed sides (corners c0 top left … c3 bottom
// left; side s runs from corner s to corner s + 1).
struct TOutline {
    bool Closed = true;
    std::vector<int> Corners;  // the chain's corners, in order
};

TOutline OutlineOf(const bool open[4])
{
    TOutline outline;
    int start = -1;
    for (int s = 0; s < 4; ++s)
        if (!open[s] && open[(s + 3) % 4]) start = s;
    if (start < 0) return outline;
    outline.Closed = false;
    outline.Corners.push_back(start);
    for (int s = start; !open[s]; s = (s + 1) % 4) outline.Corners.push_back((s + 1) % 4);
    return outline;
}

// The picture in units of cells, as both drawings place it.
struct TGeometry {
    const TKarnaughLayout& L;
    double Cell, RowHeader, Header, Title, Gap, Margin;
    double BlockLeft(int block) const
    {
        return Margin + L.BlockAcross(block) * (RowHeader + L.Columns() * Cell + Gap) + RowHeader;
    }
    double BlockTop(int block) const
    {
        return Margin + L.BlockDown(block) * (Title + Header + L.Rows() * Cell + Gap) + Title + Header;
    }
    double Width() const { return 2 * Margin + L.BlocksAcross() * (RowHeader + L.Columns() * Cell) + (L.BlocksAcross() - 1) * Gap; }
    double Height() const { return 2 * Margin + L.BlocksDown() * (Title + Header + L.Rows() * Cell) + (L.BlocksDown() - 1) * Gap; }
    // A piece's corners, inset inside its cells but reaching the block's edge where it is open.
    void Corners(const TKarnaughLayout::TPiece& p, double inset, double x[4], double y[4]) const
    {
        const double left = BlockLeft(p.Block) + p.Column * Cell + (p.Open[3] ? 0 : inset);
        const double right = BlockLeft(p.Block) + (p.Column + p.Columns) * Cell - (p.Open[1] ? 0 : inset);
        const double top = BlockTop(p.Block) + p.Row * Cell + (p.Open[0] ? 0 : inset);
        const double bottom = BlockTop(p.Block) + (p.Row + p.Rows) * Cell - (p.Open[2] ? 0 : inset);
        x[0] = left, y[0] = top, x[1] = right, y[1] = top, x[2] = right, y[2] = bottom, x[3] = left, y[3] = bottom;
    }
};

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// "{rgb,255:red,214;green,24;blue,24}" for xcolor.
std::string TikzColour(const char* hex)
{
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex, "#%2x%2x%2x", &r, &g, &b);
    return "{rgb,255:red," + std::to_string(r) + ";green," + std::to_string(g) + ";blue," + std::to_string(b) + "}";
}

std::string Attribute(const char* name, double value) { return std::string(" ") + name + "=\"" + Number(value) + "\""; }

}  // namespace

std::string KarnaughSvg(const TTruthTable& table, const std::vector<TCube>& groups, bool clauses,
                        const std::vector<std::uint64_t>* dontCare)
{
    const int n = table.VariableCount();
    const TKarnaughLayout l(n);
    const TGeometry geo{l, 32, 48, 40, l.BlockVariables() ? 20.0 : 0.0, 24, 4};
    const std::string blockNames = AxisNames(table, 0, l.BlockVariables(), TNotation::Textbook),
                      rowNames = AxisNames(table, l.BlockVariables(), l.BlockVariables() + l.RowVariables(), TNotation::Textbook),
                      colNames = AxisNames(table, l.BlockVariables() + l.RowVariables(), n, TNotation::Textbook);
    const double width = geo.Width(), height = geo.Height();
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", width) + Attribute("height", height) +
                      " font-family=\"sans-serif\" font-size=\"12\">\n";
    for (int b = 0; b < l.BlockCount(); ++b) {
        const double x0 = geo.BlockLeft(b), y0 = geo.BlockTop(b);
        if (l.BlockVariables())
            svg += "<text" + Attribute("x", x0 + l.Columns() * geo.Cell / 2) + Attribute("y", y0 - geo.Header - 6) +
                   " text-anchor=\"middle\">" + blockNames + " = " + l.BlockCode(b) + "</text>\n";
        svg += "<text" + Attribute("x", x0 - geo.RowHeader + 2) + Attribute("y", y0 - geo.Header + 14) + ">" + rowNames +
               " \\ " + colNames + "</text>\n";
        for (int c = 0; c < l.Columns(); ++c)
            svg += "<text" + Attribute("x", x0 + c * geo.Cell + geo.Cell / 2) + Attribute("y", y0 - 6) +
                   " text-anchor=\"middle\">" + l.ColumnCode(c) + "</text>\n";
        for (int r = 0; r < l.Rows(); ++r) {
            if (l.RowVariables())
                svg += "<text" + Attribute("x", x0 - 6) + Attribute("y", y0 + r * geo.Cell + 20) + " text-anchor=\"end\">" +
                       l.RowCode(r) + "</text>\n";
            for (int c = 0; c < l.Columns(); ++c) {
                const std::uint64_t row = l.TableRow(b, r, c);
                const bool value = table.Value(n, row + 1), undefined = Undefined(dontCare, row);
                const double x = x0 + c * geo.Cell, y = y0 + r * geo.Cell;
                svg += "<rect" + Attribute("x", x) + Attribute("y", y) + Attribute("width", geo.Cell) +
                       Attribute("height", geo.Cell) + " fill=\"" +
                       (undefined ? KarnaughUndefinedFill : value ? KarnaughTrueFill : "white") + "\" stroke=\"#888\"/>\n";
                // A map of zeros' groups shows its zeros; a map of ones' groups only its ones.
                if (undefined || value || clauses)
                    svg += "<text" + Attribute("x", x + geo.Cell / 2) + Attribute("y", y + 20) + " text-anchor=\"middle\"" +
                           (undefined || value ? "" : " fill=\"#6e6e6e\"") + ">" + (undefined ? "–" : value ? "1" : "0") +
                           "</text>\n";
            }
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const double inset = 3 + 2.0 * double(g % 4);
        const char* colour = KarnaughColour(g);
        for (const TKarnaughLayout::TPiece& piece : l.Pieces(groups[g], clauses)) {
            double x[4], y[4];
            geo.Corners(piece, inset, x, y);
            const TOutline outline = OutlineOf(piece.Open);
            std::string shape;
            if (outline.Closed) {
                shape = "<rect" + Attribute("x", x[0]) + Attribute("y", y[0]) + Attribute("width", x[1] - x[0]) +
                        Attribute("height", y[2] - y[0]) + " rx=\"6\"";
            } else {
                // Open where the group goes on round the edge; rounded where two closed sides meet.
                std::string d;
                const std::vector<int>& c = outline.Corners;
                for (std::size_t k = 0; k < c.size(); ++k) {
                    const double px = x[c[k]], py = y[c[k]];
                    if (k == 0 || k + 1 == c.size()) {
                        d += (k == 0 ? "M" : " L") + Number(px) + " " + Number(py);
                        continue;
                    }
                    const auto towards = [&](int other, double r, double& ox, double& oy) {
                        const double dx = x[other] - px, dy = y[other] - py;
                        const double len = std::max(1e-9, std::abs(dx) + std::abs(dy));
                        ox = px + dx / len * r, oy = py + dy / len * r;
                    };
                    double ax, ay, bx, by;
                    towards(c[k - 1], 6, ax, ay);
                    towards(c[k + 1], 6, bx, by);
                    d += " L" + Number(ax) + " " + Number(ay) + " Q" + Number(px) + " " + Number(py) + " " + Number(bx) +
                         " " + Number(by);
                }
                shape = "<path d=\"" + d + "\"";
            }
            svg += shape + " fill=\"none\" stroke-width=\"2.5\" stroke=\"" + colour + "\"><title>" + std::to_string(g + 1) +
                   "</title>" + (outline.Closed ? "</rect>\n" : "</path>\n");
        }
    }
    return svg + "</svg>\n";
}

std::string KarnaughTikz(const TTruthTable& table, const std::vector<TCube>& groups, bool clauses,
                         const std::vector<std::uint64_t>* dontCare)
{
    const int n = table.VariableCount();
    const TKarnaughLayout l(n);
    // In cells of 0.8 cm, y downwards as the SVG's.
    const TGeometry geo{l, 1, 1.2, 1, l.BlockVariables() ? 0.6 : 0.0, 0.6, 0};
    const std::string blockNames = AxisNames(table, 0, l.BlockVariables(), TNotation::Latex),
                      rowNames = AxisNames(table, l.BlockVariables(), l.BlockVariables() + l.RowVariables(), TNotation::Latex),
                      colNames = AxisNames(table, l.BlockVariables() + l.RowVariables(), n, TNotation::Latex);
    auto at = [](double x, double y) { return "(" + Number(x) + ", " + Number(y) + ")"; };
    std::string tikz = "\\begin{tikzpicture}[x=0.8cm, y=-0.8cm]\n";
    for (int b = 0; b < l.BlockCount(); ++b) {
        const double x0 = geo.BlockLeft(b), y0 = geo.BlockTop(b);
        if (l.BlockVariables())
            tikz += "\\node at " + at(x0 + l.Columns() / 2.0, y0 - geo.Header - 0.3) + " {$" + blockNames + " = " +
                    l.BlockCode(b) + "$};\n";
        tikz += "\\node at " + at(x0 - 0.7, y0 - 0.7) + " {$" + rowNames + "\\backslash " + colNames + "$};\n";
        for (int c = 0; c < l.Columns(); ++c) tikz += "\\node at " + at(x0 + c + 0.5, y0 - 0.3) + " {" + l.ColumnCode(c) + "};\n";
        for (int r = 0; r < l.Rows(); ++r) {
            if (l.RowVariables()) tikz += "\\node at " + at(x0 - 0.5, y0 + r + 0.5) + " {" + l.RowCode(r) + "};\n";
            for (int c = 0; c < l.Columns(); ++c) {
                const std::uint64_t row = l.TableRow(b, r, c);
                const bool value = table.Value(n, row + 1), undefined = Undefined(dontCare, row);
                tikz += std::string("\\draw[gray") +
                        (undefined ? ", fill=" + TikzColour(KarnaughUndefinedFill)
                         : value   ? ", fill=" + TikzColour(KarnaughTrueFill)
                                   : std::string()) +
                        "] " + at(x0 + c, y0 + r) + " rectangle " + at(x0 + c + 1, y0 + r + 1) + ";\n";
                if (undefined || value || clauses)
                    tikz += "\\node" + std::string(undefined || value ? "" : "[gray]") + " at " +
                            at(x0 + c + 0.5, y0 + r + 0.5) + " {" + (undefined ? "\\textendash{}" : value ? "1" : "0") + "};\n";
            }
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const double inset = 0.08 + 0.06 * double(g % 4);
        const std::string colour = "draw=" + TikzColour(KarnaughColour(g));
        for (const TKarnaughLayout::TPiece& piece : l.Pieces(groups[g], clauses)) {
            double x[4], y[4];
            geo.Corners(piece, inset, x, y);
            const TOutline outline = OutlineOf(piece.Open);
            tikz += "\\draw[thick, rounded corners=2pt, " + colour + "] ";
            if (outline.Closed) {
                tikz += at(x[0], y[0]) + " rectangle " + at(x[2], y[2]) + ";\n";
            } else {
                // Open where the group goes on round the edge.
                for (std::size_t k = 0; k < outline.Corners.size(); ++k)
                    tikz += (k ? " -- " : "") + at(x[outline.Corners[k]], y[outline.Corners[k]]);
                tikz += ";\n";
            }
        }
    }
    return tikz + "\\end{tikzpicture}\n";
}
