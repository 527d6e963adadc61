#include "CliLaws.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "CliOptions.h"
#include "CliSyntax.h"
#include "engine/TextbookParser.h"
#include "minimise/SearchControl.h"
#include "solutions/LawInput.h"
#include "solutions/LawSteps.h"
#include "solutions/SolutionWriter.h"
#include "table/ByteSink.h"
#include "table/TruthTableBuilder.h"

int RunLawsCommand(const TCliOptions& options, TByteSink& out, const std::function<void(std::string_view)>& reject)
{
    std::vector<TLawFunction> functions;
    for (const std::string& operand : options.Operands) {
        TLawInput read = ReadLawFunction(operand, options.Syntax);
        if (!read.Accepted) {
            reject(read.Message);
            return 1;
        }
        functions.push_back(std::move(read.Function));
    }
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + std::chrono::seconds(10);
    const TLawWorking working = functions.size() == 2 ? LawEquivalenceSteps(functions[0], functions[1])
                                                      : LawSteps(functions[0], options.LawGoal, control);
    const std::string text = options.StepsJson
                                 ? LawWorkingJson(working) + "\n"
                                 : WriteSolutions({working.Solution}, options.StepsFormat, options.StepsNotation);
    out.Write(text.data(), text.size());
    return 0;
}
