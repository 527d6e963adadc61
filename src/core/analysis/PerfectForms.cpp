#include "analysis/PerfectForms.h"

#include <cstring>
#include <immintrin.h>
#include <string>
#include <memory>
#include <vector>

#include "analysis/BitPatterns.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

namespace {

constexpr std::size_t kChunk = 32;
// Slack kept behind every padded text and in the buffer: the widest move.
constexpr std::size_t kSlack = 64;
constexpr std::size_t kBufferSize = 1 << 20;

// Copies in whole chunks: both sides keep kSlack bytes of slack, so the tail
// may be overwritten and the copy stays a few vector moves.
inline char* CopyChunks(char* to, const char* from, std::size_t size)
{
    for (std::size_t o = 0; o < size; o += kChunk) std::memcpy(to + o, from + o, kChunk);
    return to + size;
}

struct TPadded {
    std::string Text;
    std::size_t Size = 0;
    void Seal()
    {
        Size = Text.size();
        Text.resize(Size + kSlack);
    }
};

class TLiteralSpeller {
public:
    TLiteralSpeller(const TNotationGlyphs& g, const TSpelledVariables& spelled, bool clause, bool cnf, bool latex)
        : FSpelled(spelled), FJoiner(clause ? g.ClauseOr : g.ConjunctionAnd), FCnf(cnf),
          FGapBars(latex && FJoiner.empty())
    {
    }
    // Whether the literal of variable j on a row whose digit there is bit is negated.
    bool Negated(bool bit) const { return FCnf ? bit : !bit; }
    // That literal; barBefore: the literal before it in its term is negated.
    void Append(std::string& out, int j, bool bit, bool first, bool barBefore) const
    {
        if (!first) out += FJoiner;
        const bool negated = Negated(bit);
        // \overline{x_{1}}\overline{x_{2}} prints as one bar over both.
        if (!first && negated && barBefore && FGapBars) out += "\\,";
        out += negated ? FSpelled.Negated[j] : FSpelled.Plain[j];
    }
    // Whether a literal's spelling depends on the one before it.
    bool GapsBars() const { return FGapBars; }

private:
    const TSpelledVariables& FSpelled;
    std::string_view FJoiner;
    bool FCnf;
    bool FGapBars;
};

// The terms of one word's rows in bits: each the word's prefix, then the
// suffix of its row. Most prefixes and suffixes fit one 64-byte move, so
// where the CPU has them a term is two stores.
__attribute__((target("avx512f"))) inline char* Copy512(char* to, const char* from, std::size_t size)
{
    for (std::size_t o = 0; o < size; o += kSlack) _mm512_storeu_si512(to + o, _mm512_loadu_si512(from + o));
    return to + size;
}

__attribute__((target("avx512f"))) char* WriteTerms512(char* out, std::uint64_t bits, const TPadded& prefix,
                                                       const TPadded* suffix)
{
    for (; bits != 0; bits &= bits - 1) {
        const TPadded& tail = suffix[__builtin_ctzll(bits)];
        out = Copy512(out, prefix.Text.data(), prefix.Size);
        out = Copy512(out, tail.Text.data(), tail.Size);
    }
    return out;
}

char* WriteTerms(char* out, std::uint64_t bits, const TPadded& prefix, const TPadded* suffix)
{
    for (; bits != 0; bits &= bits - 1) {
        const TPadded& tail = suffix[__builtin_ctzll(bits)];
        out = CopyChunks(out, prefix.Text.data(), prefix.Size);
        out = CopyChunks(out, tail.Text.data(), tail.Size);
    }
    return out;
}

}  // namespace

