#include "analysis/ValueVector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "table/ByteSink.h"

bool IsValueVector(std::string_view input)
{
    return !input.empty() && std::all_of(input.begin(), input.end(), [](char c) { return c == '0' || c == '1'; });
}

bool IsDontCareVector(std::string_view input)
{
    bool undefined = false;
    for (char c : input) {
        if (c == '-' || c == '*')
            undefined = true;
        else if (c != '0' && c != '1')
            return false;
    }
    return undefined;
}

bool ReadLooseVector(std::string_view input, std::string& digits)
{
    std::size_t i = input.find_first_not_of(" \t");
    if (i != std::string_view::npos && (input[i] == 'f' || input[i] == 'F')) {
        const std::size_t equals = input.find_first_not_of(" \t", i + 1);
        if (equals == std::string_view::npos || input[equals] != '=') return false;
        i = equals + 1;
    }
    std::string found;
    for (; i < input.size(); ++i) {
        const char c = input[i];
        if (c == '0' || c == '1') found += c;
        else if (c != ' ' && c != '\t' && c != '(' && c != ')') return false;
    }
    if (found.empty()) return false;
    digits = std::move(found);
    return true;
}

TTruthTable TableFromVector(std::string_view digits, TGlyphMode glyphs)
{
    const std::size_t size = digits.size();
    int k = 0;
    while (k < 26 && (std::size_t{1} << k) < size) ++k;
    if (size < 2 || (std::size_t{1} << k) != size)
        throw EValueVectorError("Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не " +
                                std::to_string(size) + ".");
    std::vector<std::uint64_t> words(k <= 6 ? 1 : std::size_t{1} << (k - 6), 0);
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::size_t first = w * 64, last = std::min(size, first + 64);
        std::uint64_t word = 0;
        if (last - first == 64) {
            // Eight digits at a time: one multiply gathers the low bit of each byte, the first digit lowest.
            for (int g = 0; g < 8; ++g) {
                std::uint64_t bytes;
                std::memcpy(&bytes, digits.data() + first + 8 * g, 8);
                bytes -= 0x3030303030303030ull;
                word |= ((bytes * 0x0102040810204080ull) >> 56) << (8 * g);
            }
        } else {
            for (std::size_t i = first; i < last; ++i) word |= std::uint64_t(digits[i] - '0') << (i - first);
        }
        words[w] = word;
    }
    std::string letters;
    for (int j = 0; j < k; ++j) letters += static_cast<char>('A' + j);
    return TTruthTable("F", std::move(letters), glyphs, std::move(words));
}

namespace {

// The eight digits of each byte, its lowest bit first.
struct TDigitTable {
    char Of[256][8];
    TDigitTable()
    {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k) Of[b][k] = static_cast<char>('0' + ((b >> k) & 1));
    }
};
const TDigitTable kDigits;

}  // namespace

void WriteValueVector(const TTruthTable& table, TByteSink& sink)
{
    const std::uint64_t rows = table.RowCount() - 1;
    const std::vector<std::uint64_t>& words = table.ResultWords();
    char buffer[64 * 1024];
    std::size_t used = 0;
    for (std::uint64_t w = 0; w < words.size(); ++w) {
        const std::uint64_t word = words[w];
        const unsigned bits = rows < 64 ? static_cast<unsigned>(rows) : 64;
        if (bits == 64) {
            for (int g = 0; g < 8; ++g) std::memcpy(buffer + used + 8 * g, kDigits.Of[(word >> (8 * g)) & 0xFF], 8);
        } else {
            for (unsigned b = 0; b < bits; ++b) buffer[used + b] = static_cast<char>('0' + ((word >> b) & 1));
        }
        used += bits;
        if (used + 64 > sizeof buffer) {
            sink.Write(buffer, used);
            used = 0;
        }
    }
    if (used) sink.Write(buffer, used);
}

TTruthTable TableFromDontCareVector(std::string_view digits, char undefinedAs, const std::vector<std::string>* names,
                                    std::vector<std::uint64_t>& dontCare)
{
    std::string defined(digits);
    for (char& c : defined)
        if (c == '-' || c == '*') c = undefinedAs;
    TTruthTable table = TableFromVector(defined, TGlyphMode::Digits);
    if (names && names->size() == static_cast<std::size_t>(table.VariableCount())) {
        // A textbook list's function keeps its own variables' names.
        std::vector<std::uint64_t> words = table.ResultWords();
        table = TTruthTable("f", table.VariableLetters(), *names, TGlyphMode::Digits, std::move(words));
    }
    dontCare.assign(table.ResultWords().size(), 0);
    for (std::size_t row = 0; row < digits.size(); ++row)
        if (digits[row] == '-' || digits[row] == '*') dontCare[row >> 6] |= std::uint64_t{1} << (row & 63);
    return table;
}
