/*
 * Answers the question kinds about a parsed number statement, dispatched by AnswerNumberQuestion:
 * the least or greatest x, which listed numbers or words fit, the least or greatest A for which
 * the statement holds at every point of the variables' ranges, the shortest segment A, and the
 * least or greatest set A. Each answer carries Russian working lines and JSON fields. Values are
 * checked only over what CoverStatement proves enough, and a question with no such argument is
 * refused with ENumberError. For A, LeastGreatestA narrows the range with bound arguments drawn
 * from the statement's truth table, then runs SearchLeast over memoized ForAll checks, handling
 * the greatest case as a search over −A.
 */
#include "numbers/NumberQuestions.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <map>
#include <optional>

#include "analysis/RussianNumber.h"
#include "engine/EngineText.h"
#include "numbers/NumberEvaluator.h"

namespace {

constexpr std::int64_t kMaxScan = 1 << 14;           // A tried one by one
constexpr std::int64_t kMaxGallop = std::int64_t(1) << 40;  // how far a monotone search looks
constexpr std::size_t kMaxListed = 40;               // elements written out

std::string Num(std::int64_t v) { return std::to_string(v); }

// Escapes only quotes and backslashes, each with a preceding backslash; every other byte, UTF-8
// included, passes through unchanged.
std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + "\"";
}

const char* Truth(bool value) { return value ? "истинно" : "ложно"; }

// «x < 8» — истинно, «x нечётное» — ложно
std::string AtomsText(const TNumberStatement& s, std::uint32_t atoms, std::uint32_t only = ~0u)
{
    std::string text;
    for (std::size_t j = 0; j < s.Atoms.size(); ++j) {
        // x ∈ A atoms are left out, as are atoms whose bit in only is clear; only defaults to
        // every atom.
        if (!((only >> j) & 1u) || s.Atoms[j].Kind == TAtomKind::InUnknown) continue;
        text += (text.empty() ? "«" : ", «") + s.Atoms[j].Text + "» — " + Truth((atoms >> j) & 1u);
    }
    return text;
}

std::string PointText(const TNumberStatement& s, const std::vector<std::int64_t>& values)
{
    std::string text;
    for (std::size_t v = 0; v < values.size(); ++v) text += (v ? ", " : "") + s.Variables[v] + " = " + Num(values[v]);
    return text;
}

// first, when given, is an already formatted "key":value pair placed before the variables; the
// comma test on json.size() > 1 works whether or not it was given.
std::string PointJson(const TNumberStatement& s, const std::vector<std::int64_t>& values, const std::string& first = "")
{
    std::string json = "{" + first;
    for (std::size_t v = 0; v < values.size(); ++v)
        json += (json.size() > 1 ? "," : "") + JsonString(s.Variables[v]) + ":" + Num(values[v]);
    return json + "}";
}

// The sentence the cover writes, as a sentence of its own: its first Cyrillic letter in upper case.
std::string Capital(std::string text)
{
    if (text.size() >= 2) {
        unsigned char& lead = reinterpret_cast<unsigned char&>(text[0]);
        unsigned char& next = reinterpret_cast<unsigned char&>(text[1]);
        // In UTF-8, а–п are D0 B0–BF and become D0 90–9F by subtracting 0x20, while р–я are D1
        // 80–8F and become D0 A0–AF; any other first character is left as it is.
        if (lead == 0xD0 && next >= 0xB0 && next <= 0xBF) next -= 0x20;
        else if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) {
            lead = 0xD0;
            next += 0x20;
        }
    }
    return text;
}

// Result of ForAll. Holds stays true unless a point fails; then Failure holds that point's
// variable values in statement order and FailureAtoms its atom bits. Why is the cover's
// explanation and Points its size.
struct TCheck {
    bool Holds = true;
    std::vector<std::int64_t> Failure;
    std::uint32_t FailureAtoms = 0;
    std::string Why;
    std::uint64_t Points = 0;
};

// Joins each variable's sentence, capitalised, with spaces; a statement without variables gets a
// fixed sentence instead.
std::string CoverWhy(const TNumberCover& cover)
{
    std::string why;
    for (const TVariableCover& c : cover.Variables) why += (why.empty() ? "" : " ") + Capital(c.Why);
    return why.empty() ? "Переменных нет: формула — одно значение." : why;
}

// Whether the statement holds at every point of the ranges, and where it first fails.
TCheck ForAll(TNumberEvaluator& ev, const std::vector<TNumberRange>& ranges, std::int64_t unknown)
{
    const TNumberStatement& s = ev.Statement();
    // a failure may come early: only a proof that it holds needs the cap
    const TNumberCover cover = CoverStatement(s, ranges, unknown, false);
    ev.SetUnknown(unknown);
    std::uint64_t checked = 0;
    TCheck check;
    check.Why = CoverWhy(cover);
    check.Points = cover.Points;
    const std::size_t n = s.Variables.size();
    std::vector<std::int64_t> point(n);
    for (std::size_t v = 0; v < n; ++v) point[v] = cover.Variables[v].Start;
    // Points go to the evaluator 32 at a time: atoms keeps each point's atom bits and buffer its
    // values, n per point, so the failing point can be recovered after the batch runs.
    std::uint32_t atoms[32];
    std::vector<std::int64_t> buffer(32 * std::max<std::size_t>(n, 1));
    int count = 0;
    bool more = true;
    while (more) {
        if (++checked > kMaxCoverPoints) CoverStatement(s, ranges, unknown, true);  // refuses: too many to prove
        atoms[count] = ev.Atoms(point.data());
        std::copy(point.begin(), point.end(), buffer.begin() + count * n);
        ++count;
        // the next point, the last variable fastest
        more = false;
        // Odometer step: the last variable rises first, and a variable that passes its End resets
        // to Start and carries to the one before. E.g. with x in 1..2 and y in 1..3 the order is
        // (1,1), (1,2), (1,3), (2,1), …. When every variable has wrapped, more stays false and the
        // final partial batch is run.
        for (std::size_t v = n; v-- > 0;) {
            if (point[v] < cover.Variables[v].End) {
                ++point[v];
                more = true;
                break;
            }
            point[v] = cover.Variables[v].Start;
        }
        if (count == 32 || !more) {
            const std::uint32_t values = ev.Values(atoms, count);
            const std::uint32_t all = count == 32 ? ~0u : (1u << count) - 1;
            if (values != all) {
                // The lowest clear bit within the batch is the earliest failing point in
                // enumeration order, and that point is the one reported.
                const int k = __builtin_ctz(~values & all);
                check.Holds = false;
                check.Failure.assign(buffer.begin() + k * n, buffer.begin() + (k + 1) * n);
                check.FailureAtoms = atoms[k];
                return check;
            }
            count = 0;
        }
    }
    return check;
}

bool ContainsUnknown(const TNumberStatement& s, int term)
{
    // A negative index marks a missing child, which ends the recursion at leaves.
    if (term < 0) return false;
    const TNumberTerm& t = s.Terms[term];
    return t.Kind == TTermKind::Unknown || ContainsUnknown(s, t.Left) || ContainsUnknown(s, t.Right);
}

bool ContainsVariable(const TNumberStatement& s, int term)
{
    if (term < 0) return false;
    const TNumberTerm& t = s.Terms[term];
    return t.Kind == TTermKind::Variable || ContainsVariable(s, t.Left) || ContainsVariable(s, t.Right);
}

bool AtomHasUnknown(const TNumberStatement& s, const TNumberAtom& a)
{
    return ContainsUnknown(s, a.Left) || ContainsUnknown(s, a.Right);
}

bool AtomHasVariable(const TNumberStatement& s, const TNumberAtom& a)
{
    return ContainsVariable(s, a.Left) || ContainsVariable(s, a.Right);
}

