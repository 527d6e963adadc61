// The agreement of a count with its noun, against the numeral spelt out: the
// last word of the numeral («двадцать один», «сто двенадцать») decides the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/RussianNumber.h"

namespace {

// The last word of the Russian numeral of count (0..1000).
std::string LastWord(unsigned count)
{
    static const char* const units[20] = {"ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь",
                                          "восемь", "девять", "десять", "одиннадцать", "двенадцать", "тринадцать",
                                          "четырнадцать", "пятнадцать", "шестнадцать", "семнадцать",
                                          "восемнадцать", "девятнадцать"};
    static const char* const tens[10] = {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят",
                                         "семьдесят", "восемьдесят", "девяносто"};
    static const char* const hundreds[10] = {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот",
                                             "семьсот", "восемьсот", "девятьсот"};
    if (count == 1000) return "тысяча";
    if (count == 0) return units[0];
    const unsigned rest = count % 100;
    if (rest == 0) return hundreds[count / 100];
    if (rest < 20) return units[rest];
    return rest % 10 ? units[rest % 10] : tens[rest / 10];
}

struct TNamedNoun {
    const char* Name;
    const TRussianNoun& Noun;
};

const TNamedNoun kNouns[] = {
    {"Literal", RussianNouns::Literal},       {"Conjunction", RussianNouns::Conjunction},
    {"Disjunction", RussianNouns::Disjunction}, {"Monomial", RussianNouns::Monomial},
    {"PrimeImplicant", RussianNouns::PrimeImplicant}, {"PrimeImplicate", RussianNouns::PrimeImplicate},
    {"Row", RussianNouns::Row},               {"Variable", RussianNouns::Variable},
    {"Second", RussianNouns::Second},         {"Term", RussianNouns::Term},
    {"Function", RussianNouns::Function},     {"Digit", RussianNouns::Digit},
    {"Dash", RussianNouns::Dash},             {"Value", RussianNouns::Value},
    {"Basis", RussianNouns::Basis},           {"Form", RussianNouns::Form},
    {"Cell", RussianNouns::Cell},             {"Premise", RussianNouns::Premise},
    {"Clause", RussianNouns::Clause},         {"Resolvent", RussianNouns::Resolvent},
    {"Operation", RussianNouns::Operation},   {"Occurrence", RussianNouns::Occurrence},
};

}  // namespace

TEST(RussianNumber, EveryNounAgreesFrom0To1000InEveryCase)
{
    for (const TNamedNoun& named : kNouns) {
        const TRussianNoun& noun = named.Noun;
        for (unsigned count = 0; count <= 1000; ++count) {
            const std::string word = LastWord(count);
            const bool one = word == "один";
            const bool few = word == "два" || word == "три" || word == "четыре";
            const std::string_view nominative = one ? noun.One : few ? noun.Few : noun.Many;
            EXPECT_EQ(CountOf(count, noun), std::to_string(count) + " " + std::string(nominative)) << named.Name;
            const std::pair<TRussianCase, std::string_view> oblique[] = {
                {TRussianCase::Genitive, one ? noun.GenitiveOne : noun.GenitiveMany},
                {TRussianCase::Dative, one ? noun.DativeOne : noun.DativeMany},
                {TRussianCase::Instrumental, one ? noun.InstrumentalOne : noun.InstrumentalMany},
                {TRussianCase::Prepositional, one ? noun.PrepositionalOne : noun.PrepositionalMany},
            };
            for (const auto& [grammaticalCase, form] : oblique)
                EXPECT_EQ(NounForm(count, noun, grammaticalCase), form) << named.Name << " " << count;
        }
    }
}

TEST(RussianNumber, PhrasesOfTheWorking)
{
    struct TCase {
        std::string Got, Expected;
    };
    const TCase cases[] = {
        {CountOf(2, RussianNouns::Literal) + ", " + CountOf(2, RussianNouns::Term), "2 литерала, 2 члена"},
        {CountOf(2, RussianNouns::Literal) + ", " + CountOf(1, RussianNouns::Term), "2 литерала, 1 член"},
        {"на " + CountOf(1, RussianNouns::Row, TRussianCase::Prepositional), "на 1 наборе"},
        {"на " + CountOf(21, RussianNouns::Row, TRussianCase::Prepositional), "на 21 наборе"},
        {"на " + CountOf(11, RussianNouns::Row, TRussianCase::Prepositional), "на 11 наборах"},
        {"с " + CountOf(1, RussianNouns::Dash, TRussianCase::Instrumental), "с 1 прочерком"},
        {"с " + CountOf(3, RussianNouns::Dash, TRussianCase::Instrumental), "с 3 прочерками"},
        {"из " + CountOf(1, RussianNouns::Function, TRussianCase::Genitive), "из 1 функции"},
        {"из " + CountOf(4, RussianNouns::Function, TRussianCase::Genitive), "из 4 функций"},
        {"не более чем " + CountOf(21, RussianNouns::Variable, TRussianCase::Genitive), "не более чем 21 переменной"},
        {CountOf(2, RussianNouns::Variable), "2 переменные"},
        {CountOf(3, RussianNouns::PrimeImplicate), "3 простые имплиценты"},
        {CountOf(1, RussianNouns::Clause, TRussianCase::Genitive), "1 дизъюнкта"},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected);
}
