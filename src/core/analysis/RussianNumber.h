// A count before a noun, as Russian agrees them: 1 литерал, 22 литерала,
// 25 литералов, 11 литералов, 101 литерал.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The noun's forms after 1, after 2–4 and after 5–20 (the nominative
// singular, the genitive singular, the genitive plural).
struct TRussianNoun {
    std::string_view One, Few, Many;
};

// The form that stands after count.
std::string_view NounForm(std::uint64_t count, const TRussianNoun& noun);

// "22 литерала".
std::string CountOf(std::uint64_t count, const TRussianNoun& noun);

// The nouns the program counts.
namespace RussianNouns {
inline constexpr TRussianNoun Literal{"литерал", "литерала", "литералов"};
inline constexpr TRussianNoun Conjunction{"конъюнкция", "конъюнкции", "конъюнкций"};
inline constexpr TRussianNoun Disjunction{"дизъюнкция", "дизъюнкции", "дизъюнкций"};
inline constexpr TRussianNoun Monomial{"одночлен", "одночлена", "одночленов"};
inline constexpr TRussianNoun PrimeImplicant{"простая импликанта", "простые импликанты", "простых импликант"};
inline constexpr TRussianNoun Row{"набор", "набора", "наборов"};
inline constexpr TRussianNoun Variable{"переменная", "переменные", "переменных"};
inline constexpr TRussianNoun Second{"секунда", "секунды", "секунд"};
inline constexpr TRussianNoun Solution{"решение", "решения", "решений"};
}  // namespace RussianNouns
