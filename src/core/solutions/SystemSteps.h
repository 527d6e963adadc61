// The count of a system of logical equations as schools work it: the
// equations as conditions = 1, ordered into a chain, and step by step a table
// of how many partial solutions end in each value of the variables the rest of
// the chain shares (the method of counting by prefixes, «метод отображений»);
// where the system is no chain, its solutions by the values of its first
// variable group. Checked against the core's count.
#pragma once

#include <string>

#include "solutions/SolutionDocument.h"

struct TTextbookFunction;

// system: a parsed formula or system (ParseTextbook); input: as typed.
// Raises ESolutionMismatch when the working's total differs from the core's.
TSolution SystemSteps(const TTextbookFunction& system, const std::string& input);