// The coefficient of A in a term that is linear in it, or nothing.
std::optional<std::int64_t> CoefficientOfA(const TNumberStatement& s, int term)
{
    const TNumberTerm& t = s.Terms[term];
    // A term without A contributes coefficient 0 whatever else it contains; e.g. 3·A − (A + 5)
    // gives 3 − 1 = 2.
    if (!ContainsUnknown(s, term)) return 0;
    switch (t.Kind) {
    case TTermKind::Unknown: return 1;
    case TTermKind::Negate: {
        const auto c = CoefficientOfA(s, t.Left);
        return c ? std::optional<std::int64_t>(-*c) : std::nullopt;
    }
    case TTermKind::Add:
    case TTermKind::Subtract: {
        const auto a = CoefficientOfA(s, t.Left), b = CoefficientOfA(s, t.Right);
        if (!a || !b) return std::nullopt;
        return t.Kind == TTermKind::Add ? *a + *b : *a - *b;
    }
    case TTermKind::Multiply: {
        // a constant factor: a term with neither A nor a variable
        for (int side = 0; side < 2; ++side) {
            // side 0 tries the right operand as the constant factor and side 1 the left. A factor
            // with neither A nor a variable that is still not a single Constant term, such as a
            // product of two constants, makes the result empty.
            const int k = side ? t.Left : t.Right, other = side ? t.Right : t.Left;
            if (!ContainsUnknown(s, k) && !ContainsVariable(s, k)) {
                const auto c = CoefficientOfA(s, other);
                if (!c) return std::nullopt;
                const TNumberTerm& f = s.Terms[k];
                if (f.Kind != TTermKind::Constant) return std::nullopt;
                return *c * f.Value;
            }
        }
        return std::nullopt;
    }
    // Division, modulo, bitwise and and the remaining kinds are not treated as linear in A.
    default: return std::nullopt;
    }
}

// The direction in which a statement that holds for every x keeps holding as A changes; None when
// no such argument is found.
enum class TMonotone : std::uint8_t { None, Up, Down };

// Up: the formula true for every x at A stays so at A + 1; Down: at A − 1.
TMonotone Monotonicity(TNumberEvaluator& ev, std::string& why)
{
    const TNumberStatement& s = ev.Statement();
    // The truth-table check below builds all 2^atoms rows, so more than 20 atoms gives up.
    if (s.Atoms.size() > 20) return TMonotone::None;
    std::vector<std::pair<std::size_t, int>> directions;  // atom, +1 truer as A grows, −1 falser
    for (std::size_t j = 0; j < s.Atoms.size(); ++j) {
        const TNumberAtom& a = s.Atoms[j];
        if (!AtomHasUnknown(s, a)) continue;
        if (a.Kind != TAtomKind::Compare) return TMonotone::None;
        const auto l = CoefficientOfA(s, a.Left), r = CoefficientOfA(s, a.Right);
        if (!l || !r) return TMonotone::None;
        // k is the coefficient of A in left − right. With k > 0 the difference grows with A, so >
        // and ≥ can only turn true and < and ≤ only false. = and ≠ have no direction and end the
        // argument. k = 0 means A cancels and the atom does not depend on it.
        const std::int64_t k = *l - *r;
        if (k == 0) continue;
        int d;
        switch (a.Op) {
        case TCompare::Greater:
        case TCompare::GreaterEqual: d = k > 0 ? 1 : -1; break;
        case TCompare::Less:
        case TCompare::LessEqual: d = k > 0 ? -1 : 1; break;
        default: return TMonotone::None;
        }
        directions.emplace_back(j, d);
    }
    if (directions.empty()) return TMonotone::None;
    // For each such atom j the column is compared at pairs of rows differing only in bit j. up
    // means turning the atom true never makes the formula false, down means it never makes it
    // true, and both mean the formula ignores the atom.
    const std::vector<std::uint32_t> column = ev.Column();
    const std::uint64_t rows = std::uint64_t(1) << s.Atoms.size();
    auto at = [&](std::uint64_t r) { return (column[r / 32] >> (r % 32)) & 1u; };
    int overall = 0;
    std::string grows, falls;
    for (const auto& [j, d] : directions) {
        bool up = true, down = true;
        for (std::uint64_t r = 0; r < rows; ++r) {
            if ((r >> j) & 1u) continue;
            const unsigned a = at(r), b = at(r | (std::uint64_t(1) << j));
            if (a > b) up = false;
            if (a < b) down = false;
        }
        if (up && down) continue;
        if (!up && !down) return TMonotone::None;
        // sign is the formula's direction in A through this atom. E.g. «x + A > 10» has d = +1,
        // and a formula that only rises with that atom gives +1. At each fixed x, then, a larger A
        // can only keep the formula true. Atoms pulling opposite ways end the argument.
        const int sign = d * (up ? 1 : -1);
        if (overall != 0 && overall != sign) return TMonotone::None;
        overall = sign;
        std::string& list = d > 0 ? grows : falls;
        list += (list.empty() ? "«" : ", «") + s.Atoms[j].Text + "»";
    }
    if (overall == 0) return TMonotone::None;
    // The explanation names the atoms that can only turn true (grows) and those that can only turn
    // false (falls). Singular or plural Russian forms are chosen by whether the list has a second
    // item.
    auto sentence = [](const std::string& list, bool several, bool truer) {
        return std::string(several ? "Условия " : "Условие ") + list + " с ростом A " + (several ? "могут" : "может") +
               " стать только " + (truer ? (several ? "истинными" : "истинным") : (several ? "ложными" : "ложным"));
    };
    const bool bothKinds = !grows.empty() && !falls.empty();
    std::string text;
    if (!grows.empty()) text = sentence(grows, grows.find(", «") != std::string::npos, true);
    if (!falls.empty()) text += (text.empty() ? "" : "; ") + sentence(falls, falls.find(", «") != std::string::npos, false);
    why = text + (bothKinds ? ", и формула от каждого меняется в ту же сторону, что и они" :
                              std::string(", а формула от ") + ((grows + falls).find(", «") != std::string::npos ? "них " : "него ") +
                                  (overall > 0 ? (grows.empty() ? "не возрастает" : "не убывает")
                                               : (grows.empty() ? "не убывает" : "не возрастает"))) +
          " (по её таблице истинности). Поэтому если формула тождественно истинна при некотором A, она "
          "тождественно истинна и при всех " + (overall > 0 ? "больших A." : "меньших A.");
    return overall > 0 ? TMonotone::Up : TMonotone::Down;
}

// The atoms of A alone: past a threshold constant; if the formula is false
// then whatever the other atoms are, no A past it fits. Returns the threshold
// (A >= hi fail, or kNoEnd) and (A <= lo fail, or -kNoEnd).
void UnknownOnlyBounds(TNumberEvaluator& ev, const TNumberRange& range, std::int64_t& hi, std::int64_t& lo,
                       std::string& whyHi, std::string& whyLo)
{
    hi = kNoEnd;
    lo = -kNoEnd;
    const TNumberStatement& s = ev.Statement();
    if (s.Atoms.size() > 20) return;
    // A copy whose only variable is A. The whole term list is kept so atom indices into it stay
    // valid, and each Unknown term is rewritten as variable 0.
    TNumberStatement alone;
    alone.Variables = {s.UnknownName};
    alone.Terms = s.Terms;
    for (TNumberTerm& t : alone.Terms)
        if (t.Kind == TTermKind::Unknown) t = {TTermKind::Variable, 0, -1, -1};
    std::vector<std::size_t> which;
    for (std::size_t j = 0; j < s.Atoms.size(); ++j)
        if (AtomHasUnknown(s, s.Atoms[j]) && !AtomHasVariable(s, s.Atoms[j]) && s.Atoms[j].Kind != TAtomKind::InUnknown) {
            alone.Atoms.push_back(s.Atoms[j]);
            which.push_back(j);
        }
    if (which.empty()) return;
    alone.Sets = s.Sets;
    TNumberCover cover;
    try {
        // Covering A over all integers gives End, past which the kept atoms repeat with
        // HighPeriod, and Start, below which they repeat with LowPeriod; if no cover argument
        // exists, no bound is given.
        cover = CoverStatement(alone, {TNumberRange{-kNoEnd, kNoEnd}}, 0);
    } catch (const ENumberError&) {
        return;
    }
    const std::vector<std::uint32_t> column = ev.Column();
    const std::uint64_t rows = std::uint64_t(1) << s.Atoms.size();
    TNumberEvaluator aloneEv(alone);
    // True when, with the kept atoms fixed at their values at a, no true row of the full truth
    // table agrees with those bits: the formula is then false at that A whatever the atoms with x
    // are.
    auto falseWith = [&](std::int64_t a) {
        const std::uint32_t bits = aloneEv.Atoms(&a);
        std::uint32_t fixed = 0, mask = 0;
        for (std::size_t k = 0; k < which.size(); ++k) {
            mask |= 1u << which[k];
            if ((bits >> k) & 1u) fixed |= 1u << which[k];
        }
        for (std::uint64_t r = 0; r < rows; ++r)
            if ((r & mask) == fixed && ((column[r / 32] >> (r % 32)) & 1u)) return false;
        return true;
    };
    std::string names = alone.Atoms.size() == 1 ? "значение «" : "значения «";
    for (std::size_t k = 0; k < alone.Atoms.size(); ++k) names += (k ? "», «" : "") + alone.Atoms[k].Text;
    names += "»";
    const char* stays = alone.Atoms.size() == 1 ? " уже не меняется" : " уже не меняются";
    const TVariableCover& c = cover.Variables[0];
    // With HighPeriod 1 every A ≥ End has the same kept atoms as End, so one falseWith check at
    // End rules out the whole ray; the same holds below Start. Each side is tried only when A's
    // own range is unbounded that way.
    if (range.To >= kNoEnd && c.HighPeriod == 1 && falseWith(c.End)) {
        hi = c.End;
        whyHi = "При A ≥ " + Num(hi) + " " + names + stays + ", и формула при них ложна, каковы бы ни были остальные условия: такие A не подходят.";
    }
    if (range.From <= -kNoEnd && c.LowPeriod == 1 && falseWith(c.Start)) {
        lo = c.Start;
        whyLo = "При A ≤ " + Num(lo) + " " + names + stays + ", и формула при них ложна, каковы бы ни были остальные условия: такие A не подходят.";
    }
}