// Within a word the high variables are fixed, so each term is the word's
// prefix (its separator, bracket and high literals) and one of 64 suffixes
// made once. The prefix is re-spelt from the first changed literal only.
std::uint64_t WritePerfectForm(const TTruthTable& table, TFormKind kind, TNotation notation, TByteSink& sink)
{
    const bool cnf = kind == TFormKind::Cnf;
    const TNotationGlyphs& g = NotationGlyphs(notation);
    const TSpelledVariables spelled = SpellVariables(notation, table.VariableNames());
    const int n = table.VariableCount();
    const int low = n < 6 ? n : 6;
    const int high = n - low;
    const bool bracket = cnf && n > 1;
    const TLiteralSpeller speller(g, spelled, cnf, cnf, notation == TNotation::Latex);
    const std::vector<std::uint64_t>& words = table.ResultWords();

    std::uint64_t terms = 0;
    // suffixes[b]: the low literals after a high literal negated (b = 1) or not;
    // they differ only where a bar after a bar takes a gap.
    std::vector<TPadded> suffixes[2];
    for (int b = 0; b < (speller.GapsBars() && high > 0 ? 2 : 1); ++b) {
        std::vector<TPadded>& suffix = suffixes[b];
        suffix.resize(std::size_t{1} << low);
        for (std::size_t p = 0; p < suffix.size(); ++p) {
            std::string& s = suffix[p].Text;
            bool barBefore = b == 1;
            for (int t = 0; t < low; ++t) {
                const bool bit = (p >> (low - 1 - t)) & 1;
                speller.Append(s, high + t, bit, high == 0 && t == 0, barBefore);
                barBefore = speller.Negated(bit);
            }
            if (bracket) s += ')';
            suffix[p].Seal();
        }
    }
    if (suffixes[1].empty()) suffixes[1] = suffixes[0];
    const std::vector<TPadded>* suffixInUse = &suffixes[0];

    const std::string_view separator = cnf ? g.ClauseAnd : g.DisjunctionOr;
    // prefix[0]: the first term's; prefix[1]: every later term's.
    std::string highText;
    std::vector<std::size_t> literalStart(high + 1, 0);
    auto respell = [&](std::uint64_t i, int from) {
        highText.resize(literalStart[from]);
        for (int j = from; j < high; ++j) {
            literalStart[j] = highText.size();
            speller.Append(highText, j, (i >> (high - 1 - j)) & 1, j == 0,
                           j > 0 && speller.Negated((i >> (high - j)) & 1));
        }
        if (high > 0) suffixInUse = &suffixes[speller.Negated(i & 1) ? 1 : 0];
        literalStart[high] = highText.size();
    };
    TPadded prefix[2];
    auto makePrefixes = [&]() {
        for (int later = 0; later < 2; ++later) {
            std::string& s = prefix[later].Text;
            s.clear();
            if (later) s += separator;
            if (bracket) s += '(';
            s += highText;
            prefix[later].Seal();
        }
    };

    const bool wide = __builtin_cpu_supports("avx512f");
    // Uninitialised: zeroing a megabyte would cost more than a small form's whole text.
    const std::unique_ptr<char[]> bufferMemory(new char[kBufferSize + 64 * 1024]);
    char* const bufferStart = bufferMemory.get();
    char* out = bufferStart;
    char* const limit = bufferStart + kBufferSize;
    std::uint64_t spelt = 0;
    bool haveSpelling = false;
    for (std::uint64_t i = 0; i < words.size(); ++i) {
        std::uint64_t bits = (cnf ? ~words[i] : words[i]) & BitPatterns::UsedBits(n);
        if (bits == 0) continue;
        if (!haveSpelling) {
            respell(i, 0);
            haveSpelling = true;
        } else if (i != spelt) {
            // The first variable whose digit differs is where spelling resumes.
            const int firstChanged = high - 64 + __builtin_clzll(i ^ spelt);
            respell(i, firstChanged);
        }
        spelt = i;
        makePrefixes();
        if (terms == 0) {
            const int p = __builtin_ctzll(bits);
            bits &= bits - 1;
            out = CopyChunks(out, prefix[0].Text.data(), prefix[0].Size);
            out = CopyChunks(out, (*suffixInUse)[p].Text.data(), (*suffixInUse)[p].Size);
            ++terms;
        }
        terms += __builtin_popcountll(bits);
        out = (wide ? WriteTerms512 : WriteTerms)(out, bits, prefix[1], suffixInUse->data());
        if (out >= limit) {
            sink.Write(bufferStart, out - bufferStart);
            out = bufferStart;
        }
    }
    if (terms == 0) {
        const std::string constant = ConstantText(notation, cnf, spelled.Plain.front().front());
        sink.Write(constant.data(), constant.size());
    }
    if (out != bufferStart) sink.Write(bufferStart, out - bufferStart);
    return terms;
}
