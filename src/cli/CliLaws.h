// kestravin-cli --steps laws: equivalent transformations by the laws of the
// algebra of logic, as a document or (--format json) as the chain alone.
#pragma once

#include <functional>
#include <string_view>

struct TCliOptions;
class TByteSink;

// Returns the exit status: 0, or 1 after reject(message) for an input the laws
// cannot take (a value vector, a list of rows, a rejected expression).
int RunLawsCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject);
