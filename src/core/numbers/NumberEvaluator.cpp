/*
 * Evaluates a statement's atoms at one point of its variables, or at one word, into a bit mask
 * with bit j for atom j, so a statement has at most 32 atoms. It then feeds those masks to the
 * bitwise engine, which runs the statement's postfix program once for up to 32 points at a time.
 * Values transposes the per-point masks into one 32-bit mask per atom, so engine variable j holds
 * atom j at every point and bit k of the result is the statement at point k. Column uses the same
 * engine to build the whole truth table over the atoms. Arithmetic overflow and division errors
 * become ENumberError naming the atom.
 */
#include "numbers/NumberEvaluator.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Turns a set overflow flag from the compiler builtins into std::overflow_error, which Atoms
// catches and reports against the atom being evaluated.
void Overflow(bool overflow)
{
    if (overflow) throw std::overflow_error("64 бита");
}

bool Holds(TCompare op, std::int64_t a, std::int64_t b)
{
    switch (op) {
    case TCompare::Less: return a < b;
    case TCompare::Greater: return a > b;
    case TCompare::LessEqual: return a <= b;
    case TCompare::GreaterEqual: return a >= b;
    case TCompare::Equal: return a == b;
    case TCompare::NotEqual: return a != b;
    }
    return false;
}

}  // namespace

// Tests membership in the ten lower-case vowels only, so an upper-case letter is not a vowel here.
bool IsRussianVowel(char32_t c)
{
    static const char32_t vowels[] = {U'а', U'е', U'ё', U'и', U'о', U'у', U'ы', U'э', U'ю', U'я'};
    for (const char32_t v : vowels)
        if (v == c) return true;
    return false;
}

bool IsRussianConsonant(char32_t c)
{
    // A consonant is a lower-case letter from а to я that is neither a vowel nor ь or ъ; ё lies
    // outside that code range and counts as a vowel through IsRussianVowel.
    return c >= U'а' && c <= U'я' && !IsRussianVowel(c) && c != U'ь' && c != U'ъ';
}

TNumberEvaluator::TNumberEvaluator(const TNumberStatement& statement) : FStatement(statement) {}

// Evaluates the term recursively, with values indexed by variable number. Negation, +, − and × are
// checked for 64-bit overflow, / and mod go to floor division, and & is the plain bitwise and of
// the two 64-bit values. LetterCount is 0 here: only WordAtoms gives it a value, the word's
// length, and only where it stands directly on one side of a comparison.
std::int64_t TNumberEvaluator::Term(int index, const std::int64_t* values) const
{
    const TNumberTerm& t = FStatement.Terms[index];
    std::int64_t r = 0;
    switch (t.Kind) {
    case TTermKind::Constant: return t.Value;
    case TTermKind::Variable: return values[t.Value];
    case TTermKind::Unknown: return FUnknown;
    case TTermKind::LetterCount: return 0;
    case TTermKind::Negate: Overflow(__builtin_sub_overflow(std::int64_t(0), Term(t.Left, values), &r)); return r;
    case TTermKind::Add: Overflow(__builtin_add_overflow(Term(t.Left, values), Term(t.Right, values), &r)); return r;
    case TTermKind::Subtract: Overflow(__builtin_sub_overflow(Term(t.Left, values), Term(t.Right, values), &r)); return r;
    case TTermKind::Multiply: Overflow(__builtin_mul_overflow(Term(t.Left, values), Term(t.Right, values), &r)); return r;
    case TTermKind::Divide: return FloorDivide(Term(t.Left, values), Term(t.Right, values));
    case TTermKind::Modulo: return FloorModulo(Term(t.Left, values), Term(t.Right, values));
    case TTermKind::BitAnd: return Term(t.Left, values) & Term(t.Right, values);
    }
    return 0;
}

// Bit j of the result is atom j, which is why the shift limits statements to 32 atoms.
std::uint32_t TNumberEvaluator::Atoms(const std::int64_t* values) const
{
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < FStatement.Atoms.size(); ++j) {
        const TNumberAtom& atom = FStatement.Atoms[j];
        bool value = false;
        try {
            switch (atom.Kind) {
            case TAtomKind::Compare: {
                const std::int64_t a = Term(atom.Left, values), b = Term(atom.Right, values);
                value = Holds(atom.Op, a, b);
                break;
            }
            case TAtomKind::Divides: {
                const std::int64_t n = Term(atom.Left, values), m = Term(atom.Right, values);
                // A zero divisor divides only zero, so Divides(0, 0) is true and Divides(n, 0) is
                // false for n ≠ 0; with m ≠ 0 the remainder decides.
                value = m == 0 ? n == 0 : FloorModulo(n, m) == 0;
                break;
            }
            case TAtomKind::Parity: value = (FloorModulo(Term(atom.Left, values), 2) == 1) == atom.Odd; break;
            case TAtomKind::InSet: {
                const TNumberSet& set = FStatement.Sets[atom.Set];
                const std::int64_t t = Term(atom.Left, values);
                switch (set.Kind) {
                case TSetKind::Segment: value = t >= set.Values[0] && t <= set.Values[1]; break;
                case TSetKind::Finite:
                    // binary_search needs the finite set's values sorted ascending.
                    value = std::binary_search(set.Values.begin(), set.Values.end(), t);
                    break;
                case TSetKind::Progression:
                    // Values[0] is the progression's first member and Values[1] its step; e.g.
                    // first 3 and step 4 give 3, 7, 11, …, and t = 11 passes since (11 − 3) mod 4
                    // = 0.
                    value = t >= set.Values[0] && FloorModulo(t - set.Values[0], set.Values[1]) == 0;
                    break;
                }
                break;
            }
            case TAtomKind::InUnknown: value = FInUnknown; break;
            // Letter atoms have no value at a number and stay false.
            case TAtomKind::Letter: break;
            }
        } catch (const std::overflow_error&) {
            // A std::domain_error from the arithmetic is reported as division by zero and an
            // overflow as leaving 64 bits; both point at the atom's text and position.
            throw ENumberError("числа в условии «" + atom.Text + "» выходят за 64 бита.", atom.Position);
        } catch (const std::domain_error&) {
            throw ENumberError("в условии «" + atom.Text + "» деление на нуль.", atom.Position);
        }
        if (value) bits |= 1u << j;
    }
    return bits;
}

