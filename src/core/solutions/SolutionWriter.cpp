#include "solutions/SolutionWriter.h"

#include <algorithm>

#include "analysis/Notation.h"

namespace {

// One code point of UTF-8 from text at i, which advances; a broken byte is U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const unsigned char c = text[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t code = c & (0x3F >> extra);
    while (extra-- > 0) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

const char* const kSubscriptDigits[10] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};

bool AllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A written formula's text in a step notation (not LaTeX).
const std::string& SpeltText(const TMathToken& t, TStepNotation notation)
{
    switch (notation) {
    case TStepNotation::Kestravin: return t.Spelt[0];
    case TStepNotation::Unicode: return t.Spelt[1];
    case TStepNotation::Textbook: break;
    }
    return t.Spelt[3];
}

// The plain spelling of a symbol in a notation (not LaTeX).
std::string_view SymbolText(TMathSymbol symbol, TStepNotation notation)
{
    const bool own = notation == TStepNotation::Kestravin;
    switch (symbol) {
    case TMathSymbol::And: return own ? "&" : "";
    case TMathSymbol::Or: return own ? " | " : " ∨ ";
    case TMathSymbol::Xor: return own ? " ^ " : " ⊕ ";
    case TMathSymbol::Not: return own ? "!" : "¬";
    case TMathSymbol::Equals: return " = ";
    case TMathSymbol::NotEqual: return " ≠ ";
    case TMathSymbol::Implies: return " ⇒ ";
    case TMathSymbol::Precedes: return " ≼ ";
    case TMathSymbol::Open: return "(";
    case TMathSymbol::Close: return ")";
    case TMathSymbol::Comma: return ", ";
    case TMathSymbol::Ellipsis: return "…";
    case TMathSymbol::Dot: return own ? "&" : "·";
    case TMathSymbol::Wedge: return own ? "&" : " ∧ ";
    // The program's language has no sign of its own for these.
    case TMathSymbol::Arrow: return " → ";
    case TMathSymbol::Equiv: return " ≡ ";
    case TMathSymbol::Nand: return " ↑ ";
    case TMathSymbol::Nor: return " ↓ ";
    case TMathSymbol::Entails: return " ⊨ ";
    case TMathSymbol::NotEntails: return " ⊭ ";
    }
    return "";
}

std::string_view LatexSymbol(TMathSymbol symbol)
{
    switch (symbol) {
    case TMathSymbol::And: return "";
    case TMathSymbol::Or: return " \\lor ";
    case TMathSymbol::Xor: return " \\oplus ";
    case TMathSymbol::Not: return "\\neg{}";
    case TMathSymbol::Equals: return " = ";
    case TMathSymbol::NotEqual: return " \\neq ";
    case TMathSymbol::Implies: return " \\Rightarrow ";
    case TMathSymbol::Precedes: return " \\preceq ";
    case TMathSymbol::Open: return "(";
    case TMathSymbol::Close: return ")";
    case TMathSymbol::Comma: return ",\\ ";
    case TMathSymbol::Ellipsis: return "\\ldots{}";
    case TMathSymbol::Dot: return "\\cdot{}";
    case TMathSymbol::Wedge: return " \\land ";
    case TMathSymbol::Arrow: return " \\to ";
    case TMathSymbol::Equiv: return " \\equiv ";
    case TMathSymbol::Nand: return " \\uparrow ";
    case TMathSymbol::Nor: return " \\downarrow ";
    case TMathSymbol::Entails: return " \\models ";
    case TMathSymbol::NotEntails: return " \\not\\models ";
    }
    return "";
}

