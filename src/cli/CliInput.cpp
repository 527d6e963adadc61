#include "CliInput.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "CliOptions.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// One read(2), resumed when interrupted; raises with the lines read so far.
std::size_t ReadSome(int fd, char* buffer, std::size_t size, std::uint64_t linesRead)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw ECliInputError(linesRead, errno);
    }
}

}  // namespace

ECliInputError::ECliInputError(std::uint64_t linesRead, int error)
    : std::runtime_error("Ошибка чтения стандартного ввода после строки " + std::to_string(linesRead) + ": " +
                         std::strerror(error))
{
}

TCliLineReader::TCliLineReader(int fd) : FFd(fd), FBuffer(new char[kChunk]) {}

bool TCliLineReader::Fill()
{
    // Once at the end, never read again: at a terminal that would wait for a second Ctrl+D.
    if (FAtEnd) return false;
    FBegin = 0;
    FEnd = ReadSome(FFd, FBuffer.get(), kChunk, FLines);
    FAtEnd = FEnd == 0;
    return !FAtEnd;
}

bool TCliLineReader::ReadLine(std::string& line)
{
    line.clear();
    bool any = false;
    try {
        for (;;) {
            if (FBegin == FEnd && !Fill()) {
                if (!any) return false;
                break;
            }
            any = true;
            const char* begin = FBuffer.get() + FBegin;
            const char* end = FBuffer.get() + FEnd;
            const char* lf = std::find(begin, end, '\n');
            line.append(begin, lf);
            FBegin = static_cast<std::size_t>(lf - FBuffer.get());
            if (lf != end) {
                ++FBegin;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        std::string().swap(line);  // the memory back for the message
        throw ECliInputError(FLines, ENOMEM);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++FLines;
    return true;
}

std::string ReadWholeInput(int fd)
{
    std::string text;
    std::uint64_t lines = 0;
    try {
        char buffer[kChunk];
        while (const std::size_t got = ReadSome(fd, buffer, sizeof buffer, lines)) {
            text.append(buffer, got);
            lines += static_cast<std::uint64_t>(std::count(buffer, buffer + got, '\n'));
        }
    } catch (const std::bad_alloc&) {
        std::string().swap(text);
        throw ECliInputError(lines, ENOMEM);
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    return text;
}

void ResolveStandardInputOperands(std::vector<std::string>& operands, int fd)
{
    const auto dashes = std::count(operands.begin(), operands.end(), "-");
    if (dashes == 0) return;
    if (dashes > 1) throw ECliUsageError("standard input (-) can stand for one EXPRESSION only");
    *std::find(operands.begin(), operands.end(), "-") = ReadWholeInput(fd);
}
