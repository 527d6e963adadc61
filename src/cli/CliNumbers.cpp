#include "CliNumbers.h"

#include "CliInput.h"
#include "CliOptions.h"
#include "engine/EngineText.h"
#include "numbers/NumberQuestions.h"
#include "table/ByteSink.h"

namespace {

constexpr int kRejected = 1;
constexpr int kNone = 4;

void Put(TByteSink& out, std::string_view text) { out.Write(text.data(), text.size()); }

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        if (c == '\n') {
            json += "\\n";
            continue;
        }
        json += c;
    }
    return json + "\"";
}

// The line of text holding the character at position, and a caret under it.
std::string CaretLines(std::string_view text, int position)
{
    std::size_t pos = 0, lineStart = 0;
    int column = 0;
    for (int k = 0; k < position && pos < text.size(); ++k) {
        std::size_t length = 1;
        DecodeAt(text, pos, length);
        if (text[pos] == '\n') {
            lineStart = pos + 1;
            column = 0;
        } else {
            ++column;
        }
        pos += length;
    }
    const std::size_t lineEnd = text.find('\n', lineStart);
    const std::string_view line = text.substr(lineStart, lineEnd == std::string_view::npos ? text.npos : lineEnd - lineStart);
    return std::string(line) + "\n" + std::string(static_cast<std::size_t>(column), ' ') + "^";
}

}  // namespace

bool AsksForNumbers(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--numbers" || arg.rfind("--numbers=", 0) == 0) return true;
    }
    return false;
}

std::string TakeOutputOption(const std::vector<std::string>& args, std::vector<std::string>& rest)
{
    std::string path;
    bool ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!ended && arg == "--") ended = true;
        if (!ended && (arg == "-o" || arg == "--output")) {
            if (i + 1 == args.size() || args[i + 1].empty()) throw ECliUsageError(arg + " needs a FILE");
            path = args[++i];
        } else if (!ended && arg.rfind("--output=", 0) == 0) {
            path = arg.substr(9);
            if (path.empty()) throw ECliUsageError("--output needs a FILE");
        } else {
            rest.push_back(arg);
        }
    }
    return path;
}

