// Every irredundant DNF by primes (тупиковые ДНФ) and every minimal DNF of a
// function, and the same for CNFs: one list for the command line, the window
// and the step-by-step solutions.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/Cube.h"
#include "analysis/FormWriter.h"
#include "minimise/SearchControl.h"

struct TMinimalForm;
struct TPartialFunction;

// A list is made of at most this many primes.
constexpr std::size_t kListedPrimes = 60000;

enum class TCoverKind {
    Irredundant,  // every cover by primes from which no term can be dropped
    Minimal,      // every one of fewest literals, then fewest terms (each is irredundant)
};

struct TCoverList {
    // The first forms in lexicographic order of their term lists, each in
    // CubeLess order (as MinimalDnf and MinimalCnf write them), at most cap.
    std::vector<std::vector<TCube>> Forms;
    std::uint64_t Count = 0;  // how many forms there are in all; at least this many when not Complete
    bool Complete = false;    // every form was seen: Count is exact and Forms the first ones
    // Minimal only: the minimum was proven. When not, Forms holds the best form
    // found (Count 1, Complete false) and Literals / LowerBound are its label.
    bool Proven = true;
    std::int64_t Literals = 0, LowerBound = 0;
    // The only form is the perfect form, too long to hold (Forms empty): every
    // true row its own essential prime.
    bool Perfect = false;
    // More primes than a list can be made of, or (irredundant forms only) more
    // than 2^24 prime-row pairs outside the essential primes (Forms empty, Count 0).
    bool TooManyPrimes = false;
};

// Stops at control's deadline (or Stop) with what it has, Complete false;
// raises ESearchCancelled when its Cancel is set. Reports the forms counted
// so far as the Steps of a Cover phase. minimum: MinimalDnf's (MinimalCnf's)
// answer for this function when the caller has it, so that the minimal
// forms' list does not search for the minimum again. Minimal forms whose
// problem is too large to list give the one form, Complete false.
TCoverList ListDnfs(const std::vector<std::uint64_t>& words, int n, TCoverKind kind, std::size_t cap,
                    const TSearchControl& control, const TMinimalForm* minimum = nullptr);
// Clauses, a Positive bit an un-negated literal, as MinimalCnf gives them.
TCoverList ListCnfs(const std::vector<std::uint64_t>& words, int n, TCoverKind kind, std::size_t cap,
                    const TSearchControl& control, const TMinimalForm* minimum = nullptr);

// An incompletely specified function: the rows set in dontCare may take either
// value. The DNFs cover the defined true rows by primes of f ∨ d, the CNFs the
// defined false rows by prime implicates of ¬f ∨ d; irredundant and minimal as
// to the defined rows only. Without a don't-care row the same as above.
TCoverList ListDnfs(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control,
                    const TMinimalForm* minimum = nullptr);
TCoverList ListCnfs(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>& dontCare, int n,
                    TCoverKind kind, std::size_t cap, const TSearchControl& control,
                    const TMinimalForm* minimum = nullptr);

// The one entry every front end calls: the DNFs (kind Dnf) or CNFs (Cnf) of a
// function, with its don't-cares where it has any; as the four above.
TCoverList ListForms(TFormKind kind, const TPartialFunction& function, TCoverKind coverKind, std::size_t cap,
                     const TSearchControl& control, const TMinimalForm* minimum = nullptr);
