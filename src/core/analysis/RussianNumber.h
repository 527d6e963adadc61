// A count before a noun, as Russian agrees them: 1 литерал, 22 литерала,
// 25 литералов, 11 литералов, 101 литерал; and after a preposition, where the
// noun takes the preposition's case: на 1 наборе, на 21 наборе, на 2 наборах.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The cases a count stands in. After 1 (21, 101, but not 11) an oblique case
// takes its singular, after any other count its plural.
enum class TRussianCase : std::uint8_t {
    Nominative,     // «их 2 набора»
    Genitive,       // «из 2 наборов», «больше 5 наборов»
    Dative,         // «к 2 наборам»
    Instrumental,   // «с 2 прочерками»
    Prepositional,  // «на 2 наборах»
};

// The noun's nominative forms after 1, after 2–4 and after 5–20 (the
// nominative singular, the genitive singular, the genitive plural), then the
// singular and the plural of each oblique case.
struct TRussianNoun {
    std::string_view One, Few, Many;
    std::string_view GenitiveOne, GenitiveMany;
    std::string_view DativeOne, DativeMany;
    std::string_view InstrumentalOne, InstrumentalMany;
    std::string_view PrepositionalOne, PrepositionalMany;
};

// The form that stands after count.
std::string_view NounForm(std::uint64_t count, const TRussianNoun& noun,
                          TRussianCase grammaticalCase = TRussianCase::Nominative);

// "22 литерала"; with a case, "(на) 22 наборах".
std::string CountOf(std::uint64_t count, const TRussianNoun& noun,
                    TRussianCase grammaticalCase = TRussianCase::Nominative);

// The nouns the program counts.
namespace RussianNouns {
inline constexpr TRussianNoun Literal{"литерал", "литерала", "литералов", "литерала", "литералов",
                                      "литералу", "литералам", "литералом", "литералами", "литерале", "литералах"};
inline constexpr TRussianNoun Conjunction{"конъюнкция", "конъюнкции", "конъюнкций", "конъюнкции", "конъюнкций",
                                          "конъюнкции", "конъюнкциям", "конъюнкцией", "конъюнкциями",
                                          "конъюнкции", "конъюнкциях"};
inline constexpr TRussianNoun Disjunction{"дизъюнкция", "дизъюнкции", "дизъюнкций", "дизъюнкции", "дизъюнкций",
                                          "дизъюнкции", "дизъюнкциям", "дизъюнкцией", "дизъюнкциями",
                                          "дизъюнкции", "дизъюнкциях"};
inline constexpr TRussianNoun Monomial{"одночлен", "одночлена", "одночленов", "одночлена", "одночленов",
                                       "одночлену", "одночленам", "одночленом", "одночленами", "одночлене",
                                       "одночленах"};
inline constexpr TRussianNoun PrimeImplicant{"простая импликанта", "простые импликанты", "простых импликант",
                                             "простой импликанты", "простых импликант",
                                             "простой импликанте", "простым импликантам",
                                             "простой импликантой", "простыми импликантами",
                                             "простой импликанте", "простых импликантах"};
inline constexpr TRussianNoun PrimeImplicate{"простая имплицента", "простые имплиценты", "простых имплицент",
                                             "простой имплиценты", "простых имплицент",
                                             "простой имплиценте", "простым имплицентам",
                                             "простой имплицентой", "простыми имплицентами",
                                             "простой имплиценте", "простых имплицентах"};
inline constexpr TRussianNoun Row{"набор", "набора", "наборов", "набора", "наборов",
                                  "набору", "наборам", "набором", "наборами", "наборе", "наборах"};
inline constexpr TRussianNoun Variable{"переменная", "переменные", "переменных", "переменной", "переменных",
                                       "переменной", "переменным", "переменной", "переменными", "переменной",
                                       "переменных"};
inline constexpr TRussianNoun Second{"секунда", "секунды", "секунд", "секунды", "секунд",
                                     "секунде", "секундам", "секундой", "секундами", "секунде", "секундах"};
inline constexpr TRussianNoun Solution{"решение", "решения", "решений", "решения", "решений",
                                       "решению", "решениям", "решением", "решениями", "решении", "решениях"};
inline constexpr TRussianNoun Step{"шаг", "шага", "шагов", "шага", "шагов",
                                   "шагу", "шагам", "шагом", "шагами", "шаге", "шагах"};
inline constexpr TRussianNoun Element{"элемент", "элемента", "элементов", "элемента", "элементов",
                                      "элементу", "элементам", "элементом", "элементами", "элементе", "элементах"};
// A term of a DNF or a CNF in the working (член формы).
inline constexpr TRussianNoun Term{"член", "члена", "членов", "члена", "членов",
                                   "члену", "членам", "членом", "членами", "члене", "членах"};
inline constexpr TRussianNoun Function{"функция", "функции", "функций", "функции", "функций",
                                       "функции", "функциям", "функцией", "функциями", "функции", "функциях"};
inline constexpr TRussianNoun Digit{"цифра", "цифры", "цифр", "цифры", "цифр",
                                    "цифре", "цифрам", "цифрой", "цифрами", "цифре", "цифрах"};
inline constexpr TRussianNoun Dash{"прочерк", "прочерка", "прочерков", "прочерка", "прочерков",
                                   "прочерку", "прочеркам", "прочерком", "прочерками", "прочерке", "прочерках"};
inline constexpr TRussianNoun Value{"значение", "значения", "значений", "значения", "значений",
                                    "значению", "значениям", "значением", "значениями", "значении", "значениях"};
inline constexpr TRussianNoun Basis{"базис", "базиса", "базисов", "базиса", "базисов",
                                    "базису", "базисам", "базисом", "базисами", "базисе", "базисах"};
inline constexpr TRussianNoun Form{"форма", "формы", "форм", "формы", "форм",
                                   "форме", "формам", "формой", "формами", "форме", "формах"};
inline constexpr TRussianNoun Cell{"клетка", "клетки", "клеток", "клетки", "клеток",
                                   "клетке", "клеткам", "клеткой", "клетками", "клетке", "клетках"};
inline constexpr TRussianNoun Premise{"посылка", "посылки", "посылок", "посылки", "посылок",
                                      "посылке", "посылкам", "посылкой", "посылками", "посылке", "посылках"};
inline constexpr TRussianNoun Clause{"дизъюнкт", "дизъюнкта", "дизъюнктов", "дизъюнкта", "дизъюнктов",
                                     "дизъюнкту", "дизъюнктам", "дизъюнктом", "дизъюнктами", "дизъюнкте",
                                     "дизъюнктах"};
inline constexpr TRussianNoun Resolvent{"резольвента", "резольвенты", "резольвент", "резольвенты", "резольвент",
                                        "резольвенте", "резольвентам", "резольвентой", "резольвентами",
                                        "резольвенте", "резольвентах"};
inline constexpr TRussianNoun Operation{"операция", "операции", "операций", "операции", "операций",
                                        "операции", "операциям", "операцией", "операциями", "операции",
                                        "операциях"};
inline constexpr TRussianNoun Occurrence{"вхождение", "вхождения", "вхождений", "вхождения", "вхождений",
                                         "вхождению", "вхождениям", "вхождением", "вхождениями", "вхождении",
                                         "вхождениях"};
}  // namespace RussianNouns