// x & K compared with a constant, K a constant or A: then only the low bits
// of A matter, and whether it has any bit above them. The width, or -1.
int MaskWidth(const TNumberStatement& s, const TNumberRange& domain)
{
    // Applies only to one variable whose range starts at 0 or 1 and has no upper end. Every atom
    // involving x or A must compare x & K, K a nonnegative constant or A, with a nonnegative
    // constant, and at least one of them must involve A; atoms with neither are ignored.
    if (s.Variables.size() != 1 || domain.From < 0 || domain.From > 1 || domain.To < kNoEnd) return -1;
    std::int64_t largest = 1;
    // constant also records the largest constant met, mask constants K included, starting from 1.
    auto constant = [&](int term) {
        const TNumberTerm& t = s.Terms[term];
        if (t.Kind != TTermKind::Constant || t.Value < 0) return false;
        largest = std::max(largest, t.Value);
        return true;
    };
    auto masked = [&](int term) {
        const TNumberTerm& t = s.Terms[term];
        if (t.Kind != TTermKind::BitAnd) return false;
        for (int side = 0; side < 2; ++side) {
            const TNumberTerm& x = s.Terms[side ? t.Right : t.Left];
            const int k = side ? t.Left : t.Right;
            if (x.Kind == TTermKind::Variable && (s.Terms[k].Kind == TTermKind::Unknown || constant(k))) return true;
        }
        return false;
    };
    bool withA = false;
    for (const TNumberAtom& a : s.Atoms) {
        if (!AtomHasUnknown(s, a) && !AtomHasVariable(s, a)) continue;
        if (a.Kind != TAtomKind::Compare) return -1;
        if (!((masked(a.Left) && constant(a.Right)) || (masked(a.Right) && constant(a.Left)))) return -1;
        withA = withA || AtomHasUnknown(s, a);
    }
    if (!withA) return -1;
    int width = 0;
    while ((std::int64_t(1) << width) <= largest) ++width;
    return width < 40 ? width : -1;
}

std::string Listed(const std::vector<std::int64_t>& values)
{
    // The empty set prints as ∅; past kMaxListed elements the rest are replaced by a total count.
    if (values.empty()) return "∅";
    std::string text;
    for (std::size_t k = 0; k < values.size() && k < kMaxListed; ++k) text += (k ? ", " : "") + Num(values[k]);
    if (values.size() > kMaxListed) text += ", … (всего " + CountOf(values.size(), RussianNouns::Element) + ")";
    return "{" + text + "}";
}

// ДЕЛ(x, A), A's only atom: where the formula is false unless A divides x,
// A divides every such x, so A is at most their greatest common divisor.
// Returns that bound, or kNoEnd.
// The atom ДЕЛ(x, A) when it is the only one with A, else -1.
int OnlyDivisorAtom(const TNumberStatement& s)
{
    // Returns -1 also when no atom involves A or the statement has other than one variable.
    if (s.Variables.size() != 1) return -1;
    int with = -1;
    for (std::size_t j = 0; j < s.Atoms.size(); ++j)
        if (AtomHasUnknown(s, s.Atoms[j])) {
            const TNumberAtom& a = s.Atoms[j];
            if (with >= 0 || a.Kind != TAtomKind::Divides || s.Terms[a.Left].Kind != TTermKind::Variable ||
                s.Terms[a.Right].Kind != TTermKind::Unknown)
                return -1;
            with = static_cast<int>(j);
        }
    return with;
}

// ДЕЛ(x, A) the only atom with A, and the formula never truer where it is
// true: then every multiple of a fitting A fits, having fewer multiples.
bool MultiplesFit(TNumberEvaluator& ev)
{
    const TNumberStatement& s = ev.Statement();
    const int with = OnlyDivisorAtom(s);
    if (with < 0 || s.Atoms.size() > 20) return false;
    const std::vector<std::uint32_t> column = ev.Column();
    const std::uint64_t rows = std::uint64_t(1) << s.Atoms.size(), bit = std::uint64_t(1) << with;
    auto at = [&](std::uint64_t r) { return (column[r / 32] >> (r % 32)) & 1u; };
    // Checked over every pair of rows differing only in the divisor atom; above 20 atoms the table
    // is not built and the argument is not made.
    for (std::uint64_t r = 0; r < rows; ++r)
        if (!(r & bit) && at(r | bit) > at(r)) return false;
    return true;
}

std::int64_t DivisorBound(const TNumberStatement& s, const TNumberRange& domain, std::string& why)
{
    if (domain.From < 0) return kNoEnd;
    const int with = OnlyDivisorAtom(s);
    if (with < 0) return kNoEnd;
    // the others alone: A's atom as a free condition
    TNumberStatement others = s;
    // In the copy the divisor atom becomes x ∈ A, which the copy's evaluator reads as false, and
    // its bit is masked off below as well, so it counts as false either way.
    others.Atoms[with].Kind = TAtomKind::InUnknown;
    TNumberCover cover;
    try {
        cover = CoverStatement(others, {domain}, 0);
    } catch (const ENumberError&) {
        return kNoEnd;
    }
    const TVariableCover& c = cover.Variables[0];
    // If the cover starts above the domain's lowest value, the values below it are not scanned and
    // no bound is given.
    if (c.Start != domain.From) return kNoEnd;
    TNumberEvaluator ev(others);
    const std::uint32_t bit = 1u << with;
    std::int64_t g = 0;
    std::vector<std::int64_t> must;
    const bool open = domain.To >= kNoEnd && c.End < domain.To;
    for (std::int64_t x = c.Start; x <= c.End; ++x) {
        // Each x where the formula is false with the divisor atom false forces A to divide x, so A
        // divides their greatest common divisor.
        const std::uint32_t atoms = ev.Atoms(&x) & ~bit;
        if (ev.Value(atoms)) continue;
        must.push_back(x);
        g = std::gcd(g, x);
        // Near an open upper end each such x recurs at x + HighPeriod, x + 2·HighPeriod, …, so A
        // divides the period too; e.g. forced values 6 and 10 with period 4 give gcd(6, 10, 4) =
        // 2.
        if (open && x > c.End - c.HighPeriod) g = std::gcd(g, c.HighPeriod);
    }
    // g stays 0 when no x forces a division, or when only x = 0 does, and then no bound is given.
    if (g <= 0) return kNoEnd;
    const std::string& x = s.Variables[0];
    const std::string listed = Listed(must);
    why = "Если «" + s.Atoms[with].Text + "» ложно, формула ложна при " + x + " = " + listed.substr(1, listed.size() - 2) +
          (open ? " и дальше с периодом " + Num(c.HighPeriod) : std::string()) + ": " + s.UnknownName +
          " обязано делить все эти числа, а значит, и их наибольший общий делитель " + Num(g) + "; " +
          s.UnknownName + " > " + Num(g) + " не подходят.";
    return g;
}

// Found carries the least B; None means no B in range fits; Unbounded means g holds at Value and,
// by the down argument, at every smaller B.
struct TSearchResult {
    enum { Found, None, Unbounded } Kind = None;
    std::int64_t Value = 0;
    std::string Why;
};

