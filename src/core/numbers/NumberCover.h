// Why a finite range of each variable stands for all of its values: every
// atom either repeats with a period or stops changing past a threshold, so
// past the thresholds the whole statement repeats with the least common
// multiple of the periods. Where no such argument holds, the statement is
// refused at the atom that defeats it, rather than checked over a guess.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numbers/NumberStatement.h"

// Beyond every value the exam uses; an end that is not there.
constexpr std::int64_t kNoEnd = std::int64_t(1) << 62;

// The values a variable takes: From..To, either end possibly ±kNoEnd.
struct TNumberRange {
    std::int64_t From = 1, To = kNoEnd;
};

struct TVariableCover {
    std::int64_t Start = 0, End = 0;  // the values checked, within the range
    // Below Start the values repeat those from Start with LowPeriod, above End
    // those up to End with HighPeriod (where the range goes on).
    std::int64_t LowPeriod = 1, HighPeriod = 1;
    std::string Why;                  // Russian, one sentence
};

struct TNumberCover {
    std::vector<TVariableCover> Variables;
    std::uint64_t Points = 0;  // the product of the ranges' sizes
};

// At most this many points are checked; past it the statement is refused.
constexpr std::uint64_t kMaxCoverPoints = 20000000;

// ranges: one per statement variable; unknown: the value of the number A.
// Throws ENumberError when no argument covers a variable, and when capped
// and the cover holds more than kMaxCoverPoints points.
TNumberCover CoverStatement(const TNumberStatement& statement, const std::vector<TNumberRange>& ranges,
                            std::int64_t unknown, bool capped = true);

// «натуральные x», «целые неотрицательные x», «целые x от 5 до 9»; oblique:
// «натуральных x», as after «при всех» and «среди».
std::string RangeWords(const TNumberRange& range, const std::string& name, bool oblique);

// Integer arithmetic that refuses past kNoEnd instead of wrapping.
std::int64_t Lcm(std::int64_t a, std::int64_t b);
