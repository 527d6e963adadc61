#include "engine/TextbookParser.h"

#include <algorithm>
#include <cstdio>

#include "engine/EngineText.h"

const char* const ReadingPrefix = "Прочитано как: ";

namespace {

constexpr char32_t kMalformed = 0xFFFFFFFF;
constexpr int kMaxVariables = 26;
constexpr int kMaxIndexDigits = 9;

std::string Utf8(char32_t cp)
{
    std::string out;
    if (cp == kMalformed) return "\xEF\xBF\xBD";
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// "В позиции N: " and the rest; N is 1-based, as the engine's messages count.
[[noreturn]] void Refuse(int position, const std::string& text)
{
    throw ETextbookError("В позиции " + std::to_string(position + 1) + ": " + text, position);
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

bool IsBlank(char32_t c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0; }
bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsSubscriptDigit(char32_t c) { return c >= 0x2080 && c <= 0x2089; }
bool IsNegationMark(char32_t c) { return c == 0x0304 || c == 0x0305; }
bool IsCombiningMark(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF);
}
bool IsPrime(char32_t c) { return c == 0x2032 || c == '\'' || c == 0x2019; }
bool IsSuperscriptDigit(char32_t c) { return c == 0xB9 || c == 0xB2 || c == 0xB3 || (c >= 0x2070 && c <= 0x2079); }

// A Latin letter with a macron, precomposed (NFC): its letter, or 0.
char LetterUnderMacron(char32_t c)
{
    switch (c) {
    case 0x0100: return 'A';
    case 0x0101: return 'a';
    case 0x0112: return 'E';
    case 0x0113: return 'e';
    case 0x012A: return 'I';
    case 0x012B: return 'i';
    case 0x014C: return 'O';
    case 0x014D: return 'o';
    case 0x016A: return 'U';
    case 0x016B: return 'u';
    case 0x0232: return 'Y';
    case 0x0233: return 'y';
    case 0x1E20: return 'G';
    case 0x1E21: return 'g';
    default: return 0;
    }
}

// A Cyrillic letter that looks like a Latin one: that letter, or 0.
char LatinLookAlike(char32_t c)
{
    switch (c) {
    case 0x0430: return 'a';
    case 0x0435: return 'e';
    case 0x043E: return 'o';
    case 0x0440: return 'p';
    case 0x0441: return 'c';
    case 0x0443: return 'y';
    case 0x0445: return 'x';
    case 0x0410: return 'A';
    case 0x0412: return 'B';
    case 0x0415: return 'E';
    case 0x041A: return 'K';
    case 0x041C: return 'M';
    case 0x041D: return 'H';
    case 0x041E: return 'O';
    case 0x0420: return 'P';
    case 0x0421: return 'C';
    case 0x0422: return 'T';
    case 0x0423: return 'Y';
    case 0x0425: return 'X';
    default: return 0;
    }
}

bool IsVariableStart(char32_t c) { return IsAsciiLetter(c) || LetterUnderMacron(c) != 0; }

bool IsOperandStart(char32_t c)
{
    return IsVariableStart(c) || c == '(' || c == '0' || c == '1' || c == 0x00AC || c == '!';
}

// The text read one character at a time, counting characters as typed.
class TScanner {
public:
    explicit TScanner(std::string_view text) : FText(text) {}

    bool AtEnd() const { return FByte >= FText.size(); }
    std::string_view Text() const { return FText; }
    int Char() const { return FChar; }
    std::size_t Byte() const { return FByte; }

    // The current character, 0 at the end.
    char32_t Peek()
    {
        if (FByte >= FText.size()) return 0;
        // Asked again and again at one place: decoded once.
        if (FByte == FCachedByte) {
            FLength = FCachedLength;
            return FCached;
        }
        FCached = Decode();
        FCachedByte = FByte;
        FCachedLength = FLength;
        return FCached;
    }

    char32_t Decode()
    {
        const unsigned char b = static_cast<unsigned char>(FText[FByte]);
        if (b < 0x80) {
            FLength = 1;
            return b;
        }
        // The notation's own signs (¬ ∨ ⊕ → and the subscripts) are two or
        // three bytes: decoded here, anything unusual by DecodeAt.
        if (b >= 0xC2 && b <= 0xDF && FByte + 1 < FText.size()) {
            const unsigned char c1 = static_cast<unsigned char>(FText[FByte + 1]);
            if ((c1 & 0xC0) == 0x80) {
                FLength = 2;
                return (char32_t(b & 0x1F) << 6) | (c1 & 0x3F);
            }
        } else if (b >= 0xE1 && b <= 0xEC && FByte + 2 < FText.size()) {
            const unsigned char c1 = static_cast<unsigned char>(FText[FByte + 1]);
            const unsigned char c2 = static_cast<unsigned char>(FText[FByte + 2]);
            if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
                FLength = 3;
                return (char32_t(b & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | (c2 & 0x3F);
            }
        }
        return DecodeAt(FText, FByte, FLength);
    }
    // The byte count characters ahead is an ASCII one: for -> <-> <=> =>.
    bool AsciiAhead(std::size_t bytes, char c) const
    {
        return FByte + bytes < FText.size() && FText[FByte + bytes] == c;
    }
    // Past the character Peek() returned.
    void Next()
    {
        FByte += FLength;
        ++FChar;
    }
    void NextAscii(int count)
    {
        FByte += static_cast<std::size_t>(count);
        FChar += count;
    }
    // Skips blanks; a mark over a blank is refused. True when any were skipped.
    bool SkipBlanks()
    {
        bool skipped = false;
        for (;;) {
            const char32_t c = Peek();
            if (!IsBlank(c) || AtEnd()) break;
            Next();
            skipped = true;
            if (IsCombiningMark(Peek()) && !AtEnd())
                Refuse(FChar, "черта или знак над пробелом; отрицание ставится над переменной, константой или "
                              "закрывающей скобкой.");
        }
        return skipped;
    }

    struct TState {
        std::size_t Byte;
        int Char;
    };
    TState Save() const { return {FByte, FChar}; }
    void Restore(const TState& state)
    {
        FByte = state.Byte;
        FChar = state.Char;
    }

private:
    std::string_view FText;
    std::size_t FByte = 0;
    int FChar = 0;
    std::size_t FLength = 1;
    std::size_t FCachedByte = static_cast<std::size_t>(-1);
    std::size_t FCachedLength = 1;
    char32_t FCached = 0;
};

// What a variable is to the notation: its letter, either case, and index.
std::uint64_t VariableKey(char letter, std::int64_t index)
{
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    return (static_cast<std::uint64_t>(static_cast<unsigned char>(lower)) << 40) | static_cast<std::uint64_t>(index + 1);
}

std::string SubscriptNumber(std::uint64_t n)
{
    const std::string digits = std::to_string(n);
    std::string out;
    for (char d : digits) out += Utf8(0x2080 + static_cast<char32_t>(d - '0'));
    return out;
}

// A variable as read: its key, its name as typed (marks left out), whether a
// bar or a precomposed macron stood over it.
struct TVariableToken {
    std::uint64_t Key;
    bool Barred;
    int Start, End;
    std::size_t ByteStart, ByteEnd;
    std::string_view Text;  // the whole text the token is in

    // Made only when wanted: most tokens repeat a variable already known.
    std::string Name() const
    {
        std::string name;
        std::size_t length = 1;
        for (std::size_t at = ByteStart; at < ByteEnd; at += length) {
            const char32_t c = DecodeAt(Text, at, length);
            if (IsCombiningMark(c)) continue;
            if (const char letter = LetterUnderMacron(c))
                name += letter;
            else
                name.append(Text.substr(at, length));
        }
        return name;
    }
};

// letter, marks, index of decimal or subscript digits (a mark after any of
// them), marks. The scanner stands on the letter.
TVariableToken ReadVariable(TScanner& s, bool marksAllowed)
{
    TVariableToken token{};
    token.Start = s.Char();
    token.ByteStart = s.Byte();
    token.Text = s.Text();
    char32_t c = s.Peek();
    char letter = static_cast<char>(c);
    if (!IsAsciiLetter(c)) {
        letter = LetterUnderMacron(c);
        token.Barred = true;
    }
    s.Next();
    auto marks = [&] {
        for (char32_t m = s.Peek(); IsCombiningMark(m) && !s.AtEnd(); m = s.Peek()) {
            if (!marksAllowed || !IsNegationMark(m))
                Refuse(s.Char(), "этот знак над буквой не читается; отрицание пишется чертой над переменной (x̄), "
                                 "знаком ¬x или штрихом x′.");
            token.Barred = true;
            s.Next();
        }
    };
    marks();
    std::int64_t index = -1;
    c = s.Peek();
    const bool subscript = IsSubscriptDigit(c);
    if (!s.AtEnd() && (IsDigit(c) || subscript)) {
        const int indexStart = s.Char();
        index = 0;
        int digits = 0;
        for (c = s.Peek(); !s.AtEnd() && (subscript ? IsSubscriptDigit(c) : IsDigit(c)); c = s.Peek()) {
            if (++digits > kMaxIndexDigits) Refuse(indexStart, "номер переменной слишком длинный.");
            index = index * 10 + (subscript ? c - 0x2080 : c - '0');
            s.Next();
            marks();
        }
    }
    if (IsSuperscriptDigit(s.Peek()))
        Refuse(s.Char(), "верхний индекс не читается как номер переменной: напишите x2 или x₂.");
    token.Key = VariableKey(letter, index);
    token.End = s.Char();
    token.ByteEnd = s.Byte();
    return token;
}

// Natural order of keys: the letter, then no index before any, then the index.
bool KeyLess(std::uint64_t a, std::uint64_t b) { return a < b; }

std::uint64_t KeyOfName(std::string_view name)
{
    TScanner s(name);
    if (name.empty() || !IsVariableStart(s.Peek())) return 0;
    try {
        return ReadVariable(s, true).Key;
    } catch (const ETextbookError&) {
        return 0;
    }
}

// ---- The formula ------------------------------------------------------------

// opEquation is a system's =, opSeparator its ; or line break between equations.
enum TOp : std::uint8_t { opAnd, opOr, opXor, opImp, opEqv, opNand, opNor, opEquation, opSeparator, opOpen, opNot };

const char* OpGlyph(TOp op)
{
    switch (op) {
    case opAnd: return "∧";
    case opOr: return "∨";
    case opXor: return "⊕";
    case opImp: return "→";
    case opEqv: return "≡";
    case opNand: return "↑";
    case opNor: return "↓";
    case opEquation: return "=";
    case opSeparator: return ";";
    default: return "";
    }
}

const char* SpacedGlyph(TOp op)
{
    switch (op) {
    case opAnd: return " ∧ ";
    case opOr: return " ∨ ";
    case opXor: return " ⊕ ";
    case opImp: return " → ";
    case opEqv: return " ≡ ";
    case opNand: return " ↑ ";
    case opEquation: return " = ";
    case opSeparator: return "; ";
    default: return " ↓ ";
    }
}

TOpCode OpCode(TOp op)
{
    switch (op) {
    case opAnd: return TOpCode::And;
    case opOr: return TOpCode::Or;
    case opXor: return TOpCode::Xor;
    case opImp: return TOpCode::Imp;
    case opEqv:
    case opEquation: return TOpCode::Eqv;
    case opSeparator: return TOpCode::And;
    case opNand: return TOpCode::Nand;
    default: return TOpCode::Nor;
    }
}

int Precedence(TOp op)
{
    switch (op) {
    case opSeparator: return -1;
    case opEquation: return 0;
    case opEqv: return 1;
    case opImp: return 2;
    case opOr:
    case opXor: return 3;
    case opAnd: return 4;
    default: return 5;
    }
}

bool IsBinary(TOp op) { return op <= opSeparator; }

bool Apply(TOp op, bool a, bool b)
{
    switch (op) {
    case opAnd:
    case opSeparator: return a && b;
    case opOr: return a || b;
    case opXor: return a != b;
    case opImp: return !a || b;
    case opEqv:
    case opEquation: return a == b;
    case opNand: return !(a && b);
    default: return !(a || b);
    }
}

enum TNodeKind : std::uint8_t { nkVariable, nkConstant, nkNot, nkBinary };

struct TNode {
    TNodeKind Kind;
    TOp Op;
    std::int32_t A, B;  // variable id or value; child; children
};

struct TOperator {
    TOp Op;
    int Position;  // of the operator's first character (a juxtaposition: of its right operand)
};

struct TValue {
    std::int32_t Node;
    std::uint32_t CodeStart;
    std::int8_t Constant;  // -1, or the folded value
    bool Literal;          // a constant as typed, maybe negated or in parentheses
    std::int32_t SpanStart, SpanEnd;
};

class TFormulaParser {
public:
    TFormulaParser(TScanner& scanner, TTextbookFunction& result, const TTextbookOptions& options)
        : S(scanner), R(result), FOptions(options)
    {
        // About one instruction in four bytes of a long formula: growing by doubling
        // would copy it all several times over.
        const std::size_t guess = scanner.Text().size() / 4 + 16;
        FNodes.reserve(guess);
        R.Program.Code.reserve(guess);
        R.Program.Spans.reserve(guess);
    }

    void Parse();

    std::vector<std::uint64_t> Keys;  // by id, in order of first use
    std::vector<std::string> Names;
    std::vector<int> FirstPositions;
    bool System = false;  // an = or a separator was read
    int SystemAt = 0;     // the first of them
    int Separators = 0;
    // The formula's value when it folds to a constant (x ∧ 0, x → 1), else -1;
    // its code is then empty, and ConstantSpan the whole formula.
    std::int8_t Constant = -1;
    TSourceSpan ConstantSpan;

private:
    // The exam's word (НЕ, И, ИЛИ, any case) at the scanner: its length in
    // characters, or 0.
    int ExamWord(const char32_t* word);
    bool InsideParentheses() const { return FOpen > 0; }
    bool AtEquationStart();
    void Operand();
    bool Operator();  // false at the end
    void Binary(TOp op, int position);
    void Reduce();
    void FinishOperand(TValue value);
    void Negate(TValue& value, int start, int end);
    std::int32_t AddNode(TNode node);
    void Emit(TOpCode op, std::int32_t operand, int start, int end);
    int VariableId(const TVariableToken& token);
    [[noreturn]] void RefuseJuxtaposition(int at, bool blank);
    std::string Reading() const;

    TScanner& S;
    TTextbookFunction& R;
    const TTextbookOptions& FOptions;
    std::vector<TNode> FNodes;
    std::vector<TOperator> FOperators;
    std::vector<TValue> FValues;
    int FOpen = 0;  // parentheses open at the scanner
};

std::int32_t TFormulaParser::AddNode(TNode node)
{
    FNodes.push_back(node);
    return static_cast<std::int32_t>(FNodes.size() - 1);
}

void TFormulaParser::Emit(TOpCode op, std::int32_t operand, int start, int end)
{
    R.Program.Code.push_back(TInstruction{op, operand});
    R.Program.Spans.push_back(TSourceSpan{start, end - start});
}

int TFormulaParser::VariableId(const TVariableToken& token)
{
    for (std::size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == token.Key) return static_cast<int>(i);
    if (static_cast<int>(Keys.size()) == FOptions.MaxVariables) {
        if (FOptions.MaxVariables == kMaxVariables)
            Refuse(token.Start, "переменная " + token.Name() + " — двадцать седьмая; в записи может быть не больше " +
                                    std::to_string(kMaxVariables) + " переменных (число решений считается и для " +
                                    std::to_string(SystemMaxVariables) + ").");
        Refuse(token.Start, "переменная " + token.Name() + " — лишняя: в системе может быть не больше " +
                                std::to_string(FOptions.MaxVariables) + " переменных.");
    }
    Keys.push_back(token.Key);
    Names.push_back(token.Name());
    FirstPositions.push_back(token.Start);
    return static_cast<int>(Keys.size() - 1);
}

void TFormulaParser::Negate(TValue& value, int start, int end)
{
    value.Node = AddNode(TNode{nkNot, opAnd, value.Node, 0});
    if (value.Constant >= 0)
        value.Constant = static_cast<std::int8_t>(!value.Constant);
    else
        Emit(TOpCode::Not, 0, start, end);
    value.SpanStart = std::min(value.SpanStart, start);
    value.SpanEnd = end;
}

// The operand's postfix negations, then the prefix ones waiting for it.
void TFormulaParser::FinishOperand(TValue value)
{
    for (char32_t c = S.Peek(); !S.AtEnd(); c = S.Peek()) {
        if (IsPrime(c)) {
            S.Next();
            Negate(value, value.SpanStart, S.Char());
        } else if (IsCombiningMark(c)) {
            Refuse(S.Char(), "черта стоит над знаком операции; отрицание ставится над переменной, константой или "
                             "закрывающей скобкой.");
        } else {
            break;
        }
    }
    while (!FOperators.empty() && FOperators.back().Op == opNot) {
        const int at = FOperators.back().Position;
        FOperators.pop_back();
        Negate(value, at, value.SpanEnd);
    }
    FValues.push_back(value);
}

void TFormulaParser::Reduce()
{
    const TOp op = FOperators.back().Op;
    FOperators.pop_back();
    const TValue b = FValues.back();
    FValues.pop_back();
    TValue& a = FValues.back();
    TValue r{AddNode(TNode{nkBinary, op, a.Node, b.Node}), a.CodeStart, -1, false, a.SpanStart, b.SpanEnd};
    if (a.Constant >= 0 && b.Constant >= 0) {
        r.Constant = Apply(op, a.Constant, b.Constant);
    } else if (a.Constant >= 0 || b.Constant >= 0) {
        // With one operand fixed the operator is a constant, the other operand, or its negation.
        const bool left = a.Constant >= 0;
        const bool c = left ? a.Constant : b.Constant;
        const bool on0 = left ? Apply(op, c, false) : Apply(op, false, c);
        const bool on1 = left ? Apply(op, c, true) : Apply(op, true, c);
        if (on0 == on1) {
            r.Constant = on0;
            R.Program.Code.resize(a.CodeStart);
            R.Program.Spans.resize(a.CodeStart);
        } else if (on0) {
            Emit(TOpCode::Not, 0, r.SpanStart, r.SpanEnd);
        }
    } else {
        Emit(OpCode(op), 0, r.SpanStart, r.SpanEnd);
    }
    a = r;
}

// The readings a doubtful pair of operators has, written out for the message.
std::string TwoReadings(const char* first, const char* second)
{
    const std::string f = first, s = second;
    return "(a " + f + " b) " + s + " c или a " + f + " (b " + s + " c)";
}

void TFormulaParser::Binary(TOp op, int position)
{
    const bool open = FOperators.empty() || !IsBinary(FOperators.back().Op) || FOperators.back().Op == opEquation ||
                      FOperators.back().Op == opSeparator || op == opEquation || op == opSeparator;
    const TOp top = open ? opOpen : FOperators.back().Op;
    if (top == opNand || top == opNor) {
        const std::string name = top == opNand ? "штриха Шеффера ↑" : "стрелки Пирса ↓";
        Refuse(position, "без скобок неясно, где кончается операнд " + name + ": " +
                             TwoReadings(OpGlyph(top), OpGlyph(op)) +
                             ". Операнд ↑ и ↓ — переменная, константа, отрицание или формула в скобках.");
    }
    if ((op == opNand || op == opNor) && !open) {
        const std::string name = op == opNand ? "штриха Шеффера ↑" : "стрелки Пирса ↓";
        Refuse(position, "без скобок неясно, где начинается операнд " + name + ": " +
                             TwoReadings(OpGlyph(top), OpGlyph(op)) +
                             ". Операнд ↑ и ↓ — переменная, константа, отрицание или формула в скобках.");
    }
    while (!FOperators.empty() && IsBinary(FOperators.back().Op) &&
           Precedence(FOperators.back().Op) > Precedence(op))
        Reduce();
    if (!FOperators.empty() && IsBinary(FOperators.back().Op) && Precedence(FOperators.back().Op) == Precedence(op)) {
        const TOp same = FOperators.back().Op;
        if (op == opEquation)
            Refuse(position, "в уравнении один знак =: a = b = c не читается; разделите уравнения знаком ; или "
                             "переводом строки.");
        if (op == opImp && FOptions.Exam) {
            // The exam's rule: operations of one binding, left to right.
            Reduce();
            FOperators.push_back(TOperator{op, position});
            return;
        }
        if (op == opImp)
            Refuse(position, "цепочка импликаций без скобок читается по-разному: " + TwoReadings("→", "→") +
                                 "; расставьте скобки.");
        if (same != op)
            Refuse(position, std::string(OpGlyph(same)) + " и " + OpGlyph(op) + " без скобок читаются по-разному: " +
                                 TwoReadings(OpGlyph(same), OpGlyph(op)) + "; расставьте скобки.");
        Reduce();
    }
    FOperators.push_back(TOperator{op, position});
}

// The text of the operand starting at the scanner, for a message: a name,
// or the character with "…".
std::string NextOperandText(TScanner s)
{
    const char32_t c = s.Peek();
    if (IsVariableStart(c)) {
        try {
            return ReadVariable(s, true).Name();
        } catch (const ETextbookError&) {
        }
    }
    return Utf8(c) + "…";
}

void TFormulaParser::RefuseJuxtaposition(int at, bool blank)
{
    const TValue& left = FValues.back();
    const char32_t next = S.Peek();
    if (left.Literal || next == '0' || next == '1')
        Refuse(at, "константа не ставится рядом с операндом без знака операции: поставьте между ними знак, "
                   "например ∧ или ∨.");
    // The left operand's last name, for the suggestion.
    std::string leftText = "x";
    const TNode* node = &FNodes[left.Node];
    while (node->Kind == nkNot) node = &FNodes[node->A];
    if (node->Kind == nkVariable) leftText = Names[node->A];
    if (!blank) Refuse(at, "здесь нужен знак операции.");
    // "x v y", "a and b": a word standing for an operator.
    TScanner look = S;
    std::string word;
    for (char32_t c = look.Peek(); IsAsciiLetter(c) && !look.AtEnd(); c = look.Peek()) {
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        look.Next();
    }
    if ((word == "v" || word == "or" || word == "and" || word == "not" || word == "xor") && IsBlank(look.Peek())) {
        look.SkipBlanks();
        const std::string right = IsOperandStart(look.Peek()) ? NextOperandText(look) : "y";
        const std::string glyph = word == "and" ? "∧" : word == "xor" ? "⊕" : word == "not" ? "∧ ¬" : "∨";
        std::string offer = leftText + " " + glyph + (word == "not" ? "" : " ") + right;
        if (word == "v" || word == "or") offer += " (или " + leftText + " + " + right + ")";
        Refuse(at, Quoted(word) + " — не знак операции учебной записи: напишите " + offer + ".");
    }
    const std::string right = NextOperandText(S);
    Refuse(at, "между операндами только пробел: для произведения напишите " + leftText + right + " или " + leftText +
                   " ∧ " + right + ".");
}

[[noreturn]] void RefuseCharacter(TScanner& s, bool operandExpected, bool exam)
{
    const int at = s.Char();
    const char32_t c = s.Peek();
    if (s.AtEnd()) Refuse(at, "запись оборвалась: ожидался операнд — переменная, 0, 1 или формула в скобках.");
    if (c == '|')
        Refuse(at, "знак | читается по-разному: в программах это ИЛИ, в учебниках — штрих Шеффера. Напишите ∨ "
                   "(или +) для дизъюнкции, ↑ для штриха Шеффера.");
    if (c == '=')
        Refuse(at, "знак = ставится в начале, после имени функции (f = … или f(x, y) = …), или между частями "
                   "уравнения (F = 1, F = G); для равносильности внутри формулы напишите ≡.");
    if (c == ';') Refuse(at, "перед «;» уравнение оборвалось: ожидался операнд — переменная, 0, 1 или формула в скобках.");
    if (c == '-' || c == '<')
        Refuse(at, "знак " + Utf8(c) + " не читается: импликация пишется → или ->, равносильность ≡ или <->.");
    if (c == ',')
        Refuse(at, "запятая допустима только в списке номеров Σ(…) и в приставке f(x, y) =.");
    if (c == 0x03A3 || c == 0x2211 || c == 0x03A0 || c == 0x220F)
        Refuse(at, "список номеров " + Utf8(c) + "(…) — это вся запись функции, а не операнд формулы.");
    {
        // The exam's words, outside its convention.
        std::u32string word;
        TScanner look = s;
        for (char32_t w = look.Peek(); !look.AtEnd() && w >= 0x0400 && w <= 0x04FF; w = look.Peek()) {
            word += w >= 0x0430 && w <= 0x044F ? w - 0x20 : w;
            look.Next();
        }
        if (exam && (word == U"И" || word == U"ИЛИ"))
            Refuse(at, "ожидался операнд — переменная, 0, 1 или формула в скобках, а не слово " +
                           Quoted(std::string(CharacterSlice(s.Text().substr(s.Byte()), 0, word.size()))) + ".");
        if (!exam && (word == U"НЕ" || word == U"И" || word == U"ИЛИ"))
            Refuse(at, "слово " + Quoted(std::string(CharacterSlice(s.Text().substr(s.Byte()), 0, word.size()))) +
                           " — операция только в записи экзамена; в учебной записи пишется " +
                           (word == U"НЕ" ? "¬" : word == U"И" ? "∧" : "∨") + ".");
    }
    if (const char latin = LatinLookAlike(c))
        Refuse(at, "буква " + Quoted(Utf8(c)) + " — кириллическая; в формуле нужна латинская " +
                       Quoted(std::string(1, latin)) + ".");
    if (IsSuperscriptDigit(c)) Refuse(at, "верхний индекс не читается как номер переменной: напишите x2 или x₂.");
    if (IsCombiningMark(c))
        Refuse(at, "черта или знак не над переменной; отрицание ставится над переменной, константой или "
                   "закрывающей скобкой.");
    if (IsDigit(c) || IsSubscriptDigit(c))
        Refuse(at, "цифра " + Utf8(c) + " здесь не читается: константы — только 0 и 1, а номер переменной пишется "
                   "сразу за буквой (x2, x₂).");
    if (c >= 0xC0 && c <= 0x24F)
        Refuse(at, "буква " + Quoted(Utf8(c)) + " не читается: переменная — латинская буква, отрицание — черта над "
                   "ней (x̄), ¬x или x′.");
    if (operandExpected && (c == ')' || c == 0x2227 || c == '&' || c == 0x2228 || c == '+' || c == 0x2295 ||
                            c == '^' || c == 0x2192 || c == 0x2261 || c == '~' || c == 0x2191 || c == 0x2193 ||
                            c == '*' || c == 0x00B7 || c == 0x22C5 || c == 0x2219 || c == 0x2194 || c == 0x21D2 ||
                            c == 0x21D4 || c == 0x2283 || c == 0x223C))
        Refuse(at, "ожидался операнд — переменная, 0, 1 или формула в скобках, а не " + Quoted(Utf8(c)) + ".");
    Refuse(at, "символ " + Quoted(Utf8(c)) + " не входит в учебную запись.");
}

void TFormulaParser::Operand()
{
    for (;;) {
        S.SkipBlanks();
        const char32_t c = S.Peek();
        const int at = S.Char();
        if (S.AtEnd()) RefuseCharacter(S, true, FOptions.Exam);
        if (const int word = c >= 0x0400 && c <= 0x04FF ? ExamWord(U"НЕ") : 0) {
            for (int k = 0; k < word; ++k) {
                S.Peek();
                S.Next();
            }
            FOperators.push_back(TOperator{opNot, at});
            continue;
        }
        if (c == 0x00AC || c == '!') {
            S.Next();
            if (IsCombiningMark(S.Peek()) && !S.AtEnd())
                Refuse(S.Char(), "черта стоит над знаком операции; отрицание ставится над переменной, константой "
                                 "или закрывающей скобкой.");
            FOperators.push_back(TOperator{opNot, at});
            continue;
        }
        if (c == '(') {
            S.Next();
            if (IsCombiningMark(S.Peek()) && !S.AtEnd())
                Refuse(S.Char(), "черта стоит над открывающей скобкой; отрицание ставится над закрывающей.");
            FOperators.push_back(TOperator{opOpen, at});
            ++FOpen;
            continue;
        }
        if (IsVariableStart(c)) {
            const TVariableToken token = ReadVariable(S, true);
            const int id = VariableId(token);
            TValue value{AddNode(TNode{nkVariable, opAnd, id, 0}), static_cast<std::uint32_t>(R.Program.Code.size()),
                         -1, false, token.Start, token.End};
            Emit(TOpCode::PushVar, id, token.Start, token.End);
            if (token.Barred) {
                value.Node = AddNode(TNode{nkNot, opAnd, value.Node, 0});
                Emit(TOpCode::Not, 0, token.Start, token.End);
            }
            FinishOperand(value);
            return;
        }
        if (c == '0' || c == '1') {
            S.Next();
            TValue value{AddNode(TNode{nkConstant, opAnd, c == '1', 0}),
                         static_cast<std::uint32_t>(R.Program.Code.size()), static_cast<std::int8_t>(c == '1'), true,
                         at, at + 1};
            bool barred = false;
            for (char32_t m = S.Peek(); IsCombiningMark(m) && !S.AtEnd(); m = S.Peek()) {
                if (!IsNegationMark(m)) RefuseCharacter(S, false, FOptions.Exam);
                barred = true;
                S.Next();
            }
            if (barred) Negate(value, at, S.Char());
            FinishOperand(value);
            return;
        }
        RefuseCharacter(S, true, FOptions.Exam);
    }
}

int TFormulaParser::ExamWord(const char32_t* word)
{
    if (!FOptions.Exam) return 0;
    TScanner look = S;
    int length = 0;
    for (char32_t c = look.Peek(); !look.AtEnd() && c >= 0x0400 && c <= 0x04FF; c = look.Peek()) {
        if (c >= 0x0430 && c <= 0x044F) c -= 0x20;
        if (!word[length] || word[length] != c) return 0;
        ++length;
        look.Next();
    }
    return word[length] ? 0 : length;
}

// After a separator: further separators and blank lines are skipped; true
// when an equation follows, false at the end of the text.
bool TFormulaParser::AtEquationStart()
{
    for (;;) {
        S.SkipBlanks();
        if (S.AtEnd()) return false;
        if (S.Peek() != ';') return true;
        S.Next();
    }
}

bool TFormulaParser::Operator()
{
    const std::size_t blankFrom = S.Byte();
    const bool blank = S.SkipBlanks();
    if (S.AtEnd()) return false;
    const int at = S.Char();
    const char32_t c = S.Peek();
    TOp op = opOpen;
    int length = 1;
    // A line break between two operands outside parentheses ends an equation.
    if (blank && S.Text().substr(blankFrom, S.Byte() - blankFrom).find_first_of("\n\r") != std::string_view::npos &&
        !InsideParentheses() && (IsOperandStart(c) || (c >= 0x0400 && c <= 0x04FF && ExamWord(U"НЕ")))) {
        if (!System) SystemAt = at;
        System = true;
        ++Separators;
        Binary(opSeparator, at);
        Operand();
        return true;
    }
    if (c >= 0x0400 && c <= 0x04FF) {
        const int conjunction = ExamWord(U"И"), disjunction = conjunction ? 0 : ExamWord(U"ИЛИ");
        if (conjunction || disjunction) {
            for (int k = 0; k < conjunction + disjunction; ++k) {
                S.Peek();
                S.Next();
            }
            Binary(conjunction ? opAnd : opOr, at);
            Operand();
            return true;
        }
    }
    if ((c == '=' && !S.AsciiAhead(1, '>')) || c == ';') {
        if (InsideParentheses())
            Refuse(at, c == ';' ? std::string("«;» разделяет уравнения, а здесь не закрыта скобка.")
                                : std::string("знак = стоит между частями уравнения, не в скобках; для "
                                              "равносильности внутри формулы напишите ≡."));
        if (!System) SystemAt = at;
        System = true;
        S.Next();
        if (c == ';') {
            if (!AtEquationStart()) return false;
            ++Separators;
            Binary(opSeparator, at);
        } else {
            Binary(opEquation, at);
        }
        Operand();
        return true;
    }
    switch (c) {
    case ')': {
        while (!FOperators.empty() && FOperators.back().Op != opOpen) Reduce();
        if (FOperators.empty()) Refuse(at, "закрывающая скобка без открывающей.");
        const int open = FOperators.back().Position;
        FOperators.pop_back();
        --FOpen;
        S.Next();
        TValue value = FValues.back();
        FValues.pop_back();
        value.SpanStart = open;
        value.SpanEnd = S.Char();
        bool barred = false;
        for (char32_t m = S.Peek(); IsCombiningMark(m) && !S.AtEnd(); m = S.Peek()) {
            if (!IsNegationMark(m)) RefuseCharacter(S, false, FOptions.Exam);
            barred = true;
            S.Next();
        }
        if (barred) Negate(value, open, S.Char());
        FinishOperand(value);
        return true;
    }
    case 0x2227: case '&': case 0x00B7: case 0x22C5: case 0x2219: case '*': op = opAnd; break;
    case 0x2228: case '+': op = opOr; break;
    case 0x2295: case '^': op = opXor; break;
    case 0x2192: case 0x21D2: case 0x2283: op = opImp; break;
    case 0x2261: case 0x2194: case 0x21D4: case '~': case 0x223C: op = opEqv; break;
    case 0x2191: op = opNand; break;
    case 0x2193: op = opNor; break;
    case '-':
        if (S.AsciiAhead(1, '>')) op = opImp, length = 2;
        break;
    case '=':
        if (S.AsciiAhead(1, '>')) op = opImp, length = 2;
        break;
    case '<':
        if ((S.AsciiAhead(1, '-') || S.AsciiAhead(1, '=')) && S.AsciiAhead(2, '>')) op = opEqv, length = 3;
        break;
    default:
        if (IsOperandStart(c)) {
            if (blank || FValues.back().Literal || c == '0' || c == '1') RefuseJuxtaposition(at, blank);
            Binary(opAnd, at);
            Operand();
            return true;
        }
        break;
    }
    if (op == opOpen) RefuseCharacter(S, false, FOptions.Exam);
    if (length == 1)
        S.Next();
    else
        S.NextAscii(length);
    if (IsCombiningMark(S.Peek()) && !S.AtEnd())
        Refuse(S.Char(), "черта стоит над знаком операции; отрицание ставится над переменной, константой или "
                         "закрывающей скобкой.");
    Binary(op, at);
    Operand();
    return true;
}

void TFormulaParser::Parse()
{
    Operand();
    while (Operator()) {
    }
    while (!FOperators.empty()) {
        if (FOperators.back().Op == opOpen) Refuse(FOperators.back().Position, "скобка не закрыта.");
        Reduce();
    }
    const TValue& value = FValues.back();
    Constant = value.Constant;
    ConstantSpan = TSourceSpan{value.SpanStart, value.SpanEnd - value.SpanStart};
    R.Reading = Reading();
}

// Every binary operation inside another in parentheses but a chain of one
// associative operator; cut with "…" past ReadingLimit characters.
std::string TFormulaParser::Reading() const
{
    struct TStep {
        std::int32_t Node;
        const char* Text;  // when not null: text to write
        TOp Parent;        // opOpen: at the top or under a negation's parentheses
        bool UnderNot;
    };
    std::string out;
    std::size_t characters = 0;
    auto write = [&](std::string_view text) {
        out += text;
        for (char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    };
    std::vector<TStep> todo{{static_cast<std::int32_t>(FNodes.size() - 1), nullptr, opOpen, false}};
    while (!todo.empty() && characters <= ReadingLimit) {
        const TStep step = todo.back();
        todo.pop_back();
        if (step.Text) {
            write(step.Text);
            continue;
        }
        const TNode& node = FNodes[step.Node];
        switch (node.Kind) {
        case nkVariable: write(Names[node.A]); break;
        case nkConstant: write(node.A ? "1" : "0"); break;
        case nkNot: {
            write("¬");
            todo.push_back({node.A, nullptr, opOpen, true});
            break;
        }
        case nkBinary: {
            // The exam's convention shows every bracket its left-to-right rule puts.
            const bool associative = node.Op == opSeparator || (!FOptions.Exam && (node.Op == opAnd || node.Op == opOr ||
                                                                                   node.Op == opXor || node.Op == opEqv));
            // The sides of an equation and the equations of a system stand as at the top.
            const bool top = step.Parent == opOpen || step.Parent == opEquation || step.Parent == opSeparator;
            const bool parens = step.UnderNot || (!top && !(associative && step.Parent == node.Op));
            if (parens) {
                write("(");
                todo.push_back({0, ")", opOpen, false});
            }
            todo.push_back({node.B, nullptr, node.Op, false});
            todo.push_back({0, SpacedGlyph(node.Op), opOpen, false});
            todo.push_back({node.A, nullptr, node.Op, false});
            break;
        }
        }
    }
    if (characters > ReadingLimit) {
        // Back to ReadingLimit characters, never splitting one.
        std::size_t keep = 0, seen = 0;
        for (; keep < out.size(); ++keep) {
            if ((static_cast<unsigned char>(out[keep]) & 0xC0) != 0x80 && seen++ == ReadingLimit) break;
        }
        out.resize(keep);
        out += "…";
    }
    return out;
}

// ---- Lists and vectors ------------------------------------------------------

struct TNumber {
    std::uint32_t Value;
    int Position;
};

std::vector<TNumber> ReadNumbers(TScanner& s)
{
    std::vector<TNumber> numbers;
    s.SkipBlanks();
    if (s.Peek() == ')' && !s.AtEnd()) {
        s.Next();
        return numbers;
    }
    for (;;) {
        s.SkipBlanks();
        const int at = s.Char();
        if (s.AtEnd() || !IsDigit(s.Peek())) Refuse(at, "ожидался номер набора — целое число от 0.");
        std::uint64_t value = 0;
        for (char32_t c = s.Peek(); !s.AtEnd() && IsDigit(c); c = s.Peek()) {
            value = std::min<std::uint64_t>(value * 10 + (c - '0'), std::uint64_t{1} << 40);
            s.Next();
        }
        if (value >= (std::uint64_t{1} << kMaxVariables))
            Refuse(at, "номер слишком велик: у функции не больше 26 переменных, а наборов — 2^26 = 67108864.");
        numbers.push_back(TNumber{static_cast<std::uint32_t>(value), at});
        s.SkipBlanks();
        const char32_t c = s.Peek();
        if (s.AtEnd()) Refuse(s.Char(), "список номеров не закрыт скобкой.");
        s.Next();
        if (c == ')') return numbers;
        if (c != ',') Refuse(s.Char() - 1, "номера разделяются запятыми, а список кончается скобкой.");
    }
}

void ReadList(TScanner& s, TTextbookFunction& r, std::vector<TNumber>& rows, std::vector<TNumber>& dontCares)
{
    const char32_t symbol = s.Peek();
    const std::string glyph = Utf8(symbol);
    r.Kind = symbol == 0x03A3 || symbol == 0x2211 ? TTextbookKind::TrueRows : TTextbookKind::FalseRows;
    s.Next();
    if (s.Peek() == 'm' || s.Peek() == 'M') s.Next();
    s.SkipBlanks();
    if (s.Peek() != '(' || s.AtEnd()) Refuse(s.Char(), "после " + glyph + " ожидался список номеров в скобках.");
    s.Next();
    rows = ReadNumbers(s);
    s.SkipBlanks();
    if (s.AtEnd()) return;
    // Σ(…) + d(…): the don't-care rows.
    const int at = s.Char();
    if (s.Peek() == '+') {
        TScanner look = s;
        look.Next();
        look.SkipBlanks();
        if (look.Peek() == 'd' || look.Peek() == 'D') {
            look.Next();
            look.SkipBlanks();
            if (look.Peek() == '(' && !look.AtEnd()) {
                look.Next();
                s = look;
                dontCares = ReadNumbers(s);
                s.SkipBlanks();
                if (s.AtEnd()) return;
                Refuse(s.Char(), "после списка безразличных наборов d(…) запись должна кончаться.");
            }
        }
    }
    Refuse(at, "список номеров " + glyph + "(…) — это вся запись функции, а не операнд формулы; безразличные "
               "наборы пишутся так: " + glyph + "(…) + d(…).");
}

// Repeated numbers and numbers out of the table's range.
void CheckRows(const std::vector<TNumber>& rows, const std::vector<TNumber>& dontCares, int variables)
{
    std::vector<std::pair<TNumber, bool>> all;
    for (const TNumber& n : rows) all.push_back({n, false});
    for (const TNumber& n : dontCares) all.push_back({n, true});
    for (const auto& [n, care] : all)
        if (n.Value >= (std::uint64_t{1} << variables))
            Refuse(n.Position, "номер " + std::to_string(n.Value) + " вне таблицы: наборы нумеруются от 0 до " +
                                   std::to_string((std::uint64_t{1} << variables) - 1) + ".");
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.first.Value != b.first.Value ? a.first.Value < b.first.Value : a.first.Position < b.first.Position;
    });
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].first.Value != all[i - 1].first.Value) continue;
        if (all[i].second != all[i - 1].second)
            Refuse(all[i].first.Position, "номер " + std::to_string(all[i].first.Value) +
                                              " указан и среди наборов, и среди безразличных.");
        Refuse(all[i].first.Position, "номер " + std::to_string(all[i].first.Value) + " повторяется.");
    }
}

