#include "analysis/Equivalence.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "analysis/BitPatterns.h"
#include "table/BitSliceEvaluator.h"
#include "table/TruthTable.h"

namespace {

class TComparison {
public:
    // Words a[0, count), b[0, count) are words offset… of both columns.
    void Add(const std::uint64_t* a, const std::uint64_t* b, std::size_t count, std::size_t offset);
    TEquivalence Result()
    {
        E.Equivalent = !Found;
        E.FirstImpliesSecond = OnlyFirst == 0;
        E.SecondImpliesFirst = OnlySecond == 0;
        return E;
    }

private:
    TEquivalence E;
    bool Found = false;
    std::uint64_t OnlyFirst = 0, OnlySecond = 0;
};

void TComparison::Add(const std::uint64_t* a, const std::uint64_t* b, std::size_t count, std::size_t offset)
{
    TEquivalence& e = E;
    bool& found = Found;
    std::uint64_t& onlyFirst = OnlyFirst;
    std::uint64_t& onlySecond = OnlySecond;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t differ = a[i] ^ b[i];
        onlyFirst |= a[i] & ~b[i];
        onlySecond |= b[i] & ~a[i];
        if (differ == 0) continue;
        e.DifferingRows += __builtin_popcountll(differ);
        if (!found) {
            found = true;
            const int p = __builtin_ctzll(differ);
            e.FirstDifference = 64 * std::uint64_t(offset + i) + p;
            e.FirstValue = (a[i] >> p) & 1;
            e.SecondValue = (b[i] >> p) & 1;
        }
    }
}

}  // namespace

TEquivalence CompareFunctions(const TTruthTable& first, const TTruthTable& second)
{
    if (first.VariableLetters() != second.VariableLetters())
        throw std::invalid_argument("functions compared over different variables");
    TComparison comparison;
    comparison.Add(first.ResultWords().data(), second.ResultWords().data(), first.ResultWords().size(), 0);
    return comparison.Result();
}

TEquivalence CompareCode(const TBitwiseProgram& first, const TBitwiseProgram& second, std::string_view letters)
{
    const TBitSliceEvaluator a(first, letters), b(second, letters);
    const std::size_t words = a.WordCount();
    // Granules are powers of two, so the larger is a multiple of both.
    const std::size_t chunk = std::min(words, std::max({a.Granule(), b.Granule(), std::size_t{4096}}));
    std::vector<std::uint64_t> x(chunk), y(chunk);
    const std::uint64_t used = BitPatterns::UsedBits(static_cast<int>(letters.size()));
    TComparison comparison;
    for (std::size_t first = 0; first < words; first += chunk) {
        const std::size_t count = std::min(chunk, words - first);
        a.RunRange(x.data(), first, count);
        b.RunRange(y.data(), first, count);
        if (words == 1) x[0] &= used, y[0] &= used;
        comparison.Add(x.data(), y.data(), count, first);
    }
    return comparison.Result();
}

TCommonComparison CompareOverCommonVariables(const TTruthTable& first, const TTruthTable& second)
{
    TCommonComparison comparison;
    comparison.Variables = CommonVariables(first, second);
    const TCommonVariables& common = comparison.Variables;
    // A table already over the common letters is compared as it is, not copied.
    const auto same = [&](const TTruthTable& table) {
        return common.ByLetters && table.VariableLetters() == common.Letters;
    };
    const std::optional<TTruthTable> a = same(first) ? std::nullopt : std::optional(OverCommonVariables(first, common));
    const std::optional<TTruthTable> b = same(second) ? std::nullopt : std::optional(OverCommonVariables(second, common));
    comparison.Result = CompareFunctions(a ? *a : first, b ? *b : second);
    return comparison;
}
