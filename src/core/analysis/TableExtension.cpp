#include "analysis/TableExtension.h"

#include <algorithm>
#include <stdexcept>

#include "engine/TextbookParser.h"
#include <cstdint>
#include <vector>

TTruthTable ExtendTable(const TTruthTable& table, std::string_view letters)
{
    const std::string& own = table.VariableLetters();
    if (own == letters) return table;
    const int n = static_cast<int>(letters.size());
    const int m = table.VariableCount();
    // Row bit b of the wide table is the own table's bit source[b], or none.
    int source[26];
    for (int b = 0; b < n; ++b) {
        const char letter = letters[n - 1 - b];
        const std::size_t j = own.find(letter);
        source[b] = j == std::string::npos ? -1 : m - 1 - static_cast<int>(j);
    }
    auto gather = [&](std::uint64_t bits, int from, int to) {
        std::uint64_t index = 0;
        for (int b = from; b < to; ++b)
            if (source[b] >= 0 && ((bits >> (b - from)) & 1)) index |= std::uint64_t{1} << source[b];
        return index;
    };
    const int low = std::min(n, 6);
    std::uint64_t lowIndex[64];
    for (int p = 0; p < (1 << low); ++p) lowIndex[p] = gather(p, 0, low);

    const std::vector<std::uint64_t>& from = table.ResultWords();
    std::vector<std::uint64_t> words(n <= 6 ? 1 : std::size_t{1} << (n - 6), 0);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint64_t highIndex = gather(i, 6, n);
        std::uint64_t word = 0;
        for (int p = 0; p < (1 << low); ++p) {
            const std::uint64_t r = highIndex | lowIndex[p];
            word |= ((from[r / 64] >> (r % 64)) & 1) << p;
        }
        words[i] = word;
    }
    return TTruthTable(table.Expression(), std::string(letters), table.GlyphMode(), std::move(words));
}

namespace {

bool SameName(const std::string& a, const std::string& b) { return !NaturalLess(a, b) && !NaturalLess(b, a); }

}  // namespace

TCommonVariables CommonVariables(const TTruthTable& a, const TTruthTable& b) { return CommonVariables({&a, &b}); }

TCommonVariables CommonVariables(const std::vector<const TTruthTable*>& tables)
{
    TCommonVariables common;
    if (std::all_of(tables.begin(), tables.end(), [](const TTruthTable* t) { return t->NamedByLetters(); })) {
        common.ByLetters = true;
        for (const TTruthTable* table : tables) common.Letters = LetterUnion(common.Letters, table->VariableLetters());
        for (char letter : common.Letters) common.Names.emplace_back(1, letter);
        return common;
    }
    for (const TTruthTable* table : tables)
        for (const std::string& name : table->VariableNames())
            if (std::none_of(common.Names.begin(), common.Names.end(),
                             [&](const std::string& known) { return SameName(known, name); }))
                common.Names.push_back(name);
    std::stable_sort(common.Names.begin(), common.Names.end(), NaturalLess);
    if (common.Names.size() > 26) throw std::length_error("more than 26 variables in the functions together");
    for (std::size_t j = 0; j < common.Names.size(); ++j) common.Letters += static_cast<char>('A' + j);
    return common;
}

TTruthTable OverCommonVariables(const TTruthTable& table, const TCommonVariables& common)
{
    if (common.ByLetters) return ExtendTable(table, common.Letters);
    std::string letters;
    for (const std::string& name : table.VariableNames())
        for (std::size_t j = 0; j < common.Names.size(); ++j)
            if (SameName(common.Names[j], name)) letters += common.Letters[j];
    const TTruthTable relabelled(table.Expression(), letters, table.GlyphMode(), table.ResultWords());
    TTruthTable wide = ExtendTable(relabelled, common.Letters);
    return TTruthTable(wide.Expression(), wide.VariableLetters(), common.Names, wide.GlyphMode(), wide.ResultWords());
}

std::string LetterUnion(std::string_view a, std::string_view b)
{
    bool seen[26] = {};
    for (char c : a) seen[c - 'A'] = true;
    for (char c : b) seen[c - 'A'] = true;
    std::string letters;
    for (int k = 0; k < 26; ++k)
        if (seen[k]) letters += static_cast<char>('A' + k);
    return letters;
}