bool IsVectorCharacter(char32_t c) { return c == '0' || c == '1' || c == '-' || c == '*'; }

// The rest of the text is 0, 1 (or - * for don't-cares), blanks and parentheses.
// One digit 0 or 1 alone is the constant, not a vector: a function of a
// variable has at least two values.
bool RestIsVector(TScanner s)
{
    std::size_t digits = 0;
    bool constant = false;
    for (char32_t c = s.Peek(); !s.AtEnd(); c = s.Peek()) {
        if (IsVectorCharacter(c)) {
            ++digits;
            constant = c == '0' || c == '1';
        } else if (!IsBlank(c) && c != '(' && c != ')') {
            return false;
        }
        s.Next();
    }
    return digits > 1 || (digits == 1 && !constant);
}

void ReadVector(TScanner& s, TTextbookFunction& r)
{
    r.Kind = TTextbookKind::Vector;
    std::vector<int> opens;
    for (char32_t c = s.Peek(); !s.AtEnd(); c = s.Peek()) {
        if (c == '(') {
            opens.push_back(s.Char());
        } else if (c == ')') {
            if (opens.empty()) Refuse(s.Char(), "закрывающая скобка без открывающей.");
            opens.pop_back();
        } else if (IsVectorCharacter(c)) {
            if (c == '-' || c == '*') r.DontCares.push_back(static_cast<std::uint32_t>(r.Digits.size()));
            r.Digits += c == '*' ? '-' : static_cast<char>(c);
        }
        s.Next();
    }
    if (!opens.empty()) Refuse(opens.back(), "скобка не закрыта.");
}

}  // namespace

