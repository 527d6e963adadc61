// kestravin-cli --consequence and --steps consequence: one operand,
// «P₁, …, Pₙ ⊢ C», its premises and conclusion each read as an EXPRESSION.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CliOptions.h"
#include "solutions/PostSteps.h"

class TByteSink;

// The premises, then the conclusion; false after reject(message) for a
// refused text or part (the part named, with where it begins).
bool LoadConsequence(const std::string& text, TCliSyntax syntax, std::vector<TStepFunction>& functions,
                     const std::function<void(std::string_view)>& reject);

// The texts of the premises and the conclusion, for the notes on them; none
// when the text is refused (the command says why).
std::vector<std::string> ConsequenceParts(const std::string& text);

// One line of JSON: {"variables":…,"follows":…,"counterexamples":[…],"counterexample_count":N}.
int RunConsequenceCommand(const TCliOptions& options, TByteSink& out,
                          const std::function<void(std::string_view)>& reject);
