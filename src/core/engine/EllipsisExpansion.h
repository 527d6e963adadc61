// «…» (or "...") as problem books print a run of like terms: between two terms
// that differ only in their indices it stands for the terms between, the
// indices moving one step at a time: (x1 → x2) ∧ … ∧ (x9 → x10), or a list of
// equations with «…» between the first and the last. The text is written out
// before it is parsed; positions in it lead back to the text as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TEllipsisRun {
    int Position = 0;  // of the «…» in the text as typed (characters)
    int Terms = 0;     // in the whole run, its two given ends included
};

struct TEllipsisExpansion {
    std::string Text;          // UTF-8, every «…» written out
    std::vector<int> Origin;   // per character of Text and one past its end: the character as typed
    std::vector<TEllipsisRun> Runs;
};

// Whether text holds a «…» or "..." at all.
bool HasEllipsis(std::string_view text);

// Raises ETextbookError (with the caret at the «…») where the terms around it
// are missing, differ otherwise than in their indices, or admit more than one
// reading (the message names them).
TEllipsisExpansion ExpandEllipses(std::string_view text);
