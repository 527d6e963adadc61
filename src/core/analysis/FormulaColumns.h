// The school table's intermediate columns of a text in either input language:
// what kestravin-cli --columns all prints and the window's «Таблица» shows.
#pragma once

#include <memory>
#include <string_view>

#include "analysis/FunctionInput.h"
#include "table/SubformulaColumns.h"

// text: one LoadFunction accepted in syntax; table: its table (the columns
// are over its letters). Null when the text has no subformulas: a value
// vector, or in the textbook notation a list Σ(…)/Π(…) or a vector. Raises
// ESubformulaLimit past the columns' limits.
std::unique_ptr<TSubformulaColumns> FormulaColumns(std::string_view text, TInputSyntax syntax, const TTruthTable& table);
