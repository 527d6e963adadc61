// The Karnaugh map drawn by the core, so that every front end shares one
// picture: SVG for HTML and TikZ for LaTeX. Rows are the first ⌊n/2⌋ variables,
// columns the rest, both in Gray code, as the minimisation's steps lay it out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Cube.h"

class TTruthTable;

// table: 1..6 variables. groups: the terms to outline, numbered from 1 in
// their order; clauses: a CNF's, which outline the cells where f = 0. A group
// that wraps round an edge is drawn as its pieces. dontCare (or null): the
// undefined rows, a bit per row as the table's words, drawn as «–».
std::string KarnaughSvg(const TTruthTable& table, const std::vector<TCube>& groups, bool clauses,
                        const std::vector<std::uint64_t>* dontCare = nullptr);
// A tikzpicture (package tikz).
std::string KarnaughTikz(const TTruthTable& table, const std::vector<TCube>& groups, bool clauses,
                         const std::vector<std::uint64_t>* dontCare = nullptr);
