// kestravin-cli --steps: the worked solution of a topic as Markdown, LaTeX or HTML.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TCliOptions;
class TByteSink;

// Writes the document to out and returns the exit status: 0, 1 after
// reject(message) for a rejected input, 130 on Ctrl+C during the minimisation.
// A step whose end result differs from the core's raises ESolutionMismatch.
int RunStepsCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject);

// kestravin-cli --report: FunctionReport of the one operand, html or latex.
int RunReportCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject);

// --steps minimise of a vector with - or * (IsDontCareVector holds; from a
// textbook list, its digits and variables' names): the steps with the
// don't-cares. input: the operand as typed.
int RunDontCareSteps(const TCliOptions& options, std::string_view vector, const std::string& input, TByteSink& out,
                     const std::function<void(std::string_view)>& reject,
                     const std::vector<std::string>* names = nullptr);
