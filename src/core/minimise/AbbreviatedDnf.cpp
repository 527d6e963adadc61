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

// The primes of f ∨ d (Upper) that lie not wholly in Outside hold a defined true row.
struct TCoverRows {
    std::vector<std::uint64_t> Upper, Outside;
};

TCoverRows CoverRows(const TTruthTable& table, const std::vector<std::uint64_t>& dontCare)
{
    const std::vector<std::uint64_t>& words = table.ResultWords();
    const int n = table.VariableCount();
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    TCoverRows rows{std::vector<std::uint64_t>(words.size()), std::vector<std::uint64_t>(words.size())};
    for (std::size_t w = 0; w < words.size(); ++w) {
        rows.Upper[w] = (words[w] | dontCare[w]) & used;
        rows.Outside[w] = ~(words[w] & ~dontCare[w]) & used;
    }
    return rows;
}

}  // namespace

void WriteAbbreviatedDnf(const TTruthTable& table, TNotation notation, TByteSink& sink, const TSearchControl* control)
{
    WritePrimes(table.ResultWords(), nullptr, table, notation, sink, control);
}

void WriteAbbreviatedDnf(const TTruthTable& table, const std::vector<std::uint64_t>& dontCare, TNotation notation,
                         TByteSink& sink, const TSearchControl* control)
{
    const TCoverRows rows = CoverRows(table, dontCare);
    WritePrimes(rows.Upper, &rows.Outside, table, notation, sink, control);
}

void WriteAbbreviatedDnf(const TPartialFunction& function, TNotation notation, TByteSink& sink,
                         const TSearchControl* control)
{
    if (function.HasDontCares()) WriteAbbreviatedDnf(*function.Table, function.DontCare, notation, sink, control);
    else WriteAbbreviatedDnf(*function.Table, notation, sink, control);
}

void ForEachAbbreviatedTerm(const TPartialFunction& function, const std::function<bool(const TCube&)>& visit,
                            const TSearchControl* control)
{
    const TTruthTable& table = *function.Table;
    const int n = table.VariableCount();
    if (!function.HasDontCares()) {
        ForEachPrime(table.ResultWords(), n, -1, visit, control);
        return;
    }
    const TCoverRows rows = CoverRows(table, function.DontCare);
    ForEachPrime(
        rows.Upper, n, -1, [&](const TCube& prime) { return CubeInside(rows.Outside, n, prime) || visit(prime); },
        control);
}
