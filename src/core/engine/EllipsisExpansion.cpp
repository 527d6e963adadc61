#include "engine/EllipsisExpansion.h"

#include <cstdint>
#include <cstdlib>

#include "engine/EngineText.h"
#include "engine/TextbookParser.h"

namespace {

// More terms than any exam writes; beyond it the text is refused, not built.
constexpr long long kMaxTerms = 100000;
constexpr int kSeparatorLevel = -1;  // ; and line breaks: between equations
constexpr int kEquationLevel = 0;    // =
constexpr int kCommaLevel = 6;       // , of a prefix's list

[[noreturn]] void Refuse(int position, const std::string& text)
{
    throw ETextbookError("В позиции " + std::to_string(position + 1) + ": " + text, position);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0xA0; }
bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r'; }
bool IsSeparator(char32_t c) { return c == ';' || IsLineBreak(c); }
bool IsLatin(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool IsMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

struct TOperatorToken {
    int Length = 0;  // 0: none
    int Level = 0;   // binding, loosest first, as the notation's
    int Kind = 0;    // which operator: the same kind on both sides of a «…»
};

class TExpander {
public:
    explicit TExpander(std::string_view text) : FText(text)
    {
        std::size_t length = 1;
        for (std::size_t at = 0; at < text.size(); at += length) {
            FCodes.push_back(DecodeAt(text, at, length));
            FBytes.push_back(at);
        }
        FBytes.push_back(text.size());
    }

    TEllipsisExpansion Run();

private:
    struct TIndex {
        long long Value;
        int Start, Length;
        bool Subscript;
    };
    struct TTerm {
        int Start = 0, End = 0;  // characters, blanks trimmed
        std::u32string Skeleton;
        std::vector<TIndex> Indices;
    };

    int Size() const { return static_cast<int>(FCodes.size()); }
    char32_t At(int i) const { return i >= 0 && i < Size() ? FCodes[i] : 0; }
    // The length of the «…» or "..." at i, or 0.
    int EllipsisAt(int i) const
    {
        if (At(i) == 0x2026) return 1;
        return At(i) == '.' && At(i + 1) == '.' && At(i + 2) == '.' ? 3 : 0;
    }
    TOperatorToken OperatorAt(int i) const;
    TOperatorToken OperatorEndingAt(int end) const;  // a token whose last character is end - 1
    int SkipSpacesBack(int i) const
    {
        while (i > 0 && IsSpace(At(i - 1))) --i;
        return i;
    }
    int SkipSpaces(int i) const
    {
        while (i < Size() && IsSpace(At(i))) ++i;
        return i;
    }
    TTerm TermBefore(int end, int level) const;
    TTerm TermAfter(int start, int level) const;
    void Analyse(TTerm& term) const;
    std::u32string Text(int start, int end) const { return std::u32string(FCodes.begin() + start, FCodes.begin() + end); }
    std::string Utf8(int start, int end) const
    {
        return std::string(FText.substr(FBytes[start], FBytes[end] - FBytes[start]));
    }
    std::string Generated(const TTerm& first, const std::vector<long long>& steps, long long t, int at) const;
    void Copy(int start, int end)
    {
        FOut.Text.append(Utf8(start, end));
        for (int i = start; i < end; ++i) FOut.Origin.push_back(i);
    }
    void Put(const std::string& utf8, int origin)
    {
        FOut.Text += utf8;
        for (std::size_t k = 0; k < utf8.size(); ++k)
            if ((static_cast<unsigned char>(utf8[k]) & 0xC0) != 0x80) FOut.Origin.push_back(origin);
    }

    std::string_view FText;
    std::vector<char32_t> FCodes;
    std::vector<std::size_t> FBytes;
    TEllipsisExpansion FOut;
};

TOperatorToken TExpander::OperatorAt(int i) const
{
    const char32_t c = At(i);
    switch (c) {
    case 0x2227: case '&': case 0x00B7: case 0x22C5: case 0x2219: case '*': return {1, 4, 1};
    case 0x2228: case '+': return {1, 3, 2};
    case 0x2295: case '^': return {1, 3, 3};
    case 0x2192: case 0x21D2: case 0x2283: return {1, 2, 4};
    case 0x2261: case 0x2194: case 0x21D4: case '~': case 0x223C: return {1, 1, 5};
    case 0x2191: return {1, 5, 6};
    case 0x2193: return {1, 5, 7};
    case ',': return {1, kCommaLevel, 8};
    case '-': return At(i + 1) == '>' ? TOperatorToken{2, 2, 4} : TOperatorToken{};
    case '<':
        return (At(i + 1) == '-' || At(i + 1) == '=') && At(i + 2) == '>' ? TOperatorToken{3, 1, 5} : TOperatorToken{};
    case '=':
        if (At(i + 1) == '>') return {2, 2, 4};
        if (At(i - 1) == '<') return {};
        return {1, kEquationLevel, 9};
    default: break;
    }
    // The exam's words И, ИЛИ, any case, standing alone.
    if (IsCyrillic(c) && !IsCyrillic(At(i - 1))) {
        int end = i;
        std::u32string word;
        while (IsCyrillic(At(end))) {
            char32_t l = At(end++);
            if (l >= 0x0430 && l <= 0x044F) l -= 0x20;
            word += l;
        }
        if (word == U"И") return {end - i, 4, 1};
        if (word == U"ИЛИ") return {end - i, 3, 2};
    }
    return {};
}

TOperatorToken TExpander::OperatorEndingAt(int end) const
{
    int start = end - 1;
    while (start > 0 && IsCyrillic(At(start - 1)) && IsCyrillic(At(end - 1))) --start;
    for (int from : {start, end - 3, end - 2, end - 1}) {
        if (from < 0) continue;
        const TOperatorToken token = OperatorAt(from);
        if (token.Length && from + token.Length == end) return token;
    }
    return {};
}

TExpander::TTerm TExpander::TermBefore(int end, int level) const
{
    TTerm term;
    int i = end, depth = 0;
    while (i > 0) {
        const char32_t c = At(i - 1);
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0) {
            if (IsSeparator(c) || (i >= 3 && EllipsisAt(i - 3) == 3) || c == 0x2026) break;
            const TOperatorToken token = OperatorEndingAt(i);
            if (token.Length && token.Level <= level) break;
            if (token.Length) {
                i -= token.Length;
                continue;
            }
        }
        --i;
    }
    term.Start = SkipSpaces(i);
    term.End = SkipSpacesBack(end);
    if (term.End < term.Start) term.End = term.Start;
    Analyse(term);
    return term;
}

TExpander::TTerm TExpander::TermAfter(int start, int level) const
{
    TTerm term;
    int i = start, depth = 0;
    while (i < Size()) {
        const char32_t c = At(i);
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0) {
            if (IsSeparator(c) || EllipsisAt(i)) break;
            const TOperatorToken token = OperatorAt(i);
            if (token.Length && token.Level <= level && i > start) break;
            if (token.Length) {
                i += token.Length;
                continue;
            }
        }
        ++i;
    }
    term.Start = SkipSpaces(start);
    term.End = SkipSpacesBack(i);
    if (term.End < term.Start) term.End = term.Start;
    Analyse(term);
    return term;
}

