#include "CliApp.h"

#include <unistd.h>

#include <istream>
#include <optional>
#include <system_error>

#include "BitwiseParser.h"
#include "CliAnalysis.h"
#include "EngineText.h"
#include "ExpressionCheck.h"
#include "FileDescriptorSink.h"
#include "FunctionInput.h"
#include "OutputFile.h"
#include "TableFileWriter.h"
#include "TruthTableBuilder.h"
#include "ValueVector.h"

namespace {

constexpr int kRejected = 1;
constexpr int kUsage = 2;

void WriteText(TByteSink& sink, std::string_view text) { sink.Write(text.data(), text.size()); }

}  // namespace

TCliApp::TCliApp(int out, int err, std::istream& in) : FOut(out), FErr(err), FIn(in) {}

int TCliApp::Run(const std::vector<std::string>& args)
{
    try {
        TCliOptions options;
        try {
            options = ParseCliOptions(args);
        } catch (const ECliUsageError& e) {
            TFileDescriptorSink err(FErr);
            WriteText(err, std::string("kestravin-cli: ") + e.what() + "\n");
            WriteText(err, CliSynopsis);
            err.Flush();
            return kUsage;
        }
        // -o replaces standard output for every command; the file is only
        // put in place by a run that succeeds.
        std::optional<TOutputFile> file;
        if (!options.OutputPath.empty() && options.OutputPath != "-") file.emplace(options.OutputPath);
        TFileDescriptorSink out(file ? file->Fd() : FOut);
        const int status = RunCommand(options, out);
        out.Flush();
        if (file && status == 0) file->Commit();
        return status;
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::broken_pipe) return 0;
        Failure(e.what());
        return kRejected;
    } catch (const std::exception& e) {
        Failure(e.what());
        return kRejected;
    }
}

void TCliApp::Failure(std::string_view what)
{
    // Standard output may be what failed: this line goes to standard error alone.
    try {
        TFileDescriptorSink err(FErr);
        WriteText(err, "kestravin-cli: ");
        WriteText(err, what);
        WriteText(err, "\n");
        err.Flush();
    } catch (const std::system_error&) {
    }
}

int TCliApp::RunCommand(const TCliOptions& options, TFileDescriptorSink& out)
{
    switch (options.Command) {
    case TCliOptions::ccHelp: WriteText(out, CliHelpText); return 0;
    case TCliOptions::ccCount: return Count(options.Operands.front(), out);
    case TCliOptions::ccCheck: return Check(options.Operands.front(), out);
    case TCliOptions::ccEval: return Eval(options.Operands, out);
    case TCliOptions::ccTable: break;
    case TCliOptions::ccProperties:
    case TCliOptions::ccForm:
    case TCliOptions::ccVector:
    case TCliOptions::ccEquivalent:
    case TCliOptions::ccPostTable:
    case TCliOptions::ccWhere:
        return RunAnalysisCommand(options, out, [&](std::string_view message) { Error(message, out); });
    }
    return Table(options, out);
}

int TCliApp::Table(const TCliOptions& options, TFileDescriptorSink& out)
{
    const TFunctionInput input = LoadFunction(options.Operands.front(), options.Glyphs);
    if (!input.Accepted) {
        Error(input.Message, out);
        return kRejected;
    }
    WriteTableFile(*input.Table, options.Format, options.Encoding, out);
    return 0;
}

int TCliApp::Count(const std::string& expression, TFileDescriptorSink& out)
{
    // A value vector is its own table, already in memory; an expression is
    // counted block by block without building one.
    if (IsValueVector(expression)) {
        const TFunctionInput input = LoadFunction(expression, TGlyphMode::Digits);
        if (!input.Accepted) {
            Error(input.Message, out);
            return kRejected;
        }
        WriteText(out, std::to_string(input.Table->TrueCount()) + "\n");
        return 0;
    }
    const TCountResult count = TTruthTableBuilder::Count(expression);
    if (count.Result.End != TCalculateResult::ceTable) {
        Error(count.Result.Message, out);
        return kRejected;
    }
    WriteText(out, std::to_string(count.TrueRows) + "\n");
    return 0;
}

int TCliApp::Check(const std::string& expression, TFileDescriptorSink& out)
{
    try {
        const TCheckResult result = CheckExpression(expression);
        if (!result.Passed) {
            Error(result.Message, out);
            return kRejected;
        }
        WriteText(out, result.Message + "\n");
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
    // Someone typing statements at a terminal wants each value at once.
    const bool lineByLine = isatty(out.Fd()) == 1;
    auto evaluate = [&](const std::string& statement) {
        try {
            WriteText(out, std::to_string(EvaluateText(parser, statement)) + "\n");
        } catch (const EBitwiseParserError& e) {
            Error(e.what(), out);
            allPassed = false;
        } catch (const EConvertError& e) {
            Error(e.what(), out);
            allPassed = false;
        }
        if (lineByLine) out.Flush();
    };
    if (!statements.empty()) {
        for (const std::string& statement : statements) evaluate(statement);
    } else {
        std::string line;
        while (std::getline(FIn, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            evaluate(line);
        }
    }
    return allPassed ? 0 : kRejected;
}

void TCliApp::Error(std::string_view message, TFileDescriptorSink& out)
{
    out.Flush();
    TFileDescriptorSink err(FErr);
    WriteText(err, message);
    WriteText(err, "\n");
    err.Flush();
}