int RunNumbersCommand(const std::vector<std::string>& args, int in, TByteSink& out,
                      const std::function<void(std::string_view)>& note,
                      const std::function<void(std::string_view)>& reject)
{
    TNumberAsk ask;
    bool questionGiven = false, truthGiven = false, amongGiven = false, json = false, optionsEnded = false,
         unknownDomainGiven = false;
    std::vector<std::string> operands;
    auto valueOf = [&](std::size_t& i, const std::string& name) {
        const std::string& arg = args[i];
        if (arg == name) {
            if (i + 1 == args.size()) throw ECliUsageError(name + " needs a value");
            return args[++i];
        }
        return arg.substr(name.size() + 1);
    };
    auto isOption = [](const std::string& arg, const std::string& name) {
        return arg == name || arg.rfind(name + "=", 0) == 0;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (isOption(arg, "--numbers")) {
            const std::string name = valueOf(i, "--numbers");
            if (!ParseNumberQuestion(name, ask.Question))
                throw ECliUsageError("unknown question '" + name + "' (least-x, greatest-x, which, least-A, greatest-A, "
                                     "least-length-A, least-size-A or greatest-size-A)");
            questionGiven = true;
        } else if (isOption(arg, "--domain") || isOption(arg, "--a-domain")) {
            const bool unknown = isOption(arg, "--a-domain");
            const std::string value = valueOf(i, unknown ? "--a-domain" : "--domain");
            TNumberRange& range = unknown ? ask.UnknownDomain : ask.Domain;
            if (!ParseNumberRange(value, range))
                throw ECliUsageError("unknown domain '" + value + "' (natural, integer, nonnegative or FROM..TO)");
            (unknown ? unknownDomainGiven : ask.DomainGiven) = true;
        } else if (isOption(arg, "--among")) {
            const std::string value = valueOf(i, "--among");
            ask.Among.clear();
            for (std::size_t from = 0;;) {
                const std::size_t comma = value.find(',', from);
                std::string item = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                while (!item.empty() && item.front() == ' ') item.erase(item.begin());
                while (!item.empty() && item.back() == ' ') item.pop_back();
                if (item.empty()) throw ECliUsageError("--among takes ITEM,ITEM,… without empty items");
                ask.Among.push_back(item);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            amongGiven = true;
        } else if (arg == "--true" || arg == "--false") {
            if (truthGiven && ask.Truth != (arg == "--true")) throw ECliUsageError("--true and --false exclude each other");
            ask.Truth = arg == "--true";
            truthGiven = true;
        } else if (isOption(arg, "--format")) {
            const std::string value = valueOf(i, "--format");
            if (value != "json" && value != "text") throw ECliUsageError("--numbers takes --format json or text, not '" + value + "'");
            json = value == "json";
        } else {
            throw ECliUsageError("unknown option '" + arg + "' for --numbers (put -- before a text that begins with -)");
        }
    }
    if (!questionGiven) throw ECliUsageError("--numbers needs a QUESTION");
    const TNumberQuestion q = ask.Question;
    const bool aboutX = q == TNumberQuestion::LeastX || q == TNumberQuestion::GreatestX || q == TNumberQuestion::Which;
    if (aboutX && !truthGiven) throw ECliUsageError("least-x, greatest-x and which need --true or --false");
    if (!aboutX && truthGiven) throw ECliUsageError("--true and --false apply to least-x, greatest-x and which only");
    if ((q == TNumberQuestion::Which) != amongGiven)
        throw ECliUsageError(amongGiven ? "--among applies to which only" : "which needs --among ITEM,ITEM,…");
    const bool withA = q == TNumberQuestion::LeastA || q == TNumberQuestion::GreatestA;
    if (unknownDomainGiven && !withA) throw ECliUsageError("--a-domain applies to least-A and greatest-A only");
    if (q == TNumberQuestion::Which && ask.DomainGiven) throw ECliUsageError("--domain does not apply to which");
    if (q == TNumberQuestion::LeastLengthA && ask.DomainGiven)
        throw ECliUsageError("--domain does not apply to least-length-A: x is any point of the number line");
    // A ranges as x does, unless told otherwise
    if (withA && !unknownDomainGiven) ask.UnknownDomain = ask.Domain;
    if (operands.size() != 1)
        throw ECliUsageError("--numbers takes one TEXT, " + std::to_string(operands.size()) + " given");
    ResolveStandardInputOperands(operands, in);
    const std::string& text = operands.front();

    TNumberAnswer answer;
    try {
        answer = AnswerNumberQuestion(ParseNumberStatement(text), ask);
    } catch (const ENumberError& e) {
        reject(std::string(e.what()) + "\n" + CaretLines(text, e.Position));
        return kRejected;
    } catch (const ENumberQuestionError& e) {
        reject(std::string("Вопрос не подходит к высказыванию: ") + e.what());
        return kRejected;
    }
    if (json) {
        std::string line = "{\"answer\":" + answer.AnswerJson + ",\"counterexample\":" + answer.CounterexampleJson +
                           ",\"checked\":" + JsonString(answer.Checked);
        if (!answer.Exists) line += ",\"none\":" + JsonString(answer.Answer);
        line += ",\"working\":[";
        for (std::size_t k = 0; k < answer.Working.size(); ++k) line += (k ? "," : "") + JsonString(answer.Working[k]);
        Put(out, line + "]}\n");
    } else {
        if (answer.Exists) Put(out, answer.Answer + "\n");
        for (const std::string& line : answer.Working) Put(out, line + "\n");
    }
    if (!answer.Exists) {
        note(answer.Answer);
        return kNone;
    }
    return 0;
}
