#include "analysis/FormTerms.h"

#include "analysis/Zhegalkin.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

TFormTerms PerfectFormTerms(const TTruthTable& table, TFormKind kind, std::size_t max)
{
    const bool cnf = kind == TFormKind::Cnf;
    const int n = table.VariableCount();
    const std::uint64_t rows = std::uint64_t{1} << n;
    const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
    TFormTerms terms;
    terms.Count = cnf ? rows - table.TrueCount() : table.TrueCount();
    const std::vector<std::uint64_t>& words = table.ResultWords();
    for (std::size_t w = 0; w < words.size() && terms.Cubes.size() < max; ++w) {
        // The word's rows of the form, lowest first.
        std::uint64_t bits = cnf ? ~words[w] : words[w];
        if (rows < 64) bits &= (std::uint64_t{1} << rows) - 1;
        for (; bits != 0 && terms.Cubes.size() < max; bits &= bits - 1) {
            const std::uint64_t row = w * 64 + static_cast<std::uint64_t>(__builtin_ctzll(bits));
            std::uint32_t ones = 0;
            for (int j = 0; j < n; ++j) ones |= static_cast<std::uint32_t>((row >> (n - 1 - j)) & 1) << j;
            // A clause is 0 on its row: a variable that is 1 there stands negated.
            terms.Cubes.push_back({all, cnf ? all & ~ones : ones});
        }
    }
    return terms;
}

TFormTerms PolynomialTerms(const TTruthTable& table, std::size_t max)
{
    const TZhegalkinPolynomial polynomial(table);
    TFormTerms terms;
    terms.Count = polynomial.MonomialCount();
    polynomial.ForEachMonomial([&](std::uint32_t mask) {
        if (terms.Cubes.size() < max) terms.Cubes.push_back({mask, mask});
    });
    return terms;
}

std::string TermText(TFormKind kind, TNotation notation, const std::vector<std::string>& names, const TCube& term)
{
    std::string text;
    TStringSink sink(text);
    TFormWriter writer(kind, notation, names, sink);
    writer.Term(term);
    writer.Finish();
    return text;
}