ETextbookError::ETextbookError(const std::string& message, int position)
    : std::runtime_error(message), Position(position)
{
}

ETextbookConstant::ETextbookConstant(bool value)
    : ETextbookError(std::string("Формула не зависит от переменных: её значение ") + (value ? "1" : "0") + ".", 0),
      Value(value)
{
}

bool NaturalLess(std::string_view a, std::string_view b) { return KeyLess(KeyOfName(a), KeyOfName(b)); }

namespace {

TTextbookFunction ParseText(std::string_view utf8, const TTextbookOptions& options)
{
    if (utf8.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("text longer than 2147483647 characters");
    TTextbookFunction r;
    TScanner s(utf8);
    s.SkipBlanks();
    if (s.AtEnd()) throw ETextbookError("Выражение отсутствует!", s.Char());

    // The prefix: "f(x1, x2) =" with any letter, "f =" or "F =" alone (x = y
    // is no prefix but a refused "="); never "f => …".
    std::vector<TVariableToken> listed;
    {
        const TScanner::TState start = s.Save();
        bool prefix = false;
        const char32_t f = s.Peek();
        auto equals = [&] {
            s.SkipBlanks();
            if (s.Peek() != '=' || s.AtEnd() || s.AsciiAhead(1, '>')) return false;
            s.Next();
            return true;
        };
        if (IsAsciiLetter(f)) {
            s.Next();
            s.SkipBlanks();
            if (s.Peek() == '(' && !s.AtEnd()) {
                s.Next();
                for (;;) {
                    s.SkipBlanks();
                    if (!IsAsciiLetter(s.Peek()) || s.AtEnd()) break;
                    // A barred name is no prefix's: x(ȳ ∨ z) is a product.
                    TVariableToken name;
                    try {
                        name = ReadVariable(s, true);
                    } catch (const ETextbookError&) {
                        break;
                    }
                    if (name.Barred) break;
                    listed.push_back(name);
                    s.SkipBlanks();
                    const char32_t c = s.Peek();
                    if (s.AtEnd() || (c != ',' && c != ')')) break;
                    s.Next();
                    if (c == ')') {
                        prefix = equals();
                        break;
                    }
                }
            } else if (f == 'f' || f == 'F') {
                prefix = equals();
            }
        }
        if (prefix) {
            r.FunctionName = std::string(1, static_cast<char>(f));
            r.NamedVariables = !listed.empty();
        } else {
            listed.clear();
            s.Restore(start);
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (static_cast<int>(i) == kMaxVariables)
            Refuse(listed[i].Start, "переменная " + listed[i].Name() + " — двадцать седьмая; в записи может быть не "
                                    "больше 26 переменных.");
        for (std::size_t j = 0; j < i; ++j)
            if (listed[j].Key == listed[i].Key)
                Refuse(listed[i].Start, "переменная " + listed[i].Name() + " названа в списке дважды.");
        r.Variables.push_back(listed[i].Name());
    }
    s.SkipBlanks();
    if (s.AtEnd()) throw ETextbookError("Выражение отсутствует!", s.Char());

    const char32_t first = s.Peek();
    if (first == 0x03A3 || first == 0x2211 || first == 0x03A0 || first == 0x220F || RestIsVector(s)) {
        std::vector<TNumber> rows, dontCares;
        std::size_t length = 0;
        int variables = 0;
        if (RestIsVector(s)) {
            ReadVector(s, r);
            length = r.Digits.size();
            while (variables < kMaxVariables && (std::size_t{1} << variables) < length) ++variables;
            if (r.NamedVariables && length != (std::size_t{1} << listed.size()))
                throw ETextbookError("Вектор значений длиной " + std::to_string(length) +
                                         " не подходит к префиксу: переменных в нём " + std::to_string(listed.size()) +
                                         ", нужна длина " + std::to_string(std::size_t{1} << listed.size()) + ".",
                                     s.Char());
            if (length < 2 || (std::size_t{1} << variables) != length)
                throw ETextbookError("Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не " +
                                         std::to_string(length) + ".",
                                     s.Char());
        } else {
            const int at = s.Char();
            ReadList(s, r, rows, dontCares);
            std::uint32_t largest = 0;
            for (const TNumber& n : rows) largest = std::max(largest, n.Value);
            for (const TNumber& n : dontCares) largest = std::max(largest, n.Value);
            if (r.NamedVariables) {
                variables = static_cast<int>(listed.size());
            } else {
                if (rows.empty() && dontCares.empty())
                    Refuse(at, "пустой список: число переменных не из чего узнать; назовите их приставкой, например "
                               "f(x, y) = Σ().");
                variables = 1;
                while ((std::uint64_t{1} << variables) <= largest) ++variables;
            }
            CheckRows(rows, dontCares, variables);
            for (const TNumber& n : rows) r.Rows.push_back(n.Value);
            for (const TNumber& n : dontCares) r.DontCares.push_back(n.Value);
        }
        if (!r.NamedVariables)
            for (int j = 1; j <= variables; ++j) r.Variables.push_back("x" + SubscriptNumber(j));
        return r;
    }

    TFormulaParser formula(s, r, options);
    formula.Parse();
    if (formula.System) {
        if (!r.FunctionName.empty())
            Refuse(formula.SystemAt, "после приставки " + r.FunctionName + (r.NamedVariables ? "(…)" : "") +
                                         " = пишется одна формула, а не уравнение или система; для равносильности "
                                         "напишите ≡.");
        r.Equations = formula.Separators + 1;
    }
    // Columns: the prefix's order, else natural order.
    const std::size_t used = formula.Keys.size();
    std::vector<std::int32_t> column(used);
    if (r.NamedVariables) {
        for (std::size_t id = 0; id < used; ++id) {
            std::size_t j = 0;
            while (j < listed.size() && listed[j].Key != formula.Keys[id]) ++j;
            if (j == listed.size())
                Refuse(formula.FirstPositions[id], "переменной " + formula.Names[id] + " нет в списке " +
                                                       r.FunctionName + "(…) приставки.");
            column[id] = static_cast<std::int32_t>(j);
        }
    } else {
        std::vector<std::size_t> order(used);
        for (std::size_t id = 0; id < used; ++id) order[id] = id;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return KeyLess(formula.Keys[a], formula.Keys[b]); });
        for (std::size_t j = 0; j < used; ++j) {
            column[order[j]] = static_cast<std::int32_t>(j);
            r.Variables.push_back(formula.Names[order[j]]);
        }
    }
    for (std::size_t id = 0; id < used; ++id) r.FirstUse.push_back(column[id]);
    if (formula.Constant >= 0) {
        // A formula that names variables is a function of them even where it
        // is constant, as x ∨ ¬x is: x ⊕ x or x ≡ x over its first column.
        if (r.Variables.empty())
            throw ETextbookConstant(formula.Constant != 0);
        r.Program.Code = {TInstruction{TOpCode::PushVar, 0}, TInstruction{TOpCode::PushVar, 0},
                          TInstruction{formula.Constant ? TOpCode::Eqv : TOpCode::Xor, 0}};
        r.Program.Spans.assign(3, formula.ConstantSpan);
        r.Program.MaxDepth = 2;
        r.Constant = formula.Constant;
        return r;
    }
    std::size_t depth = 0;
    for (TInstruction& in : r.Program.Code) {
        if (in.Op == TOpCode::PushVar) {
            in.Operand = column[in.Operand];
            r.Program.MaxDepth = std::max(r.Program.MaxDepth, ++depth);
        } else if (IsBinaryOp(in.Op)) {
            --depth;
        }
    }
    return r;
}

}  // namespace

