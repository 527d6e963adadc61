// The whole analysis of one function as one document: its properties and
// Post's table, then the working of every single-function topic (for up to
// six variables; beyond, each topic's answer alone).
#pragma once

#include <vector>

#include "solutions/PostSteps.h"

class TSearchControl;

// Its properties and Post's table.
TSolution PropertiesReport(const TStepFunction& function);
// The map drawn with the contours of the minimal DNF and of the minimal CNF
// (control: their deadline); no steps beyond six variables. A function's
// don't-cares are drawn «–» and the forms use them.
TSolution KarnaughReport(const TStepFunction& function, const TSearchControl& control);
// control: the minimisation's deadline. Raises what SolveTopic raises.
// Raises EDefinedFunctionOnly for a function with don't-cares.
std::vector<TSolution> FunctionReport(const TStepFunction& function, const TSearchControl& control);
