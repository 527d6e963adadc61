// The minimising forms of kestravin-cli's --form: primes (the abbreviated
// DNF), mdnf and mcnf (the minimal DNF and CNF, or with --all every one),
// tdnf and tcnf (every irredundant DNF and CNF).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Notation.h"

class TByteSink;
class TTruthTable;

bool IsMinimiseForm(const std::string& form);

struct TCliOptions;

// Writes options.Form and a newline to out (a list: one form a line); for
// mdnf and mcnf not proven minimal within the time limit,
// note(«Минимальность не доказана: …») after it, and for a list cut by
// --max-forms or the time limit, how many forms there are. Returns the exit
// status: 0; 1 when a list has too many primes to be made; 130 when Ctrl+C
// ended a search, having written nothing.
int WriteMinimiseForm(const TCliOptions& options, std::shared_ptr<const TTruthTable> table, TByteSink& out,
                      const std::function<void(std::string_view)>& note);

// The commands that take such a function: every --form of IsMinimiseForm
// (with --all too).
bool TakesDontCares(const TCliOptions& options);
// What every other command says to one.
extern const char* const DontCareRefusal;

// --form primes|mdnf|mcnf|tdnf|tcnf (and --all) of the vector
// (IsDontCareVector holds), as WriteMinimiseForm writes them; a vector of the wrong length goes to
// reject (status 1). names: the variables' names (a textbook list's), else
// the letters A, B, ….
int WriteDontCareForm(const TCliOptions& options, std::string_view vector, TByteSink& out,
                      const std::function<void(std::string_view)>& note,
                      const std::function<void(std::string_view)>& reject,
                      const std::vector<std::string>* names = nullptr);

// The table of such a vector, its undefined rows read as undefinedAs ('0' or
// '1'), and in dontCare those rows, a bit per row; null after reject(message)
// for a vector of the wrong length. names as for WriteDontCareForm.
std::shared_ptr<const TTruthTable> DontCareTable(std::string_view vector, char undefinedAs,
                                                 const std::vector<std::string>* names,
                                                 std::vector<std::uint64_t>& dontCare,
                                                 const std::function<void(std::string_view)>& reject);
