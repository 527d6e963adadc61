// A worked solution as data: numbered steps of paragraphs, formulas and
// tables, which SolutionWriter writes as Markdown, LaTeX or HTML. Formulas are
// tokens, not text, so that each format and notation spells them its own way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TMathSymbol : std::uint8_t {
    And,        // juxtaposition in the textbook, & in the program's language
    Or, Xor, Not, Equals, NotEqual, Implies, Precedes, Open, Close, Comma, Ellipsis,
    Dot,        // a coefficient times its monomial: a_AB·AB; a constant in a product
    // The operators of a formula written out: ∧ where juxtaposition would
    // mislead (beside a constant), →, ≡, ↑, ↓, and the sign of consequence ⊨.
    Wedge, Arrow, Equiv, Nand, Nor, Entails, NotEntails,
};

struct TMathToken {
    enum TKind : std::uint8_t {
        Letter,   // a variable by its table's name (A, x, x1), Negated: with a bar (or ¬, !)
        Symbol,
        Number,   // digits, such as a набор or a constant
        Indexed,  // Text with Index below it (f₁), or with IndexVariables and then Index (a_AB, a_x₁x₂, f_x₁=0)
        Written,  // a formula the core's form writers spelt, once per notation (Spelt)
    };
    TKind Kind = Letter;
    std::string Variable = "A";
    bool Rule = false;  // Letter: a letter of a general rule (xK ∨ x̄K = K), written as it is
    bool Negated = false;
    TMathSymbol Sym = TMathSymbol::And;
    std::string Text, Index;
    std::vector<std::string> IndexVariables;
    // Written: the program's language, Unicode, LaTeX and the textbook's
    // Unicode (TNotation's order), each what that notation's writer gave.
    std::vector<std::string> Spelt;
};

// A formula, built one token at a time.
class TMath {
public:
    // name: as the table names the variable (VariableNames()); each writer spells it.
    TMath& Var(std::string name, bool negated = false);
    // A letter of a general rule, not a variable of the function.
    TMath& RuleLetter(std::string letter, bool negated = false);
    TMath& Sym(TMathSymbol symbol);
    TMath& Num(std::string digits);
    TMath& Idx(std::string name, std::string index);
    TMath& Idx(std::string name, std::vector<std::string> variables, std::string after = std::string());
    // A formula already written by the core in each notation: kestravin, unicode, latex, textbook.
    TMath& Written(std::string kestravin, std::string unicode, std::string latex, std::string textbook);
    TMath& Append(const TMath& other);
    bool Empty() const { return FTokens.empty(); }
    const std::vector<TMathToken>& Tokens() const { return FTokens; }

private:
    std::vector<TMathToken> FTokens;
};

// Running text: words (escaped by the writer) and formulas.
struct TInline {
    bool IsMath = false;
    bool Strong = false;  // words: in bold
    bool Code = false;    // words as typed, such as an expression: in a code font
    std::string Text;     // UTF-8 words
    TMath Math;
};

class TRich {
public:
    TRich() = default;
    TRich(const char* text) { Text(text); }  // NOLINT: a cell is often just words
    TRich(std::string text) { Text(std::move(text)); }  // NOLINT
    TRich(TMath math) { Math(std::move(math)); }  // NOLINT
    TRich& Text(std::string text);
    TRich& Strong(std::string text);
    TRich& Code(std::string text);
    TRich& Math(TMath math);
    TRich& Append(const TRich& other);
    const std::vector<TInline>& Parts() const { return FParts; }

private:
    std::vector<TInline> FParts;
};

struct TSolutionTable {
    std::vector<TRich> Header;
    std::vector<std::vector<TRich>> Rows;  // each as wide as Header
};

struct TSolutionBlock {
    enum TKind : std::uint8_t { Paragraph, Display, Table, Picture };
    TKind Kind = Paragraph;
    TRich Text;  // Paragraph; Display: a formula on a line of its own
    TSolutionTable Grid;
    std::string Svg, Tikz;  // Picture: the same drawing for HTML and for LaTeX; Markdown leaves it out
};

struct TSolutionStep {
    std::string Title;  // numbered by the writer, «Шаг 1. …», in a TSolution of steps
    std::vector<TSolutionBlock> Blocks;

    TSolutionStep& Paragraph(TRich text);
    TSolutionStep& Display(TRich formula);
    TSolutionStep& Grid(TSolutionTable table);
    TSolutionStep& Picture(std::string svg, std::string tikz);
};

struct TSolution {
    std::string Title;  // the topic and its method
    TRich Subject;      // what is solved: the function (or functions)
    std::vector<TSolutionStep> Steps;
    TRich Answer;
    // Steps of a working, numbered «Шаг N.»; false for sections of facts (properties, forms).
    bool Numbered = true;

    TSolutionStep& Step(std::string title);
};