// The term without its blanks and with every variable's index as one mark:
// two terms of a run have the same skeleton.
void TExpander::Analyse(TTerm& term) const
{
    for (int i = term.Start; i < term.End;) {
        const char32_t c = At(i);
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        term.Skeleton += c;
        ++i;
        if (!IsLatin(c)) continue;
        while (i < term.End && IsMark(At(i))) term.Skeleton += At(i++);
        const bool subscript = At(i) >= 0x2080 && At(i) <= 0x2089;
        const int start = i;
        long long value = 0;
        while (i < term.End && i - start < 9 &&
               (subscript ? At(i) >= 0x2080 && At(i) <= 0x2089 : At(i) >= '0' && At(i) <= '9')) {
            value = value * 10 + (subscript ? At(i) - 0x2080 : At(i) - '0');
            ++i;
        }
        if (i > start) {
            term.Indices.push_back({value, start, i - start, subscript});
            term.Skeleton += char32_t{0xE000};
        }
    }
}

std::string TExpander::Generated(const TTerm& first, const std::vector<long long>& steps, long long t, int at) const
{
    std::string out;
    int from = first.Start;
    for (std::size_t k = 0; k < first.Indices.size(); ++k) {
        const TIndex& index = first.Indices[k];
        out += Utf8(from, index.Start);
        const long long value = index.Value + t * steps[k];
        if (value < 0) Refuse(at, "ряд с «…» доходит до отрицательного номера переменной.");
        for (char d : std::to_string(value)) {
            if (index.Subscript)
                out += std::string("\xE2\x82") + static_cast<char>(0x80 + (d - '0'));
            else
                out += d;
        }
        from = index.Start + index.Length;
    }
    return out + Utf8(from, first.End);
}

