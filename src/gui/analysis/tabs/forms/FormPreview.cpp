#include "analysis/tabs/forms/FormPreview.h"

#include "table/ByteSink.h"
#include "text/TextbookText.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Raised by the sink once it holds enough: the writer stops mid-form.
struct TEnough {};

class TCappedSink : public TByteSink {
public:
    TCappedSink(std::string& target, std::size_t cap) : FTarget(target), FCap(cap) {}
    void Write(const char* data, std::size_t size) override
    {
        FTarget.append(data, std::min(size, FCap - FTarget.size()));
        if (FTarget.size() >= FCap)
            throw TEnough{};
    }

private:
    std::string& FTarget;
    std::size_t FCap;
};

// The longest term: a clause of 26 negated names, "¬x₂₆ ∨ …", in parentheses.
constexpr std::size_t kLongestTerm = 26 * (2 + 7) + 25 * 5 + 2 + 8;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The terms of a CNF: parenthesised clauses or bare literals, side by side.
std::vector<std::string_view> ClauseTerms(std::string_view text)
{
    std::vector<std::string_view> terms;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end;
        if (text[i] == '(') {
            end = text.find(')', i);
            end = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            // A bare literal: ¬, a letter, and the name's index after it (x₄ is four bytes).
            end = i + (text.compare(i, 2, "\xC2\xAC") == 0 ? 3 : 1);
            while (end < text.size() && !IsLetter(text[end]) && text[end] != '(' && text.compare(end, 2, "\xC2\xAC") != 0)
                ++end;
        }
        terms.push_back(text.substr(i, std::min(end, text.size()) - i));
        i = end;
    }
    return terms;
}

std::vector<std::string_view> SeparatedTerms(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> terms;
    std::size_t i = 0;
    while (true) {
        const std::size_t end = text.find(separator, i);
        terms.push_back(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        if (end == std::string_view::npos)
            return terms;
        i = end + separator.size();
    }
}

}  // namespace

TFormPreview PreviewForm(TFormKind kind, const std::function<void(TByteSink&)>& writeUnicode, std::size_t maxTerms,
                         bool richText)
{
    std::string text;
    TCappedSink sink(text, (maxTerms + 1) * kLongestTerm);
    bool cut = false;
    try {
        writeUnicode(sink);
    } catch (const TEnough&) {
        cut = true;
    }

    const TNotationGlyphs& glyphs = NotationGlyphs(TNotation::Unicode);
    std::vector<std::string_view> terms;
    std::string_view joiner;
    switch (kind) {
    case TFormKind::Dnf: terms = SeparatedTerms(text, joiner = glyphs.DisjunctionOr); break;
    case TFormKind::Anf: terms = SeparatedTerms(text, joiner = glyphs.Xor); break;
    case TFormKind::Cnf: terms = ClauseTerms(text), joiner = glyphs.ClauseAnd; break;
    }
    // The last piece of a cut text may be a term's beginning only.
    if (cut && !terms.empty())
        terms.pop_back();
    if (terms.size() > maxTerms)
        terms.resize(maxTerms);

    TFormPreview preview;
    preview.Terms = terms.size();
    const QString join = richText ? FromUtf8(joiner).toHtmlEscaped() : FromUtf8(joiner);
    for (std::size_t t = 0; t < terms.size(); ++t) {
        if (t)
            preview.Text += join;
        preview.Text += richText ? FormulaHtml(terms[t]) : FormulaOverlined(terms[t]);
    }
    return preview;
}