// The least B in [lo, hi] with g(B), g monotone when up (g(B) ⇒ g(B + 1)) or
// down (g(B) ⇒ g(B − 1)); otherwise tried one by one from a finite lo.
TSearchResult SearchLeast(const std::function<bool(std::int64_t)>& g, std::int64_t lo, std::int64_t hi, bool up,
                          bool down, const std::function<std::string(std::int64_t)>& name, int position)
{
    TSearchResult r;
    auto refuse = [&](const std::string& why) { throw ENumberError(why, position); };
    // the least true in (f, t], g(f) false, g(t) true, g monotone up
    auto bisect = [&](std::int64_t f, std::int64_t t) {
        // Keeps g(f) false and g(t) true while halving; e.g. f = 4, t = 8 with g true from 5: m =
        // 6 is true, then m = 5 is true, giving 5.
        while (t - f > 1) {
            const std::int64_t m = f + (t - f) / 2;
            if (g(m)) t = m;
            else f = m;
        }
        return t;
    };
    // With a finite lo the search runs upward from it.
    if (lo > -kNoEnd) {
        if (up) {
            if (g(lo)) {
                r.Kind = TSearchResult::Found;
                r.Value = lo;
                return r;
            }
            std::int64_t f = lo;
            // Gallops from lo, trying lo + 1, lo + 2, lo + 4, … clipped to hi, and bisects between
            // the last false and the first true. Reaching hi with g still false means no B fits; a
            // step past kMaxGallop is refused.
            for (std::int64_t step = 1;; step *= 2) {
                if (step > kMaxGallop)
                    refuse("формула не тождественно истинна ни при одном проверенном A до " + name(f) +
                           ", а довода, что дальше такого A нет, нет.");
                const std::int64_t c = std::min(hi, lo + step);
                if (g(c)) {
                    r.Kind = TSearchResult::Found;
                    r.Value = bisect(f, c);
                    return r;
                }
                f = c;
                if (c == hi) return r;
            }
        }
        // With g(B) ⇒ g(B − 1), if any B in range holds then lo does, so lo alone decides.
        if (down) {
            if (g(lo)) {
                r.Kind = TSearchResult::Found;
                r.Value = lo;
            }
            return r;
        }
        // Without monotonicity at most kMaxScan values from lo are tried one by one; if hi lies
        // further, the search is refused.
        const std::int64_t last = std::min(hi, lo + kMaxScan - 1);
        for (std::int64_t b = lo; b <= last; ++b)
            if (g(b)) {
                r.Kind = TSearchResult::Found;
                r.Value = b;
                return r;
            }
        if (last == hi) return r;
        refuse("формула не тождественно истинна ни при одном A от " + name(lo) + " до " + name(last) +
               ", а довода, что дальше такого A нет, нет (A входит в формулу не монотонно).");
    }
    // With no lower end the search pivots at 0, or at hi when hi is negative.
    const std::int64_t anchor = std::min<std::int64_t>(hi, 0);
    if (up) {
        // If the anchor fails, every smaller B fails too under g(B) ⇒ g(B + 1), so the least B
        // lies above it and the finite-lo search is reused.
        if (!g(anchor)) {
            const TSearchResult above = SearchLeast(g, anchor, hi, true, false, name, position);
            return above;
        }
        std::int64_t t = anchor;
        // Otherwise it gallops downward through anchor − 1, − 2, − 4, … until g fails, then
        // bisects up to the last true value.
        for (std::int64_t step = 1;; step *= 2) {
            if (step > kMaxGallop)
                refuse("формула тождественно истинна при всех проверенных A до " + name(t) +
                       ", а довода, что при меньших она ложна, нет.");
            const std::int64_t c = anchor - step;
            if (!g(c)) {
                r.Kind = TSearchResult::Found;
                r.Value = bisect(c, t);
                return r;
            }
            t = c;
        }
    }
    // With g(B) ⇒ g(B − 1), any fitting B makes every smaller B fit, so no least exists; it probes
    // anchor, anchor − 1, anchor − 2, anchor − 4, ….
    if (down) {
        for (std::int64_t step = 0;; step = step ? step * 2 : 1) {
            if (step > kMaxGallop)
                refuse("формула не тождественно истинна ни при одном проверенном A, а довода, что такого A нет, нет.");
            if (g(anchor - step)) {
                r.Kind = TSearchResult::Unbounded;
                r.Value = anchor - step;
                return r;
            }
        }
    }
    // With neither direction and no lower end nothing bounds the search, so it is refused.
    refuse("A может быть любым целым, а довода, что A за пределами проверенных не подходят, нет: задайте "
           "--a-domain FROM..TO.");
    return r;
}

void RequireVariables(const TNumberStatement& s, std::size_t most, const char* question)
{
    // Word statements answer only which; otherwise from one to most variables are required.
    if (s.AboutWords) throw ENumberQuestionError(std::string("высказывание о словах: для него есть только which --among, а не ") + question + ".");
    if (s.Variables.empty()) throw ENumberQuestionError("в высказывании нет переменной.");
    if (s.Variables.size() > most)
        throw ENumberQuestionError(std::string(question) + " ищет одну переменную, а в высказывании их " +
                                   CountOf(s.Variables.size(), RussianNouns::Variable) + ".");
}

TNumberAnswer LeastGreatestX(const TNumberStatement& s, const TNumberAsk& ask)
{
    const bool least = ask.Question == TNumberQuestion::LeastX;
    const char* question = least ? "least-x" : "greatest-x";
    RequireVariables(s, 1, question);
    if (s.UnknownIsNumber || s.UnknownIsSet)
        throw ENumberQuestionError("в высказывании неизвестное " + s.UnknownName +
                                   ": о нём спрашивают least-A, greatest-A, least-length-A или least-size-A.");
    TNumberEvaluator ev(s);
    // the search stops at the first value found: only a search that finds none needs a cap
    const TNumberCover cover = CoverStatement(s, {ask.Domain}, 0, false);
    const TVariableCover& c = cover.Variables[0];
    const std::string& x = s.Variables[0];
    // Throws once the scan index reaches kMaxCoverPoints. The cover was taken uncapped so that an
    // early hit still answers, and a miss that would need more points is refused here instead.
    auto tooMany = [&](std::int64_t k) {
        if (static_cast<std::uint64_t>(k) >= kMaxCoverPoints)
            throw ENumberError("среди первых " + CountOf(kMaxCoverPoints, RussianNouns::Value) + " такого " + x +
                                   " нет, а для доказательства, что его нет вовсе, пришлось бы проверить " +
                                   CountOf(cover.Points, RussianNouns::Value) + "; сузьте область (--domain FROM..TO).",
                               s.Atoms.empty() ? 0 : s.Atoms.front().Position);
    };
    TNumberAnswer answer;
    answer.Checked = CoverWhy(cover);
    answer.Working.push_back("Прочитано как: " + s.Reading);
    answer.Working.push_back(answer.Checked);
    const bool want = ask.Truth;
    auto value = [&](std::int64_t v, std::uint32_t& atoms) {
        atoms = ev.Atoms(&v);
        return ev.Value(atoms);
    };
    std::optional<std::int64_t> found;
    std::uint32_t foundAtoms = 0;
    // past the cut end of a range the values repeat the window next to it:
    // the answer is the nearest repeat of a value in the window
    const bool cut = least ? ask.Domain.From > -kNoEnd && c.Start > ask.Domain.From
                           : ask.Domain.To < kNoEnd && c.End < ask.Domain.To;
    const std::int64_t window = least ? c.LowPeriod : c.HighPeriod;
    for (std::int64_t k = 0; k <= c.End - c.Start; ++k) {
        const std::int64_t v = least ? c.Start + k : c.End - k;
        std::uint32_t atoms;
        if (cut && k >= window) break;
        tooMany(k);
        if (value(v, atoms) == want) {
            // repeat is the point nearest the domain's end with the same place in the period; e.g.
            // From = 1, Start = 100, LowPeriod = 3: a hit at 101 gives 1 + (100 mod 3) = 2.
            const std::int64_t repeat = !cut ? v
                                        : least ? ask.Domain.From + FloorModulo(v - ask.Domain.From, window)
                                                : ask.Domain.To - FloorModulo(ask.Domain.To - v, window);
            if (!found || (least ? repeat < *found : repeat > *found)) {
                found = repeat;
                foundAtoms = atoms;
            }
            // Without a cut the first hit in scan order is the answer; with one, every window
            // value is scanned so the nearest repeat wins.
            if (!cut) break;
        }
    }
    // If no window value fits, no point beyond the cut fits either, and the rest of the cover is
    // scanned in order for the first actual hit.
    if (cut && !found)
        for (std::int64_t k = window; k <= c.End - c.Start; ++k) {
            const std::int64_t v = least ? c.Start + k : c.End - k;
            std::uint32_t atoms;
            tooMany(k);
            if (value(v, atoms) == want) {
                found = v;
                foundAtoms = atoms;
                break;
            }
        }
    const std::string kind = RangeWords(ask.Domain, x, true);
    const std::string truth = want ? "истинно" : "ложно";
    if (!found) {
        answer.Answer = "Нет " + x + ", при котором высказывание " + truth + ": среди " + kind + " такого нет.";
        answer.Working.push_back("Ни при одном проверенном " + x + " высказывание не " + truth + ".");
        return answer;
    }
    // a value in the window that repeats without end: no least (greatest)
    const bool open = least ? ask.Domain.From <= -kNoEnd && c.Start > ask.Domain.From
                            : ask.Domain.To >= kNoEnd && c.End < ask.Domain.To;
    const std::int64_t period = least ? c.LowPeriod : c.HighPeriod;
    // inWindow: the hit lies within one period of the cover's end, so it repeats at found −
    // k·period (+ for greatest) without end; with period 1 that is every smaller (greater) x.
    const bool inWindow = least ? *found < c.Start + period : *found > c.End - period;
    if (open && inWindow) {
        answer.Answer = std::string("Нет ") + (least ? "наименьшего" : "наибольшего") + " " + x + ": высказывание " +
                        truth + " при " + x + " = " + Num(*found) + " и при всех " +
                        (period == 1 ? std::string(least ? "меньших " : "больших ") + x + "."
                                     : x + " = " + Num(*found) + (least ? " − " : " + ") + Num(period) +
                                           "·k, k = 1, 2, 3, …");
        answer.Working.push_back(answer.Answer);
        answer.CounterexampleJson = PointJson(s, {*found});
        return answer;
    }
    answer.Exists = true;
    answer.Answer = Num(*found);
    answer.AnswerJson = Num(*found);
    answer.Working.push_back("При " + x + " = " + Num(*found) + " высказывание " + truth + ": " + AtomsText(s, foundAtoms) + ".");
    // When the scan ran plainly from the cover's end, every value before the answer was checked
    // and had the other truth value, which the working reports.
    if (!cut && *found != (least ? c.Start : c.End)) {
        const std::int64_t from = least ? c.Start : *found + 1, to = least ? *found - 1 : c.End;
        answer.Working.push_back("При " + x + (from == to ? " = " + Num(from) : " от " + Num(from) + " до " + Num(to)) +
                                 " оно " + (want ? "ложно" : "истинно") + ".");
    }
    return answer;
}

