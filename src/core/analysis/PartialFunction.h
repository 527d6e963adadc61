// A function as the analysis takes it: its table, and the rows where it is
// undefined (безразличные наборы) when it is not полностью определённая.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "table/TruthTable.h"

struct TPartialFunction {
    std::shared_ptr<const TTruthTable> Table;
    // A bit per row as the table's words (where the table reads 0); empty,
    // or every bit clear, for a defined function.
    std::vector<std::uint64_t> DontCare;

    bool HasDontCares() const;
    int VariableCount() const { return Table->VariableCount(); }
    // DontCare when a bit is set, else null: what the drawings take.
    const std::vector<std::uint64_t>* DontCareRows() const { return HasDontCares() ? &DontCare : nullptr; }
};
