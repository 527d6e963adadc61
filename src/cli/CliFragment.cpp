#include "CliFragment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "CliInput.h"
#include "CliOptions.h"
#include "CliSyntax.h"
#include "school/FragmentMatcher.h"
#include "table/ByteSink.h"

namespace {

constexpr int kRejected = 1;
constexpr int kSeveral = 3;
constexpr int kNone = 4;

void Put(TByteSink& out, std::string_view text) { out.Write(text.data(), text.size()); }

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + "\"";
}

std::string FillingsJson(const std::vector<TFragmentAnswer>& answers)
{
    std::string json = "{\"answers\":[";
    for (std::size_t a = 0; a < answers.size(); ++a) {
        json += (a ? ",{\"word\":" : "{\"word\":") + JsonString(answers[a].Word) + ",\"filling\":[";
        for (std::size_t r = 0; r < answers[a].Filling.size(); ++r) {
            json += r ? ",[" : "[";
            for (std::size_t c = 0; c < answers[a].Filling[r].size(); ++c)
                json += (c ? "," : "") + std::to_string(int(answers[a].Filling[r][c]));
            json += "]";
        }
        json += "]}";
    }
    return json + "]}\n";
}

// False, with the message, when the file cannot be read.
bool ReadFile(const std::string& path, std::string& text, std::string& message)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool read = fd >= 0;
    for (char buffer[16384]; read;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0) break;
        else if (errno != EINTR) read = false;
    }
    if (!read) message = "Не удалось прочитать фрагмент из «" + path + "»: " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return read;
}

}  // namespace

int RunMatchFragment(const TCliOptions& options, int in, TByteSink& out,
                     const std::function<void(std::string_view)>& note,
                     const std::function<void(std::string_view)>& reject)
{
    const TFunctionInput input = LoadFunction(options.Operands.front(), options.Syntax, TGlyphMode::Digits);
    if (!input.Accepted) {
        reject(input.Message);
        return kRejected;
    }
    const TTruthTable& table = *input.Table;
    std::string text, message;
    if (options.FragmentPath == "-") text = ReadWholeInput(in);
    else if (!ReadFile(options.FragmentPath, text, message)) {
        reject(message);
        return kRejected;
    }
    std::vector<TFragmentAnswer> answers;
    try {
        const int k = table.VariableCount();
        // Said before anything about the fragment, whose columns follow the function.
        RequireFragmentVariables(k);
        answers = MatchFragment(table, ParseFragment(text, k), options.RowsMayRepeat);
    } catch (const EFragmentError& e) {
        reject(e.what());
        return kRejected;
    }
    if (options.Fillings) {
        Put(out, FillingsJson(answers));
    } else {
        for (const TFragmentAnswer& answer : answers) Put(out, answer.Word + "\n");
    }
    if (answers.empty()) {
        note("Ни одна расстановка не подходит: проверьте фрагмент");
        return kNone;
    }
    if (answers.size() > 1) {
        std::string words;
        for (const TFragmentAnswer& answer : answers) words += (words.empty() ? "" : ", ") + answer.Word;
        note("Подходит несколько ответов: " + words);
        return kSeveral;
    }
    return 0;
}