TNumberAnswer Which(const TNumberStatement& s, const TNumberAsk& ask)
{
    if (ask.Among.empty()) throw ENumberQuestionError("which отвечает, какие из приведённых вариантов подходят: перечислите их в --among.");
    TNumberEvaluator ev(s);
    TNumberAnswer answer;
    answer.Working.push_back("Прочитано как: " + s.Reading);
    std::vector<std::string> matches, json;
    if (s.AboutWords) {
        for (const std::string& item : ask.Among) {
            std::u32string word;
            for (std::size_t pos = 0; pos < item.size();) {
                std::size_t length = 1;
                char32_t c = DecodeAt(item, pos, length);
                // Upper-case Cyrillic А–Я (U+0410–U+042F) map to lower case by adding 0x20, and Ё
                // (U+0401) to ё (U+0451); anything else outside а–я and ё is refused.
                if (c >= 0x410 && c <= 0x42F) c += 0x20;
                if (c == 0x401) c = 0x451;
                if (!((c >= 0x430 && c <= 0x44F) || c == 0x451))
                    throw ENumberQuestionError("в слове «" + item + "» не только русские буквы: «" +
                                               item.substr(pos, length) + "».");
                word += c;
                pos += length;
            }
            const std::uint32_t atoms = ev.WordAtoms(word);
            const bool value = ev.Value(atoms);
            std::string line = item + " (" + CountOf(word.size(), {"буква", "буквы", "букв"}) + "): " + AtomsText(s, atoms) +
                               "; высказывание " + Truth(value) + ".";
            if (word.find(U'ь') != std::u32string::npos || word.find(U'ъ') != std::u32string::npos)
                line += " Буквы «ь» и «ъ» — не гласные и не согласные.";
            answer.Working.push_back(line);
            if (value == ask.Truth) {
                matches.push_back(item);
                json.push_back(JsonString(item));
            }
        }
    } else {
        RequireVariables(s, 1, "which");
        if (s.UnknownIsNumber || s.UnknownIsSet)
            throw ENumberQuestionError("в высказывании неизвестное " + s.UnknownName + ": which проверяет числа без него.");
        for (const std::string& item : ask.Among) {
            std::size_t k = item[0] == '-' ? 1 : 0;
            // An optional minus and 1 to 18 digits: at most 18 digits stays below 2^63, so stoll
            // cannot go out of range.
            const bool digits = item.size() > k && item.size() <= k + 18 &&
                                std::all_of(item.begin() + k, item.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) throw ENumberQuestionError("«" + item + "» — не целое число.");
            const std::int64_t v = std::stoll(item);
            const std::uint32_t atoms = ev.Atoms(&v);
            const bool value = ev.Value(atoms);
            answer.Working.push_back(s.Variables[0] + " = " + item + ": " + AtomsText(s, atoms) + "; высказывание " +
                                     Truth(value) + ".");
            if (value == ask.Truth) {
                matches.push_back(Num(v));
                json.push_back(Num(v));
            }
        }
    }
    answer.Checked = "Проверен каждый из приведённых вариантов.";
    if (matches.empty()) {
        answer.Answer = std::string("Ни при одном из приведённых вариантов высказывание не ") + Truth(ask.Truth) + ".";
        return answer;
    }
    answer.Exists = true;
    for (std::size_t k = 0; k < matches.size(); ++k) {
        answer.Answer += (k ? ", " : "") + matches[k];
        // AnswerJson grows into a JSON array, with numbers bare and words as JSON strings.
        answer.AnswerJson = (k ? answer.AnswerJson + "," : "[") + json[k];
    }
    answer.AnswerJson += "]";
    return answer;
}

