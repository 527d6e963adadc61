/*
 * Finds, for each variable of a number statement, a finite window of its integer range whose
 * values stand for the whole range. Each term is shaped as an affine function over a common
 * denominator plus a bounded part, with a per-variable period after which that part repeats. Each
 * atom is then read, variable by variable, as settling beyond thresholds, repeating with a period,
 * or both. CoverStatement folds all atoms per variable into a window, a Russian sentence giving
 * the reason, and the product of window sizes. Arithmetic runs in __int128, narrowed to ±kNoEnd,
 * and overflows or refusals end in ENumberError.
 */
#include "numbers/NumberCover.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "analysis/RussianNumber.h"

namespace {

using Wide = __int128;
// A window end within this many values of a finite range end is stretched to that end.
constexpr Wide kNearEnd = 4096;

// A value outside ±kNoEnd throws std::overflow_error, which CoverStatement turns into ENumberError
// for the atom or for the lcm of periods.
std::int64_t Narrow(Wide value)
{
    if (value > kNoEnd || value < -kNoEnd) throw std::overflow_error("числа слишком велики");
    return static_cast<std::int64_t>(value);
}

std::int64_t Clamp(Wide value) { return static_cast<std::int64_t>(std::max<Wide>(-kNoEnd, std::min<Wide>(kNoEnd, value))); }

// Division truncates toward zero, so a nonzero remainder with opposite signs steps q down: −7 / 2
// gives −3, then −4.
Wide FloorDiv(Wide n, Wide d)
{
    Wide q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

// Takes the ceiling through the floor of the negation: 7 / 2 gives −floor(−3.5) = 4.
Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

// A term as a function of the variables: (Slope·v + Offset) / Den plus a part
// within ±Bound, and v → v + Period[v] adds exactly Slope[v]·Period[v] / Den.
struct TShape {
    std::vector<std::int64_t> Slope;
    std::int64_t Offset = 0;
    std::int64_t Den = 1;
    // Bound is in whole units of the term, not over Den; Thresholds multiplies it by Den.
    std::int64_t Bound = 0;
    std::vector<std::int64_t> Period;
    // Value is meaningful only when Constant; non-constant shapes carry their value in Slope and
    // Offset.
    bool Constant = true;
    std::int64_t Value = 0;
};

// A slope-free term is bounded and periodic, the only kind Multiply accepts on both sides.
bool SlopeFree(const TShape& s)
{
    return std::all_of(s.Slope.begin(), s.Slope.end(), [](std::int64_t v) { return v == 0; });
}

// Shapes terms with every Unknown replaced by the constant FUnknown; Refuse throws ENumberError at
// the atom's position.
class TShaper {
public:
    TShaper(const TNumberStatement& statement, std::int64_t unknown, int atomPosition)
        : FStatement(statement), FUnknown(unknown), FPosition(atomPosition), FCount(statement.Variables.size())
    {
    }

    TShape Of(int index) const;
    TShape Sum(const TShape& a, const TShape& b, int sign) const;
    // f mod m as a shape, and the period multiplier that makes f mod m periodic
    std::vector<std::int64_t> ModuloPeriods(const TShape& f, std::int64_t m) const;
    [[noreturn]] void Refuse(const std::string& why) const { throw ENumberError(why, FPosition); }

private:
    // A constant keeps Offset equal to Value, with Den 1 and zero slopes, so Sum and Multiply
    // combine it like any other shape.
    TShape Constant(std::int64_t value) const
    {
        TShape s;
        s.Slope.assign(FCount, 0);
        s.Period.assign(FCount, 1);
        s.Value = value;
        s.Offset = value;
        return s;
    }
    // Bound sits outside the fraction and is not divided. Example: slope 2, Offset 4 and Den 6
    // share 2 and become 1, 2 and 3.
    static void Normalise(TShape& s)
    {
        std::int64_t g = std::gcd(s.Den, s.Offset);
        for (const std::int64_t v : s.Slope) g = std::gcd(g, v);
        if (g > 1) {
            s.Den /= g;
            s.Offset /= g;
            for (std::int64_t& v : s.Slope) v /= g;
        }
    }

    const TNumberStatement& FStatement;
    std::int64_t FUnknown;
    int FPosition;
    std::size_t FCount;
};

// f steps by k = |Slope·Period/Den| per period, so f mod m repeats after m / gcd(m, k) periods.
// For 3v mod 6, k is 3, the multiplier 2 and the period 2 (0, 3, 0, 3). A zero step leaves the
// period unchanged.
std::vector<std::int64_t> TShaper::ModuloPeriods(const TShape& f, std::int64_t m) const
{
    std::vector<std::int64_t> periods(FCount);
    for (std::size_t v = 0; v < FCount; ++v) {
        const Wide step = Wide(f.Slope[v]) * f.Period[v] / f.Den;  // exact: a difference of integers
        const std::int64_t k = Narrow(step < 0 ? -step : step);
        const std::int64_t multiplier = k == 0 ? 1 : m / std::gcd(m, k);
        periods[v] = Narrow(Wide(f.Period[v]) * multiplier);
    }
    return periods;
}

TShape TShaper::Sum(const TShape& a, const TShape& b, int sign) const
{
    // Two constants add exactly; otherwise both go over the lcm of the denominators, so v/2 + v/3
    // becomes slope 5 over Den 6.
    if (a.Constant && b.Constant) return Constant(Narrow(Wide(a.Value) + sign * Wide(b.Value)));
    TShape s = Constant(0);
    s.Constant = false;
    s.Den = Lcm(a.Den, b.Den);
    for (std::size_t v = 0; v < FCount; ++v) {
        s.Slope[v] = Narrow(Wide(a.Slope[v]) * (s.Den / a.Den) + sign * Wide(b.Slope[v]) * (s.Den / b.Den));
        s.Period[v] = Lcm(a.Period[v], b.Period[v]);
    }
    s.Offset = Narrow(Wide(a.Offset) * (s.Den / a.Den) + sign * Wide(b.Offset) * (s.Den / b.Den));
    // Deviations add in the worst case, and the lcm of periods lets both bounded parts repeat
    // together.
    s.Bound = Narrow(Wide(a.Bound) + b.Bound);
    Normalise(s);
    return s;
}

// The most |value| of a term that does not grow.
std::int64_t Magnitude(const TShape& s)
{
    // For a slope-free term this is |Offset|/Den rounded up plus Bound: Offset −7, Den 2 and Bound
    // 1 give 4 + 1 = 5.
    return Narrow(CeilDiv(s.Offset < 0 ? -Wide(s.Offset) : Wide(s.Offset), s.Den) + s.Bound);
}

// Builds the shape of term index recursively through Left and Right; unsupported combinations
// throw through Refuse.
TShape TShaper::Of(int index) const
{
    const TNumberTerm& t = FStatement.Terms[index];
    switch (t.Kind) {
    case TTermKind::Constant: return Constant(t.Value);
    case TTermKind::Unknown: return Constant(FUnknown);
    case TTermKind::LetterCount: Refuse("«количество букв» — о словах, а не о числах.");
    case TTermKind::Variable: {
        TShape s = Constant(0);
        s.Constant = false;
        s.Slope[t.Value] = 1;
        return s;
    }
    case TTermKind::Negate: {
        TShape s = Of(t.Left);
        for (std::int64_t& v : s.Slope) v = -v;
        s.Offset = -s.Offset;
        s.Value = Narrow(-Wide(s.Value));
        return s;
    }
    case TTermKind::Add:
    case TTermKind::Subtract: return Sum(Of(t.Left), Of(t.Right), t.Kind == TTermKind::Add ? 1 : -1);
    case TTermKind::Multiply: {
        TShape a = Of(t.Left), b = Of(t.Right);
        if (a.Constant && b.Constant) return Constant(Narrow(Wide(a.Value) * b.Value));
        if (b.Constant) std::swap(a, b);
        if (a.Constant) {
            const std::int64_t c = a.Value;
            if (c == 0) return Constant(0);
            // Scaling by c keeps the periods; Bound scales by |c| because the deviation is
            // symmetric.
            for (std::int64_t& v : b.Slope) v = Narrow(Wide(v) * c);
            b.Offset = Narrow(Wide(b.Offset) * c);
            b.Bound = Narrow(Wide(b.Bound) * (c < 0 ? -Wide(c) : Wide(c)));
            Normalise(b);
            return b;
        }
        // A product of two bounded periodic terms is bounded by the product of their magnitudes
        // and repeats with the lcm of their periods; it is kept as 0 ± that bound.
        if (SlopeFree(a) && SlopeFree(b)) {
            TShape s = Constant(0);
            s.Constant = false;
            for (std::size_t v = 0; v < FCount; ++v) s.Period[v] = Lcm(a.Period[v], b.Period[v]);
            s.Bound = Narrow(Wide(Magnitude(a)) * Magnitude(b));
            return s;
        }
        Refuse("произведение двух выражений с переменной растёт не линейно, и довода, что конечного числа "
               "значений достаточно, здесь нет: ответ «при любом x» не доказать.");
    }
    case TTermKind::Divide:
    case TTermKind::Modulo: {
        const TShape f = Of(t.Left), d = Of(t.Right);
        if (!d.Constant) Refuse("делитель зависит от переменной: довода о периоде нет.");
        const std::int64_t m = d.Value;
        if (m == 0) Refuse("деление на нуль.");
        // A constant numerator is evaluated directly with floor semantics, so a negative divisor
        // is accepted only here.
        if (f.Constant)
            return Constant(t.Kind == TTermKind::Divide ? FloorDivide(f.Value, m) : FloorModulo(f.Value, m));
        if (m < 0) Refuse("делитель отрицателен: напишите его положительным.");
        TShape s = Constant(0);
        s.Constant = false;
        s.Period = ModuloPeriods(f, m);
        if (t.Kind == TTermKind::Modulo) {
            // f mod m lies in 0..m − 1 and is stored as 0 ± (m − 1), repeating with ModuloPeriods.
            s.Bound = m - 1;
        } else {
            // floor(f / m) is the affine part over Den·m, off by at most ceil(Bound / m) + 1. For
            // v / 4 that is slope 1 over Den 4, Bound 1 and period 4.
            s.Den = Narrow(Wide(f.Den) * m);
            s.Slope = f.Slope;
            s.Offset = f.Offset;
            s.Bound = Narrow(CeilDiv(f.Bound, m) + 1);
            Normalise(s);
        }
        return s;
    }
    case TTermKind::BitAnd: {
        TShape a = Of(t.Left), b = Of(t.Right);
        if (a.Constant && b.Constant) return Constant(a.Value & b.Value);
        if (a.Constant) std::swap(a, b);
        if (!b.Constant)
            Refuse("& двух выражений с переменными: довода о периоде нет; одно из чисел у & должно быть постоянным.");
        const std::int64_t c = b.Value;
        // mask is c or ~c and never negative; width is the fewest bits that exceed it, so c = 5
        // gives mask 5 and width 3.
        const std::int64_t mask = c >= 0 ? c : ~c;
        int width = 0;
        while (width < 62 && (std::int64_t(1) << width) <= mask) ++width;
        if (width >= 62) Refuse("число у & слишком велико.");
        TShape s = Constant(0);
        s.Constant = false;
        // With c ≥ 0, f & c depends only on f mod 2^width and lies in 0..mask.
        s.Period = ModuloPeriods(a, std::int64_t(1) << width);
        s.Bound = mask;
        if (c >= 0) return s;
        // f & c = f − (f & ~c)
        s.Slope = a.Slope;
        s.Offset = a.Offset;
        s.Den = a.Den;
        s.Bound = Narrow(Wide(a.Bound) + mask);
        for (std::size_t v = 0; v < FCount; ++v) s.Period[v] = Lcm(s.Period[v], a.Period[v]);
        return s;
    }
    }
    return Constant(0);
}

// How one atom behaves along one variable: constant for v >= Hi and for v <= Lo
// when Settles, else repeating with its period everywhere; HiPeriod applies
// past Hi (a progression keeps repeating there).
struct TBehaviour {
    bool Settles = false;
    std::int64_t Hi = -kNoEnd, Lo = kNoEnd;
    std::int64_t HiPeriod = 1, LoPeriod = 1;
    // CoverStatement skips an atom that doesn't depend on the variable.
    bool DependsOn = false;
};

// For v past Hi (and before Lo) the sign of h·Den no longer changes: h = Σ slope·w / Den ± extra.
void Thresholds(const TShape& h, std::int64_t extra, std::size_t v, const std::vector<TNumberRange>& ranges,
                const TShaper& shaper, const std::string& atomText, const std::string& name, TBehaviour& out)
{
    // Worked: h = v − 10 with no other variable has nv 1, db 0 and o −10. So Hi = floor(10/1) + 1
    // = 11 and Lo = ceil(10/1) − 1 = 9, meaning h > 0 from 11 up and h < 0 from 9 down.
    const Wide nv = h.Slope[v];
    const Wide db = Wide(h.Den) * (Wide(h.Bound) + extra);
    const Wide o = h.Offset;
    // the other variables' part, at its least and its most
    bool hasMin = true, hasMax = true;
    Wide minOther = 0, maxOther = 0;
    // A variable with an infinite end on the side its slope needs leaves that extreme of the
    // others unknown.
    for (std::size_t w = 0; w < ranges.size(); ++w) {
        if (w == v || h.Slope[w] == 0) continue;
        const Wide s = h.Slope[w];
        const bool lowFinite = ranges[w].From > -kNoEnd, highFinite = ranges[w].To < kNoEnd;
        if (s > 0) {
            if (lowFinite) minOther += s * ranges[w].From; else hasMin = false;
            if (highFinite) maxOther += s * ranges[w].To; else hasMax = false;
        } else {
            if (highFinite) minOther += s * ranges[w].To; else hasMin = false;
            if (lowFinite) maxOther += s * ranges[w].From; else hasMax = false;
        }
    }
    const bool upOpen = ranges[v].To >= kNoEnd, downOpen = ranges[v].From <= -kNoEnd;
    const Wide a = nv > 0 ? nv : -nv;
    // v → +∞: the sign of slope wins if the others are bounded on that side
    const bool upKnown = nv > 0 ? hasMin : hasMax;
    const bool downKnown = nv > 0 ? hasMax : hasMin;
    auto refuse = [&]() {
        shaper.Refuse("условие «" + atomText + "» при больших по модулю " + name +
                      " зависит от другой переменной без границы: довода, что конечного числа значений "
                      "достаточно, нет.");
    };
    // Hi is the first v where the slope term outweighs the offset, the others' extreme and db.
    // Without a known extreme, an open end is refused and a closed one becomes Hi itself.
    if (upKnown) out.Hi = Clamp(FloorDiv(nv > 0 ? db - o - minOther : maxOther + o + db, a) + 1);
    else if (upOpen) refuse();
    else out.Hi = ranges[v].To;
    if (downKnown) out.Lo = Clamp(CeilDiv(nv > 0 ? -db - o - maxOther : minOther + o - db, a) - 1);
    else if (downOpen) refuse();
    else out.Lo = ranges[v].From;
    out.Settles = true;
}

// Classifies how one atom depends on variable v, with Unknown fixed; a Letter atom depends on
// none.
TBehaviour AtomBehaviour(const TNumberStatement& statement, const TNumberAtom& atom, std::size_t v,
                         const std::vector<TNumberRange>& ranges, std::int64_t unknown)
{
    const TShaper shaper(statement, unknown, atom.Position);
    const std::string& name = statement.Variables[v];
    TBehaviour b;
    // periodic sets both periods alike, and the atom counts as dependent only when the period
    // exceeds 1.
    auto periodic = [&](std::int64_t period) {
        b.HiPeriod = b.LoPeriod = period;
        b.DependsOn = period > 1;
    };
    // h op 0 for a term h, its part within ±extra more
    auto comparison = [&](const TShape& h, std::int64_t extra) {
        // With zero slope along v the term changes with v only through its bounded part, so it can
        // only repeat.
        if (h.Slope[v] == 0) {
            periodic(h.Period[v]);
        } else {
            b.DependsOn = true;
            Thresholds(h, extra, v, ranges, shaper, atom.Text, name, b);
        }
    };
    switch (atom.Kind) {
    case TAtomKind::Letter: break;
    case TAtomKind::InUnknown: {
        const TShape t = shaper.Of(atom.Left);
        if (!t.Constant) b.DependsOn = true;
        break;
    }
    case TAtomKind::Compare: {
        const TShape h = shaper.Sum(shaper.Of(atom.Left), shaper.Of(atom.Right), -1);
        comparison(h, 0);
        break;
    }
    case TAtomKind::Divides:
    case TAtomKind::Parity: {
        const TShape n = shaper.Of(atom.Left);
        std::int64_t m = 2;
        if (atom.Kind == TAtomKind::Divides) {
            const TShape d = shaper.Of(atom.Right);
            if (!d.Constant) {
                // A variable divisor needs a constant n = c; the extra |c| then settles the
                // divisor once its size passes |c|.
                if (!n.Constant) shaper.Refuse("в ДЕЛ(n, m) оба числа зависят от переменной: довода о периоде нет.");
                // ДЕЛ(c, m) is false once |m| > |c|
                comparison(d, n.Value < 0 ? -n.Value : n.Value);
                break;
            }
            m = d.Value < 0 ? -d.Value : d.Value;
            // A zero divisor is decided by comparing n with zero.
            if (m == 0) {
                comparison(n, 0);
                break;
            }
        }
        // m is 2 for Parity; divisibility then repeats with the period of n mod m.
        if (!n.Constant) periodic(shaper.ModuloPeriods(n, m)[v]);
        break;
    }
    case TAtomKind::InSet: {
        const TNumberSet& set = statement.Sets[atom.Set];
        const TShape t = shaper.Of(atom.Left);
        if (t.Constant) break;
        if (t.Slope[v] == 0) {
            periodic(t.Period[v]);
            break;
        }
        std::int64_t extra = 0;
        // The largest |value| stored in the set widens the deviation, so the thresholds lie beyond
        // every stored value.
        for (const std::int64_t value : set.Values) extra = std::max(extra, value < 0 ? -value : value);
        comparison(t, extra);
        if (set.Kind == TSetKind::Progression) {
            // past the first element the set repeats with its step
            const std::int64_t period = TShaper(statement, unknown, atom.Position).ModuloPeriods(t, set.Values[1])[v];
            if (t.Slope[v] > 0) b.HiPeriod = period;
            else b.LoPeriod = period;
        }
        break;
    }
    }
    return b;
}

// Joins with commas and "и" before the last item: {a, b, c} gives "a, b и c".
std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "" : k + 1 == items.size() ? " и " : ", ") + items[k];
    return text;
}

}  // namespace