std::uint32_t TNumberEvaluator::WordAtoms(const std::u32string& word) const
{
    std::uint32_t bits = 0;
    const std::int64_t size = static_cast<std::int64_t>(word.size());
    for (std::size_t j = 0; j < FStatement.Atoms.size(); ++j) {
        const TNumberAtom& atom = FStatement.Atoms[j];
        bool value = false;
        if (atom.Kind == TAtomKind::Letter) {
            // Place indexes this table: 0, 1 and 2 count from the first letter, −1 and −2 from the
            // end. For a five-letter word −1 gives index 4, the last letter; a word too short for
            // the place leaves the atom false.
            static const int from[] = {0, 1, 2, -1, -2};
            const int k = from[static_cast<int>(atom.Place)];
            const std::int64_t at = k >= 0 ? k : size + k;
            if (at >= 0 && at < size) value = atom.Vowel ? IsRussianVowel(word[at]) : IsRussianConsonant(word[at]);
        } else if (atom.Kind == TAtomKind::Compare) {
            const TNumberTerm& l = FStatement.Terms[atom.Left];
            const TNumberTerm& r = FStatement.Terms[atom.Right];
            // A LetterCount side is replaced by the word's length, and the other side is evaluated
            // with no variable values, so only terms without variables can stand there.
            const std::int64_t a = l.Kind == TTermKind::LetterCount ? size : Term(atom.Left, nullptr);
            const std::int64_t b = r.Kind == TTermKind::LetterCount ? size : Term(atom.Right, nullptr);
            value = Holds(atom.Op, a, b);
        }
        if (value) bits |= 1u << j;
    }
    return bits;
}

// Transposes the atom masks: engine variable j gets a mask whose bit k is atom j at point k, so
// one run of the program evaluates all count points.
std::uint32_t TNumberEvaluator::Values(const std::uint32_t* atoms, int count)
{
    for (std::size_t j = 0; j < FStatement.Atoms.size(); ++j) {
        std::uint32_t mask = 0;
        for (int k = 0; k < count; ++k) mask |= ((atoms[k] >> j) & 1u) << k;
        FEngine.SetVariable(static_cast<int>(j), static_cast<std::int32_t>(mask));
    }
    // Shifting 1u by 32 is undefined, hence the separate all-ones case; e.g. count = 3 keeps the
    // low 0b111.
    const std::uint32_t all = count == 32 ? ~0u : (1u << count) - 1;
    return static_cast<std::uint32_t>(FEngine.Run(FStatement.Program)) & all;
}

bool TNumberEvaluator::Value(std::uint32_t atoms) { return Values(&atoms, 1) & 1u; }

// There are 2^k rows for k atoms, packed 32 to a word; 20 atoms make 32768 words.
std::vector<std::uint32_t> TNumberEvaluator::Column()
{
    const std::size_t k = FStatement.Atoms.size();
    const std::uint64_t rows = std::uint64_t(1) << k;
    std::vector<std::uint32_t> column((rows + 31) / 32);
    // Bit b of low[j] equals bit j of b, so within one word of 32 rows each row gets its own
    // combination of atoms 0–4.
    static const std::uint32_t low[5] = {0xAAAAAAAAu, 0xCCCCCCCCu, 0xF0F0F0F0u, 0xFF00FF00u, 0xFFFF0000u};
    for (std::uint64_t word = 0; word < column.size(); ++word) {
        for (std::size_t j = 0; j < k; ++j) {
            // For atom j ≥ 5, bit j of row word·32 + b does not depend on b < 32, so the whole
            // word's mask is all ones or all zeros by bit j of word·32.
            const std::uint32_t mask = j < 5 ? low[j] : (((word * 32) >> j) & 1u) ? ~0u : 0u;
            FEngine.SetVariable(static_cast<int>(j), static_cast<std::int32_t>(mask));
        }
        std::uint32_t value = static_cast<std::uint32_t>(FEngine.Run(FStatement.Program));
        // With fewer than 32 rows (under five atoms), bits past the last row are cleared so they
        // never read as true rows.
        if (rows < 32) value &= (1u << rows) - 1;
        column[word] = value;
    }
    return column;
}
