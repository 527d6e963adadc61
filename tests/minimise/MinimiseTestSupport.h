// Independent answers for the minimiser's tests: functions made row by row,
// implicants tested row by row, and a brute-force minimum.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/Cube.h"
#include "minimise/ExactCover.h"

using TWords = std::vector<std::uint64_t>;

std::size_t WordCount(int n);
bool RowValue(const TWords& words, std::uint64_t row);
TWords FromRows(int n, const std::function<bool(std::uint64_t)>& value);
TWords RandomFunction(int n, std::mt19937_64& random, double density = 0.5);
// The OR of count random cubes of minLiterals..maxLiterals literals; planted gets them.
TWords PlantedCubes(int n, int count, int minLiterals, int maxLiterals, std::mt19937_64& random,
                    std::vector<TCube>& planted);

// Row by row: the cube's value in a row; whether it is an implicant or a prime.
bool CubeHolds(int n, const TCube& cube, std::uint64_t row);
bool IsImplicant(const TWords& words, int n, const TCube& cube);
bool IsPrime(const TWords& words, int n, const TCube& cube);

// Every cube of n variables, 3^n of them.
std::vector<TCube> AllCubes(int n);

// The least literals * 1000 + terms of a DNF of the function, by exhaustive
// search over sets of implicants (n <= 5).
std::int64_t BruteMinimumCost(const TWords& words, int n);
std::int64_t CoverCost(const std::vector<TCube>& cover);

// "" when cover is a DNF of the function whose terms are prime and none
// redundant; otherwise what is wrong. Row by row for n <= 16, with word
// operations above.
std::string CheckPrimeIrredundant(const TWords& words, int n, const std::vector<TCube>& cover);
std::string CubeText(const TCube& cube);

// A random set cover: LeastRows + (0..RowSpread-1) rows, as many columns
// likewise, each row in a column with probability 1/OneIn, costs 1..MaxCost,
// and every row in at least one column.
struct TCoverShape {
    int LeastRows, RowSpread, LeastColumns, ColumnSpread, OneIn, MaxCost;
};
TCoverProblem RandomCoverProblem(std::mt19937& random, const TCoverShape& shape);
