// How a form is spelt: the program's own language (paste it back and it gives
// the same function), the textbook's Unicode, or LaTeX math.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TNotation : std::uint8_t { Kestravin, Unicode, Latex };

// The pieces every form is written with.
struct TNotationGlyphs {
    std::string_view NegationOpen, NegationClose;  // around a negated letter
    std::string_view ConjunctionAnd;               // between the literals of a conjunction
    std::string_view DisjunctionOr;                // between the terms of a DNF
    std::string_view ClauseOr;                     // between the literals of a CNF clause
    std::string_view ClauseAnd;                    // between the clauses of a CNF
    std::string_view Xor;                          // between the monomials of a polynomial
};

const TNotationGlyphs& NotationGlyphs(TNotation notation);

// A constant function. The program's language has no constants, so there it
// is spelt with the function's first letter: A&!A for 0, A|!A for 1.
std::string ConstantText(TNotation notation, bool value, char firstLetter);

// Reads "kestravin", "unicode" or "latex"; false for anything else.
bool ParseNotation(std::string_view name, TNotation& notation);
