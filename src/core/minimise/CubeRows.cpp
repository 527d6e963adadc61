#include "minimise/CubeRows.h"

namespace {

// Bit b of a word is row-index bit k set, for the six row bits inside a word.
constexpr std::uint64_t kInWord[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

struct TCubeSpan {
    std::uint64_t WordMask;   // the cube's bits within each of its words
    std::uint64_t FixedWord;  // word-index bits the cube fixes, at their values
    std::uint64_t FreeWord;   // word-index bits it leaves free
};

TCubeSpan SpanOf(int n, const TCube& cube)
{
    std::uint64_t care = 0, value = 0;
    for (std::uint32_t m = cube.Mask; m; m &= m - 1) {
        const int j = __builtin_ctz(m);
        care |= std::uint64_t{1} << (n - 1 - j);
        if ((cube.Positive >> j) & 1) value |= std::uint64_t{1} << (n - 1 - j);
    }
    TCubeSpan span;
    span.WordMask = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    for (int k = 0; k < 6 && k < n; ++k)
        if ((care >> k) & 1) span.WordMask &= ((value >> k) & 1) ? kInWord[k] : ~kInWord[k];
    const std::uint64_t words = n <= 6 ? 1 : std::uint64_t{1} << (n - 6);
    span.FixedWord = value >> 6;
    span.FreeWord = ~(care >> 6) & (words - 1);
    return span;
}

// Calls visit(word index) for each word the cube spans until it returns false.
template <typename TVisit>
bool EveryWord(const TCubeSpan& span, TVisit visit)
{
    std::uint64_t sub = 0;
    do {
        if (!visit(span.FixedWord | sub)) return false;
        sub = (sub - span.FreeWord) & span.FreeWord;
    } while (sub);
    return true;
}

}  // namespace

bool CubeInside(const std::vector<std::uint64_t>& words, int n, const TCube& cube)
{
    const TCubeSpan span = SpanOf(n, cube);
    return EveryWord(span, [&](std::uint64_t w) { return (words[w] & span.WordMask) == span.WordMask; });
}

void PaintCube(std::vector<std::uint64_t>& words, int n, const TCube& cube)
{
    const TCubeSpan span = SpanOf(n, cube);
    EveryWord(span, [&](std::uint64_t w) {
        words[w] |= span.WordMask;
        return true;
    });
}

TCubeWords CubeWords(int n, const TCube& cube)
{
    const TCubeSpan span = SpanOf(n, cube);
    return TCubeWords{span.WordMask, span.FixedWord, span.FreeWord};
}

void ForEachCubeWord(int n, const TCube& cube, const std::function<void(std::uint64_t, std::uint64_t)>& visit)
{
    ForEachCubeWord(CubeWords(n, cube), [&](std::uint64_t w, std::uint64_t bits) {
        visit(w, bits);
        return true;
    });
}

std::uint64_t CubeFirstRow(int n, const TCube& cube)
{
    std::uint64_t row = 0;
    for (std::uint32_t m = cube.Positive; m; m &= m - 1) row |= std::uint64_t{1} << (n - 1 - __builtin_ctz(m));
    return row;
}

TCube RowCube(int n, std::uint64_t row)
{
    TCube cube;
    cube.Mask = n >= 32 ? ~0u : (1u << n) - 1;
    for (int j = 0; j < n; ++j)
        if ((row >> (n - 1 - j)) & 1) cube.Positive |= 1u << j;
    return cube;
}
