// The abbreviated DNF (сокращённая ДНФ): the disjunction of all prime
// implicants, streamed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/Notation.h"

class TByteSink;
class TSearchControl;
class TTruthTable;
struct TCube;
struct TPartialFunction;

// The primes in their written order (by number of literals, then by their
// literal sequence), spelt as TFormWriter spells a DNF; no newline. Sorted in
// memory when there are few enough, else one generating pass per number of
// literals, holding none. Checks control's cancel flag (raises
// ESearchCancelled); control may be null.
void WriteAbbreviatedDnf(const TTruthTable& table, TNotation notation, TByteSink& sink,
                         const TSearchControl* control = nullptr);

// An incompletely specified function (the rows set in dontCare may take
// either value): the primes of f ∨ d that hold a defined true row, so that
// the form is f wherever f is defined. The table gives the names and f.
void WriteAbbreviatedDnf(const TTruthTable& table, const std::vector<std::uint64_t>& dontCare, TNotation notation,
                         TByteSink& sink, const TSearchControl* control = nullptr);

// Either of the two above, as the function has don't-cares or not.
void WriteAbbreviatedDnf(const TPartialFunction& function, TNotation notation, TByteSink& sink,
                         const TSearchControl* control = nullptr);

// Every term of the abbreviated DNF of function (the primes the writers above
// write), in generation order, holding none; visit returns false to stop.
void ForEachAbbreviatedTerm(const TPartialFunction& function, const std::function<bool(const TCube&)>& visit,
                            const TSearchControl* control = nullptr);
