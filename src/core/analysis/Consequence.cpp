#include "analysis/Consequence.h"

#include <bitset>

TConsequence CheckConsequence(const std::vector<const TTruthTable*>& premises, const TTruthTable& conclusion,
                              std::size_t listed)
{
    TConsequence result;
    std::vector<const TTruthTable*> all = premises;
    all.push_back(&conclusion);
    result.Variables = CommonVariables(all);
    const int n = static_cast<int>(result.Variables.Letters.size());
    const std::size_t words = n <= 6 ? 1 : std::size_t{1} << (n - 6);
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    // Word by word: the rows where every premise holds, then those where the conclusion fails.
    std::vector<std::uint64_t> holds(words, used);
    for (const TTruthTable* premise : premises) {
        const TTruthTable wide = OverCommonVariables(*premise, result.Variables);
        for (std::size_t w = 0; w < words; ++w) holds[w] &= wide.ResultWords()[w];
    }
    const TTruthTable wide = OverCommonVariables(conclusion, result.Variables);
    for (std::size_t w = 0; w < words; ++w) {
        result.PremiseRows += std::bitset<64>(holds[w]).count();
        std::uint64_t bad = holds[w] & ~wide.ResultWords()[w];
        result.Counterexamples += std::bitset<64>(bad).count();
        for (; bad && result.FirstCounterexamples.size() < listed; bad &= bad - 1)
            result.FirstCounterexamples.push_back(64 * std::uint64_t(w) + __builtin_ctzll(bad));
    }
    result.Follows = result.Counterexamples == 0;
    return result;
}
