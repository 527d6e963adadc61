/*
 * Reads a statement about integers, or about the letters of a word, from UTF-8 text into a
 * TNumberStatement, rejecting anything unclear with an ENumberError that points at the offending
 * character. Scan turns the text into tokens whose positions count characters. Parse then splits
 * the tokens into parts at ';' or at line breaks outside brackets, reads every set or segment
 * definition, and reads the single formula by recursive descent from Equivalence down to Primary.
 * Number terms are appended to FResult.Terms, each distinct condition becomes an atom (at most 26,
 * deduplicated by printed text), and the condition tree in FNodes is finally compiled to a postfix
 * program and printed as the Reading.
 */
#include "numbers/NumberStatement.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/EngineText.h"

// Position is a 0-based character index into the statement; the message shows it 1-based, so an
// error at the first character reads as position 1.
ENumberError::ENumberError(const std::string& message, int position)
    : std::runtime_error("В позиции " + std::to_string(position + 1) + ": " + message), Position(position)
{
}

// Integer division rounded toward minus infinity, unlike C++ '/', which truncates toward zero.
// Example: FloorDivide(-7, 2): the quotient -3 leaves remainder -1 and the signs differ, so the
// result is -4.
std::int64_t FloorDivide(std::int64_t n, std::int64_t m)
{
    if (m == 0) throw std::domain_error("деление на нуль");
    if (n == std::numeric_limits<std::int64_t>::min() && m == -1) throw std::overflow_error("переполнение");
    std::int64_t q = n / m;
    // A nonzero remainder with operands of opposite sign means truncation rounded up, so one step
    // down gives the floor.
    if ((n % m != 0) && ((n < 0) != (m < 0))) --q;
    return q;
}

// Remainder whose sign follows the divisor, matching FloorDivide. Example: FloorModulo(-7, 2): -7
// % 2 is -1, the signs differ, so 2 is added and the result is 1.
std::int64_t FloorModulo(std::int64_t n, std::int64_t m)
{
    if (m == 0) throw std::domain_error("деление на нуль");
    // Every integer is divisible by -1, and returning early avoids evaluating INT64_MIN % -1,
    // which overflows in C++.
    if (m == -1) return 0;
    std::int64_t r = n % m;
    // Shifting a remainder that disagrees in sign with m by one m keeps n = m*FloorDivide(n, m) +
    // r.
    if (r != 0 && ((r < 0) != (m < 0))) r += m;
    return r;
}

