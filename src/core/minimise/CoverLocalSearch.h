// A local search of the set-covering kind on a cover: each column in turn
// (dearest first) taken out, the rows only it covered covered again greedily
// (least cost per row newly covered), the columns made redundant by that
// dropped (dearest first); the move is kept when the cover got cheaper.
// Deterministic (ties by the lower index).
#pragma once

#include <cstdint>
#include <vector>

#include "minimise/ExactCover.h"

// cover: a cover of problem's rows (column indices), made no dearer and
// still a cover; returns its cost.
std::int64_t ImproveCover(const TCoverProblem& problem, const std::vector<std::vector<int>>& columnsOf,
                          std::vector<int>& cover);
