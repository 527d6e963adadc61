#include "school/FragmentMatcher.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

#include "analysis/RussianNumber.h"
#include "table/TruthTable.h"

namespace {

using TRowSet = std::uint64_t;  // bit t: table row t (0-based), at most 2^6 of them

// Kuhn's augmenting path from fragment row r over the table rows in fits[r]
// not yet visited on this search.
using TOwners = std::array<int, 64>;  // the fragment row each table row went to, or -1

bool Augment(int r, const std::vector<TRowSet>& fits, TOwners& owner, TRowSet& visited)
{
    for (TRowSet free = fits[r] & ~visited; free; free &= free - 1) {
        const int t = __builtin_ctzll(free);
        visited |= TRowSet{1} << t;
        if (owner[t] < 0 || Augment(owner[t], fits, owner, visited)) {
            owner[t] = r;
            return true;
        }
    }
    return false;
}

// Whether rows [first, end) of fits can each take a different table row outside taken.
bool CanMatch(const std::vector<TRowSet>& fits, std::size_t first, TRowSet taken)
{
    TOwners owner;
    owner.fill(-1);
    for (std::size_t r = first; r < fits.size(); ++r) {
        TRowSet visited = taken;
        if (!Augment(static_cast<int>(r), fits, owner, visited)) return false;
    }
    return true;
}

bool IsOneCharacter(const std::string& name)
{
    if (name.empty()) return false;
    return std::count_if(name.begin(), name.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) == 1;
}

}  // namespace

void RequireFragmentVariables(int variables)
{
    if (variables > kMaxFragmentVariables)
        throw EFragmentError(0, 0, "Столбцы фрагмента подбираются для функций от 1 до " +
                                       CountOf(kMaxFragmentVariables, RussianNouns::Variable, TRussianCase::Genitive) +
                                       ", а у этой их " + std::to_string(variables) + ".");
}

std::string AnswerWord(const std::vector<std::string>& names, const std::vector<int>& variables)
{
    const bool letters = std::all_of(variables.begin(), variables.end(),
                                     [&](int v) { return IsOneCharacter(names[static_cast<std::size_t>(v)]); });
    std::string word;
    for (std::size_t c = 0; c < variables.size(); ++c) {
        if (c && !letters) word += ' ';
        word += names[static_cast<std::size_t>(variables[c])];
    }
    return word;
}

std::vector<TFragmentAnswer> MatchFragment(const TTruthTable& table, const TTableFragment& fragment,
                                           bool rowsMayRepeat, const std::vector<std::string>& names)
{
    const int k = table.VariableCount();
    RequireFragmentVariables(k);
    if (fragment.ColumnCount != k) throw std::invalid_argument("MatchFragment: column count is not the variable count");
    const std::vector<std::string>& variableNames = names.empty() ? table.VariableNames() : names;
    if (static_cast<int>(variableNames.size()) != k) throw std::invalid_argument("MatchFragment: one name per variable");

    const int rowCount = 1 << k;
    const TRowSet all = k == 6 ? ~TRowSet{0} : (TRowSet{1} << rowCount) - 1;
    const TRowSet ones = table.ResultWords().front() & all;
    // isOne[v]: the rows where variable v is 1; the first variable is the row number's high bit.
    std::vector<TRowSet> isOne(static_cast<std::size_t>(k), 0);
    for (int t = 0; t < rowCount; ++t)
        for (int v = 0; v < k; ++v)
            if ((t >> (k - 1 - v)) & 1) isOne[static_cast<std::size_t>(v)] |= TRowSet{1} << t;
    auto rowsWith = [&](TRowSet setWhereOne, TFragmentCell cell) {
        return cell == TFragmentCell::Empty ? all : cell == TFragmentCell::One ? setWhereOne : all & ~setWhereOne;
    };

    const std::size_t m = fragment.Rows.size();
    std::vector<TFragmentAnswer> answers;
    // Distinct rows cannot outnumber the table's.
    if (!rowsMayRepeat && m > static_cast<std::size_t>(rowCount)) return answers;

    std::vector<int> variables(static_cast<std::size_t>(k));
    std::iota(variables.begin(), variables.end(), 0);
    std::vector<TRowSet> fits(m);
    do {
        bool each = true;
        for (std::size_t r = 0; r < m && each; ++r) {
            const TFragmentRow& row = fragment.Rows[r];
            TRowSet fit = rowsWith(ones, row.Value);
            for (int c = 0; c < k && fit; ++c)
                fit &= rowsWith(isOne[static_cast<std::size_t>(variables[static_cast<std::size_t>(c)])],
                                row.Cells[static_cast<std::size_t>(c)]);
            fits[r] = fit;
            each = fit != 0;
        }
        if (!each || (!rowsMayRepeat && !CanMatch(fits, 0, 0))) continue;

        TFragmentAnswer answer;
        answer.Variables = variables;
        answer.Word = AnswerWord(variableNames, variables);
        // The table row whose cells, read in column order, make the binary number key.
        auto rowOfKey = [&](int key) {
            int t = 0;
            for (int c = 0; c < k; ++c)
                if ((key >> (k - 1 - c)) & 1) t |= 1 << (k - 1 - variables[static_cast<std::size_t>(c)]);
            return t;
        };
        TRowSet taken = 0;
        for (std::size_t r = 0; r < m; ++r) {
            int chosen = -1;
            for (int key = 0; key < rowCount && chosen < 0; ++key) {
                const int t = rowOfKey(key);
                const TRowSet bit = TRowSet{1} << t;
                if (!(fits[r] & bit)) continue;
                if (rowsMayRepeat) chosen = t;
                else if (!(taken & bit) && CanMatch(fits, r + 1, taken | bit)) chosen = t;
            }
            taken |= TRowSet{1} << chosen;
            std::vector<std::uint8_t> cells;
            for (int c = 0; c < k; ++c)
                cells.push_back(static_cast<std::uint8_t>((chosen >> (k - 1 - variables[static_cast<std::size_t>(c)])) & 1));
            cells.push_back(static_cast<std::uint8_t>((ones >> chosen) & 1));
            answer.Filling.push_back(std::move(cells));
        }
        answers.push_back(std::move(answer));
    } while (std::next_permutation(variables.begin(), variables.end()));
    return answers;
}
