#include "MinimiseTestSupport.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "minimise/CubeRows.h"

std::size_t WordCount(int n) { return n <= 6 ? 1 : std::size_t{1} << (n - 6); }

bool RowValue(const TWords& words, std::uint64_t row) { return (words[row >> 6] >> (row & 63)) & 1; }

TWords FromRows(int n, const std::function<bool(std::uint64_t)>& value)
{
    TWords words(WordCount(n), 0);
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
        if (value(row)) words[row >> 6] |= std::uint64_t{1} << (row & 63);
    return words;
}

TWords RandomFunction(int n, std::mt19937_64& random, double density)
{
    std::bernoulli_distribution bit(density);
    return FromRows(n, [&](std::uint64_t) { return bit(random); });
}

TWords PlantedCubes(int n, int count, int minLiterals, int maxLiterals, std::mt19937_64& random,
                    std::vector<TCube>& planted)
{
    TWords words(WordCount(n), 0);
    planted.clear();
    for (int i = 0; i < count; ++i) {
        std::vector<int> variables(n);
        for (int j = 0; j < n; ++j) variables[j] = j;
        std::shuffle(variables.begin(), variables.end(), random);
        const int literals = minLiterals + static_cast<int>(random() % (maxLiterals - minLiterals + 1));
        TCube cube;
        for (int k = 0; k < literals; ++k) {
            cube.Mask |= 1u << variables[k];
            if (random() & 1) cube.Positive |= 1u << variables[k];
        }
        planted.push_back(cube);
        PaintCube(words, n, cube);
    }
    return words;
}

bool CubeHolds(int n, const TCube& cube, std::uint64_t row)
{
    for (int j = 0; j < n; ++j)
        if ((cube.Mask >> j) & 1)
            if (((row >> (n - 1 - j)) & 1) != ((cube.Positive >> j) & 1)) return false;
    return true;
}

bool IsImplicant(const TWords& words, int n, const TCube& cube)
{
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
        if (CubeHolds(n, cube, row) && !RowValue(words, row)) return false;
    return true;
}

bool IsPrime(const TWords& words, int n, const TCube& cube)
{
    if (!IsImplicant(words, n, cube)) return false;
    for (int j = 0; j < n; ++j)
        if ((cube.Mask >> j) & 1)
            if (IsImplicant(words, n, TCube{cube.Mask & ~(1u << j), cube.Positive & ~(1u << j)})) return false;
    return true;
}

std::vector<TCube> AllCubes(int n)
{
    std::vector<TCube> cubes{TCube{}};
    for (int j = 0; j < n; ++j) {
        const std::size_t size = cubes.size();
        for (std::size_t i = 0; i < size; ++i) {
            cubes.push_back({cubes[i].Mask | 1u << j, cubes[i].Positive});
            cubes.push_back({cubes[i].Mask | 1u << j, cubes[i].Positive | 1u << j});
        }
    }
    return cubes;
}

std::int64_t CoverCost(const std::vector<TCube>& cover)
{
    std::int64_t cost = 0;
    for (const TCube& cube : cover) cost += cube.LiteralCount() * 1000 + 1;
    return cost;
}

std::int64_t BruteMinimumCost(const TWords& words, int n)
{
    const int rows = 1 << n;
    // Every implicant as the set of rows it covers, with its cost.
    std::vector<std::pair<std::uint32_t, std::int64_t>> implicants;
    for (const TCube& cube : AllCubes(n)) {
        if (!IsImplicant(words, n, cube)) continue;
        std::uint32_t set = 0;
        for (int row = 0; row < rows; ++row)
            if (CubeHolds(n, cube, row)) set |= 1u << row;
        if (set) implicants.push_back({set, cube.LiteralCount() * 1000 + 1});
    }
    std::uint32_t target = 0;
    for (int row = 0; row < rows; ++row)
        if (RowValue(words, row)) target |= 1u << row;
    // The cheapest set of implicants covering what is left; the lowest row
    // left must be in one of them.
    std::unordered_map<std::uint32_t, std::int64_t> memo;
    std::function<std::int64_t(std::uint32_t)> best = [&](std::uint32_t left) -> std::int64_t {
        if (left == 0) return 0;
        auto found = memo.find(left);
        if (found != memo.end()) return found->second;
        const std::uint32_t lowest = left & (~left + 1);
        std::int64_t result = std::numeric_limits<std::int64_t>::max();
        for (const auto& [set, cost] : implicants)
            if (set & lowest) result = std::min(result, cost + best(left & ~set));
        memo[left] = result;
        return result;
    };
    return best(target);
}

std::string CubeText(const TCube& cube)
{
    std::string text;
    for (int j = 0; j < 26; ++j)
        if ((cube.Mask >> j) & 1) {
            if (!text.empty()) text += '&';
            if (!((cube.Positive >> j) & 1)) text += '!';
            text += static_cast<char>('A' + j);
        }
    return text.empty() ? "1" : text;
}

std::string CheckPrimeIrredundant(const TWords& words, int n, const std::vector<TCube>& cover)
{
    TWords painted(WordCount(n), 0);
    for (const TCube& cube : cover) PaintCube(painted, n, cube);
    if (painted != words) return "not equivalent";
    for (const TCube& cube : cover) {
        if (!CubeInside(words, n, cube)) return CubeText(cube) + " is not an implicant";
        for (int j = 0; j < n; ++j)
            if ((cube.Mask >> j) & 1)
                if (CubeInside(words, n, TCube{cube.Mask & ~(1u << j), cube.Positive & ~(1u << j)}))
                    return CubeText(cube) + " is not prime";
    }
    // Some row of each term that no other term covers.
    std::vector<std::uint8_t> count;
    if (n <= 16) {
        count.assign(std::size_t{1} << n, 0);
        for (const TCube& cube : cover)
            for (std::uint64_t row = 0; row < count.size(); ++row)
                if (CubeHolds(n, cube, row) && count[row] < 2) ++count[row];
        for (const TCube& cube : cover) {
            bool own = false;
            for (std::uint64_t row = 0; row < count.size() && !own; ++row) own = CubeHolds(n, cube, row) && count[row] == 1;
            if (!own) return CubeText(cube) + " is redundant";
        }
    } else {
        for (std::size_t i = 0; i < cover.size(); ++i) {
            TWords others(WordCount(n), 0);
            for (std::size_t k = 0; k < cover.size(); ++k)
                if (k != i) PaintCube(others, n, cover[k]);
            if (CubeInside(others, n, cover[i])) return CubeText(cover[i]) + " is redundant";
        }
    }
    return "";
}

TCoverProblem RandomCoverProblem(std::mt19937& random, const TCoverShape& shape)
{
    TCoverProblem problem;
    problem.RowCount = shape.LeastRows + static_cast<int>(random() % shape.RowSpread);
    const int columns = shape.LeastColumns + static_cast<int>(random() % shape.ColumnSpread);
    for (int c = 0; c < columns; ++c) {
        std::vector<int> rows;
        for (int r = 0; r < problem.RowCount; ++r)
            if (random() % shape.OneIn == 0) rows.push_back(r);
        problem.Columns.push_back(rows);
        problem.Costs.push_back(1 + static_cast<int>(random() % shape.MaxCost));
    }
    for (int r = 0; r < problem.RowCount; ++r) problem.Columns[random() % columns].push_back(r);
    for (auto& rows : problem.Columns) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return problem;
}