TTextbookFunction ParseTextbook(std::string_view utf8, const TTextbookOptions& options)
{
    if (!HasEllipsis(utf8)) return ParseText(utf8, options);
    const TEllipsisExpansion expansion = ExpandEllipses(utf8);
    const auto origin = [&](int at) {
        const int last = static_cast<int>(expansion.Origin.size()) - 1;
        return expansion.Origin[std::max(0, std::min(at, last))];
    };
    TTextbookFunction r;
    try {
        r = ParseText(expansion.Text, options);
    } catch (const ETextbookError& e) {
        // The fault's place in the text as typed: a written-out term's is its «…».
        const std::string message = e.what();
        const std::string lead = "В позиции ";
        const std::size_t colon = message.find(": ");
        const int at = origin(e.Position);
        if (message.compare(0, lead.size(), lead) == 0 && colon != std::string::npos)
            throw ETextbookError(lead + std::to_string(at + 1) + message.substr(colon), at);
        throw ETextbookError(message, at);
    }
    for (TSourceSpan& span : r.Program.Spans) {
        const int start = origin(span.Start);
        const int end = std::max(start + 1, origin(span.Start + span.Length - 1) + 1);
        span = TSourceSpan{start, end - start};
    }
    r.Ellipses = expansion.Runs;
    return r;
}