namespace {

// Limit on distinct atoms; Atom refuses the 27th one.
constexpr int kMaxAtoms = 26;
// Bounds the recursion of brackets, unary minus and negation counted by Deeper.
constexpr int kMaxNesting = 400;
// Largest element count a finite progression such as {2, 4, …, N} may expand to in Definition.
constexpr std::int64_t kMaxListed = 1000000;

enum class TSym : std::uint8_t {
    None, LParen, RParen, LBracket, RBracket, LBrace, RBrace, Comma, Semicolon, Newline, Colon, Bar,
    Plus, Minus, Star, SlashSlash, Percent, Amp,
    Not, And, Or, Xor, Imp, Eqv, Nand, Nor,
    Less, Greater, LessEqual, GreaterEqual, Equal, NotEqual, In, NotIn, Ellipsis,
};

enum class TTok : std::uint8_t { End, Number, Word, Symbol };

// One lexical token. Start and End are character indices, so error positions match what the user
// sees even when the text holds multibyte letters.
struct TToken {
    TTok Kind = TTok::End;
    TSym Sym = TSym::None;
    int Start = 0, End = 0;  // characters
    std::string Text;        // bytes as typed
    // Words are matched through Key, so "X", "x" and the subscripted or plain forms of an index
    // give the same key.
    std::string Key;         // a word: lower case, ё as е, index digits plain
    bool Latin = false;      // a word of Latin letters and digits
    std::int64_t Number = 0;
};

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0; }
bool IsLatin(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsCyrillic(char32_t c) { return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsSubscript(char32_t c) { return c >= 0x2080 && c <= 0x2089; }

// Writes one code point as UTF-8 of one to three bytes. The keys built with it hold only Latin and
// Cyrillic letters and digits, which all fall below 0x800.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The key a word is matched by.
char32_t KeyChar(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c == 0x401 || c == 0x451) return 0x435;  // ё as е
    if (IsSubscript(c)) return '0' + (c - 0x2080);
    return c;
}

// A Cyrillic letter that looks like a Latin one: that letter, or 0.
char LatinLookAlike(char32_t c)
{
    static const struct {
        char32_t Cyrillic;
        char Latin;
    } pairs[] = {{0x410, 'A'}, {0x412, 'B'}, {0x415, 'E'}, {0x41A, 'K'}, {0x41C, 'M'}, {0x41D, 'H'},
                 {0x41E, 'O'}, {0x420, 'P'}, {0x421, 'C'}, {0x422, 'T'}, {0x425, 'X'}, {0x430, 'a'},
                 {0x435, 'e'}, {0x43E, 'o'}, {0x440, 'p'}, {0x441, 'c'}, {0x443, 'y'}, {0x445, 'x'}};
    for (const auto& p : pairs)
        if (p.Cyrillic == c) return p.Latin;
    return 0;
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// Every refusal in the parser goes through here, so all errors carry a character position.
[[noreturn]] void Refuse(int position, const std::string& text) { throw ENumberError(text, position); }

// Splits the text into tokens. Numbers, words and symbols are read greedily, blanks are dropped,
// several glyphs map to one operator, and a closing End token is always appended. Ambiguous or
// unknown characters throw at once.
std::vector<TToken> Scan(std::string_view text)
{
    std::vector<char32_t> cps;
    std::vector<std::size_t> bytes;
    // The text is decoded once into code points; bytes[i] records where character i starts so
    // slice can cut the typed text back out by character indices.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 1;
        const char32_t c = DecodeAt(text, pos, length);
        cps.push_back(c);
        bytes.push_back(pos);
        pos += length;
    }
    // The extra entry for the text's end lets slice take a span that reaches the last character.
    bytes.push_back(text.size());
    const int n = static_cast<int>(cps.size());
    auto slice = [&](int from, int to) { return std::string(text.substr(bytes[from], bytes[to] - bytes[from])); };
    // Reading past the end gives 0, so two- and three-character operators can look ahead without
    // bounds checks.
    auto at = [&](int i) -> char32_t { return i < n ? cps[i] : 0; };

    std::vector<TToken> tokens;
    for (int i = 0; i < n;) {
        const char32_t c = cps[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        TToken token;
        token.Start = i;
        if (IsDigit(c)) {
            int j = i;
            std::int64_t value = 0;
            bool overflow = false;
            while (j < n && IsDigit(cps[j])) {
                // The check runs before each digit is added, so value * 10 + 9 never exceeds the
                // int64 maximum; every number of up to 18 digits passes.
                if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) overflow = true;
                value = value * 10 + (cps[j] - '0');
                ++j;
            }
            if (overflow) Refuse(i, "число " + Quoted(slice(i, j)) + " слишком велико (наибольшее — 18 цифр).");
            token.Kind = TTok::Number;
            token.Number = value;
            token.End = j;
        } else if (IsLatin(c) || IsCyrillic(c)) {
            int j = i;
            bool cyrillic = false;
            // A word may mix letters with digits and subscript digits, so "x1" and a subscripted x
            // are one token; a single Cyrillic letter anywhere makes the whole word non-Latin.
            while (j < n && (IsLatin(cps[j]) || IsCyrillic(cps[j]) || IsDigit(cps[j]) || IsSubscript(cps[j]))) {
                if (IsCyrillic(cps[j])) cyrillic = true;
                ++j;
            }
            token.Kind = TTok::Word;
            token.Latin = !cyrillic;
            token.End = j;
            for (int k = i; k < j; ++k) AppendUtf8(token.Key, KeyChar(cps[k]));
        } else {
            token.Kind = TTok::Symbol;
            auto take = [&](TSym sym, int length) {
                token.Sym = sym;
                token.End = i + length;
            };
            // d and e are the next two characters, 0 beyond the end, used to recognise two- and
            // three-character operators.
            const char32_t d = at(i + 1), e = at(i + 2);
            switch (c) {
            case '\n': take(TSym::Newline, 1); break;
            case '(': take(TSym::LParen, 1); break;
            case ')': take(TSym::RParen, 1); break;
            case '[': take(TSym::LBracket, 1); break;
            case ']': take(TSym::RBracket, 1); break;
            case '{': take(TSym::LBrace, 1); break;
            case '}': take(TSym::RBrace, 1); break;
            case ',': take(TSym::Comma, 1); break;
            case ';': take(TSym::Semicolon, 1); break;
            case ':': take(TSym::Colon, 1); break;
            case '|': take(TSym::Bar, 1); break;
            case '+': take(TSym::Plus, 1); break;
            case '*': case 0xB7: case 0xD7: case 0x22C5: take(TSym::Star, 1); break;
            case '%': take(TSym::Percent, 1); break;
            case '&': take(TSym::Amp, 1); break;
            // "!=" is inequality; "!" alone, or the negation sign, is Not.
            case 0xAC: case '!': take(d == '=' && c == '!' ? TSym::NotEqual : TSym::Not, d == '=' && c == '!' ? 2 : 1); break;
            case 0x2227: take(TSym::And, 1); break;
            case 0x2228: take(TSym::Or, 1); break;
            case 0x2295: take(TSym::Xor, 1); break;
            case 0x2192: case 0x21D2: case 0x2283: take(TSym::Imp, 1); break;
            case 0x2261: case 0x2194: case 0x21D4: case '~': case 0x223C: take(TSym::Eqv, 1); break;
            case 0x2191: take(TSym::Nand, 1); break;
            case 0x2193: take(TSym::Nor, 1); break;
            case 0x2264: case 0x2A7D: take(TSym::LessEqual, 1); break;
            case 0x2265: case 0x2A7E: take(TSym::GreaterEqual, 1); break;
            case 0x2260: take(TSym::NotEqual, 1); break;
            case 0x2208: take(TSym::In, 1); break;
            case 0x2209: take(TSym::NotIn, 1); break;
            case 0x2026: take(TSym::Ellipsis, 1); break;
            case '-': case 0x2212: case 0x2013:
                // Only an ASCII hyphen followed by '>' forms the arrow "->"; the other dash forms
                // are always minus.
                if (c == '-' && d == '>') take(TSym::Imp, 2);
                else take(TSym::Minus, 1);
                break;
            case '/':
                if (d == '/') take(TSym::SlashSlash, 2);
                else Refuse(i, "знак / не читается: целая часть от деления пишется div или //, остаток — mod или %.");
                break;
            case '.':
                if (d == '.' && e == '.') take(TSym::Ellipsis, 3);
                else Refuse(i, "точка не читается: числа здесь целые, а многоточие пишется … или ...");
                break;
            case '<':
                // The three-character forms are tested before "<=" so that "<=>" is not read as
                // "<=" followed by ">".
                if (d == '-' && e == '>') take(TSym::Eqv, 3);
                else if (d == '=' && e == '>') take(TSym::Eqv, 3);
                else if (d == '=') take(TSym::LessEqual, 2);
                else if (d == '>') take(TSym::NotEqual, 2);
                else take(TSym::Less, 1);
                break;
            case '>':
                if (d == '=') take(TSym::GreaterEqual, 2);
                else take(TSym::Greater, 1);
                break;
            case '=':
                // "=>" is implication, "==" is refused with a hint, and a lone '=' is equality.
                if (d == '>') take(TSym::Imp, 2);
                else if (d == '=') Refuse(i, "знак == не читается: равенство пишется =, равносильность ≡.");
                else take(TSym::Equal, 1);
                break;
            case '^':
                // Refuse never returns, so this case does not fall through into the default.
                Refuse(i, "знак ^ читается и как «исключающее ИЛИ», и как степень: напишите ⊕ или x*x.");
            default:
                Refuse(i, "символ " + Quoted(slice(i, i + 1)) + " не читается в высказывании о числах.");
            }
        }
        token.Text = slice(token.Start, token.End);
        i = token.End;
        tokens.push_back(std::move(token));
    }
    // The End token sits at the character count, so refusals at the end of the text point just
    // past its last character.
    TToken end;
    end.Start = end.End = n;
    tokens.push_back(end);
    return tokens;
}

// Display glyph for a comparison; used both in atom text and in the error naming the operator that
// lacks a right operand.
const char* CompareGlyph(TCompare op)
{
    switch (op) {
    case TCompare::Less: return "<";
    case TCompare::Greater: return ">";
    case TCompare::LessEqual: return "≤";
    case TCompare::GreaterEqual: return "≥";
    case TCompare::Equal: return "=";
    case TCompare::NotEqual: return "≠";
    }
    return "=";
}

// The order of these values indexes the glyph table in PrintBool and the opcode table in Emit;
// both arrays must follow it.
enum class TBoolOp : std::uint8_t { Atom, Not, And, Or, Xor, Imp, Eqv, Nand, Nor };

// A node of the condition tree kept in FNodes; A and B are indices into FNodes, except for an
// Atom, where A indexes FResult.Atoms.
struct TBoolNode {
    TBoolOp Op = TBoolOp::Atom;
    int A = -1, B = -1;  // operands; Atom: A is the atom
};

// A parsed piece: a number term or a condition.
struct TValue {
    // True when Index refers to FNodes (a condition); false when it refers to FResult.Terms (a
    // number).
    bool Bool = false;
    int Index = -1;
    int Start = 0, End = 0;
    // The three flags let the parser refuse unbracketed mixes whose reading is ambiguous; Primary
    // clears them all when a bracket closes.
    bool Arithmetic = false;  // a term whose top is + − * div mod, not in brackets
    bool BitAnd = false;      // a term whose top is &, not in brackets
    bool BareNand = false;    // a condition whose top is ↑ or ↓, not in brackets
};

// A value over the tokens from start to end: a term, or a condition (Bool).
TValue Spanned(int index, int start, int end, bool condition = false)
{
    TValue v;
    v.Bool = condition;
    v.Index = index;
    v.Start = start;
    v.End = end;
    return v;
}

// A set written {x : F}: only the token range of F is stored, and Membership reparses it each time
// the set is used, with the term being tested in place of the bound variable.
struct TDescribed {
    std::string Bound;  // key of the bound variable
    int Begin = 0, End = 0;  // its condition's tokens
    // Set while the condition is being reparsed, so a set defined through itself is refused
    // instead of recursing forever.
    bool InUse = false;
};

// Recursive-descent parser for one statement, used once: the constructor scans, Parse does the
// rest. Each level from Equivalence down to Primary binds tighter than the one above it.
class TParser {
public:
    explicit TParser(std::string_view text) : FTokens(Scan(text)) {}

    TNumberStatement Parse();

private:
    const TToken& Tok() const { return FTokens[FPos]; }
    // Clamped to the last token, which is always End, so peeking past the end is harmless.
    const TToken& Peek(int k = 1) const { return FTokens[std::min<std::size_t>(FPos + k, FTokens.size() - 1)]; }
    bool IsSym(TSym sym) const { return Tok().Kind == TTok::Symbol && Tok().Sym == sym; }
    bool IsWord(const char* key) const { return Tok().Kind == TTok::Word && Tok().Key == key; }
    // FEnd is the token index where the current part (a definition, the formula or a described
    // set's condition) stops; every reader checks it before looking at a token.
    bool AtPartEnd() const { return static_cast<int>(FPos) >= FEnd; }
    void Expect(TSym sym, const char* what);

    void Definition(int begin, int end);
    std::int64_t SignedNumber(const char* what);

    TValue Equivalence();
    TValue Implication();
    TValue Disjunction();
    TValue Conjunction();
    TValue Stroke();
    TValue Negation();
    TValue Relation();
    TValue BitAnd();
    TValue Sum();
    TValue Product();
    TValue Signed();
    TValue Primary();

    TValue Combine(TBoolOp op, const TValue& a, const TValue& b, int opPosition);
    void RequireBool(const TValue& v, const std::string& context);
    void RequireTerm(const TValue& v, const std::string& context);
    int Term(TTermKind kind, std::int64_t value = 0, int left = -1, int right = -1);
    int Node(TBoolOp op, int a = -1, int b = -1);
    int Atom(TNumberAtom atom);
    TValue Membership(const TValue& term, bool negated);
    std::string NameKey(const TToken& token) const;
    void Deeper();

    std::string PrintTerm(int term, int parent) const;
    std::string PrintBool(int node, bool inside) const;
    void Emit(int node, std::size_t depth);

    std::vector<TToken> FTokens;
    std::size_t FPos = 0;
    // Exclusive end of the part being parsed; Membership and Definition move it and put it back.
    int FEnd = 0;
    // Current nesting counted by Deeper; callers decrement it after the nested call returns.
    int FDepth = 0;
    TNumberStatement FResult;
    std::vector<TBoolNode> FNodes;
    std::map<std::string, int> FVariables;           // key -> index
    std::map<std::string, int> FSets;                // key -> index into FResult.Sets
    std::map<std::string, TDescribed> FDescribed;    // key -> its condition
    // Filled only while a described set's condition is reparsed, mapping its bound variable's key
    // to the term being tested.
    std::map<std::string, int> FBound;               // a described set's variable -> the term it stands for
    // Printed text of each atom to its index, so the same condition written twice becomes one
    // atom.
    std::map<std::string, int> FAtomByText;
    std::vector<std::string> FSetNames;              // display names of the defined sets, by index
    bool FNumbers = false;                           // number variables seen
    // Character positions of the first word predicate and the first number variable; Parse refuses
    // a statement that has both.
    int FWordPosition = -1;                          // where a word predicate was first seen
    int FNumberPosition = -1;
};

// Consumes the expected symbol or refuses; a symbol past FEnd counts as missing.
void TParser::Expect(TSym sym, const char* what)
{
    if (!IsSym(sym) || AtPartEnd()) Refuse(Tok().Start, std::string("ожидается ") + what + ".");
    ++FPos;
}

// Called before each recursive descent through '(', unary minus or negation; depth beyond
// kMaxNesting is refused instead of exhausting the stack.
void TParser::Deeper()
{
    if (++FDepth > kMaxNesting) Refuse(Tok().Start, "слишком глубокая вложенность скобок.");
}

std::string TParser::NameKey(const TToken& token) const
{
    // x01 is x1; the letter's case does not matter
    std::string key;
    // The letters before the first digit are copied, then leading zeros of the index are skipped
    // while keeping at least one digit. Example: "x01" gives "x1" and "x00" gives "x0".
    std::size_t k = 0;
    while (k < token.Key.size() && !(token.Key[k] >= '0' && token.Key[k] <= '9')) key += token.Key[k++];
    while (k + 1 < token.Key.size() && token.Key[k] == '0') ++k;
    return key + token.Key.substr(k);
}

// Terms are only appended, never removed, so a term index stays valid for the parser's whole life;
// each reparse of a described set appends fresh terms.
int TParser::Term(TTermKind kind, std::int64_t value, int left, int right)
{
    FResult.Terms.push_back({kind, value, left, right});
    return static_cast<int>(FResult.Terms.size()) - 1;
}

int TParser::Node(TBoolOp op, int a, int b)
{
    FNodes.push_back({op, a, b});
    return static_cast<int>(FNodes.size()) - 1;
}

// Gives the atom its display text, then returns the index of an existing atom with the same text
// or appends a new one. The index becomes the program variable that PushVar reads.
int TParser::Atom(TNumberAtom atom)
{
    switch (atom.Kind) {
    case TAtomKind::Compare:
        atom.Text = PrintTerm(atom.Left, 0) + " " + CompareGlyph(atom.Op) + " " + PrintTerm(atom.Right, 0);
        break;
    case TAtomKind::Divides: atom.Text = "ДЕЛ(" + PrintTerm(atom.Left, 0) + ", " + PrintTerm(atom.Right, 0) + ")"; break;
    // Parent precedence 5 brackets any compound left term. Example: x + 1 checked for parity
    // prints as "(x + 1) чётное".
    case TAtomKind::Parity: atom.Text = PrintTerm(atom.Left, 5) + (atom.Odd ? " нечётное" : " чётное"); break;
    case TAtomKind::InSet: atom.Text = PrintTerm(atom.Left, 5) + " ∈ " + FSetNames[atom.Set]; break;
    case TAtomKind::InUnknown: atom.Text = PrintTerm(atom.Left, 5) + " ∈ " + FResult.UnknownName; break;
    case TAtomKind::Letter: {
        // Indexed by TLetterPlace; the order must match both the enum and the places table in
        // Relation.
        static const char* const places[] = {"первая", "вторая", "третья", "последняя", "предпоследняя"};
        atom.Text = std::string(places[static_cast<int>(atom.Place)]) + " буква " + (atom.Vowel ? "гласная" : "согласная");
        break;
    }
    }
    const auto found = FAtomByText.find(atom.Text);
    if (found != FAtomByText.end()) return found->second;
    // The limit is checked only for a new text, so repeating an existing condition never hits it.
    if (static_cast<int>(FResult.Atoms.size()) == kMaxAtoms)
        Refuse(atom.Position, "больше 26 различных условий в одном высказывании.");
    FResult.Atoms.push_back(atom);
    const int index = static_cast<int>(FResult.Atoms.size()) - 1;
    FAtomByText.emplace(FResult.Atoms.back().Text, index);
    return index;
}

// Prints a term with as few brackets as its precedence needs. Levels: 5 for atoms, 4 for unary
// minus and negative constants, 3 for * div mod, 2 for + and −, 1 for &. The result is bracketed
// when its level is below parent.
std::string TParser::PrintTerm(int index, int parent) const
{
    const TNumberTerm& t = FResult.Terms[index];
    int precedence = 5;
    std::string text;
    switch (t.Kind) {
    case TTermKind::Constant:
        // -(Value + 1) fits in int64 for every negative Value and the 1ULL completes the magnitude
        // in unsigned arithmetic, so INT64_MIN prints without overflow.
        text = t.Value < 0 ? "−" + std::to_string(-(t.Value + 1) + 1ULL) : std::to_string(t.Value);
        precedence = t.Value < 0 ? 4 : 5;
        break;
    case TTermKind::Variable: text = FResult.Variables[t.Value]; break;
    case TTermKind::Unknown: text = FResult.UnknownName; break;
    case TTermKind::LetterCount: text = "количество букв"; break;
    case TTermKind::Negate: text = "−" + PrintTerm(t.Left, 5); precedence = 4; break;
    // The left operand shares the level, as + and − group to the left; the right one needs a
    // higher level. Example: a − (b + c) keeps its brackets, while (a − b) + c prints as a − b +
    // c.
    case TTermKind::Add: text = PrintTerm(t.Left, 2) + " + " + PrintTerm(t.Right, 3); precedence = 2; break;
    case TTermKind::Subtract: text = PrintTerm(t.Left, 2) + " − " + PrintTerm(t.Right, 3); precedence = 2; break;
    case TTermKind::Multiply: {
        const TNumberTerm& l = FResult.Terms[t.Left];
        const TNumberTerm& r = FResult.Terms[t.Right];
        // A nonnegative constant times a variable or the unknown prints as a coefficient, for
        // example 2x; anything else uses an explicit '*'.
        if (l.Kind == TTermKind::Constant && l.Value >= 0 && (r.Kind == TTermKind::Variable || r.Kind == TTermKind::Unknown))
            text = PrintTerm(t.Left, 5) + PrintTerm(t.Right, 5);
        else
            text = PrintTerm(t.Left, 3) + " * " + PrintTerm(t.Right, 4);
        precedence = 3;
        break;
    }
    case TTermKind::Divide: text = PrintTerm(t.Left, 3) + " div " + PrintTerm(t.Right, 4); precedence = 3; break;
    case TTermKind::Modulo: text = PrintTerm(t.Left, 3) + " mod " + PrintTerm(t.Right, 4); precedence = 3; break;
    case TTermKind::BitAnd: {
        // A chain of & stays flat on the left; any other compound operand gets brackets, matching
        // the parser's refusal to mix & with arithmetic.
        const bool chain = FResult.Terms[t.Left].Kind == TTermKind::BitAnd;
        text = PrintTerm(t.Left, chain ? 1 : 5) + " & " + PrintTerm(t.Right, 5);
        precedence = 1;
        break;
    }
    }
    return precedence < parent ? "(" + text + ")" : text;
}

// Prints a condition tree; inside asks for brackets around anything that is not a bare atom.
std::string TParser::PrintBool(int index, bool inside) const
{
    const TBoolNode& node = FNodes[index];
    static const char* const glyphs[] = {"", "¬", " ∧ ", " ∨ ", " ⊕ ", " → ", " ≡ ", " ↑ ", " ↓ "};
    if (node.Op == TBoolOp::Atom) {
        const TNumberAtom& atom = FResult.Atoms[node.A];
        // A Divides atom already ends in its own parentheses, so it is never wrapped again.
        return inside && atom.Kind != TAtomKind::Divides ? "(" + atom.Text + ")" : atom.Text;
    }
    if (node.Op == TBoolOp::Not) return "¬" + PrintBool(node.A, true);
    // a chain of one associative operator stays flat
    auto operand = [&](int child) {
        const TBoolNode& c = FNodes[child];
        // Implication and the strokes are not flattened, so their compound operands always keep
        // brackets. Example: a ∧ (b ∨ c) stays bracketed, while a ∧ b ∧ c prints flat.
        const bool flat = c.Op == node.Op && (node.Op == TBoolOp::And || node.Op == TBoolOp::Or ||
                                              node.Op == TBoolOp::Xor || node.Op == TBoolOp::Eqv);
        return flat ? PrintBool(child, false) : PrintBool(child, true);
    };
    const std::string text = operand(node.A) + glyphs[static_cast<int>(node.Op)] + operand(node.B);
    return inside ? "(" + text + ")" : text;
}

// Compiles the tree to postfix code: both operands, then the operator. depth is the stack size
// before this subtree runs, and MaxDepth records the largest stack the program reaches.
void TParser::Emit(int index, std::size_t depth)
{
    const TBoolNode& node = FNodes[index];
    TBitwiseProgram& program = FResult.Program;
    // A subtree leaves one value on the stack, so its peak is at least depth + 1. Example: a ∧ b
    // pushes a at depth 0 and b at depth 1, giving MaxDepth 2.
    program.MaxDepth = std::max(program.MaxDepth, depth + 1);
    switch (node.Op) {
    case TBoolOp::Atom: program.Code.push_back({TOpCode::PushVar, node.A}); return;
    case TBoolOp::Not:
        Emit(node.A, depth);
        program.Code.push_back({TOpCode::Not, 0});
        return;
    default: break;
    }
    Emit(node.A, depth);
    // The left result is still on the stack while the right operand runs, hence depth + 1.
    Emit(node.B, depth + 1);
    // Indexed by TBoolOp; the order must match that enum.
    static const TOpCode codes[] = {TOpCode::PushVar, TOpCode::Not, TOpCode::And, TOpCode::Or, TOpCode::Xor,
                                    TOpCode::Imp, TOpCode::Eqv, TOpCode::Nand, TOpCode::Nor};
    program.Code.push_back({codes[static_cast<int>(node.Op)], 0});
}

void TParser::RequireBool(const TValue& v, const std::string& context)
{
    if (!v.Bool)
        Refuse(v.Start, context + " нужно условие (сравнение, ДЕЛ(…), принадлежность ∈ или «чётное»), а " +
                            Quoted(PrintTerm(v.Index, 0)) + " — число.");
}

void TParser::RequireTerm(const TValue& v, const std::string& context)
{
    if (v.Bool) Refuse(v.Start, context + " нужно число, а здесь условие (истинно или ложно).");
}

// Builds a binary condition node and refuses when an unbracketed ↑ or ↓ meets another operator,
// since such mixes read differently in different conventions.
TValue TParser::Combine(TBoolOp op, const TValue& a, const TValue& b, int opPosition)
{
    RequireBool(a, "Слева от логической операции");
    RequireBool(b, "Справа от логической операции");
    if (a.BareNand || b.BareNand)
        Refuse(opPosition, "↑ и ↓ без скобок рядом с другой операцией читаются по-разному: поставьте скобки.");
    return Spanned(Node(op, a.Index, b.Index), a.Start, b.End, true);
}

// Lowest precedence: ≡, grouped to the left; the formula and every bracket start here.
TValue TParser::Equivalence()
{
    TValue left = Implication();
    while (!AtPartEnd() && IsSym(TSym::Eqv)) {
        const int at = Tok().Start;
        ++FPos;
        left = Combine(TBoolOp::Eqv, left, Implication(), at);
    }
    return left;
}

// At most one → per level: a second one without brackets is refused, because the two groupings
// differ.
TValue TParser::Implication()
{
    TValue left = Disjunction();
    if (!AtPartEnd() && IsSym(TSym::Imp)) {
        const int at = Tok().Start;
        ++FPos;
        left = Combine(TBoolOp::Imp, left, Disjunction(), at);
        if (!AtPartEnd() && IsSym(TSym::Imp))
            Refuse(Tok().Start, "цепочка импликаций без скобок читается по-разному: (a → b) → c или a → (b → c); "
                                "расставьте скобки.");
    }
    return left;
}

// ∨ (also the word "или") and ⊕ share one level but may not be mixed without brackets; '|' is
// refused because it may mean either OR or the Sheffer stroke.
TValue TParser::Disjunction()
{
    TValue left = Conjunction();
    TSym seen = TSym::None;
    for (;;) {
        TSym sym;
        if (!AtPartEnd() && IsSym(TSym::Bar))
            Refuse(Tok().Start, "знак | читается и как ИЛИ, и как штрих Шеффера: напишите ∨ (ИЛИ) или ↑.");
        if (!AtPartEnd() && (IsSym(TSym::Or) || IsWord("или"))) sym = TSym::Or;
        else if (!AtPartEnd() && IsSym(TSym::Xor)) sym = TSym::Xor;
        else break;
        if (seen != TSym::None && seen != sym)
            Refuse(Tok().Start, "∨ и ⊕ без скобок читаются по-разному: поставьте скобки.");
        seen = sym;
        const int at = Tok().Start;
        ++FPos;
        left = Combine(sym == TSym::Or ? TBoolOp::Or : TBoolOp::Xor, left, Conjunction(), at);
    }
    return left;
}

// ∧ or the word "и", grouped to the left.
TValue TParser::Conjunction()
{
    TValue left = Stroke();
    while (!AtPartEnd() && (IsSym(TSym::And) || IsWord("и"))) {
        const int at = Tok().Start;
        ++FPos;
        left = Combine(TBoolOp::And, left, Stroke(), at);
    }
    return left;
}

// At most one ↑ or ↓ per level. The result is marked BareNand so that Combine refuses it next to
// any other operator until brackets clear the mark.
TValue TParser::Stroke()
{
    TValue left = Negation();
    if (!AtPartEnd() && (IsSym(TSym::Nand) || IsSym(TSym::Nor))) {
        const TBoolOp op = IsSym(TSym::Nand) ? TBoolOp::Nand : TBoolOp::Nor;
        const int at = Tok().Start;
        ++FPos;
        left = Combine(op, left, Negation(), at);
        left.BareNand = true;
        if (!AtPartEnd() && (IsSym(TSym::Nand) || IsSym(TSym::Nor)))
            Refuse(Tok().Start, "↑ и ↓ без скобок читаются по-разному: поставьте скобки.");
    }
    return left;
}

// ¬ or the word "не" applies to the next negation or relation only, so ¬a ∧ b reads as (¬a) ∧ b.
TValue TParser::Negation()
{
    if (!AtPartEnd() && (IsSym(TSym::Not) || IsWord("не"))) {
        const int at = Tok().Start;
        ++FPos;
        Deeper();
        const TValue operand = Negation();
        --FDepth;
        RequireBool(operand, "После отрицания");
        TValue v = operand;
        v.Index = Node(TBoolOp::Not, operand.Index);
        v.Start = at;
        // The new Not node bounds the operand, so a stroke inside it no longer counts as bare.
        v.BareNand = false;
        return v;
    }
    return Relation();
}

// Reads the set name after ∈ and turns "term ∈ name" into a condition: a defined segment or list
// gives an InSet atom, a described set inlines its condition for this term, and the name A (any
// case) makes the unknown a set.
TValue TParser::Membership(const TValue& term, bool negated)
{
    if (AtPartEnd() || Tok().Kind != TTok::Word || !Tok().Latin)
        Refuse(Tok().Start, "после ∈ нужно имя отрезка или множества (P, Q, A).");
    const TToken& name = Tok();
    const std::string key = NameKey(name);
    ++FPos;
    TValue v;
    v.Bool = true;
    v.Start = term.Start;
    v.End = name.End;
    TNumberAtom atom;
    atom.Left = term.Index;
    atom.Position = term.Start;
    if (const auto set = FSets.find(key); set != FSets.end()) {
        atom.Kind = TAtomKind::InSet;
        atom.Set = set->second;
        v.Index = Node(TBoolOp::Atom, Atom(atom));
    } else if (const auto described = FDescribed.find(key); described != FDescribed.end()) {
        // {x : F}: F with the term in place of x, read from its definition's tokens
        TDescribed& d = described->second;
        // A described set that is reached again while its own condition is being read would
        // recurse without end.
        if (d.InUse) Refuse(name.Start, "множество " + Quoted(name.Text) + " определено через само себя.");
        d.InUse = true;
        const std::size_t savedPos = FPos;
        const int savedEnd = FEnd;
        // The current position, part end and bindings are saved so reading resumes after the set
        // name once the definition's condition is read.
        const auto savedBound = FBound;
        FPos = static_cast<std::size_t>(d.Begin);
        FEnd = d.End;
        // Only the definition's own bound variable is visible inside its condition; an enclosing
        // set's binding would otherwise leak in.
        FBound.clear();
        FBound[d.Bound] = term.Index;
        const TValue condition = Equivalence();
        if (!AtPartEnd()) Refuse(Tok().Start, "лишнее в определении множества.");
        RequireBool(condition, "В определении множества");
        FPos = savedPos;
        FEnd = savedEnd;
        FBound = savedBound;
        d.InUse = false;
        v.Index = condition.Index;
    } else if (key == "a") {
        if (FResult.UnknownIsNumber)
            Refuse(name.Start, Quoted(name.Text) + " уже стоит в формуле как число; здесь оно — множество.");
        if (FResult.UnknownName.empty()) FResult.UnknownName = name.Text;
        FResult.UnknownIsSet = true;
        atom.Kind = TAtomKind::InUnknown;
        v.Index = Node(TBoolOp::Atom, Atom(atom));
    } else {
        Refuse(name.Start, "множество " + Quoted(name.Text) +
                               " не задано: определите его до формулы (" + name.Text + " = [a, b] или " + name.Text +
                               " = {…}).");
    }
    // ∉ is the negation of ∈, added as a Not node over the whole membership condition.
    if (negated) v.Index = Node(TBoolOp::Not, v.Index);
    return v;
}

TValue TParser::Relation()
{
    // «первая буква гласная»
    if (!AtPartEnd() && Tok().Kind == TTok::Word && !Tok().Latin) {
        static const char* const places[] = {"первая", "вторая", "третья", "последняя", "предпоследняя"};
        // p follows the order of TLetterPlace, so the cast below relies on this table, the enum
        // and the table in Atom sharing one order.
        for (int p = 0; p < 5; ++p)
            if (IsWord(places[p])) {
                const int start = Tok().Start;
                ++FPos;
                if (AtPartEnd() || !IsWord("буква")) Refuse(Tok().Start, "ожидается слово «буква».");
                ++FPos;
                bool vowel;
                if (!AtPartEnd() && IsWord("гласная")) vowel = true;
                else if (!AtPartEnd() && IsWord("согласная")) vowel = false;
                else Refuse(Tok().Start, "ожидается «гласная» или «согласная».");
                TNumberAtom atom;
                atom.Kind = TAtomKind::Letter;
                atom.Place = static_cast<TLetterPlace>(p);
                atom.Vowel = vowel;
                atom.Position = start;
                ++FPos;
                if (FWordPosition < 0) FWordPosition = start;
                return Spanned(Node(TBoolOp::Atom, Atom(atom)), start, FTokens[FPos - 1].End, true);
            }
    }
    // Anything else starts with a term. A bracketed condition or ДЕЛ(…) arrives here already Bool
    // and is returned as it is.
    const TValue left = BitAnd();
    if (left.Bool || AtPartEnd()) return left;
    TCompare op;
    const TToken& t = Tok();
    // Parity is written after the term as a word; the scanner's keys replace ё with е, so both
    // spellings match.
    if (t.Kind == TTok::Word && (t.Key == "четное" || t.Key == "нечетное")) {
        ++FPos;
        TNumberAtom atom;
        atom.Kind = TAtomKind::Parity;
        atom.Odd = t.Key == "нечетное";
        atom.Left = left.Index;
        atom.Position = left.Start;
        return Spanned(Node(TBoolOp::Atom, Atom(atom)), left.Start, t.End, true);
    }
    // No comparison follows, so the bare term goes back up, where RequireBool or the caller
    // decides whether a number is allowed there.
    if (t.Kind != TTok::Symbol) return left;
    switch (t.Sym) {
    case TSym::Less: op = TCompare::Less; break;
    case TSym::Greater: op = TCompare::Greater; break;
    case TSym::LessEqual: op = TCompare::LessEqual; break;
    case TSym::GreaterEqual: op = TCompare::GreaterEqual; break;
    case TSym::Equal: op = TCompare::Equal; break;
    case TSym::NotEqual: op = TCompare::NotEqual; break;
    case TSym::In:
    case TSym::NotIn: {
        const bool negated = t.Sym == TSym::NotIn;
        ++FPos;
        return Membership(left, negated);
    }
    default: return left;
    }
    ++FPos;
    const TValue right = BitAnd();
    RequireTerm(right, "Справа от " + std::string(CompareGlyph(op)));
    // a < b < c is refused, because only one comparison per atom is read.
    if (!AtPartEnd() && Tok().Kind == TTok::Symbol &&
        (Tok().Sym == TSym::Less || Tok().Sym == TSym::Greater || Tok().Sym == TSym::LessEqual ||
         Tok().Sym == TSym::GreaterEqual || Tok().Sym == TSym::Equal || Tok().Sym == TSym::NotEqual))
        Refuse(Tok().Start, "двойное сравнение не читается: напишите (a < b) ∧ (b < c).");
    TNumberAtom atom;
    atom.Kind = TAtomKind::Compare;
    atom.Op = op;
    atom.Left = left.Index;
    atom.Right = right.Index;
    atom.Position = left.Start;
    return Spanned(Node(TBoolOp::Atom, Atom(atom)), left.Start, right.End, true);
}

// & of numbers, grouped to the left, binding looser than + − * but never mixed with them unless
// bracketed.
TValue TParser::BitAnd()
{
    TValue left = Sum();
    while (!AtPartEnd() && IsSym(TSym::Amp)) {
        const int at = Tok().Start;
        ++FPos;
        const TValue right = Sum();
        RequireTerm(left, "Слева от &");
        RequireTerm(right, "Справа от &");
        // Arithmetic is set only by an unbracketed + − * div mod or unary minus, so x & (A + 1) is
        // accepted while x & A + 1 is refused.
        if (left.Arithmetic || right.Arithmetic)
            Refuse(at, "& рядом с + − * без скобок читается по-разному: поставьте скобки, например x & (A + 1).");
        left = Spanned(Term(TTermKind::BitAnd, 0, left.Index, right.Index), left.Start, right.End);
        left.BitAnd = true;
    }
    return left;
}

// + and −, grouped to the left; the result is marked Arithmetic for the & check.
TValue TParser::Sum()
{
    TValue left = Product();
    while (!AtPartEnd() && (IsSym(TSym::Plus) || IsSym(TSym::Minus))) {
        const TTermKind kind = IsSym(TSym::Plus) ? TTermKind::Add : TTermKind::Subtract;
        const int at = Tok().Start;
        ++FPos;
        const TValue right = Product();
        RequireTerm(left, "Слева от знака");
        RequireTerm(right, "Справа от знака");
        if (left.BitAnd || right.BitAnd)
            Refuse(at, "& рядом с + − без скобок читается по-разному: поставьте скобки.");
        left = Spanned(Term(kind, 0, left.Index, right.Index), left.Start, right.End);
        left.Arithmetic = true;
    }
    return left;
}

// *, div or // and mod or %, grouped to the left.
TValue TParser::Product()
{
    TValue left = Signed();
    for (;;) {
        TTermKind kind;
        if (AtPartEnd()) break;
        if (IsSym(TSym::Star)) kind = TTermKind::Multiply;
        else if (IsSym(TSym::SlashSlash) || (Tok().Kind == TTok::Word && Tok().Key == "div")) kind = TTermKind::Divide;
        else if (IsSym(TSym::Percent) || (Tok().Kind == TTok::Word && Tok().Key == "mod")) kind = TTermKind::Modulo;
        else break;
        const int at = Tok().Start;
        ++FPos;
        const TValue right = Signed();
        RequireTerm(left, "Слева от знака");
        RequireTerm(right, "Справа от знака");
        if (left.BitAnd || right.BitAnd)
            Refuse(at, "& рядом с * div mod без скобок читается по-разному: поставьте скобки.");
        const TNumberTerm& r = FResult.Terms[right.Index];
        // Only a literal zero divisor is caught here; other divisors are evaluated later, where
        // FloorDivide and FloorModulo throw on zero.
        if (kind != TTermKind::Multiply && r.Kind == TTermKind::Constant && r.Value == 0)
            Refuse(right.Start, "деление на нуль.");
        left = Spanned(Term(kind, 0, left.Index, right.Index), left.Start, right.End);
        left.Arithmetic = true;
    }
    return left;
}

// Unary minus. It applies to the next signed primary and is marked Arithmetic, so −x & 1 needs
// brackets.
TValue TParser::Signed()
{
    if (!AtPartEnd() && IsSym(TSym::Minus)) {
        const int at = Tok().Start;
        ++FPos;
        Deeper();
        const TValue operand = Signed();
        --FDepth;
        RequireTerm(operand, "После минуса");
        TValue v = operand;
        const TNumberTerm& t = FResult.Terms[operand.Index];
        // A minus over a literal is folded into a negative constant, so −3 prints and compares as
        // the number −3 and not as a negation.
        if (t.Kind == TTermKind::Constant) v.Index = Term(TTermKind::Constant, -t.Value);
        else v.Index = Term(TTermKind::Negate, 0, operand.Index);
        v.Start = at;
        v.Arithmetic = true;
        return v;
    }
    return Primary();
}

// Reads one operand: a number (optionally a coefficient written against a variable), a bracketed
// formula, ДЕЛ(n, m), "количество букв", a variable, the unknown A, or a bound set variable.
// Anything else is refused with a hint.
TValue TParser::Primary()
{
    const TToken& t = Tok();
    TValue v;
    v.Start = t.Start;
    // FPos 0 at the part's end can only mean the statement has no tokens at all.
    if (AtPartEnd()) Refuse(t.Start, static_cast<int>(FPos) == 0 ? "нет формулы." : "формула оборвалась: ожидается число или условие.");
    if (t.Kind == TTok::Number) {
        ++FPos;
        v.End = t.End;
        v.Index = Term(TTermKind::Constant, t.Number);
        // 2x: a coefficient written against its variable
        if (!AtPartEnd() && Tok().Kind == TTok::Word && Tok().Latin && Tok().Start == t.End) {
            const TValue name = Primary();
            v.Index = Term(TTermKind::Multiply, 0, v.Index, name.Index);
            v.End = name.End;
            v.Arithmetic = true;
        }
        return v;
    }
    // Brackets hold a whole formula, so a condition or a term can be bracketed alike.
    if (t.Kind == TTok::Symbol && t.Sym == TSym::LParen) {
        ++FPos;
        Deeper();
        v = Equivalence();
        --FDepth;
        v.Start = t.Start;
        if (AtPartEnd() || !IsSym(TSym::RParen)) Refuse(Tok().Start, "ожидается закрывающая скобка «)».");
        v.End = Tok().End;
        ++FPos;
        // Brackets settle every ambiguity, so the flags that forbid mixing operators are cleared.
        v.Arithmetic = v.BitAnd = v.BareNand = false;
        return v;
    }
    if (t.Kind == TTok::Word) {
        // ДЕЛ(n, m) is a condition atom; its two arguments are read at the & level, so a
        // comparison cannot stand in them.
        if (t.Key == "дел") {
            ++FPos;
            Expect(TSym::LParen, "«(» после ДЕЛ");
            const TValue n = BitAnd();
            RequireTerm(n, "В ДЕЛ(n, m)");
            Expect(TSym::Comma, "запятая между числами ДЕЛ(n, m)");
            const TValue m = BitAnd();
            RequireTerm(m, "В ДЕЛ(n, m)");
            if (AtPartEnd() || !IsSym(TSym::RParen)) Refuse(Tok().Start, "ожидается «)» после ДЕЛ(n, m.");
            v.End = Tok().End;
            ++FPos;
            TNumberAtom atom;
            atom.Kind = TAtomKind::Divides;
            atom.Left = n.Index;
            atom.Right = m.Index;
            atom.Position = t.Start;
            v.Bool = true;
            v.Index = Node(TBoolOp::Atom, Atom(atom));
            return v;
        }
        if (t.Key == "количество") {
            ++FPos;
            if (AtPartEnd() || !IsWord("букв")) Refuse(Tok().Start, "ожидается «количество букв».");
            v.End = Tok().End;
            ++FPos;
            if (FWordPosition < 0) FWordPosition = t.Start;
            v.Index = Term(TTermKind::LetterCount);
            return v;
        }
        // A Latin word must be one letter with an optional index. The Cyrillic word "число" also
        // names a variable, keyed as typed.
        if (t.Key == "число" || t.Latin) {
            if (t.Latin) {
                const std::size_t letters = std::count_if(t.Key.begin(), t.Key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
                if (t.Key == "div" || t.Key == "mod")
                    Refuse(t.Start, Quoted(t.Text) + " стоит между двумя числами: a " + t.Key + " b.");
                // The letter count is over the lowered key, so "xy" and "x1y" are refused while
                // "x12" passes.
                if (letters != 1 || !(t.Key[0] >= 'a' && t.Key[0] <= 'z'))
                    Refuse(t.Start, "слово " + Quoted(t.Text) + " не читается: переменная — одна латинская буква, "
                                    "можно с номером (x, y, x1); произведение пишется x*y, логические операции — "
                                    "¬ ∧ ∨ → ≡ или НЕ, И, ИЛИ.");
            }
            ++FPos;
            v.End = t.End;
            const std::string key = t.Latin ? NameKey(t) : t.Key;
            // Inside a described set's condition the bound variable stands for the term being
            // tested, so no new variable is made.
            if (const auto bound = FBound.find(key); bound != FBound.end()) {
                v.Index = bound->second;
                return v;
            }
            // Set names may appear only after ∈.
            if (FSets.count(key) || FDescribed.count(key))
                Refuse(t.Start, Quoted(t.Text) + " — отрезок или множество; в формуле оно стоит после ∈: x ∈ " + t.Text + ".");
            // The key "a" is always the unknown A, never an ordinary variable.
            if (key == "a") {
                if (FResult.UnknownIsSet)
                    Refuse(t.Start, Quoted(t.Text) + " уже стоит в формуле как множество; здесь оно — число.");
                if (FResult.UnknownName.empty()) FResult.UnknownName = t.Text;
                FResult.UnknownIsNumber = true;
                v.Index = Term(TTermKind::Unknown);
                return v;
            }
            // Variables are numbered in order of first appearance and shown under their first
            // spelling; "X1" and "x01" share one index.
            auto found = FVariables.find(key);
            if (found == FVariables.end()) {
                found = FVariables.emplace(key, static_cast<int>(FResult.Variables.size())).first;
                FResult.Variables.push_back(t.Text);
            }
            if (FNumberPosition < 0) FNumberPosition = t.Start;
            v.Index = Term(TTermKind::Variable, found->second);
            return v;
        }
        // A single Cyrillic letter takes two UTF-8 bytes. If it looks like a Latin letter, the
        // hint names the Latin letter to type instead.
        if (t.Key.size() <= 2 /* one Cyrillic letter is two bytes */) {
            std::size_t length = 1;
            const char32_t c = DecodeAt(t.Text, 0, length);
            if (const char latin = LatinLookAlike(c))
                Refuse(t.Start, "буква " + Quoted(t.Text) + " — кириллическая; нужна латинская " +
                                    Quoted(std::string(1, latin)) + ".");
        }
        Refuse(t.Start, "слово " + Quoted(t.Text) + " не читается; слова здесь — НЕ, И, ИЛИ, ДЕЛ, число, чётное, "
                            "нечётное, «первая (вторая, третья, последняя, предпоследняя) буква гласная (согласная)», "
                            "«количество букв».");
    }
    // A ')' where an operand should start means an extra closing bracket or empty brackets.
    if (t.Kind == TTok::Symbol && (t.Sym == TSym::RParen))
        Refuse(t.Start, "лишняя закрывающая скобка или пустые скобки.");
    Refuse(t.Start, "ожидается число или условие, а здесь " + Quoted(t.Text) + ".");
}

// An integer with an optional leading minus, read only inside set and segment definitions, where
// whole terms are not allowed.
std::int64_t TParser::SignedNumber(const char* what)
{
    bool negative = false;
    if (!AtPartEnd() && IsSym(TSym::Minus)) {
        negative = true;
        ++FPos;
    }
    if (AtPartEnd() || Tok().Kind != TTok::Number) Refuse(Tok().Start, std::string("ожидается ") + what + ".");
    const std::int64_t value = Tok().Number;
    ++FPos;
    return negative ? -value : value;
}

// Reads one definition part "name = [a, b]" or "name = {…}" and registers it. Segments and lists
// go into FResult.Sets and FSets; a described set {x : F} only records its token range in
// FDescribed.
void TParser::Definition(int begin, int end)
{
    FPos = static_cast<std::size_t>(begin);
    FEnd = end;
    const TToken& name = Tok();
    if (!name.Latin) Refuse(name.Start, "имя отрезка или множества — латинская буква (P, Q, A).");
    {
        const std::size_t letters = std::count_if(name.Key.begin(), name.Key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        // Exactly one Latin letter, with optional digits, as for variables.
        if (letters != 1) Refuse(name.Start, "имя отрезка или множества — одна латинская буква, можно с номером.");
    }
    // Keys are compared with index zeros stripped, so P1 and P01 are one name and cannot both be
    // defined.
    const std::string key = NameKey(name);
    if (FSets.count(key) || FDescribed.count(key)) Refuse(name.Start, Quoted(name.Text) + " уже определено.");
    // Parse only routes a part here when it starts with a word, '=' and '[' or '{', so both tokens
    // are there to skip.
    FPos += 2;  // the name and =
    TNumberSet set;
    set.Name = name.Text;
    const int open = Tok().Start;
    if (IsSym(TSym::LBracket)) {
        ++FPos;
        const std::int64_t a = SignedNumber("левый конец отрезка, целое число");
        Expect(TSym::Comma, "запятая между концами отрезка");
        const std::int64_t b = SignedNumber("правый конец отрезка, целое число");
        if (AtPartEnd() || !IsSym(TSym::RBracket)) Refuse(Tok().Start, "ожидается «]»: отрезок пишется [a, b].");
        ++FPos;
        // A single point [a, a] is allowed; only a reversed segment is refused.
        if (a > b) Refuse(open, "у отрезка [a, b] левый конец не больше правого.");
        set.Kind = TSetKind::Segment;
        set.Values = {a, b};
        set.Text = "[" + std::to_string(a) + ", " + std::to_string(b) + "]";
    } else {
        ++FPos;  // {
        // {x : F} or {x | F}
        if (!AtPartEnd() && Tok().Kind == TTok::Word && Tok().Latin &&
            Peek().Kind == TTok::Symbol && (Peek().Sym == TSym::Colon || Peek().Sym == TSym::Bar)) {
            // The condition's tokens run up to the '}' that matches the opening one; nested braces
            // are counted so an inner {…} does not end the scan early.
            TDescribed described;
            described.Bound = NameKey(Tok());
            FPos += 2;
            described.Begin = static_cast<int>(FPos);
            int depth = 0;
            while (!AtPartEnd() && !(depth == 0 && IsSym(TSym::RBrace))) {
                if (IsSym(TSym::LBrace)) ++depth;
                if (IsSym(TSym::RBrace)) --depth;
                ++FPos;
            }
            if (AtPartEnd()) Refuse(Tok().Start, "ожидается «}» в конце определения множества.");
            described.End = static_cast<int>(FPos);
            // An empty condition such as {x : } is refused here, because nothing would be read for
            // it later.
            if (described.End == described.Begin) Refuse(Tok().Start, "после «:» нужно условие на элементы множества.");
            ++FPos;
            if (!AtPartEnd()) Refuse(Tok().Start, "лишнее после определения множества.");
            FDescribed.emplace(key, described);
            return;
        }
        // A plain list, or an arithmetic series with one ellipsis: the elements before it give the
        // start and step, and at most one element after it gives the end.
        std::vector<std::int64_t> values;
        int ellipsis = -1;
        bool tail = false;
        std::int64_t last = 0;
        while (!AtPartEnd() && !IsSym(TSym::RBrace)) {
            if (IsSym(TSym::Ellipsis)) {
                if (ellipsis >= 0) Refuse(Tok().Start, "второе многоточие в одном множестве.");
                ellipsis = Tok().Start;
                ++FPos;
            } else {
                const std::int64_t value = SignedNumber("элемент множества, целое число");
                if (ellipsis >= 0) {
                    if (tail) Refuse(Tok().Start, "после многоточия — только последний элемент.");
                    tail = true;
                    last = value;
                } else {
                    values.push_back(value);
                }
            }
            if (!AtPartEnd() && IsSym(TSym::Comma)) ++FPos;
            else if (AtPartEnd() || !IsSym(TSym::RBrace)) Refuse(Tok().Start, "ожидается запятая или «}».");
        }
        if (AtPartEnd()) Refuse(Tok().Start, "ожидается «}» в конце множества.");
        ++FPos;
        // The elements before the ellipsis must be at least two and evenly spaced with a positive
        // step.
        if (ellipsis >= 0) {
            // {2, 4, 6, …} without end, {2, 4, …, 20} with one: one step all along
            if (values.size() < 2) Refuse(ellipsis, "перед многоточием нужны хотя бы два элемента, чтобы был виден шаг.");
            const std::int64_t step = values[1] - values[0];
            for (std::size_t k = 2; k < values.size(); ++k)
                if (values[k] - values[k - 1] != step)
                    Refuse(ellipsis, "перед многоточием элементы идут с разным шагом: ряд не продолжить однозначно.");
            if (step <= 0) Refuse(ellipsis, "ряд с многоточием должен возрастать.");
            if (!tail) {
                set.Kind = TSetKind::Progression;
                set.Values = {values[0], step};
                set.Text = "{" + std::to_string(values[0]) + ", " + std::to_string(values[0] + step) + ", " +
                           std::to_string(values[0] + 2 * step) + ", …}";
            } else {
                // The end must lie beyond the listed elements and on the series. Example: {2, 4,
                // …, 20} has step 2; (20 − 2) mod 2 is 0 and (20 − 2) / 2 is 9, below kMaxListed,
                // so ten values 2, 4, …, 20 are stored.
                if (last <= values.back() || (last - values[0]) % step != 0)
                    Refuse(ellipsis, "последний элемент после многоточия не лежит в ряду с шагом " +
                                         std::to_string(step) + ".");
                if ((last - values[0]) / step >= kMaxListed) Refuse(ellipsis, "слишком много элементов.");
                set.Kind = TSetKind::Finite;
                set.Values.clear();
                // The finite series is expanded, so later code sees it as an ordinary sorted list.
                for (std::int64_t v = values[0]; v <= last; v += step) set.Values.push_back(v);
                set.Text = "{" + std::to_string(values[0]) + ", " + std::to_string(values[1]) + ", …, " +
                           std::to_string(last) + "}";
            }
        } else {
            set.Kind = TSetKind::Finite;
            std::string text;
            for (const std::int64_t v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
            set.Text = "{" + text + "}";
            // Text keeps the list as typed, while Values are sorted and duplicate-free. Example:
            // {5, 1, 5} shows as "{5, 1, 5}" and holds 1 and 5.
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            set.Values = values;
        }
    }
    if (!AtPartEnd()) Refuse(Tok().Start, "лишнее после определения: по одному определению в строке или между «;».");
    // The index into FResult.Sets is also the index into FSetNames, which Atom uses for the set's
    // display name.
    FSets.emplace(key, static_cast<int>(FResult.Sets.size()));
    FSetNames.push_back(set.Name);
    FResult.Sets.push_back(std::move(set));
}

// Splits the tokens into parts, reads every definition and then the one formula, checks that words
// and numbers do not mix, and fills the program and the Reading.
TNumberStatement TParser::Parse()
{
    // a line break outside brackets ends a part as ; does; inside them it is a blank
    {
        std::vector<TToken> kept;
        int depth = 0;
        for (TToken& t : FTokens) {
            if (t.Kind == TTok::Symbol) {
                if (t.Sym == TSym::LParen || t.Sym == TSym::LBracket || t.Sym == TSym::LBrace) ++depth;
                // A stray closing bracket cannot make the depth negative, so later line breaks
                // still end parts.
                if (t.Sym == TSym::RParen || t.Sym == TSym::RBracket || t.Sym == TSym::RBrace) depth = std::max(0, depth - 1);
                if (t.Sym == TSym::Newline) {
                    if (depth > 0) continue;
                    t.Sym = TSym::Semicolon;
                }
            }
            kept.push_back(std::move(t));
        }
        FTokens = std::move(kept);
    }
    // Parts are token ranges [begin, end) separated by ';' or the End token; empty parts, such as
    // from a doubled ';', are skipped.
    std::vector<std::pair<int, int>> definitions, formulas;
    for (int i = 0, begin = 0; i < static_cast<int>(FTokens.size()); ++i) {
        const TToken& t = FTokens[i];
        if (t.Kind != TTok::End && !(t.Kind == TTok::Symbol && t.Sym == TSym::Semicolon)) continue;
        if (i > begin) {
            const TToken& a = FTokens[begin];
            // A part is a definition when it starts with a word, '=' and '[' or '{'. Example: "P =
            // [1, 5]" is a definition, while "x = 5" is a formula.
            const bool definition = i - begin >= 3 && a.Kind == TTok::Word && FTokens[begin + 1].Kind == TTok::Symbol &&
                                    FTokens[begin + 1].Sym == TSym::Equal && FTokens[begin + 2].Kind == TTok::Symbol &&
                                    (FTokens[begin + 2].Sym == TSym::LBracket || FTokens[begin + 2].Sym == TSym::LBrace);
            (definition ? definitions : formulas).emplace_back(begin, i);
        }
        begin = i + 1;
    }
    // The statement needs exactly one formula; a second one most likely is a mistyped definition,
    // hence the hint.
    if (formulas.empty()) Refuse(FTokens.back().Start, "нет формулы: после определений нужно само высказывание.");
    if (formulas.size() > 1)
        Refuse(FTokens[formulas[1].first].Start,
               "вторая формула: высказывание одно, а отрезки и множества задаются как P = [a, b] или P = {…}.");
    // All definitions are read before the formula, so the formula may name a set defined on a
    // later line.
    for (const auto& d : definitions) Definition(d.first, d.second);
    FPos = static_cast<std::size_t>(formulas[0].first);
    FEnd = formulas[0].second;
    const TValue root = Equivalence();
    if (!AtPartEnd()) {
        if (IsSym(TSym::RParen)) Refuse(Tok().Start, "лишняя закрывающая скобка.");
        Refuse(Tok().Start, "лишнее после формулы: " + Quoted(Tok().Text) + " не продолжает её.");
    }
    RequireBool(root, "Высказыванием");
    // Letter predicates are about a word, while variables and A are about numbers; a statement
    // with both is refused at the later of the recorded positions.
    if (FWordPosition >= 0 && (FNumberPosition >= 0 || FResult.UnknownIsNumber || FResult.UnknownIsSet))
        Refuse(std::max(FWordPosition, FNumberPosition), "в одном высказывании и буквы слова, и числа: так не бывает.");
    FResult.AboutWords = FWordPosition >= 0;
    // Compiled only after the whole formula is accepted, so a refused statement never produces a
    // partial program.
    Emit(root.Index, 0);
    FResult.Reading = PrintBool(root.Index, false);
    return std::move(FResult);
}

}  // namespace

// Parses a whole statement; every refusal surfaces as ENumberError with the character position of
// its cause.
TNumberStatement ParseNumberStatement(std::string_view utf8)
{
    TParser parser(utf8);
    return parser.Parse();
}
