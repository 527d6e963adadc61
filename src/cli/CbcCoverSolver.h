// The cyclic core of a cover problem solved by COIN-OR CBC as a 0-1 program,
// in a child process that loads the library (libCbcSolver.so.3) only then:
// no command that does not minimise loads it, a deadline or Ctrl+C ends the
// child at once, and a missing library only means the built-in search runs.
#pragma once

#include <atomic>
#include <chrono>

struct TCoverProblem;
struct TCoverSolution;

// False when CBC could not run (no library, no process); raises
// ESearchCancelled when cancel is set while it runs. Single-threaded CBC
// settings: the same proven minimum on every run.
bool SolveCoverWithCbc(const TCoverProblem& core, std::chrono::steady_clock::time_point deadline,
                       const std::atomic<bool>& cancel, TCoverSolution& solution);