std::string Joined(const std::vector<std::string>& terms, const std::string& joiner)
{
    std::string out;
    for (std::size_t k = 0; k < terms.size(); ++k) out += (k ? joiner : "") + terms[k];
    return out;
}

TEllipsisExpansion TExpander::Run()
{
    int copied = 0;
    for (int e = 0; e < Size();) {
        const int length = EllipsisAt(e);
        if (!length) {
            ++e;
            continue;
        }
        const int afterDots = e + length;
        // Which run: an operator on both sides (x1 ∧ … ∧ x9), or none (a list of equations).
        const int leftOp = SkipSpacesBack(e), rightOp = SkipSpaces(afterDots);
        const TOperatorToken before = OperatorEndingAt(leftOp), after = OperatorAt(rightOp);
        const bool binaryBefore = before.Length && before.Level > kEquationLevel;
        const bool binaryAfter = after.Length && after.Level > kEquationLevel;
        const auto bare = [&](int at) { return at <= 0 || at >= Size() || IsSeparator(At(at)) || IsSeparator(At(at - 1)); };
        if (binaryBefore && !after.Length && bare(rightOp))
            Refuse(e, "после «…» нет последнего члена ряда: напишите, чем ряд кончается, например … ∧ (x9 → x10).");
        if (binaryAfter && !before.Length && bare(leftOp))
            Refuse(e, "перед «…» нет члена ряда: ряд пишется первым членом, «…» и последним членом.");
        if (binaryBefore != binaryAfter || (binaryBefore && before.Kind != after.Kind))
            Refuse(e, "по обе стороны от «…» должен стоять один и тот же знак операции (например, ∧ … ∧) или "
                      "не стоять никакого (уравнения одно за другим).");
        if ((before.Length && !binaryBefore) || (after.Length && !binaryAfter))
            Refuse(e, "«…» не ставится рядом со знаком =: ряд — это члены формулы или уравнения целиком.");
        const int level = binaryBefore ? before.Level : kSeparatorLevel;
        int leftEnd = binaryBefore ? SkipSpacesBack(leftOp - before.Length) : leftOp;
        int rightStart = binaryBefore ? SkipSpaces(rightOp + after.Length) : rightOp;
        bool separated = false;
        if (!binaryBefore) {
            while (leftEnd > 0 && (IsSeparator(At(leftEnd - 1)) || IsSpace(At(leftEnd - 1)) || At(leftEnd - 1) == ','))
                separated |= IsSeparator(At(--leftEnd));
            while (rightStart < Size() &&
                   (IsSeparator(At(rightStart)) || IsSpace(At(rightStart)) || At(rightStart) == ','))
                separated |= IsSeparator(At(rightStart++));
        }
        const TTerm first = TermBefore(leftEnd, level);
        const TTerm last = TermAfter(rightStart, level);
        if (first.Start == first.End || first.Start < copied)
            Refuse(e, "перед «…» нет члена ряда: ряд пишется первым членом, «…» и последним членом.");
        if (last.Start == last.End)
            Refuse(e, "после «…» нет последнего члена ряда: напишите, чем ряд кончается, например … ∧ (x9 → x10) "
                      "или …; x8 ∧ y8 = 1.");
        const std::string firstText = Utf8(first.Start, first.End), lastText = Utf8(last.Start, last.End);
        if (first.Skeleton != last.Skeleton || first.Indices.size() != last.Indices.size())
            Refuse(e, "члены " + firstText + " и " + lastText + " по сторонам «…» различаются не только номерами "
                      "переменных: ряд не раскрыть.");
        std::vector<long long> d;
        bool moves = false;
        for (std::size_t k = 0; k < first.Indices.size(); ++k) {
            d.push_back(last.Indices[k].Value - first.Indices[k].Value);
            moves |= d.back() != 0;
        }
        if (!moves) Refuse(e, "члены по сторонам «…» одинаковы (" + firstText + "): раскрывать нечего.");
        // The number of steps that takes first to last by steps, or 0.
        const auto fit = [&](const std::vector<long long>& steps) -> long long {
            long long ratio = 0;
            bool any = false;
            for (std::size_t k = 0; k < d.size(); ++k) {
                if (steps[k] == 0) {
                    if (d[k] != 0) return 0;
                    continue;
                }
                any = true;
                if (d[k] % steps[k] != 0 || d[k] / steps[k] <= 0 || (ratio && d[k] / steps[k] != ratio)) return 0;
                ratio = d[k] / steps[k];
            }
            return any ? ratio : 0;
        };
        // The term of the same run before t, linked to it by the run's operator or a separator.
        const auto termBefore = [&](const TTerm& t, TTerm& prior) {
            int end = SkipSpacesBack(t.Start);
            bool linked = false;
            if (binaryBefore) {
                const TOperatorToken op = OperatorEndingAt(end);
                linked = op.Length && op.Kind == before.Kind;
                if (linked) end = SkipSpacesBack(end - op.Length);
            } else {
                while (end > 0 && (IsSeparator(At(end - 1)) || IsSpace(At(end - 1)) || At(end - 1) == ','))
                    linked |= IsSeparator(At(--end));
                linked = linked && end > 0;
            }
            if (!linked) return false;
            prior = TermBefore(end, level);
            return prior.Start < prior.End && prior.Skeleton == first.Skeleton && prior.Start >= copied;
        };
        const auto stepsBetween = [](const TTerm& a, const TTerm& b) {
            std::vector<long long> steps;
            for (std::size_t k = 0; k < a.Indices.size(); ++k) steps.push_back(b.Indices[k].Value - a.Indices[k].Value);
            return steps;
        };
        const auto sample = [&](const std::vector<long long>& steps, long long c) {
            const std::string joiner = binaryBefore ? " " + Utf8(leftOp - before.Length, leftOp) + " " : "; ";
            std::vector<std::string> shown;
            for (long long t = 0; t <= std::min<long long>(c, 2); ++t) shown.push_back(Generated(first, steps, t, e));
            std::string text = Joined(shown, joiner);
            if (c > 2) text += joiner + "…";
            return text + " (число членов: " + std::to_string(c + 1) + ")";
        };
        std::vector<long long> steps;
        long long count = 0;
        TTerm prior, second;
        if (termBefore(first, prior)) {
            // The terms typed before the «…» show the step, where they agree on one.
            steps = stepsBetween(prior, first);
            count = fit(steps);
            if (count && termBefore(prior, second)) {
                const std::vector<long long> other = stepsBetween(second, prior);
                if (other != steps && fit(other))
                    Refuse(e, "ряд с «…» читается по-разному: " + sample(steps, count) + " или " +
                                  sample(other, fit(other)) + "; напишите члены с одним шагом.");
            }
        }
        if (!count) {
            // By one step of the index that moves least, the others in proportion.
            long long least = 0;
            for (long long v : d)
                if (v && (!least || std::llabs(v) < least)) least = std::llabs(v);
            steps.clear();
            for (long long v : d) steps.push_back(v % least == 0 ? v / least : 0);
            count = fit(steps);
        }
        if (!count) {
            std::string moved;
            for (long long v : d)
                if (v) moved += (moved.empty() ? "" : ", ") + std::to_string(v);
            Refuse(e, "номера от " + firstText + " до " + lastText + " меняются на " + moved +
                          ": шагом по одному их не пройти; напишите ещё второй член ряда.");
        }
        long long total = 0;
        for (const TEllipsisRun& run : FOut.Runs) total += run.Terms;
        if (total + count + 1 > kMaxTerms)
            Refuse(e, "«…» раскрывается в слишком много членов: больше " + std::to_string(kMaxTerms) + ".");
        // Written out: the first term's own text, the generated ones, and on from the last.
        Copy(copied, first.End);
        std::string joinBefore = Utf8(first.End, e), joinAfter = Utf8(afterDots, last.Start);
        if (!binaryBefore && !separated) joinBefore = joinAfter = "; ";
        for (long long t = 1; t < count; ++t) {
            Put(joinBefore, e);
            Put(Generated(first, steps, t, e), e);
        }
        Put(joinAfter, e);
        FOut.Runs.push_back(TEllipsisRun{e, static_cast<int>(count + 1)});
        copied = last.Start;
        e = last.Start;
    }
    Copy(copied, Size());
    FOut.Origin.push_back(Size());
    return FOut;
}

}  // namespace

bool HasEllipsis(std::string_view text)
{
    return text.find("\xE2\x80\xA6") != std::string_view::npos || text.find("...") != std::string_view::npos;
}

TEllipsisExpansion ExpandEllipses(std::string_view text) { return TExpander(text).Run(); }