std::string MarkdownEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': case '`': case '*': case '_': case '[': case ']': case '<': case '>': case '|': case '~': case '$':
        case '&':
            out += '\\';
            [[fallthrough]];
        default: out += c;
        }
    }
    return out;
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Text mode LaTeX: the special characters as commands; the Cyrillic and the
// typographic signs T2A has pass through; the formula signs an input may hold
// as math; anything else as a question mark, so that pdflatex never stops on it.
std::string LatexEscape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        switch (c) {
        case '\\': out += "\\textbackslash{}"; continue;
        case '{': out += "\\{"; continue;
        case '}': out += "\\}"; continue;
        case '$': out += "\\$"; continue;
        case '&': out += "\\&"; continue;
        case '#': out += "\\#"; continue;
        case '^': out += "\\textasciicircum{}"; continue;
        case '_': out += "\\_"; continue;
        case '%': out += "\\%"; continue;
        case '~': out += "\\textasciitilde{}"; continue;
        case '<': out += "\\textless{}"; continue;
        case '>': out += "\\textgreater{}"; continue;
        case '|': out += "\\textbar{}"; continue;
        case '"': out += "\\textquotedbl{}"; continue;
        case U'¬': out += "\\ensuremath{\\neg}"; continue;
        case U'∧': out += "\\ensuremath{\\land}"; continue;
        case U'∨': out += "\\ensuremath{\\lor}"; continue;
        case U'⊕': out += "\\ensuremath{\\oplus}"; continue;
        case U'→': out += "\\ensuremath{\\to}"; continue;
        case U'↔': out += "\\ensuremath{\\leftrightarrow}"; continue;
        case U'≡': out += "\\ensuremath{\\equiv}"; continue;
        case U'↓': out += "\\ensuremath{\\downarrow}"; continue;
        case U'↑': out += "\\ensuremath{\\uparrow}"; continue;
        case U'Σ': out += "\\ensuremath{\\Sigma}"; continue;
        case U'Π': out += "\\ensuremath{\\Pi}"; continue;
        case U'≠': out += "\\ensuremath{\\neq}"; continue;
        case U'⇒': out += "\\ensuremath{\\Rightarrow}"; continue;
        case U'⊨': out += "\\ensuremath{\\models}"; continue;
        case U'⊢': out += "\\ensuremath{\\vdash}"; continue;
        case U'⊭': out += "\\ensuremath{\\not\\models}"; continue;
        case U'□': out += "\\ensuremath{\\Box}"; continue;
        case U'…': out += "\\ldots{}"; continue;
        case U'—': out += "---"; continue;
        case U'–': out += "\\textendash{}"; continue;  // -- alone between spaces is a wrong dash to chktex
        case U'α': out += "\\ensuremath{\\alpha}"; continue;
        case U'β': out += "\\ensuremath{\\beta}"; continue;
        case U'φ': out += "\\ensuremath{\\varphi}"; continue;
        case U'ψ': out += "\\ensuremath{\\psi}"; continue;
        case U'ᾱ': out += "\\ensuremath{\\bar{\\alpha}}"; continue;
        case U'≼': out += "\\ensuremath{\\preceq}"; continue;
        case U'≤': out += "\\ensuremath{\\leq}"; continue;
        case U'∈': out += "\\ensuremath{\\in}"; continue;
        case U'∉': out += "\\ensuremath{\\notin}"; continue;
        case U'−': out += "\\ensuremath{-}"; continue;
        case U'×': out += "\\ensuremath{\\times}"; continue;
        case U'·': out += "\\ensuremath{\\cdot}"; continue;
        case U'«': out += "<<"; continue;
        case U'»': out += ">>"; continue;
        default: break;
        }
        const bool printable = (c >= 0x20 && c < 0x7F) || (c >= 0x410 && c <= 0x44F) || c == U'Ё' || c == U'ё';
        if (printable) out.append(text.substr(start, i - start));
        else if (c == '\n' || c == '\t') out += ' ';
        else out += '?';
    }
    return out;
}

// Words inside a formula: digits and letters as they are, the signs as math commands.
std::string LatexMathText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '(' ||
            c == ')' || c == ',' || c == '=' || c == '-' || c == '+') {
            out.append(text.substr(start, i - start));
            continue;
        }
        switch (c) {
        case '*': out += "^{*}"; break;
        case U'□': out += "\\Box{}"; break;
        case U'α': out += "\\alpha{}"; break;
        case U'β': out += "\\beta{}"; break;
        case U'φ': out += "\\varphi{}"; break;
        case U'ψ': out += "\\psi{}"; break;
        case U'ᾱ': out += "\\bar{\\alpha}"; break;
        case U'≼': out += "\\preceq{}"; break;
        case U'≤': out += "\\leq{}"; break;
        case U'∈': out += "\\in{}"; break;
        case U'∉': out += "\\notin{}"; break;
        case U'−': out += "-"; break;
        default: out += "\\mbox{" + LatexEscape(text.substr(start, i - start)) + "}"; break;
        }
    }
    return out;
}

// Inside \verb only the delimiter and what T2A cannot set need care.
std::string LatexEscapeVerbatim(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        out += c >= 0x20 && c < 0x7F && c != '+' ? std::string(text.substr(start, i - start)) : std::string("?");
    }
    return out;
}

// A variable's name as the rest of the program spells it: the program's
// language as it is (a lone letter in capitals), else x₁, or x_{1} in LaTeX.
std::string SpelledName(const std::string& name, TStepNotation notation, bool latex)
{
    const TNotation spelling = notation == TStepNotation::Kestravin ? TNotation::Kestravin
                               : latex                              ? TNotation::Latex
                                                                    : TNotation::Textbook;
    return SpellVariables(spelling, std::vector<std::string>{name}).Plain.front();
}

// The textbook's bar over the whole name: a combining macron after every character.
std::string Overlined(std::string_view plain)
{
    std::string out;
    for (std::size_t i = 0; i < plain.size();) {
        const std::size_t start = i;
        NextCodePoint(plain, i);
        out.append(plain.substr(start, i - start));
        out += "\xCC\x84";  // U+0304
    }
    return out;
}

std::string SpelledName(const TMathToken& t, TStepNotation notation, bool latex)
{
    return t.Rule ? t.Variable : SpelledName(t.Variable, notation, latex);
}

std::string PlainVariable(const TMathToken& t, TStepNotation notation)
{
    const std::string plain = SpelledName(t, notation, false);
    if (!t.Negated) return plain;
    if (notation == TStepNotation::Textbook) return Overlined(plain);
    return std::string(SymbolText(TMathSymbol::Not, notation)) + plain;
}

std::string JoinedNames(const std::vector<std::string>& names, TStepNotation notation, bool latex)
{
    std::string out;
    for (const std::string& name : names) out += SpelledName(name, notation, latex);
    return out;
}

std::string PlainIndexed(const TMathToken& t, TStepNotation notation)
{
    if (!t.IndexVariables.empty()) return t.Text + "_" + JoinedNames(t.IndexVariables, notation, false) + t.Index;
    if (AllDigits(t.Index) && notation != TStepNotation::Kestravin) {
        std::string out = t.Text;
        for (char c : t.Index) out += kSubscriptDigits[c - '0'];
        return out;
    }
    return t.Text + "_" + t.Index;
}

class TWriter {
public:
    TWriter(TSolutionFormat format, TStepNotation notation, bool pictures)
        : FFormat(format), FNotation(notation), FPictures(pictures)
    {
    }

    std::string Words(std::string_view text) const
    {
        switch (FFormat) {
        case TSolutionFormat::Markdown: return MarkdownEscape(text);
        case TSolutionFormat::Latex: return LatexEscape(text);
        case TSolutionFormat::Html: return HtmlEscape(text);
        }
        return std::string(text);
    }

    std::string Math(const TMath& math) const
    {
        if (FFormat == TSolutionFormat::Latex) {
            // The program's language verbatim: its signs are LaTeX's own specials. Its
            // formulas hold letters, digits, blanks and ! & | ^ ( ) = , only, never a +.
            if (FNotation == TStepNotation::Kestravin) return "\\verb+" + LatexEscapeVerbatim(PlainMath(math, FNotation)) + "+";
            return "$" + LatexMath(math) + "$";
        }
        if (FFormat == TSolutionFormat::Markdown) return MarkdownEscape(PlainMath(math, FNotation));
        std::string out;
        bool barBefore = false;
        for (const TMathToken& t : math.Tokens()) {
            const bool bar = t.Kind == TMathToken::Letter && t.Negated && FNotation == TStepNotation::Textbook;
            // Two bars side by side read as one over both, ¬(x₁x₂): a thin space between them.
            if (bar && barBefore) out += "\u2009";
            // The textbook's conjunction is written as nothing: the bars still meet across it.
            if (!(t.Kind == TMathToken::Symbol && SymbolText(t.Sym, FNotation).empty())) barBefore = bar;
            switch (t.Kind) {
            case TMathToken::Letter: {
                const std::string plain = HtmlEscape(SpelledName(t, FNotation, false));
                if (bar)
                    out += "<span style=\"text-decoration: overline\">" + plain + "</span>";
                else
                    out += HtmlEscape(t.Negated ? SymbolText(TMathSymbol::Not, FNotation) : "") + plain;
                break;
            }
            case TMathToken::Symbol: out += HtmlEscape(SymbolText(t.Sym, FNotation)); break;
            case TMathToken::Number: out += HtmlEscape(t.Text); break;
            case TMathToken::Written: out += HtmlEscape(SpeltText(t, FNotation)); break;
            case TMathToken::Indexed:
                out += HtmlEscape(t.Text) + "<sub>" +
                       HtmlEscape((t.IndexVariables.empty() ? "" : JoinedNames(t.IndexVariables, FNotation, false)) + t.Index) +
                       "</sub>";
                break;
            }
        }
        return "<i>" + out + "</i>";
    }

    std::string Rich(const TRich& text) const
    {
        std::string out;
        for (const TInline& part : text.Parts()) {
            if (part.IsMath) {
                out += Math(part.Math);
            } else if (part.Strong) {
                // Markdown's emphasis may not end in a blank, so the blanks go after it.
                std::string_view text = part.Text;
                std::size_t end = text.find_last_not_of(' ');
                end = end == std::string_view::npos ? 0 : end + 1;
                const std::string words = Words(text.substr(0, end)), blanks(text.size() - end, ' ');
                switch (FFormat) {
                case TSolutionFormat::Markdown: out += "**" + words + "**" + blanks; break;
                case TSolutionFormat::Latex: out += "\\textbf{" + words + "}" + blanks; break;
                case TSolutionFormat::Html: out += "<b>" + words + "</b>" + blanks; break;
                }
            } else if (part.Code) {
                switch (FFormat) {
                case TSolutionFormat::Markdown: {
                    // A fence longer than any run of backticks inside, blanks inside it.
                    std::size_t run = 0, longest = 0;
                    for (char c : part.Text) longest = std::max(longest, run = c == '`' ? run + 1 : 0);
                    const std::string fence(longest + 1, '`');
                    out += fence + " " + part.Text + " " + fence;
                    break;
                }
                case TSolutionFormat::Latex: {
                    // A hyphen of its own, so that no run of them reads as a dash; a
                    // parenthesis too, so that d(…) and f(x) are not a missing space.
                    std::string code;
                    for (char c : LatexEscape(part.Text))
                        code += c == '-' ? std::string("{-}") : c == '(' ? std::string("\\string(") : std::string(1, c);
                    out += "\\texttt{" + code + "}";
                    break;
                }
                case TSolutionFormat::Html: out += "<code>" + HtmlEscape(part.Text) + "</code>"; break;
                }
            } else {
                out += Words(part.Text);
            }
        }
        return out;
    }

    std::string Document(const std::vector<TSolution>& solutions, const std::string& title) const
    {
        std::string out = Head(title);
        for (const TSolution& solution : solutions) Solution(solution, solutions.size() > 1, out);
        out += Tail();
        return out;
    }

