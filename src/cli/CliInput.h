// Standard input of kestravin-cli. It is read with read(2) rather than a
// stream, so that a failed read is seen, with the system's reason, instead of
// looking like the end of the input.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A read of standard input that failed (the system's error, or no memory for
// the text read so far).
class ECliInputError : public std::runtime_error {
public:
    // Message: "Ошибка чтения стандартного ввода после строки N: " and the
    // system's text for error; N counts the lines read whole before the failure.
    ECliInputError(std::uint64_t linesRead, int error);
};

// The statements of --eval, one per line.
class TCliLineReader {
public:
    explicit TCliLineReader(int fd);
    TCliLineReader(const TCliLineReader&) = delete;
    TCliLineReader& operator=(const TCliLineReader&) = delete;

    // The next line without its LF, or CR LF; a last line without either
    // counts too. False at the end of the input. Raises ECliInputError.
    bool ReadLine(std::string& line);

private:
    bool Fill();  // false at the end of the input

    int FFd;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FBegin = 0;
    std::size_t FEnd = 0;
    std::uint64_t FLines = 0;
    bool FAtEnd = false;
};

// The whole of fd, one trailing LF or CR LF dropped. Raises ECliInputError.
std::string ReadWholeInput(int fd);

// Every operand that is "-" as a whole becomes the whole of standard input
// (fd), read as ReadWholeInput reads it. For the operands that stand for
// expressions; more than one "-" raises ECliUsageError before anything is read.
void ResolveStandardInputOperands(std::vector<std::string>& operands, int fd);
