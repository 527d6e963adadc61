#include "Equivalence.h"

#include <stdexcept>
#include <vector>

#include "TruthTable.h"

TEquivalence CompareFunctions(const TTruthTable& first, const TTruthTable& second)
{
    if (first.VariableLetters() != second.VariableLetters())
        throw std::invalid_argument("functions compared over different variables");
    const std::vector<std::uint64_t>& a = first.ResultWords();
    const std::vector<std::uint64_t>& b = second.ResultWords();
    TEquivalence e;
    bool found = false;
    std::uint64_t onlyFirst = 0, onlySecond = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t differ = a[i] ^ b[i];
        onlyFirst |= a[i] & ~b[i];
        onlySecond |= b[i] & ~a[i];
        if (differ == 0) continue;
        e.DifferingRows += __builtin_popcountll(differ);
        if (!found) {
            found = true;
            const int p = __builtin_ctzll(differ);
            e.FirstDifference = 64 * std::uint64_t(i) + p;
            e.FirstValue = (a[i] >> p) & 1;
            e.SecondValue = (b[i] >> p) & 1;
        }
    }
    e.Equivalent = !found;
    e.FirstImpliesSecond = onlyFirst == 0;
    e.SecondImpliesFirst = onlySecond == 0;
    return e;
}
