#include "minimise/AbbreviatedDnf.h"

#include <vector>

#include "analysis/FormWriter.h"
#include "analysis/PartialFunction.h"
#include "minimise/CubeRows.h"
#include "minimise/PrimeImplicants.h"
#include "table/TruthTable.h"

namespace {

// Primes held at once to write them sorted.
constexpr std::size_t kHeldPrimes = std::size_t{1} << 20;

void WritePrimes(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>* outside,
                 const TTruthTable& table, TNotation notation, TByteSink& sink, const TSearchControl* control)
{
    const int n = table.VariableCount();
    TFormWriter writer(TFormKind::Dnf, notation, table.VariableNames(), sink);
    // A prime lying wholly outside the rows to cover is left out.
    const auto take = [&](const TCube& prime) {
        if (!outside || !CubeInside(*outside, n, prime)) writer.Term(prime);
    };
    std::vector<TCube> primes;
    if (CollectPrimes(words, n, kHeldPrimes, primes, control)) {
        for (const TCube& prime : primes) take(prime);
    } else {
        for (int literals = 0; literals <= n; ++literals)
            ForEachPrime(
                words, n, literals,
                [&](const TCube& prime) {
                    take(prime);
                    return true;
                },
                control);
    }
    writer.Finish();
}

}  // namespace

void WriteAbbreviatedDnf(const TTruthTable& table, TNotation notation, TByteSink& sink, const TSearchControl* control)
{
    WritePrimes(table.ResultWords(), nullptr, table, notation, sink, control);
}

void WriteAbbreviatedDnf(const TTruthTable& table, const std::vector<std::uint64_t>& dontCare, TNotation notation,
                         TByteSink& sink, const TSearchControl* control)
{
    const std::vector<std::uint64_t>& words = table.ResultWords();
    const int n = table.VariableCount();
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    std::vector<std::uint64_t> upper(words.size()), outside(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        upper[w] = (words[w] | dontCare[w]) & used;
        outside[w] = ~(words[w] & ~dontCare[w]) & used;
    }
    WritePrimes(upper, &outside, table, notation, sink, control);
}

void WriteAbbreviatedDnf(const TPartialFunction& function, TNotation notation, TByteSink& sink,
                         const TSearchControl* control)
{
    if (function.HasDontCares()) WriteAbbreviatedDnf(*function.Table, function.DontCare, notation, sink, control);
    else WriteAbbreviatedDnf(*function.Table, notation, sink, control);
}
