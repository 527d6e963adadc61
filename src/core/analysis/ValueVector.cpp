#include "ValueVector.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TableTextWriter.h"

bool IsValueVector(std::string_view input)
{
    return !input.empty() && std::all_of(input.begin(), input.end(), [](char c) { return c == '0' || c == '1'; });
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
        for (std::size_t i = first; i < last; ++i) word |= std::uint64_t(digits[i] - '0') << (i - first);
        words[w] = word;
    }
    std::string letters;
    for (int j = 0; j < k; ++j) letters += static_cast<char>('A' + j);
    return TTruthTable("F", std::move(letters), glyphs, std::move(words));
}

void WriteValueVector(const TTruthTable& table, TByteSink& sink)
{
    const std::uint64_t rows = table.RowCount() - 1;
    const std::vector<std::uint64_t>& words = table.ResultWords();
    char buffer[64 * 1024];
    std::size_t used = 0;
    for (std::uint64_t w = 0; w < words.size(); ++w) {
        const std::uint64_t word = words[w];
        const unsigned bits = rows < 64 ? static_cast<unsigned>(rows) : 64;
        for (unsigned b = 0; b < bits; ++b) buffer[used + b] = static_cast<char>('0' + ((word >> b) & 1));
        used += bits;
        if (used + 64 > sizeof buffer) {
            sink.Write(buffer, used);
            used = 0;
        }
    }
    if (used) sink.Write(buffer, used);
}
