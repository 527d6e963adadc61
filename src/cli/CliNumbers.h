// kestravin-cli --numbers QUESTION: the exam's statements about numbers and
// words, with their own options (--domain, --a-domain, --among, --true,
// --false, --format json), read here so that the table's options stay apart.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TByteSink;

// Whether args ask for --numbers (before any "--").
bool AsksForNumbers(const std::vector<std::string>& args);

// -o FILE or --output FILE taken out of args (before any "--"): the FILE, or
// "" without one; the other arguments go to rest. Raises ECliUsageError.
std::string TakeOutputOption(const std::vector<std::string>& args, std::vector<std::string>& rest);

// Raises ECliUsageError for a wrong command line. Writes the answer and its
// working (or the JSON) to out; returns 0 for an answer, 4 when none exists
// (after note(why)), 1 after reject(message) for a text refused.
int RunNumbersCommand(const std::vector<std::string>& args, int in, TByteSink& out,
                      const std::function<void(std::string_view)>& note,
                      const std::function<void(std::string_view)>& reject);