std::string ReadingLine(const TTextbookFunction& f)
{
    if (f.Kind == TTextbookKind::Formula) {
        std::string line = ReadingPrefix + f.Reading;
        for (const TEllipsisRun& run : f.Ellipses)
            line += " («…» в позиции " + std::to_string(run.Position + 1) + " раскрыто, число членов: " +
                    std::to_string(run.Terms) + ")";
        return line;
    }
    std::string line = std::string(ReadingPrefix) + (f.FunctionName.empty() ? "f" : f.FunctionName) + "(";
    for (std::size_t j = 0; j < f.Variables.size(); ++j) line += (j ? ", " : "") + f.Variables[j];
    line += ") = (";
    const std::string digits = TextbookDigits(f);
    const std::size_t shown = std::min(digits.size(), ReadingLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i && i % 4 == 0) line += ' ';
        line += digits[i];
    }
    return line + (shown < digits.size() ? "…)" : ")");
}

std::string TextbookDigits(const TTextbookFunction& function)
{
    if (function.Kind == TTextbookKind::Formula) throw std::invalid_argument("a formula has no digits of its own");
    if (function.Kind == TTextbookKind::Vector) return function.Digits;
    const bool listedValue = function.Kind == TTextbookKind::TrueRows;
    std::string digits(std::size_t{1} << function.Variables.size(), listedValue ? '0' : '1');
    for (std::uint32_t row : function.Rows) digits[row] = listedValue ? '1' : '0';
    for (std::uint32_t row : function.DontCares) digits[row] = '-';
    return digits;
}