TNumberAnswer LeastGreatestA(const TNumberStatement& s, const TNumberAsk& ask)
{
    const bool least = ask.Question == TNumberQuestion::LeastA;
    if (s.AboutWords) throw ENumberQuestionError("высказывание о словах: для него есть только which --among.");
    if (!s.UnknownIsNumber)
        throw ENumberQuestionError(s.UnknownIsSet ? "A здесь — отрезок или множество: спросите least-length-A, "
                                                    "least-size-A или greatest-size-A."
                                                  : "в формуле нет неизвестного A.");
    TNumberEvaluator ev(s);
    const std::vector<TNumberRange> ranges(s.Variables.size(), ask.Domain);
    std::map<std::int64_t, TCheck> checks;
    // ForAll results are memoized by A, since the bound arguments, the search and the final
    // working can ask about the same A more than once.
    auto check = [&](std::int64_t a) -> const TCheck& {
        auto found = checks.find(a);
        if (found == checks.end()) found = checks.emplace(a, ForAll(ev, ranges, a)).first;
        return found->second;
    };
    const TNumberRange& ra = ask.UnknownDomain;
    std::string monotoneWhy, hiWhy, loWhy, maskWhy;
    const TMonotone monotone = Monotonicity(ev, monotoneWhy);
    // hi and lo start as A's domain; A ≥ aloneHi and A ≤ aloneLo are proved failing, so the bounds
    // move just inside them.
    std::int64_t hi = ra.To, lo = ra.From, aloneHi, aloneLo;
    UnknownOnlyBounds(ev, ra, aloneHi, aloneLo, hiWhy, loWhy);
    if (aloneHi < kNoEnd) hi = std::min(hi, aloneHi - 1);
    if (aloneLo > -kNoEnd) lo = std::max(lo, aloneLo + 1);
    std::string divisorWhy;
    const std::int64_t divisor = DivisorBound(s, ask.Domain, divisorWhy);
    // The divisor argument's text is kept only when it tightened hi.
    if (divisor < hi) hi = divisor;
    else divisorWhy.clear();
    const int width = MaskWidth(s, ask.Domain);
    std::vector<std::string> arguments;
    TNumberAnswer answer;
    answer.Working.push_back("Прочитано как: " + s.Reading);
    const std::string& name = s.UnknownName;
    // The mask argument is used only when hi reaches 2^width. E.g. width 3 gives p = 8, and every
    // A ≥ 8 behaves like one in 8..15, so least-A need only check A ≤ 15.
    if (width >= 0 && hi >= (std::int64_t(1) << width)) {
        const std::int64_t p = std::int64_t(1) << width;
        maskWhy = "Все постоянные числа формулы меньше 2^" + Num(width) + " = " + Num(p) + ", и A стоит только в x & " +
                  name + ": при " + name + " ≥ " + Num(p) + " формула ведёт себя так же, как при (" + name + " mod " +
                  Num(p) + ") + " + Num(p) + " — важно лишь, есть ли у " + name + " единицы в старших разрядах.";
        if (least) {
            hi = std::min(hi, 2 * p - 1);
            maskWhy += " Поэтому достаточно проверить " + name + " до " + Num(2 * p - 1) + ".";
        } else {
            // For greatest-A, a fitting A in p..2p − 1 means arbitrarily large fitting A exist; if
            // none fits there, no A ≥ p fits and hi drops to p − 1.
            for (std::int64_t a = p; a < 2 * p; ++a)
                if (a >= lo && check(a).Holds) {
                    answer.Answer = "Нет наибольшего " + name + ": формула тождественно истинна при " + name + " = " +
                                    Num(a) + " и при всех " + name + ", у которых те же младшие " +
                                    CountOf(width, {"разряд", "разряда", "разрядов"}) + " и есть старшие единицы.";
                    answer.Working.push_back(maskWhy);
                    answer.Working.push_back(answer.Answer);
                    answer.Checked = maskWhy;
                    return answer;
                }
            hi = std::min(hi, p - 1);
            maskWhy += " При " + name + " от " + Num(p) + " до " + Num(2 * p - 1) +
                       " она не тождественно истинна, значит, не подходит ни одно " + name + " ≥ " + Num(p) + ".";
        }
    }
    // Greatest A is found as the least B = −A: g and shown negate, the monotone directions swap,
    // and the bounds swap and negate with ±kNoEnd kept. E.g. A in 3..10 gives B in −10..−3.
    auto g = [&](std::int64_t b) { return check(least ? b : -b).Holds; };
    auto shown = [&](std::int64_t b) { return Num(least ? b : -b); };
    const bool up = least ? monotone == TMonotone::Up : monotone == TMonotone::Down;
    const bool down = least ? monotone == TMonotone::Down : monotone == TMonotone::Up;
    const std::int64_t bLo = least ? lo : (hi >= kNoEnd ? -kNoEnd : -hi);
    const std::int64_t bHi = least ? hi : (lo <= -kNoEnd ? kNoEnd : -lo);
    // Crossed bounds mean every A was ruled out.
    if (bLo > bHi) {
        answer.Answer = "Нет подходящего " + name + ".";
        answer.Working.push_back(least ? hiWhy : loWhy);
        return answer;
    }
    // For greatest-A with no upper end and A ≥ 1, when multiples of a fitting A fit, the first
    // fitting A among kMaxScan values proves there is no greatest. If none turns up, the general
    // search follows.
    if (!least && hi >= kNoEnd && lo >= 1 && MultiplesFit(ev)) {
        for (std::int64_t a = lo; a < lo + kMaxScan; ++a)
            if (check(a).Holds) {
                answer.Answer = "Нет наибольшего " + name + ": формула тождественно истинна при " + name + " = " + Num(a) +
                                ", а значит, и при всех кратных ему: у них меньше кратных x, а формула от «" +
                                s.Atoms[OnlyDivisorAtom(s)].Text + "» не возрастает (по её таблице истинности).";
                answer.Working.push_back(answer.Answer);
                answer.Checked = check(a).Why;
                return answer;
            }
    }
    // a refusal points at the first atom with A
    int position = 0;
    for (const TNumberAtom& atom : s.Atoms)
        if (AtomHasUnknown(s, atom)) {
            position = atom.Position;
            break;
        }
    const TSearchResult r = SearchLeast(g, bLo, bHi, up, down, shown, position);
    if (!hiWhy.empty()) arguments.push_back(hiWhy);
    if (!loWhy.empty()) arguments.push_back(loWhy);
    if (!maskWhy.empty()) arguments.push_back(maskWhy);
    if (!divisorWhy.empty()) arguments.push_back(divisorWhy);
    if (monotone != TMonotone::None) arguments.push_back(monotoneWhy);
    for (const std::string& a : arguments) answer.Working.push_back(a);
    // Unbounded comes only from the down case: the formula holds at that B and every smaller B,
    // i.e. at every smaller A (for greatest-A, every larger one).
    if (r.Kind == TSearchResult::Unbounded) {
        const std::int64_t a = least ? r.Value : -r.Value;
        answer.Answer = std::string("Нет ") + (least ? "наименьшего " : "наибольшего ") + name +
                        ": формула тождественно истинна при " + name + " = " + Num(a) + ", а значит, и при всех " +
                        (least ? "меньших." : "больших.");
        answer.Working.push_back(answer.Answer);
        answer.Checked = check(a).Why;
        return answer;
    }
    if (r.Kind == TSearchResult::None) {
        answer.Answer = "Нет " + name + ", при котором формула тождественно истинна.";
        answer.Working.push_back(answer.Answer);
        return answer;
    }
    const std::int64_t a = least ? r.Value : -r.Value;
    const TCheck& holds = check(a);
    answer.Exists = true;
    answer.Answer = Num(a);
    answer.AnswerJson = Num(a);
    answer.Checked = holds.Why;
    std::string names;
    for (std::size_t v = 0; v < s.Variables.size(); ++v)
        names += (v == 0 ? "" : v + 1 == s.Variables.size() ? " и " : ", ") + s.Variables[v];
    answer.Working.push_back(s.Variables.empty() ? "При " + name + " = " + Num(a) + " формула истинна."
                                                 : "При " + name + " = " + Num(a) + " формула истинна при всех " +
                                                       RangeWords(ask.Domain, names, true) + ". " + holds.Why);
    // The neighbour just past the answer, if still in A's domain, is checked to show a point where
    // the formula fails.
    const std::int64_t next = least ? a - 1 : a + 1;
    const bool inRange = least ? a > ra.From : a < ra.To;
    if (inRange) {
        const TCheck& fails = check(next);
        if (!fails.Holds) {
            answer.Working.push_back("При " + name + " = " + Num(next) + " формула ложна при " +
                                     PointText(s, fails.Failure) + ": " + AtomsText(s, fails.FailureAtoms) + ".");
            answer.CounterexampleJson = PointJson(s, fails.Failure, JsonString(name) + ":" + Num(next));
        }
        // Without monotonicity a found answer came from SearchLeast's one-by-one scan, so each A
        // between the search's start and the answer was tried and failed.
        if (monotone == TMonotone::None && r.Kind == TSearchResult::Found && a != (least ? bLo : -bLo)) {
            answer.Working.push_back(name + " от " + Num(least ? bLo : a + 1) + " до " + Num(least ? a - 1 : -bLo) +
                                     " проверены по одному: ни при одном формула не тождественно истинна.");
        }
    }
    return answer;
}

// A point of the number line as its double, so that midpoints stay integers.
std::string Half(std::int64_t doubled)
{
    // Even values print as integers and odd ones with .5; e.g. 7 prints as 3.5.
    if (doubled % 2 == 0) return Num(doubled / 2);
    const std::int64_t whole = (doubled - 1) / 2;
    return (doubled < 0 && whole == 0 ? "-0" : Num(doubled < 0 ? FloorDivide(doubled, 2) + 1 : whole)) + ".5";
}

