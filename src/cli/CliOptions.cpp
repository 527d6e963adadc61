#include "CliOptions.h"

#include <algorithm>
#include <cctype>

const char* const CliSynopsis =
    "Usage: kestravin-cli [--digits] [--comma] [--encoding utf-8|cp1251] [--] EXPRESSION\n"
    "       kestravin-cli --count [--] EXPRESSION\n"
    "       kestravin-cli --check [--] EXPRESSION\n"
    "       kestravin-cli --eval [--] [STATEMENT...]\n"
    "       kestravin-cli --help\n";

const char* const CliHelpText =
    "Usage: kestravin-cli [--digits] [--comma] [--encoding utf-8|cp1251] [--] EXPRESSION\n"
    "       kestravin-cli --count [--] EXPRESSION\n"
    "       kestravin-cli --check [--] EXPRESSION\n"
    "       kestravin-cli --eval [--] [STATEMENT...]\n"
    "       kestravin-cli --help\n"
    "\n"
    "Truth tables of logical expressions over the variables A to Z with ! & ^ | and\n"
    "parentheses.\n"
    "\n"
    "  EXPRESSION            write its truth table as text: a header line, then one\n"
    "                        line per assignment, CR LF between lines and after the last\n"
    "  --digits              1 and 0 instead of И and Л\n"
    "  --comma               a comma between cells instead of a tab\n"
    "  --encoding ENCODING   utf-8 (the default) or cp1251\n"
    "  --count               the number of assignments for which EXPRESSION is true\n"
    "  --check               check the syntax of EXPRESSION only\n"
    "  --eval                evaluate each STATEMENT in order, variables carrying over,\n"
    "                        and write its value; without STATEMENT, one per line of\n"
    "                        standard input\n"
    "  --                    end of options (an expression may begin with -)\n"
    "\n"
    "Exit status: 0 on success, 1 when an expression or statement is rejected (its\n"
    "message goes to standard error), 2 for a wrong command line.\n";

namespace {

TTextEncoding ParseEncoding(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "utf-8" || name == "utf8") return TTextEncoding::Utf8;
    if (name == "cp1251" || name == "windows-1251") return TTextEncoding::Cp1251;
    throw ECliUsageError("unknown encoding '" + name + "' (utf-8 or cp1251)");
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args)
{
    TCliOptions options;
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help") {
            options.Command = TCliOptions::ccHelp;
            return options;
        }
    }

    bool commandGiven = false, tableOptionGiven = false, optionsEnded = false;
    auto setCommand = [&](TCliOptions::TCommand command) {
        if (commandGiven && options.Command != command)
            throw ECliUsageError("--count, --check and --eval exclude one another");
        options.Command = command;
        commandGiven = true;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.Operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--count") {
            setCommand(TCliOptions::ccCount);
        } else if (arg == "--check") {
            setCommand(TCliOptions::ccCheck);
        } else if (arg == "--eval") {
            setCommand(TCliOptions::ccEval);
        } else if (arg == "--digits") {
            options.Glyphs = TGlyphMode::Digits;
            tableOptionGiven = true;
        } else if (arg == "--comma") {
            options.Separator = TSeparator::Comma;
            tableOptionGiven = true;
        } else if (arg == "--encoding" || arg.rfind("--encoding=", 0) == 0) {
            if (arg == "--encoding" && i + 1 == args.size()) throw ECliUsageError("--encoding needs utf-8 or cp1251");
            options.Encoding = ParseEncoding(arg == "--encoding" ? args[++i] : arg.substr(11));
            tableOptionGiven = true;
        } else {
            throw ECliUsageError("unknown option '" + arg + "' (put -- before an expression that begins with -)");
        }
    }
    if (tableOptionGiven && options.Command != TCliOptions::ccTable)
        throw ECliUsageError("--digits, --comma and --encoding apply to the table only");
    if (options.Command != TCliOptions::ccEval) {
        if (options.Operands.empty()) throw ECliUsageError("no EXPRESSION given");
        if (options.Operands.size() > 1)
            throw ECliUsageError("one EXPRESSION expected, " + std::to_string(options.Operands.size()) +
                                 " given (quote an expression that holds blanks)");
    }
    return options;
}