// Returns zero when either input is zero. Dividing before multiplying keeps the intermediate
// small, and an overflow throws through Narrow.
std::int64_t Lcm(std::int64_t a, std::int64_t b)
{
    if (a == 0 || b == 0) return 0;
    return Narrow(Wide(a / std::gcd(a, b)) * b);
}

// Russian phrase for the range, with special forms for ranges starting at 1 or 0 and for the whole
// line.
std::string RangeWords(const TNumberRange& range, const std::string& name, bool oblique)
{
    const std::string whole = oblique ? "целых " : "целые ";
    if (range.From == 1 && range.To >= kNoEnd) return (oblique ? "натуральных " : "натуральные ") + name;
    if (range.From == 0 && range.To >= kNoEnd) return whole + (oblique ? "неотрицательных " : "неотрицательные ") + name;
    if (range.From <= -kNoEnd && range.To >= kNoEnd) return whole + name;
    if (range.To >= kNoEnd) return whole + name + " ≥ " + std::to_string(range.From);
    if (range.From <= -kNoEnd) return whole + name + " ≤ " + std::to_string(range.To);
    return whole + name + " от " + std::to_string(range.From) + " до " + std::to_string(range.To);
}

// For each variable: folds the atoms' behaviours, chooses the window and builds the sentence. An
// overflow in an atom or in the lcm of periods becomes ENumberError at that atom.
TNumberCover CoverStatement(const TNumberStatement& statement, const std::vector<TNumberRange>& ranges,
                            std::int64_t unknown, bool capped)
{
    TNumberCover cover;
    Wide points = 1;
    for (std::size_t v = 0; v < statement.Variables.size(); ++v) {
        const std::string& name = statement.Variables[v];
        const TNumberRange& range = ranges[v];
        // hi and lo start at the far ends, so the max and min over settling atoms pick the
        // outermost thresholds.
        std::int64_t hi = -kNoEnd, lo = kNoEnd, hiPeriod = 1, loPeriod = 1;
        bool anySettles = false;
        std::vector<std::string> settled, repeating, periods;
        for (const TNumberAtom& atom : statement.Atoms) {
            TBehaviour b;
            try {
                b = AtomBehaviour(statement, atom, v, ranges, unknown);
            } catch (const std::overflow_error&) {
                throw ENumberError("числа в условии «" + atom.Text + "» слишком велики для доказательства.", atom.Position);
            }
            if (!b.DependsOn) continue;
            if (b.Settles) {
                anySettles = true;
                hi = std::max(hi, b.Hi);
                lo = std::min(lo, b.Lo);
                // Only atoms without a period are listed as settled; atoms with one go to
                // repeating instead.
                if (b.HiPeriod == 1 && b.LoPeriod == 1) settled.push_back("«" + atom.Text + "»");
            }
            if (b.HiPeriod > 1 || b.LoPeriod > 1) {
                // A phrase shows the larger of an atom's two periods.
                const std::int64_t p = std::max(b.HiPeriod, b.LoPeriod);
                repeating.push_back("«" + atom.Text + "»");
                periods.push_back(std::to_string(p));
            }
            try {
                hiPeriod = Lcm(hiPeriod, b.HiPeriod);
                loPeriod = Lcm(loPeriod, b.LoPeriod);
            } catch (const std::overflow_error&) {
                throw ENumberError("период условий слишком велик для проверки.", atom.Position);
            }
        }
        TVariableCover c;
        c.LowPeriod = loPeriod;
        c.HighPeriod = hiPeriod;
        const Wide from = range.From, to = range.To;
        // With no settling atom, every period came from periodic, which sets both periods alike.
        // So hiPeriod equals loPeriod, and one period of consecutive values suffices.
        if (!anySettles) {
            // periodic everywhere: any hiPeriod consecutive values in the range
            if (range.From > -kNoEnd) c.Start = range.From;
            else if (range.To < kNoEnd) c.Start = Clamp(to - hiPeriod + 1);
            else c.Start = 0;
            c.End = Clamp(std::min<Wide>(to, Wide(c.Start) + hiPeriod - 1));
            if (c.Start < range.From) c.Start = range.From;
        } else {
            // lo is pulled down to hi so the window stays ordered even when the thresholds cross.
            lo = std::min(lo, hi);
            // Worked: one atom comparing v with 10 over the natural numbers gives hi 11, lo 9 and
            // periods 1, so Start 9 and End 11. The near-end rule then lowers Start to 1, giving
            // 1..11.
            c.Start = Clamp(std::max<Wide>(from, std::min<Wide>(lo, to) - loPeriod + 1));
            c.End = Clamp(std::min<Wide>(to, std::max<Wide>(hi, from) + hiPeriod - 1));
        }
        // a near end of the range is checked itself: the answer lies there, not in a repeat of it
        if (range.From > -kNoEnd && Wide(c.Start) - from <= kNearEnd) c.Start = range.From;
        if (range.To < kNoEnd && to - c.End <= kNearEnd) c.End = range.To;
        // the sentence
        std::string why;
        // A window covering the whole range gets the short sentence saying every value was
        // checked.
        const bool whole = c.Start == range.From && c.End == range.To;
        if (whole) {
            why = "проверены все " + RangeWords(range, name, false) + ".";
        } else {
            std::vector<std::string> parts;
            std::string where;
            if (anySettles) {
                // A side is named in the reason when it is open or the window stops short of it;
                // the lower side is added only when From is below lo.
                const bool upper = range.To >= kNoEnd || c.End < range.To;
                const bool lower = range.From <= -kNoEnd || c.Start > range.From;
                if (upper) where = name + " ≥ " + std::to_string(hi);
                if (lower && range.From < lo) where += (where.empty() ? "" : " и при ") + name + " ≤ " + std::to_string(lo);
            }
            if (!settled.empty())
                parts.push_back((settled.size() == 1 ? "условие " : "условия ") + Join(settled) +
                                (settled.size() == 1 ? " больше не меняет значения" : " больше не меняют значений"));
            // The figure given as the lcm is the larger of the two folded periods.
            if (repeating.size() == 1)
                parts.push_back("значение " + repeating[0] + " повторяется с периодом " + periods[0]);
            else if (!repeating.empty())
                parts.push_back("значения " + Join(repeating) + " повторяются с периодами " + Join(periods) +
                                " (наименьшее общее кратное — " + std::to_string(std::max(hiPeriod, loPeriod)) + ")");
            if (!where.empty() && !parts.empty()) parts.front() = "при " + where + " " + parts.front();
            why = Join(parts);
            if (!why.empty()) why += "; ";
            why += "поэтому " + name + " от " + std::to_string(c.Start) + " до " + std::to_string(c.End) +
                   " представляют все " + RangeWords(range, name, false) + ".";
        }
        c.Why = why;
        // The product is taken in __int128, checked against kMaxCoverPoints when capped, and
        // stored saturated at kNoEnd.
        points *= Wide(c.End) - c.Start + 1;
        cover.Variables.push_back(std::move(c));
    }
    // The cap error is reported at position 0 because it concerns the whole statement rather than
    // one atom.
    if (capped && points > Wide(kMaxCoverPoints))
        throw ENumberError("для доказательства пришлось бы проверить " +
                               CountOf(static_cast<std::uint64_t>(std::min<Wide>(points, kNoEnd)), RussianNouns::Value) +
                               " — больше предела " +
                               std::to_string(kMaxCoverPoints) + "; сузьте область (--domain FROM..TO).",
                           0);
    cover.Points = static_cast<std::uint64_t>(std::min<Wide>(points, kNoEnd));
    return cover;
}