TNumberAnswer LeastLength(const TNumberStatement& s, const TNumberAsk& ask)
{
    if (!s.UnknownIsSet) throw ENumberQuestionError("в формуле нет отрезка A (x ∈ A).");
    RequireVariables(s, 1, "least-length-A");
    if (ask.DomainGiven)
        throw ENumberQuestionError("в задаче об отрезках x — любое число числовой прямой: --domain здесь не задаётся.");
    // Only bare x in a given segment, bare x ∈ A, and x compared with a constant are accepted.
    // Their ends and constants, doubled, are the only points where the atoms can change value.
    std::vector<std::int64_t> points;
    for (const TNumberAtom& a : s.Atoms) {
        const TNumberTerm& left = s.Terms[a.Left];
        const bool bare = left.Kind == TTermKind::Variable;
        if ((a.Kind == TAtomKind::InSet && bare && s.Sets[a.Set].Kind == TSetKind::Segment) ||
            (a.Kind == TAtomKind::InUnknown && bare)) {
            if (a.Kind == TAtomKind::InSet)
                for (const std::int64_t v : s.Sets[a.Set].Values) points.push_back(2 * v);
            continue;
        }
        if (a.Kind == TAtomKind::Compare) {
            const TNumberTerm& right = s.Terms[a.Right];
            if (bare && right.Kind == TTermKind::Constant) {
                points.push_back(2 * right.Value);
                continue;
            }
            if (left.Kind == TTermKind::Constant && right.Kind == TTermKind::Variable) {
                points.push_back(2 * left.Value);
                continue;
            }
        }
        throw ENumberError("в задаче об отрезках на числовой прямой условия — x ∈ P для отрезков P и сравнения x с "
                           "числами; «" + a.Text + "» не из них.", a.Position);
    }
    // Sorted and without duplicates, the points cut the line into pieces, and every atom is
    // constant on each piece.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // the pieces: a point, or the open interval after it; a ray before the first
    struct TPiece {
        std::int64_t From, To;  // doubled; From == To for a point; ±kNoEnd for a ray
        std::int64_t Sample;
        bool MustIn = false, MustOut = false;
    };
    std::vector<TPiece> pieces;
    if (points.empty()) {
        pieces.push_back({-kNoEnd, kNoEnd, 0});
    } else {
        // Samples are doubled too: one below the first point, each point itself, the midpoint of
        // each gap, and one above the last point. The midpoint is an integer strictly inside its
        // gap, since doubled points differ by at least 2.
        pieces.push_back({-kNoEnd, points[0], points[0] - 1});
        for (std::size_t k = 0; k < points.size(); ++k) {
            pieces.push_back({points[k], points[k], points[k]});
            if (k + 1 < points.size()) pieces.push_back({points[k], points[k + 1], (points[k] + points[k + 1]) / 2});
        }
        pieces.push_back({points.back(), kNoEnd, points.back() + 1});
    }
    TNumberAnswer answer;
    answer.Working.push_back("Прочитано как: " + s.Reading);
    // the atoms at a doubled point: the statement's own evaluator on a scaled copy
    TNumberStatement doubled = s;
    for (TNumberSet& set : doubled.Sets)
        if (set.Kind == TSetKind::Segment) set.Values = {2 * set.Values[0], 2 * set.Values[1]};
    for (TNumberAtom& a : doubled.Atoms)
        if (a.Kind == TAtomKind::Compare)
            for (int* side : {&a.Left, &a.Right})
                if (doubled.Terms[*side].Kind == TTermKind::Constant) {
                    // A constant side is replaced by a new doubled term appended to the list, and
                    // the atom is re-pointed to it, so existing terms are not edited.
                    doubled.Terms.push_back({TTermKind::Constant, 2 * doubled.Terms[*side].Value, -1, -1});
                    *side = static_cast<int>(doubled.Terms.size()) - 1;
                }
    TNumberEvaluator ev(doubled);
    // MustIn means the formula is false at the sample with x ∉ A, so the piece must lie in A;
    // MustOut means it is false with x ∈ A. A piece with both admits no A.
    for (TPiece& p : pieces) {
        ev.SetInUnknown(false);
        const bool outside = ev.Value(ev.Atoms(&p.Sample));
        ev.SetInUnknown(true);
        const bool inside = ev.Value(ev.Atoms(&p.Sample));
        p.MustIn = !outside;
        p.MustOut = !inside;
        if (p.MustIn && p.MustOut) {
            answer.Answer = "Нет такого отрезка A: при x = " + Half(p.Sample) + " формула ложна и при x ∈ A, и при x ∉ A.";
            answer.Working.push_back(answer.Answer);
            answer.CounterexampleJson = "{\"x\":" + Half(p.Sample) + "}";
            return answer;
        }
    }
    std::string ends;
    for (const std::int64_t p : points) ends += (ends.empty() ? "" : ", ") + Half(p);
    answer.Checked = points.empty() ? "Значения условий не зависят от x: проверена одна точка."
                                    : "Значения условий меняются только в точках " + ends +
                                          ": проверены эти точки, по одной точке между соседними и по одной левее и "
                                          "правее всех — так проверены все x числовой прямой.";
    answer.Working.push_back(answer.Checked);
    auto pieceText = [&](const TPiece& p) {
        if (p.From == p.To) return "x = " + Half(p.From);
        if (p.From <= -kNoEnd) return "x < " + Half(p.To);
        if (p.To >= kNoEnd) return "x > " + Half(p.From);
        return Half(p.From) + " < x < " + Half(p.To);
    };
    std::string must;
    const TPiece* first = nullptr;
    const TPiece* last = nullptr;
    for (const TPiece& p : pieces)
        if (p.MustIn) {
            must += (must.empty() ? "" : "; ") + pieceText(p);
            if (!first) first = &p;
            last = &p;
        }
    // When no piece must be in A, a one-point A at any piece not forced out gives length 0; if
    // every piece is forced out, no A exists.
    if (!first) {
        answer.Exists = true;
        answer.Answer = "0";
        answer.AnswerJson = "0";
        answer.Working.push_back("Формула истинна при всех x, даже если в A нет ни одного x: подходит отрезок "
                                 "из одной точки, его длина 0.");
        for (const TPiece& p : pieces)
            if (!p.MustOut) {
                answer.Working.push_back("Например, A = [" + Half(p.Sample) + ", " + Half(p.Sample) + "].");
                return answer;
            }
        answer.Exists = false;
        answer.Answer = "Нет такого отрезка A: ни одна точка не может лежать в A.";
        return answer;
    }
    answer.Working.push_back("Формула ложна, если x ∉ A, при: " + must + " — эти x обязаны лежать в A.");
    // A forced piece on a ray would need an infinite A.
    if (first->From <= -kNoEnd || last->To >= kNoEnd) {
        answer.Answer = "Нет такого отрезка A: в нём должны лежать все x " +
                        std::string(first->From <= -kNoEnd ? "левее " + Half(first->To) : "правее " + Half(last->From)) + ".";
        answer.Working.push_back(answer.Answer);
        return answer;
    }
    // from and to span all forced pieces in doubled units. A must cover this closed span, and any
    // forced-out piece touching it defeats every A.
    const std::int64_t from = first->From, to = last->To;
    for (const TPiece& p : pieces) {
        // A point meets the span when it lies in [from, to]; an open gap meets it when the two
        // overlap.
        const bool meets = p.From == p.To ? (p.From >= from && p.From <= to) : (p.From < to && p.To > from);
        if (p.MustOut && meets) {
            answer.Answer = "Нет такого отрезка A: он должен содержать [" + Half(from) + ", " + Half(to) +
                            "], но при " + pieceText(p) + " формула ложна, если x ∈ A.";
            answer.Working.push_back(answer.Answer);
            answer.CounterexampleJson = "{\"x\":" + Half(p.Sample) + "}";
            return answer;
        }
    }
    answer.Exists = true;
    answer.Answer = Half(to - from);
    answer.AnswerJson = Half(to - from);
    answer.Working.push_back("Наименьший отрезок, содержащий их, — A = [" + Half(from) + ", " + Half(to) +
                             "], и при x ∈ A формула нигде не ложна; его длина " + Half(to - from) + ".");
    if (to - from >= 2) {
        // a shorter segment misses a point near one end
        const std::int64_t x = last->From == last->To ? to : to - 1;
        answer.Working.push_back("Отрезок короче не годится: например, при A = [" + Half(from) + ", " + Half(to - 2) +
                                 "] формула ложна при x = " + Half(x) + ".");
        answer.CounterexampleJson = "{\"A\":[" + Half(from) + "," + Half(to - 2) + "],\"x\":" + Half(x) + "}";
    }
    return answer;
}