private:
    std::string LatexMath(const TMath& math) const
    {
        std::string out;
        bool barBefore = false;
        for (const TMathToken& t : math.Tokens()) {
            const bool bar = t.Kind == TMathToken::Letter && t.Negated && FNotation == TStepNotation::Textbook;
            // \overline{x_{1}}\overline{x_{2}} is one bar over both in print.
            if (bar && barBefore) out += "\\,";
            if (!(t.Kind == TMathToken::Symbol && LatexSymbol(t.Sym).empty())) barBefore = bar;
            switch (t.Kind) {
            case TMathToken::Letter: {
                const std::string plain = SpelledName(t, FNotation, true);
                if (!t.Negated) out += plain;
                else if (bar) out += "\\overline{" + plain + "}";
                else out += "\\neg{}" + plain;
                break;
            }
            case TMathToken::Symbol: out += LatexSymbol(t.Sym); break;
            case TMathToken::Number: out += LatexMathText(t.Text); break;
            case TMathToken::Written: out += t.Spelt[2]; break;
            case TMathToken::Indexed: {
                // The table's letters upright, as a word (a_{\mathrm{AB}}); names with indices as math.
                const bool letters = std::all_of(t.IndexVariables.begin(), t.IndexVariables.end(),
                                                 [](const std::string& name) { return name.size() == 1; });
                const std::string index = !letters ? JoinedNames(t.IndexVariables, FNotation, true) + LatexMathText(t.Index)
                                          : !t.IndexVariables.empty()
                                              ? "\\mathrm{" + JoinedNames(t.IndexVariables, FNotation, true) + t.Index + "}"
                                          : AllDigits(t.Index)        ? t.Index
                                                                      : "\\mathrm{" + t.Index + "}";
                out += t.Text + "_{" + index + "}";
                break;
            }
            }
        }
        return out;
    }

    std::string Head(const std::string& title) const
    {
        switch (FFormat) {
        case TSolutionFormat::Markdown: return "# " + Words(title) + "\n\n";
        case TSolutionFormat::Latex:
            return "\\documentclass[a4paper]{article}\n"
                   "\\usepackage[T2A]{fontenc}\n"
                   "\\usepackage[utf8]{inputenc}\n"
                   "\\usepackage[russian]{babel}\n"
                   "\\usepackage{longtable}\n"
                   "\\usepackage{booktabs}\n"
                   "\\usepackage{latexsym}\n"
                   "\\usepackage{tikz}\n"
                   "\\usepackage[margin=2cm]{geometry}\n"
                   "\\begin{document}\n"
                   "\\section*{" + Words(title) + "}\n\n";
        case TSolutionFormat::Html:
            return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + Words(title) +
                   "</title>\n<style>\ntable { border-collapse: collapse; margin: 0.5em 0; }\n"
                   "th, td { border: 1px solid #888; padding: 2px 6px; text-align: center; }\n"
                   "p.display { margin-left: 2em; }\n</style>\n</head>\n<body>\n<h1>" + Words(title) + "</h1>\n";
        }
        return {};
    }

    std::string Tail() const
    {
        switch (FFormat) {
        case TSolutionFormat::Markdown: return {};
        case TSolutionFormat::Latex: return "\\end{document}\n";
        case TSolutionFormat::Html: return "</body>\n</html>\n";
        }
        return {};
    }

    void Heading(int level, const std::string& text, std::string& out) const
    {
        switch (FFormat) {
        case TSolutionFormat::Markdown: out += std::string(level + 1, '#') + " " + Words(text) + "\n\n"; break;
        case TSolutionFormat::Latex:
            out += std::string(level == 1 ? "\\subsection*{" : "\\subsubsection*{") + Words(text) + "}\n\n";
            break;
        case TSolutionFormat::Html: {
            const std::string tag = "h" + std::to_string(level + 1);
            out += "<" + tag + ">" + Words(text) + "</" + tag + ">\n";
            break;
        }
        }
    }

    void Paragraph(const TRich& text, bool display, std::string& out) const
    {
        switch (FFormat) {
        case TSolutionFormat::Markdown: out += (display ? "> " : "") + Rich(text) + "\n\n"; break;
        case TSolutionFormat::Latex: out += (display ? "\\begin{quote}\n" + Rich(text) + "\n\\end{quote}\n\n" : Rich(text) + "\n\n"); break;
        case TSolutionFormat::Html:
            out += (display ? "<p class=\"display\" style=\"margin-left: 2em\">" : "<p>") + Rich(text) + "</p>\n";
            break;
        }
    }

    void Table(const TSolutionTable& table, std::string& out) const
    {
        const std::size_t width = table.Header.size();
        switch (FFormat) {
        case TSolutionFormat::Markdown: {
            auto line = [&](const std::vector<TRich>& cells) {
                out += "|";
                for (const TRich& cell : cells) out += " " + Rich(cell) + " |";
                out += "\n";
            };
            line(table.Header);
            out += "|";
            for (std::size_t c = 0; c < width; ++c) out += "---|";
            out += "\n";
            for (const auto& row : table.Rows) line(row);
            out += "\n";
            break;
        }
        case TSolutionFormat::Latex: {
            out += "\\begin{longtable}{";
            for (std::size_t c = 0; c < width; ++c) out += "c";
            out += "}\n\\toprule\n";
            auto line = [&](const std::vector<TRich>& cells) {
                for (std::size_t c = 0; c < cells.size(); ++c) out += (c ? " & " : "") + Rich(cells[c]);
                out += " \\\\\n";
            };
            line(table.Header);
            out += "\\midrule\n\\endhead%\n";
            for (const auto& row : table.Rows) line(row);
            out += "\\bottomrule\n\\end{longtable}\n\n";
            break;
        }
        case TSolutionFormat::Html: {
            out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
            for (const TRich& cell : table.Header) out += "<th>" + Rich(cell) + "</th>";
            out += "</tr>\n";
            for (const auto& row : table.Rows) {
                out += "<tr>";
                for (const TRich& cell : row) out += "<td>" + Rich(cell) + "</td>";
                out += "</tr>\n";
            }
            out += "</table>\n";
            break;
        }
        }
    }

    // The drawings are the core's own markup, made of digits, letters and fixed words.
    void Picture(const TSolutionBlock& block, std::string& out) const
    {
        if (FFormat == TSolutionFormat::Html && FPictures) out += "<div>\n" + block.Svg + "</div>\n";
        if (FFormat == TSolutionFormat::Latex) out += "\\begin{center}\n" + block.Tikz + "\\end{center}\n\n";
    }

    void Solution(const TSolution& solution, bool headed, std::string& out) const
    {
        if (headed) Heading(1, solution.Title, out);
        if (!solution.Subject.Parts().empty()) Paragraph(solution.Subject, false, out);
        for (std::size_t s = 0; s < solution.Steps.size(); ++s) {
            const TSolutionStep& step = solution.Steps[s];
            Heading(headed ? 2 : 1, solution.Numbered ? "Шаг " + std::to_string(s + 1) + ". " + step.Title : step.Title, out);
            for (const TSolutionBlock& block : step.Blocks) {
                if (block.Kind == TSolutionBlock::Picture) Picture(block, out);
                else if (block.Kind == TSolutionBlock::Table) Table(block.Grid, out);
                else Paragraph(block.Text, block.Kind == TSolutionBlock::Display, out);
            }
        }
        if (!solution.Answer.Parts().empty()) {
            Paragraph(TRich().Strong("Ответ: ").Append(solution.Answer), false, out);
        }
    }

    TSolutionFormat FFormat;
    TStepNotation FNotation;
    bool FPictures;
};

}  // namespace

