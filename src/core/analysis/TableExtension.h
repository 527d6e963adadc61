// A function read over more variables than its own: the new ones fictitious.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/TruthTable.h"

// letters: alphabetical, a superset of table's letters (at most 26).
TTruthTable ExtendTable(const TTruthTable& table, std::string_view letters);

// The letters of both, alphabetically, each once.
std::string LetterUnion(std::string_view a, std::string_view b);

// The variables of two functions together. Tables of the program's language:
// LetterUnion. Once either has names of its own (the textbook notation's),
// the names matched as that notation matches them (x1, X1, x₁ alike), in its
// natural order, each given a letter A, B, … in that order.
struct TCommonVariables {
    std::string Letters;
    std::vector<std::string> Names;
    bool ByLetters = false;  // the program's language's tables alone
};
TCommonVariables CommonVariables(const TTruthTable& a, const TTruthTable& b);
// The same of any number of functions (raises std::length_error past 26).
TCommonVariables CommonVariables(const std::vector<const TTruthTable*>& tables);

// table (one of the two) over all the common variables, its names kept.
TTruthTable OverCommonVariables(const TTruthTable& table, const TCommonVariables& common);
