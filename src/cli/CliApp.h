// kestravin-cli: runs one command line against the core.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "CliOptions.h"

class TFileDescriptorSink;

class TCliApp {
public:
    // Output to the descriptors out and err; --eval without statements reads in.
    TCliApp(int out, int err, std::istream& in);

    // Returns the exit status: 0, 1 when an expression or statement was
    // rejected or the output failed, 2 for a usage error. A reader that has
    // gone away (EPIPE) ends the run quietly with 0.
    int Run(const std::vector<std::string>& args);

private:
    int RunCommand(const TCliOptions& options, TFileDescriptorSink& out);
    int Table(const TCliOptions& options, TFileDescriptorSink& out);
    int Count(const std::string& expression, TFileDescriptorSink& out);
    int Check(const std::string& expression, TFileDescriptorSink& out);
    int Eval(const std::vector<std::string>& statements, TFileDescriptorSink& out);

    // One line on standard error, after whatever standard output holds so far.
    void Error(std::string_view message, TFileDescriptorSink& out);
    // The run itself failed (output, memory): "kestravin-cli: " and what.
    void Failure(std::string_view what);

    int FOut;
    int FErr;
    std::istream& FIn;
};
