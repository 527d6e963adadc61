#include "engine/ConsequenceText.h"

#include "engine/TextbookParser.h"

namespace {

[[noreturn]] void Refuse(int position, const std::string& text)
{
    throw ETextbookError("В позиции " + std::to_string(position + 1) + ": " + text, position);
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length in bytes of a sign of consequence at text[i], or 0.
std::size_t SignAt(std::string_view text, std::size_t i)
{
    for (std::string_view sign : {"⊢", "⊨", "|=", "|-", "следовательно", "Следовательно", "СЛЕДОВАТЕЛЬНО"})
        if (text.compare(i, sign.size(), sign) == 0) return sign.size();
    return 0;
}

}  // namespace

TConsequenceText SplitConsequence(std::string_view text)
{
    TConsequenceText result;
    int depth = 0, characters = 0, signAt = -1;
    // The part being read: its bytes and the separator that began it.
    std::size_t partBegin = 0;
    int partStart = 0;
    bool afterComma = false;
    auto finish = [&](std::size_t end, int at, bool conclusion, bool endComma) {
        std::string_view part = text.substr(partBegin, end - partBegin);
        int start = partStart;
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t' || part.front() == '\r' || part.front() == '\n')) {
            part.remove_prefix(1);
            ++start;
        }
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r' || part.back() == '\n'))
            part.remove_suffix(1);
        if (part.empty()) {
            if (conclusion) Refuse(at, "после знака следования нет заключения.");
            if (afterComma || endComma) Refuse(at, "пустая посылка: у запятой нет формулы.");
            return;
        }
        (conclusion ? result.Conclusion : (result.Premises.emplace_back(), result.Premises.back())) =
            TConsequencePart{std::string(part), start};
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A sign inside parentheses means nothing else, so it ends the premises there too.
        if (const std::size_t sign = SignAt(text, i)) {
            depth = 0;
            if (signAt >= 0) Refuse(characters, "второй знак следования: у рассуждения одно заключение.");
            finish(i, characters, false, false);
            signAt = characters;
            i += sign;
            for (std::size_t k = 0; k < sign; ++k) characters += !IsContinuation(text[i - sign + k]);
            partBegin = i;
            partStart = characters;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (depth == 0 && (c == ',' || c == '\n')) {
            if (signAt >= 0 && c == ',') Refuse(characters, "заключение — одна формула: запятая после знака следования лишняя.");
            if (signAt < 0) {
                finish(i, characters, false, c == ',');
                afterComma = c == ',';
                partBegin = i + 1;
                partStart = characters + 1;
            }
        }
        characters += !IsContinuation(c);
        ++i;
    }
    if (signAt < 0)
        Refuse(characters, "нет знака следования: посылки пишут через запятую, затем ⊢ (или ⊨, |=, «следовательно») "
                           "и заключение.");
    finish(text.size(), characters, true, false);
    return result;
}
