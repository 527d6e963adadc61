#include "CliApp.h"
#include "CliMinimise.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>

#include "engine/BitwiseParser.h"
#include "CliAnalysis.h"
#include "CliColumns.h"
#include "CliConsequence.h"
#include "CliFragment.h"
#include "CliNumbers.h"
#include "CliInput.h"
#include "CliLaws.h"
#include "CliSteps.h"
#include "CliSyntax.h"
#include "engine/TextbookParser.h"
#include "engine/EngineText.h"
#include "engine/ExpressionCheck.h"
#include "export/FileDescriptorSink.h"
#include "analysis/FunctionInput.h"
#include "OutputFile.h"
#include "export/TableFileWriter.h"
#include "table/SystemCount.h"
#include "table/TruthTableBuilder.h"
#include "analysis/ValueVector.h"

namespace {

constexpr int kRejected = 1;
constexpr int kUsage = 2;
// The system's text for ENOMEM, spelt here: strerror may allocate.
constexpr const char* kNoMemory = "Cannot allocate memory";

void WriteText(TByteSink& sink, std::string_view text) { sink.Write(text.data(), text.size()); }

// One character of UTF-8 text as a warning names it: "символ «Ы» (U+042B)",
// a control character by its code alone, a malformed byte as "байт 0xFF".
std::string CharacterName(std::string_view character)
{
    const unsigned char lead = static_cast<unsigned char>(character.front());
    char code[16];
    if (lead >= 0x80 && character.size() == 1) {
        std::snprintf(code, sizeof code, "0x%02X", lead);
        return std::string("байт ") + code;
    }
    char32_t point = character.size() == 1 ? lead : lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        point = (point << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
    const bool control = point < 0x20 || (point >= 0x7F && point < 0xA0);
    return control ? std::string("символ ") + code : "символ «" + std::string(character) + "» (" + code + ")";
}

// What was done before a failure keeps its output, if standard output takes it.
void FlushQuietly(TFileDescriptorSink& out)
{
    try {
        out.Flush();
    } catch (const std::system_error&) {
    }
}

}  // namespace

TCliApp::TCliApp(int out, int err, int in) : FOut(out), FErr(err), FIn(in) {}

int TCliApp::Run(const std::vector<std::string>& args)
{
    FRejected = false;
    // Both outlive the try, so that a failure can flush what was done before it.
    std::optional<TOutputFile> file;
    std::optional<TFileDescriptorSink> out;
    try {
        TCliOptions options;
        // The number tasks read their own options.
        if (AsksForNumbers(args) && std::find(args.begin(), args.end(), "--help") == args.end()) {
            try {
                std::vector<std::string> rest;
                const std::string path = TakeOutputOption(args, rest);
                if (!path.empty() && path != "-") {
                    file.emplace(path);
                    out.emplace([&file] { return file->Open(); }, path);
                } else {
                    out.emplace(FOut);
                }
                const int status = RunNumbersCommand(
                    rest, FIn, *out, [&](std::string_view message) { Note(message, *out); },
                    [&](std::string_view message) { Error(message, *out); });
                out->Flush();
                if (file && status == 0) file->Commit();
                return status;
            } catch (const ECliUsageError& e) {
                ToStandardError({"kestravin-cli: ", e.what(), "\n", CliSynopsis});
                return kUsage;
            }
        }
        try {
            options = ParseCliOptions(args);
            if (options.Command != TCliOptions::ccEval && options.Command != TCliOptions::ccHelp)
                ResolveStandardInputOperands(options.Operands, FIn);
        } catch (const ECliUsageError& e) {
            ToStandardError({"kestravin-cli: ", e.what(), "\n", CliSynopsis});
            return kUsage;
        }
        // AB in the program's language is A: said once a run, whatever follows.
        if (options.Syntax == TCliSyntax::Kestravin && options.Command != TCliOptions::ccEval &&
            options.Command != TCliOptions::ccHelp) {
            const bool consequence = options.Command == TCliOptions::ccConsequence ||
                                     (options.Command == TCliOptions::ccSteps &&
                                      options.StepsTopic == TSolutionTopic::Consequence);
            const std::string warning = LongIdentifierWarning(consequence ? ConsequenceParts(options.Operands.front())
                                                                          : options.Operands);
            if (!warning.empty()) ToStandardError({warning, "\n"});
        }
        // -o replaces standard output for every command; the file is opened
        // only when the first byte goes out, after the input has been checked,
        // and put in place only by a run that succeeds.
        if (!options.OutputPath.empty() && options.OutputPath != "-") {
            file.emplace(options.OutputPath);
            out.emplace([&file] { return file->Open(); }, options.OutputPath);
        } else {
            out.emplace(FOut);
        }
        const int status = RunCommand(options, *out);
        out->Flush();
        if (file && status == 0) file->Commit();
        return status;
    } catch (const ECliUsageError& e) {
        // What only the function shows (a header cp1251 cannot spell); nothing written yet.
        ToStandardError({"kestravin-cli: ", e.what(), "\n", CliSynopsis});
        return kUsage;
    } catch (const ECliInputError& e) {
        if (out) FlushQuietly(*out);
        ToStandardError({e.what(), "\n"});
        return kRejected;
    } catch (const std::system_error& e) {
        // Only the output gets here; a reader that has gone ends the run
        // quietly, with the status of what was done so far.
        if (e.code() == std::errc::broken_pipe) return FRejected ? kRejected : 0;
        Failure(e.what());
        return kRejected;
    } catch (const std::bad_alloc&) {
        if (out) FlushQuietly(*out);
        Failure(kNoMemory);
        return kRejected;
    } catch (const std::exception& e) {
        if (out) FlushQuietly(*out);
        Failure(e.what());
        return kRejected;
    }
}

void TCliApp::ToStandardError(std::initializer_list<std::string_view> pieces)
{
    // Nothing is left to tell a failure of standard error to; the exit
    // status says what happened.
    for (std::string_view piece : pieces) {
        while (!piece.empty()) {
            const ssize_t written = ::write(FErr, piece.data(), piece.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            piece.remove_prefix(static_cast<std::size_t>(written));
        }
    }
}

void TCliApp::ToStandardError(std::string_view text) { ToStandardError({text}); }

void TCliApp::Failure(std::string_view what)
{
    // Standard output may be what failed: this line goes to standard error alone.
    ToStandardError({"kestravin-cli: ", what, "\n"});
}

int TCliApp::RunCommand(TCliOptions& options, TFileDescriptorSink& out)
{
    if (options.Command == TCliOptions::ccSteps && options.StepsLaws)
        return RunLawsCommand(options, out, [&](std::string_view message) { Error(message, out); });
    // An incompletely specified function: the minimising forms and steps take one, the others say so.
    if (options.Command != TCliOptions::ccEval && options.Command != TCliOptions::ccHelp)
        for (const std::string& operand : options.Operands)
            if (IsDontCareVector(operand)) {
                const auto error = [&](std::string_view message) { Error(message, out); };
                if (!TakesDontCares(options)) {
                    error(DontCareRefusal);
                    return kRejected;
                }
                if (options.Command == TCliOptions::ccSteps)
                    return RunDontCareSteps(options, operand, operand, out, error);
                return WriteDontCareForm(
                    options, operand, out, [&](std::string_view message) { Note(message, out); }, error);
            }
    // The textbook notation's Σ(…) + d(…): the same two commands take it, as its vector of 0, 1 and -.
    // --check only says how it was read.
    if (IsTextbookSyntax(options.Syntax) && options.Command != TCliOptions::ccEval &&
        options.Command != TCliOptions::ccHelp && options.Command != TCliOptions::ccMatchFragment &&
        options.Command != TCliOptions::ccCheck)
        for (const std::string& operand : options.Operands) {
            // Only a text that could hold one is parsed a second time.
            if (operand.find_first_of("-*") == std::string::npos && operand.find("d(") == std::string::npos &&
                operand.find("D(") == std::string::npos)
                continue;
            TTextbookFunction function;
            try {
                function = ParseTextbook(operand, TextbookOptionsOf(options.Syntax));
            } catch (const ETextbookError&) {
                continue;  // the command itself reports it, with its caret
            }
            if (function.DontCares.empty())
                continue;
            if (!TakesDontCares(options)) {
                Error(DontCareRefusal, out);
                return kRejected;
            }
            if (options.Command == TCliOptions::ccSteps)
                return RunDontCareSteps(options, TextbookDigits(function), operand, out,
                                        [&](std::string_view message) { Error(message, out); }, &function.Variables);
            return WriteDontCareForm(
                options, TextbookDigits(function), out, [&](std::string_view message) { Note(message, out); },
                [&](std::string_view message) { Error(message, out); }, &function.Variables);
        }
    switch (options.Command) {
    case TCliOptions::ccHelp: WriteText(out, CliHelpText); return 0;
    case TCliOptions::ccCount: return Count(options, out);
    case TCliOptions::ccCheck: return Check(options, out);
    case TCliOptions::ccEval: return Eval(options.Operands, out);
    case TCliOptions::ccTable: break;
    case TCliOptions::ccSteps:
        return RunStepsCommand(options, out, [&](std::string_view message) { Error(message, out); });
    case TCliOptions::ccConsequence:
        return RunConsequenceCommand(options, out, [&](std::string_view message) { Error(message, out); });
    case TCliOptions::ccReport:
        return RunReportCommand(options, out, [&](std::string_view message) { Error(message, out); });
    case TCliOptions::ccProperties:
    case TCliOptions::ccForm:
    case TCliOptions::ccVector:
    case TCliOptions::ccEquivalent:
    case TCliOptions::ccPostTable:
    case TCliOptions::ccWhere:
        return RunAnalysisCommand(
            options, out, [&](std::string_view message) { Error(message, out); },
            [&](std::string_view message) { Note(message, out); });
    case TCliOptions::ccMatchFragment:
        return RunMatchFragment(
            options, FIn, out, [&](std::string_view message) { Note(message, out); },
            [&](std::string_view message) { Error(message, out); });
    }
    return Table(options, out);
}

int TCliApp::Table(const TCliOptions& options, TFileDescriptorSink& out)
{
    if (options.AllColumns)
        return WriteColumnsTable(options, std::nullopt, out, [&](std::string_view message) { Error(message, out); });
    const TFunctionInput input = LoadFunction(options.Operands.front(), options.Syntax, options.Glyphs);
    if (!input.Accepted) {
        Error(input.Message, out);
        return kRejected;
    }
    CheckCp1251(options, *input.Table);
    WriteTableFile(*input.Table, options.Format, options.Encoding, out);
    return 0;
}

int TCliApp::Count(TCliOptions& options, TFileDescriptorSink& out)
{
    std::string& expression = options.Operands.front();
    if (IsTextbookSyntax(options.Syntax)) {
        // A system too: up to 64 variables, its count in full.
        const TSystemCount count = CountSystem(expression, TextbookOptionsOf(options.Syntax));
        if (!count.Accepted) {
            Error(count.Message, out);
            return kRejected;
        }
        WriteText(out, DecimalOf(count.Solutions) + "\n");
        return 0;
    }
    // A value vector is its own table, already in memory; an expression is
    // counted block by block without building one.
    std::string loose;
    if (IsValueVector(expression) || ReadLooseVector(expression, loose)) {
        const TFunctionInput input = LoadFunction(expression, TGlyphMode::Digits);
        if (!input.Accepted) {
            Error(input.Message, out);
            return kRejected;
        }
        WriteText(out, std::to_string(input.Table->TrueCount()) + "\n");
        return 0;
    }
    // The text is the command's last use of it: gone before the word code is made.
    const TCountResult count = TTruthTableBuilder::CountReleasingText(expression);
    if (count.Result.End != TCalculateResult::ceTable) {
        Error(count.Result.Message, out);
        return kRejected;
    }
    WriteText(out, std::to_string(count.TrueRows) + "\n");
    return 0;
}

int TCliApp::Check(const TCliOptions& options, TFileDescriptorSink& out)
{
    const std::string& expression = options.Operands.front();
    if (IsTextbookSyntax(options.Syntax)) {
        try {
            WriteText(out, TextbookCheckLine(expression, options.Syntax) + "\n");
            return 0;
        } catch (const ETextbookError& e) {
            Error(e.what(), out);
            return kRejected;
        }
    }
    try {
        const TCheckResult result = CheckExpression(expression);
        if (!result.Passed) {
            Error(result.Message, out);
            return kRejected;
        }
        WriteText(out, result.Message + "\n");
        // Check's engine passes what Calculate refuses: say so, once.
        const TTextFinding refused = FirstCharacterCalculateRefuses(expression);
        if (refused.Found) {
            out.Flush();
            ToStandardError("Внимание: Calculate не примет символ «" + refused.Text + "» в позиции " +
                            std::to_string(refused.Position + 1) + ".\n");
        }
        return 0;
    } catch (const EConvertError& e) {
        Error(e.what(), out);
        return kRejected;
    }
}

int TCliApp::Eval(const std::vector<std::string>& statements, TFileDescriptorSink& out)
{
    TBitwiseParser parser;
    bool allPassed = true;
    // Someone typing statements at a terminal wants each value at once. Asked
    // at the first value, since asking opens the output.
    int lineByLine = -1;
    auto evaluate = [&](const std::string& statement) {
        try {
            WriteText(out, std::to_string(EvaluateText(parser, statement)) + "\n");
            if (parser.StoppedAt() >= 0) WarnStopped(statement, parser.StoppedAt(), out);
            if (lineByLine < 0) lineByLine = isatty(out.Fd()) == 1;
        } catch (const EBitwiseParserError& e) {
            Error(e.what(), out);
            allPassed = false;
        } catch (const EConvertError& e) {
            Error(e.what(), out);
            allPassed = false;
        }
        if (lineByLine == 1) out.Flush();
    };
    if (!statements.empty()) {
        for (const std::string& statement : statements) evaluate(statement);
    } else {
        TCliLineReader reader(FIn);
        std::string line;
        while (reader.ReadLine(line)) evaluate(line);
    }
    return allPassed ? 0 : kRejected;
}

void TCliApp::Error(std::string_view message, TFileDescriptorSink& out)
{
    FRejected = true;
    out.Flush();
    ToStandardError({message, "\n"});
}

void TCliApp::Note(std::string_view message, TFileDescriptorSink& out)
{
    out.Flush();
    ToStandardError({message, "\n"});
}

void TCliApp::WarnStopped(std::string_view text, int stoppedAt, TFileDescriptorSink& out)
{
    Note("Внимание: " + CharacterName(CharacterSlice(text, static_cast<std::size_t>(stoppedAt), 1)) +
             " в позиции " + std::to_string(stoppedAt + 1) + " не начинает лексему; дальше строка не вычислена.",
         out);
}
