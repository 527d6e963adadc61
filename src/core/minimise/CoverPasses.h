// Passes over a DNF of a function given by its bitset, all on word
// operations: making each term prime, dropping redundant terms, and a lower
// bound on the literals of any DNF of the function.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "analysis/Cube.h"

class TSearchControl;

// Widens every term (an implicant of words) to a prime implicant containing
// it, trying its literals in letter order from letter first on (round to the
// start); drops duplicates.
void ExpandToPrimes(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover,
                    const TSearchControl* control = nullptr, int first = 0);

// Up to this many variables a cover can be reduced (a count per row is kept).
constexpr int kReducibleVariables = 22;

// Shrinks every term, most literals first, to the smallest cube holding the
// rows no other term covers, dropping a term with none: the cover stays a
// cover of the same function (n <= kReducibleVariables).
void ReduceCover(int n, std::vector<TCube>& cover, const TSearchControl* control = nullptr);

// Drops terms that the others cover, the ones with most literals first,
// until none can be dropped. cover must cover the function.
// Rows set in ignored (don't-cares) need no term.
void MakeIrredundant(int n, std::vector<TCube>& cover, const TSearchControl* control = nullptr,
                     const std::vector<std::uint64_t>* ignored = nullptr);

// The last gasp, for a cover stuck at a local minimum of reduce, expand and
// irredundant: every term shrunk to the smallest cube of its own rows
// against all the others at once, each shrunk term widened to a prime (from
// letter first on), and the primes holding two or more shrunk terms added,
// then redundant terms dropped (n <= kReducibleVariables). The cover stays a
// cover of the function; false when no prime was added (then it is as it
// was, also when the deadline cut the pass).
bool LastGasp(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover,
              const TSearchControl* control = nullptr, int first = 0);

// Rounds of reduce, expand (from another letter each round) and irredundant
// on a prime and irredundant cover, each round kept when it gains (literals,
// then terms), until two in a row do not or 2n rounds; then the same with
// the last gasp in every round. Ends at the deadline; nothing for
// n > kReducibleVariables. Reports its progress (TSearchPhase::Heuristic)
// through control.
void ImproveCover(const std::vector<std::uint64_t>& words, int n, std::vector<TCube>& cover,
                  const TSearchControl* control = nullptr);

// A lower bound on the literals of every DNF of the function: true rows no
// two of which share an implicant each need their own term, and a term
// through a row that has d true neighbours has at least n - d literals. The
// rows are tried from cover (a DNF of the function), the lowest row of each
// term, skipping rows set in excluded. A row is not picked when its check
// against a picked one would span more than 20 variables or pass 2^27 words
// read in all; the picking ends after 2^25 pairs compared, or at until.
std::int64_t LiteralLowerBound(const std::vector<std::uint64_t>& words, int n, const std::vector<TCube>& cover,
                               const TSearchControl* control = nullptr,
                               const std::vector<std::uint64_t>* excluded = nullptr,
                               std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

// The literals of a DNF.
std::int64_t LiteralCount(const std::vector<TCube>& cover);
