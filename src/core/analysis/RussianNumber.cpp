#include "analysis/RussianNumber.h"

std::string_view NounForm(std::uint64_t count, const TRussianNoun& noun, TRussianCase grammaticalCase)
{
    const std::uint64_t lastTwo = count % 100;
    const bool teen = lastTwo >= 11 && lastTwo <= 14;
    const bool one = !teen && count % 10 == 1;
    switch (grammaticalCase) {
    case TRussianCase::Nominative: break;
    case TRussianCase::Genitive: return one ? noun.GenitiveOne : noun.GenitiveMany;
    case TRussianCase::Dative: return one ? noun.DativeOne : noun.DativeMany;
    case TRussianCase::Instrumental: return one ? noun.InstrumentalOne : noun.InstrumentalMany;
    case TRussianCase::Prepositional: return one ? noun.PrepositionalOne : noun.PrepositionalMany;
    }
    if (teen) return noun.Many;
    switch (count % 10) {
    case 1: return noun.One;
    case 2:
    case 3:
    case 4: return noun.Few;
    default: return noun.Many;
    }
}

std::string CountOf(std::uint64_t count, const TRussianNoun& noun, TRussianCase grammaticalCase)
{
    std::string text = std::to_string(count);
    text += ' ';
    text += NounForm(count, noun, grammaticalCase);
    return text;
}