TNumberAnswer SetSize(const TNumberStatement& s, const TNumberAsk& ask)
{
    const bool least = ask.Question == TNumberQuestion::LeastSizeA;
    if (!s.UnknownIsSet) throw ENumberQuestionError("в формуле нет множества A (x ∈ A).");
    RequireVariables(s, 1, least ? "least-size-A" : "greatest-size-A");
    // Each x ∈ A atom must test x itself, so membership is a plain yes or no per integer.
    for (const TNumberAtom& a : s.Atoms)
        if (a.Kind == TAtomKind::InUnknown && s.Terms[a.Left].Kind != TTermKind::Variable)
            throw ENumberError("в A проверяется само x: напишите x ∈ A.", a.Position);
    const TNumberRange& range = ask.Domain;
    TNumberEvaluator ev(s);
    std::int64_t from, to;
    TNumberAnswer answer;
    answer.Working.push_back("Прочитано как: " + s.Reading);
    const std::string& x = s.Variables[0];
    // A bounded domain is scanned whole, up to kMaxCoverPoints values; an unbounded one only over
    // its cover.
    const bool finite = range.From > -kNoEnd && range.To < kNoEnd;
    TNumberCover cover;
    if (finite) {
        if (static_cast<std::uint64_t>(range.To - range.From) >= kMaxCoverPoints)
            throw ENumberQuestionError("область слишком велика: больше " + CountOf(kMaxCoverPoints, RussianNouns::Value) + ".");
        from = range.From;
        to = range.To;
        answer.Checked = "Проверены все " + RangeWords(range, x, false) + ".";
    } else {
        cover = CoverStatement(s, {range}, 0);
        from = cover.Variables[0].Start;
        to = cover.Variables[0].End;
        answer.Checked = CoverWhy(cover);
    }
    answer.Working.push_back(answer.Checked);
    std::uint32_t inA = 0;  // the atoms x ∈ A
    for (std::size_t j = 0; j < s.Atoms.size(); ++j)
        if (s.Atoms[j].Kind == TAtomKind::InUnknown) inA |= 1u << j;
    std::vector<std::int64_t> mustIn, mayIn;
    std::int64_t firstOut = kNoEnd;
    bool endlessIn = false, endlessMay = false;
    // For each v, outside is the formula with x ∉ A and inside with x ∈ A, all x ∈ A atoms cleared
    // or set together. mustIn collects v where outside fails, mayIn v where inside holds, and
    // firstOut is the first v that cannot be in A.
    for (std::int64_t v = from; v <= to; ++v) {
        const std::uint32_t atoms = ev.Atoms(&v) & ~inA;
        const bool outside = ev.Value(atoms);
        const bool inside = ev.Value(atoms | inA);
        if (!outside && !inside) {
            answer.Answer = "Нет такого множества A: при " + x + " = " + Num(v) + " формула ложна и при " + x +
                            " ∈ A, и при " + x + " ∉ A.";
            answer.Working.push_back(answer.Answer);
            answer.CounterexampleJson = PointJson(s, {v});
            return answer;
        }
        // repeats: v lies in the last HighPeriod values before a cut upper end, or in the first
        // LowPeriod after a cut lower end. Such a value recurs without end past that end, so a
        // forced or allowed value there means infinitely many.
        const bool repeats = !finite && ((range.To >= kNoEnd && to < range.To && v > to - cover.Variables[0].HighPeriod) ||
                                         (range.From <= -kNoEnd && from > range.From && v < from + cover.Variables[0].LowPeriod));
        if (!outside) {
            mustIn.push_back(v);
            endlessIn = endlessIn || repeats;
        }
        if (inside) {
            mayIn.push_back(v);
            endlessMay = endlessMay || repeats;
        } else if (firstOut == kNoEnd) {
            firstOut = v;
        }
    }
    answer.Working.push_back("Обязаны лежать в A (формула ложна, если " + x + " ∉ A): " +
                             (endlessIn ? "бесконечно много чисел, среди них " : "") + Listed(mustIn) + ".");
    answer.Working.push_back("Могут лежать в A (формула не ложна, если " + x + " ∈ A): " +
                             (endlessMay ? "бесконечно много чисел, среди них " : "") + Listed(mayIn) + ".");
    // The least A is exactly the forced values, and the greatest is every value that may be in.
    if (least) {
        if (endlessIn) {
            answer.Answer = "Нет конечного множества A: в нём обязаны лежать бесконечно много чисел.";
            return answer;
        }
        answer.Exists = true;
        answer.Answer = Num(static_cast<std::int64_t>(mustIn.size()));
        answer.AnswerJson = answer.Answer;
        answer.Working.push_back("Наименьшее A = " + Listed(mustIn) + ": " + CountOf(mustIn.size(), RussianNouns::Element) + ".");
        if (!mustIn.empty()) {
            answer.Working.push_back("Без любого из них формула ложна: например, без " + Num(mustIn.front()) +
                                     " — при " + x + " = " + Num(mustIn.front()) + ".");
            answer.CounterexampleJson = PointJson(s, {mustIn.front()});
        }
        return answer;
    }
    if (endlessMay) {
        answer.Answer = "Нет наибольшего количества: A может содержать бесконечно много чисел.";
        return answer;
    }
    answer.Exists = true;
    answer.Answer = Num(static_cast<std::int64_t>(mayIn.size()));
    answer.AnswerJson = answer.Answer;
    answer.Working.push_back("Наибольшее A = " + Listed(mayIn) + ": " + CountOf(mayIn.size(), RussianNouns::Element) + ".");
    if (firstOut < kNoEnd) {
        answer.Working.push_back("Добавить нельзя ни одного числа: например, с " + Num(firstOut) + " в A формула ложна при " +
                                 x + " = " + Num(firstOut) + ".");
        answer.CounterexampleJson = PointJson(s, {firstOut});
    }
    return answer;
}

}  // namespace

// Matches the exact command-line name, case included; on false, question is left untouched.
bool ParseNumberQuestion(const std::string& name, TNumberQuestion& question)
{
    static const std::pair<const char*, TNumberQuestion> names[] = {
        {"least-x", TNumberQuestion::LeastX},           {"greatest-x", TNumberQuestion::GreatestX},
        {"which", TNumberQuestion::Which},              {"least-A", TNumberQuestion::LeastA},
        {"greatest-A", TNumberQuestion::GreatestA},     {"least-length-A", TNumberQuestion::LeastLengthA},
        {"least-size-A", TNumberQuestion::LeastSizeA}, {"greatest-size-A", TNumberQuestion::GreatestSizeA},
    };
    for (const auto& [text, value] : names)
        if (name == text) {
            question = value;
            return true;
        }
    return false;
}

bool ParseNumberRange(const std::string& text, TNumberRange& range)
{
    // natural is 1 upward, nonnegative 0 upward, and integer unbounded both ways.
    if (text == "natural") range = {1, kNoEnd};
    else if (text == "nonnegative") range = {0, kNoEnd};
    else if (text == "integer") range = {-kNoEnd, kNoEnd};
    else {
        const std::size_t dots = text.find("..");
        if (dots == std::string::npos) return false;
        auto number = [](const std::string& t, std::int64_t& v) {
            const std::size_t k = !t.empty() && t[0] == '-' ? 1 : 0;
            // At most 15 digits, well inside kNoEnd, so stoll cannot overflow and a bound never
            // reaches ±kNoEnd.
            if (t.size() <= k || t.size() > k + 15 || !std::all_of(t.begin() + k, t.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            v = std::stoll(t);
            return true;
        };
        std::int64_t a, b;
        // Splits at the first ..; so -5..-1 parses, and a reversed range such as 5..3 is refused.
        if (!number(text.substr(0, dots), a) || !number(text.substr(dots + 2), b) || a > b) return false;
        range = {a, b};
    }
    return true;
}

TNumberAnswer AnswerNumberQuestion(const TNumberStatement& statement, const TNumberAsk& ask)
{
    // A question value outside the listed kinds returns an empty answer.
    switch (ask.Question) {
    case TNumberQuestion::LeastX:
    case TNumberQuestion::GreatestX: return LeastGreatestX(statement, ask);
    case TNumberQuestion::Which: return Which(statement, ask);
    case TNumberQuestion::LeastA:
    case TNumberQuestion::GreatestA: return LeastGreatestA(statement, ask);
    case TNumberQuestion::LeastLengthA: return LeastLength(statement, ask);
    case TNumberQuestion::LeastSizeA:
    case TNumberQuestion::GreatestSizeA: return SetSize(statement, ask);
    }
    return {};
}