bool ParseSolutionFormat(std::string_view name, TSolutionFormat& format)
{
    if (name == "markdown") format = TSolutionFormat::Markdown;
    else if (name == "latex") format = TSolutionFormat::Latex;
    else if (name == "html") format = TSolutionFormat::Html;
    else return false;
    return true;
}

bool ParseStepNotation(std::string_view name, TStepNotation& notation)
{
    if (name == "textbook") notation = TStepNotation::Textbook;
    else if (name == "unicode") notation = TStepNotation::Unicode;
    else if (name == "kestravin") notation = TStepNotation::Kestravin;
    else return false;
    return true;
}

std::string WriteSolutions(const std::vector<TSolution>& solutions, TSolutionFormat format, TStepNotation notation,
                           const std::string& title, bool pictures)
{
    const std::string heading = !title.empty() || solutions.empty() ? title : solutions.front().Title;
    return TWriter(format, notation, pictures).Document(solutions, heading);
}

std::string PlainMath(const TMath& math, TStepNotation notation)
{
    std::string out;
    for (const TMathToken& t : math.Tokens()) {
        switch (t.Kind) {
        case TMathToken::Letter: out += PlainVariable(t, notation); break;
        case TMathToken::Symbol: out += SymbolText(t.Sym, notation); break;
        case TMathToken::Number: out += t.Text; break;
        case TMathToken::Written: out += SpeltText(t, notation); break;
        case TMathToken::Indexed: out += PlainIndexed(t, notation); break;
        }
    }
    return out;
}

std::string PlainText(const TRich& text, TStepNotation notation)
{
    std::string out;
    for (const TInline& part : text.Parts()) out += part.IsMath ? PlainMath(part.Math, notation) : part.Text;
    return out;
}
