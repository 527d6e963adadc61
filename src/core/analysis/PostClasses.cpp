#include "PostClasses.h"

#include <vector>

#include "BitPatterns.h"
#include "TruthTable.h"
#include "Zhegalkin.h"

const char* const PostClassNames[kPostClassCount] = {"T0", "T1", "S", "M", "L"};

namespace {

using namespace BitPatterns;

// f(ᾱ) = bit 2^n-1-α, so the complement's values are the column reversed;
// any α with f(α) = f(ᾱ) pairs with ᾱ, and the smaller of them is in the first half.
bool FindSelfDualFault(const std::vector<std::uint64_t>& w, int n, std::uint64_t& row)
{
    if (n < 6) {
        const unsigned rows = 1u << n;
        const std::uint64_t reversed = ReverseWord(w[0]) >> (64 - rows);
        const std::uint64_t same = ~(w[0] ^ reversed) & UsedBits(n);
        if (same == 0) return false;
        row = __builtin_ctzll(same);
        return true;
    }
    const std::size_t count = w.size();
    for (std::size_t i = 0; i < count / 2 + (count == 1); ++i) {
        const std::uint64_t same = ~(w[i] ^ ReverseWord(w[count - 1 - i]));
        if (same != 0) {
            row = 64 * std::uint64_t(i) + __builtin_ctzll(same);
            return true;
        }
    }
    return false;
}

bool FindMonotoneFault(const std::vector<std::uint64_t>& w, int n, std::uint64_t& low, std::uint64_t& high)
{
    const int inWord = n < 6 ? n : 6;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::uint64_t x = w[i];
        if (x == 0) continue;
        // Row bit b, highest first: the lower letter wins a tie.
        std::uint64_t faults[26] = {};
        std::uint64_t any = 0;
        for (int b = n - 1; b >= 6; --b) {
            const std::size_t partner = std::size_t{1} << (b - 6);
            if (i & partner) continue;
            faults[b] = x & ~w[i | partner];
            any |= faults[b];
        }
        for (int b = inWord - 1; b >= 0; --b) {
            faults[b] = x & ~(x >> (1u << b)) & kLowHalf[b];
            any |= faults[b];
        }
        if (any == 0) continue;
        const int p = __builtin_ctzll(any);
        for (int b = n - 1; b >= 0; --b) {
            if ((faults[b] >> p) & 1) {
                low = 64 * std::uint64_t(i) + p;
                high = low | (std::uint64_t{1} << b);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TPostMembership PostMembership(const TTruthTable& table, const TZhegalkinPolynomial& polynomial)
{
    TPostMembership m;
    const std::vector<std::uint64_t>& w = table.ResultWords();
    const int n = table.VariableCount();
    const std::uint64_t last = (std::uint64_t{1} << n) - 1;
    m.In[pcT0] = !(w[0] & 1);
    m.In[pcT1] = table.Value(n, last + 1);
    m.In[pcS] = !FindSelfDualFault(w, n, m.SelfDualRow);
    m.In[pcM] = !FindMonotoneFault(w, n, m.MonotoneLow, m.MonotoneHigh);
    m.In[pcL] = !polynomial.FirstNonlinear(m.NonlinearMonomial);
    return m;
}
