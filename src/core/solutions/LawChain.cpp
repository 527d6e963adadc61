/*
 * Rewrites a formula step by step by named laws of Boolean algebra. It works towards a ДНФ or КНФ,
 * shortened when asked, or on to the perfect form, and records each step's law, reading and
 * places. Each law is a rule that changes one node in place and fills a TLawStep. Anywhere applies
 * a rule at the first node it finds, Everywhere at every separate node where the same law applies.
 * TChainBuilder holds the current formula, tries its rules in a fixed priority at each step,
 * records the formula after every step and stops at kLawStepLimit steps.
 */
#include "solutions/LawChain.h"

#include <algorithm>
#include <functional>

namespace {

using F = TLawFormula;

// LawName indexes this array by the law's enum value, so the entries follow TLaw's order.
const char* const kLawNames[kLawCount] = {
    "выражение импликации",
    "выражение эквиваленции",
    "выражение сложения по модулю 2",
    "выражение штриха Шеффера",
    "выражение стрелки Пирса",
    "закон двойного отрицания",
    "закон де Моргана",
    "переместительный закон",
    "распределительный закон",
    "закон идемпотентности",
    "закон поглощения",
    "закон Блейка — Порецкого",
    "закон склеивания",
    "закон склеивания (расщепление)",
    "закон обобщённого склеивания",
    "закон исключённого третьего",
    "закон противоречия",
    "закон исключения констант",
    "минимальная форма ядра",
};

F X(int j, bool negated = false) { return F::OfVariable(j, negated); }
F And(std::vector<F> members) { return F::Join(F::And, std::move(members)); }
F Or(std::vector<F> members) { return F::Join(F::Or, std::move(members)); }
F::TKind Dual(F::TKind kind) { return kind == F::And ? F::Or : F::And; }

// What a step of a rule leaves: the law and its place; the rule has already changed the node.
using TRule = std::function<bool(F& node, TLawStep& step)>;

// Rebuilds an ∧ or ∨ node through F::Join from its own members, so that a node whose member a rule
// has just replaced is back in Join's shape; other kinds are left as they are.
void Normalise(F& f)
{
    if (f.Kind != F::And && f.Kind != F::Or) return;
    F joined = F::Join(f.Kind, std::move(f.Args));
    f = std::move(joined);
}

// Applies the rule at one node only. Outermost first tries a node before its members, otherwise
// its members come first. The first success stops the walk, and each node on the way back up is
// normalised.
bool Anywhere(F& f, const TRule& rule, TLawStep& step, bool outermostFirst)
{
    if (outermostFirst && rule(f, step)) return true;
    for (F& arg : f.Args)
        if (Anywhere(arg, rule, step, outermostFirst)) {
            Normalise(f);
            return true;
        }
    return !outermostFirst && rule(f, step);
}

bool IsJoin(const F& f) { return f.Kind == F::And || f.Kind == F::Or; }

// Which of a ∧ / ∨ law's readings a node of this kind uses.
void Place(TLawStep& step, TLaw law, const F& node, F from, F to)
{
    step.Law = law;
    step.Conjunctive = node.Kind == F::And;
    step.Places.push_back({std::move(from), std::move(to)});
}

// The rule at every place where it applies with the same law and reading,
// none inside another; false when it applies nowhere.
bool Everywhere(F& f, const TRule& rule, TLawStep& step)
{
    F copy = f;
    TLawStep one;
    if (rule(copy, one)) {
        // A node where another law applies ends this branch without descending; places inside a
        // matched node are never collected either.
        if (!step.Places.empty() && one.Law != step.Law) return false;
        // The same law again at the same node: AABB = AB in one step.
        for (;;) {
            F again = copy;
            TLawStep more;
            // Stops once the node is no longer ∧/∨ (e.g. it became a constant) or the next
            // application would be another law or reading.
            if (!IsJoin(again) || !rule(again, more) || more.Law != one.Law || more.Conjunctive != one.Conjunctive) break;
            copy = std::move(again);
            one.Places.insert(one.Places.end(), more.Places.begin(), more.Places.end());
        }
        f = std::move(copy);
        if (step.Places.empty()) step.Conjunctive = one.Conjunctive;
        else if (step.Conjunctive != one.Conjunctive) step.BothReadings = true;
        step.Law = one.Law;
        step.Places.insert(step.Places.end(), one.Places.begin(), one.Places.end());
        return true;
    }
    bool any = false;
    // Everywhere is evaluated before the ||, so every member is visited even after an earlier one
    // succeeded.
    for (F& arg : f.Args) any = Everywhere(arg, rule, step) || any;
    if (any) Normalise(f);
    return any;
}

F Pair(F::TKind kind, const F& a, const F& b) { return F::Join(kind, {a, b}); }

// Whether every member of part is among whole's (each used once).
bool Within(const std::vector<F>& part, const std::vector<F>& whole)
{
    // Counts as a multiset: {x, x} is not within {x, y}.
    std::vector<bool> used(whole.size(), false);
    for (const F& x : part) {
        bool found = false;
        for (std::size_t k = 0; k < whole.size() && !found; ++k)
            if (!used[k] && whole[k] == x) used[k] = found = true;
        if (!found) return false;
    }
    return true;
}

std::vector<F> Without(std::vector<F> members, std::size_t at)
{
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(at));
    return members;
}

bool Constants(F& f, TLawStep& step)
{
    if (f.Kind == F::Not && f.Args[0].Kind == F::Const) {
        const F from = f;
        f = F::Constant(!f.Args[0].Value);
        Place(step, TLaw::Constants, from, from, f);
        return true;
    }
    // A node other than ∧/∨ with two operands, one of them constant, is replaced by the value the
    // switch below gives.
    if (f.Args.size() == 2 && !IsJoin(f) && (f.Args[0].Kind == F::Const || f.Args[1].Kind == F::Const)) {
        // x → 1 = 1, 1 → x = x, x ⊕ 0 = x, x ⊕ 1 = x̄, … : an operation with a constant operand.
        const bool first = f.Args[0].Kind == F::Const;
        const bool c = f.Args[first ? 0 : 1].Value;
        const F& x = f.Args[first ? 1 : 0];
        F to;
        switch (f.Kind) {
        // For → the constant's side matters: 0 → x = 1, 1 → x = x, x → 1 = 1, x → 0 = x̄.
        case F::Imp: to = first ? (c ? x : F::Constant(true)) : (c ? F::Constant(true) : F::Negation(x)); break;
        case F::Eqv: to = c ? x : F::Negation(x); break;
        case F::Xor: to = c ? F::Negation(x) : x; break;
        case F::Nand: to = c ? F::Negation(x) : F::Constant(true); break;
        // The remaining case reads as ↓: x ↓ 1 = 0, x ↓ 0 = x̄.
        default: to = c ? F::Constant(false) : F::Negation(x); break;
        }
        const F from = f;
        f = to;
        Place(step, TLaw::Constants, from, from, f);
        return true;
    }
    if (!IsJoin(f)) return false;
    const bool zero = f.Kind == F::And;  // the constant that decides: 0 in a product, 1 in a sum
    for (std::size_t k = 0; k < f.Args.size(); ++k) {
        if (f.Args[k].Kind != F::Const) continue;
        const F node = f;
        // In a product zero is true, so a member 0 turns the whole product into 0, while a member
        // 1 is dropped as x·1 = x; dually in a sum.
        if (f.Args[k].Value != zero) {
            f = F::Constant(!zero);
            Place(step, TLaw::Constants, node, node, f);
            return true;
        }
        // The place shows the constant with a neighbour in their order, using the next member when
        // the constant is first; e.g. x·1·y records x·1 = x.
        const std::size_t other = k ? k - 1 : k + 1;
        Place(step, TLaw::Constants, node, Pair(f.Kind, f.Args[std::min(k, other)], f.Args[std::max(k, other)]),
              f.Args[other]);
        f.Args.erase(f.Args.begin() + static_cast<std::ptrdiff_t>(k));
        Normalise(f);
        return true;
    }
    return false;
}

bool Complements(F& f, TLawStep& step)
{
    if (!IsJoin(f)) return false;
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        for (std::size_t j = i + 1; j < f.Args.size(); ++j)
            if (Complementary(f.Args[i], f.Args[j])) {
                const F node = f;
                // One complementary pair decides the whole node whatever else it holds: x ∨ x̄ ∨ y
                // = 1, x x̄ y = 0.
                f = F::Constant(f.Kind == F::Or);
                Place(step, node.Kind == F::Or ? TLaw::ExcludedMiddle : TLaw::Contradiction, node, node, f);
                return true;
            }
    return false;
}

bool SameTerm(const F& a, const F& b)
{
    // Besides equality, two joins of one kind count as one term when SameMembers accepts their
    // member lists.
    return a == b || (a.Kind == b.Kind && IsJoin(a) && SameMembers(a.Args, b.Args));
}

bool Idempotence(F& f, TLawStep& step)
{
    if (!IsJoin(f)) return false;
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        for (std::size_t j = i + 1; j < f.Args.size(); ++j)
            if (SameTerm(f.Args[i], f.Args[j])) {
                // The later repeat j is dropped and the earlier one keeps its place.
                Place(step, TLaw::Idempotence, f, Pair(f.Kind, f.Args[i], f.Args[j]), f.Args[i]);
                f.Args.erase(f.Args.begin() + static_cast<std::ptrdiff_t>(j));
                Normalise(f);
                return true;
            }
    return false;
}

bool Absorption(F& f, TLawStep& step)
{
    if (!IsJoin(f)) return false;
    const F::TKind inner = Dual(f.Kind);
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        for (std::size_t j = 0; j < f.Args.size(); ++j) {
            if (i == j || f.Args[j].Kind != inner) continue;
            const std::vector<F> part = f.Args[i].Members(inner);
            // Needs strictly fewer members. For example, in x ∨ xy the part {x} lies within {x,
            // y}, so xy goes; equal member sets are left to Idempotence.
            if (part.size() >= f.Args[j].Args.size() || !Within(part, f.Args[j].Args)) continue;
            Place(step, TLaw::Absorption, f, Pair(f.Kind, f.Args[i], f.Args[j]), f.Args[i]);
            f.Args.erase(f.Args.begin() + static_cast<std::ptrdiff_t>(j));
            Normalise(f);
            return true;
        }
    return false;
}

bool BlakePoretsky(F& f, TLawStep& step)
{
    if (!IsJoin(f)) return false;
    const F::TKind inner = Dual(f.Kind);
    for (std::size_t i = 0; i < f.Args.size(); ++i) {
        // i must not be of the dual kind (e.g. a literal), and j must be a dual member holding its
        // complement. For example, x ∨ x̄y becomes x ∨ y, with j keeping its other factors.
        if (f.Args[i].Kind == inner) continue;
        for (std::size_t j = 0; j < f.Args.size(); ++j) {
            if (i == j || f.Args[j].Kind != inner) continue;
            for (std::size_t m = 0; m < f.Args[j].Args.size(); ++m)
                if (Complementary(f.Args[j].Args[m], f.Args[i])) {
                    const F from = Pair(f.Kind, f.Args[i], f.Args[j]);
                    const F node = f;
                    f.Args[j] = F::Join(inner, Without(f.Args[j].Args, m));
                    Place(step, TLaw::BlakePoretsky, node, from, Pair(f.Kind, f.Args[i], f.Args[j]));
                    Normalise(f);
                    return true;
                }
        }
    }
    return false;
}

bool Gluing(F& f, TLawStep& step)
{
    if (!IsJoin(f)) return false;
    const F::TKind inner = Dual(f.Kind);
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        for (std::size_t j = i + 1; j < f.Args.size(); ++j) {
            const std::vector<F> a = f.Args[i].Members(inner), b = f.Args[j].Members(inner);
            // Needs two members of equal length with at least two factors each, so the glued term
            // is not empty. For example, xy ∨ xȳ gives x in the first member's place.
            if (a.size() != b.size() || a.size() < 2) continue;
            for (std::size_t p = 0; p < a.size(); ++p)
                for (std::size_t q = 0; q < b.size(); ++q) {
                    if (!Complementary(a[p], b[q])) continue;
                    const std::vector<F> rest = Without(a, p);
                    if (!SameMembers(rest, Without(b, q))) continue;
                    const F node = f;
                    const F from = Pair(f.Kind, f.Args[i], f.Args[j]);
                    f.Args[i] = F::Join(inner, rest);
                    Place(step, TLaw::Gluing, node, from, f.Args[i]);
                    f.Args.erase(f.Args.begin() + static_cast<std::ptrdiff_t>(j));
                    Normalise(f);
                    return true;
                }
        }
    return false;
}

// The consensus of two members with exactly one pair of opposite factors
// (xy and x̄z give yz), each factor once; false when there is no such pair.
bool ConsensusOf(const F& a, const F& b, F::TKind inner, std::vector<F>& consensus)
{
    const std::vector<F> x = a.Members(inner), y = b.Members(inner);
    int pairs = 0;
    std::size_t p = 0, q = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < y.size(); ++j)
            if (Complementary(x[i], y[j])) {
                ++pairs;
                p = i;
                q = j;
            }
    // Two or more opposite pairs give no consensus (xy and x̄ȳ), and shared factors appear once
    // (xy and x̄y give y); x and x̄ give an empty, rejected result.
    if (pairs != 1) return false;
    consensus = Without(x, p);
    for (const F& factor : Without(y, q))
        if (std::find(consensus.begin(), consensus.end(), factor) == consensus.end()) consensus.push_back(factor);
    return !consensus.empty();
}

// xy ∨ x̄z ∨ yz = xy ∨ x̄z: the third member dropped (adding: the consensus put
// in where it absorbs a longer member, that the absorption then drops).
bool Consensus(F& f, TLawStep& step, bool adding)
{
    if (!IsJoin(f)) return false;
    const F::TKind inner = Dual(f.Kind);
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        for (std::size_t j = i + 1; j < f.Args.size(); ++j) {
            std::vector<F> c;
            if (!ConsensusOf(f.Args[i], f.Args[j], inner, c)) continue;
            const F term = F::Join(inner, c);
            const F node = f;
            if (!adding) {
                for (std::size_t k = 0; k < f.Args.size(); ++k) {
                    // Dropping: a third member whose factors are exactly the consensus goes, e.g.
                    // yz in xy ∨ x̄z ∨ yz.
                    if (k == i || k == j || !SameMembers(f.Args[k].Members(inner), c)) continue;
                    Place(step, TLaw::Consensus, node, F::Join(f.Kind, {f.Args[i], f.Args[j], f.Args[k]}),
                          Pair(f.Kind, f.Args[i], f.Args[j]));
                    f.Args.erase(f.Args.begin() + static_cast<std::ptrdiff_t>(k));
                    Normalise(f);
                    return true;
                }
                continue;
            }
            bool absorbed = false, absorbs = false;
            for (std::size_t k = 0; k < f.Args.size(); ++k) {
                const std::vector<F> members = f.Args[k].Members(inner);
                if (Within(members, c)) absorbed = true;
                else if (k != i && k != j && members.size() > c.size() && Within(c, members)) absorbs = true;
            }
            // Adding happens only when no member's factors lie within the consensus, since such a
            // member would absorb the new term, and some other, longer member contains it, so that
            // the next Absorption step removes that member.
            if (absorbed || !absorbs) continue;
            // The consensus goes in right after the second member of the pair, and the node grows
            // by one.
            f.Args.insert(f.Args.begin() + static_cast<std::ptrdiff_t>(j + 1), term);
            Place(step, TLaw::Consensus, node, Pair(f.Kind, node.Args[i], node.Args[j]),
                  F::Join(f.Kind, {node.Args[i], node.Args[j], term}));
            return true;
        }
    return false;
}

// The distributive law read backwards: xy ∨ xz = x(y ∨ z), (x ∨ y)(x ∨ z) = x ∨ yz.
bool Factor(F& f, TLawStep& step)
{
    if (!IsJoin(f)) return false;
    const F::TKind inner = Dual(f.Kind);
    for (std::size_t i = 0; i < f.Args.size(); ++i)
        for (std::size_t j = i + 1; j < f.Args.size(); ++j) {
            std::vector<F> a = f.Args[i].Members(inner), b = f.Args[j].Members(inner), common;
            for (std::size_t p = 0; p < a.size();) {
                const auto q = std::find(b.begin(), b.end(), a[p]);
                if (q == b.end()) {
                    ++p;
                    continue;
                }
                common.push_back(a[p]);
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(p));
                b.erase(q);
            }
            // Common factors are taken from both as a multiset, and both must keep something, so x
            // ∨ xy is left to Absorption rather than factored.
            if (common.empty() || a.empty() || b.empty()) continue;
            const F node = f;
            const F from = Pair(f.Kind, f.Args[i], f.Args[j]);
            // For example, xy ∨ xz gives common {x}, a = {y} and b = {z}. The first member becomes
            // x(y ∨ z) and the second is dropped, recorded as the distributive law.
            common.push_back(Pair(f.Kind, F::Join(inner, a), F::Join(inner, b)));
            f.Args[i] = F::Join(inner, std::move(common));
            Place(step, TLaw::Distributive, node, from, f.Args[i]);
            f.Args.erase(f.Args.begin() + static_cast<std::ptrdiff_t>(j));
            Normalise(f);
            return true;
        }
    return false;
}

bool DoubleNegation(F& f, TLawStep& step)
{
    if (f.Kind != F::Not || f.Args[0].Kind != F::Not) return false;
    const F from = f;
    // The operand is moved into a local first, since assigning to f replaces the node that owns
    // it.
    F inner = std::move(f.Args[0].Args[0]);
    f = std::move(inner);
    Place(step, TLaw::DoubleNegation, from, from, f);
    return true;
}

bool Definitions(F& f, TLawStep& step, bool cnf)
{
    if (f.Args.size() != 2 || IsJoin(f)) return false;
    const F from = f;
    const F& x = f.Args[0];
    const F& y = f.Args[1];
    F to;
    TLaw law = TLaw::Implication;
    bool conjunctive = false;
    switch (f.Kind) {
    case F::Imp: to = Or({F::Negation(x), y}); break;
    case F::Eqv:
        law = TLaw::Equivalence;
        conjunctive = cnf;
        to = cnf ? And({Or({F::Negation(x), y}), Or({x, F::Negation(y)})})
                 : Or({And({x, y}), And({F::Negation(x), F::Negation(y)})});
        break;
    case F::Xor:
        law = TLaw::Xor;
        conjunctive = cnf;
        to = cnf ? And({Or({x, y}), Or({F::Negation(x), F::Negation(y)})})
                 : Or({And({F::Negation(x), y}), And({x, F::Negation(y)})});
        break;
    case F::Nand: law = TLaw::Sheffer; to = F::Negation(And({x, y})); break;
    case F::Nor: law = TLaw::Peirce; to = F::Negation(Or({x, y})); break;
    default: return false;
    }
    f = to;
    Place(step, law, from, from, to);
    // Place took the reading from the original node's kind, which is never ∧ here, so the reading
    // is set from the form chosen instead.
    step.Conjunctive = conjunctive;
    return true;
}

// ≡ and ⊕ innermost first, each as the sum of products where it stands
// un-negated on the way to a ДНФ, and where it stands under a negation as the
// product of sums, which de Morgan then turns into the sum (dually for a
// КНФ); polarity: +1, −1 under a negation, 0 inside another ≡ or ⊕.
bool Repeating(F& f, TLawStep& step, bool cnf, int polarity)
{
    for (F& arg : f.Args) {
        // Polarity through the tree: ¬, ↑ and ↓ flip it, ≡ and ⊕ set it to 0, and any other node
        // passes it on.
        const int inner = f.Kind == F::Not || f.Kind == F::Nand || f.Kind == F::Nor ? -polarity
                          : f.Kind == F::Eqv || f.Kind == F::Xor                  ? 0
                                                                                   : polarity;
        if (Repeating(arg, step, cnf, inner)) {
            Normalise(f);
            return true;
        }
    }
    if (f.Kind != F::Eqv && f.Kind != F::Xor) return false;
    // Under a negation the opposite form is written. For example, ¬(x ≡ y) towards a ДНФ becomes
    // ¬((x̄ ∨ y)(x ∨ ȳ)), which De Morgan and double negation then bring to xȳ ∨ x̄y. Polarity 0
    // uses cnf as given.
    return Definitions(f, step, polarity < 0 ? !cnf : cnf);
}

bool DeMorgan(F& f, TLawStep& step)
{
    if (f.Kind != F::Not || !IsJoin(f.Args[0])) return false;
    const F from = f;
    std::vector<F> negated;
    for (const F& member : f.Args[0].Args) negated.push_back(F::Negation(member));
    f = F::Join(Dual(from.Args[0].Kind), std::move(negated));
    Place(step, TLaw::DeMorgan, from, from, f);
    // The reading follows the negated join: ¬(xy) uses the ∧ reading.
    step.Conjunctive = from.Args[0].Kind == F::And;
    return true;
}

// x(y ∨ z) = xy ∨ xz towards a ДНФ; x ∨ yz = (x ∨ y)(x ∨ z) towards a КНФ.
bool Distribute(F& f, TLawStep& step, bool cnf)
{
    const F::TKind outer = cnf ? F::Or : F::And;
    if (f.Kind != outer) return false;
    for (std::size_t k = 0; k < f.Args.size(); ++k) {
        if (f.Args[k].Kind != Dual(outer)) continue;
        const F from = f;
        std::vector<F> products;
        for (const F& member : from.Args[k].Args) {
            // Each member of the k-th member replaces it in a copy of all members, so (y ∨ z)x
            // becomes yx ∨ zx with every factor keeping its place.
            std::vector<F> factors = from.Args;
            factors[k] = member;
            products.push_back(F::Join(outer, std::move(factors)));
        }
        f = F::Join(Dual(outer), std::move(products));
        Place(step, TLaw::Distributive, from, from, f);
        step.Conjunctive = cnf;
        return true;
    }
    return false;
}

// A literal's variable, and its place in the variables' order.
int VariableOf(const F& literal) { return literal.Kind == F::Var ? literal.Variable : literal.Args[0].Variable; }

bool LiteralLess(const F& a, const F& b) { return VariableOf(a) < VariableOf(b); }

// The row of a full term of a perfect form: the digits of its literals.
std::uint64_t RowOf(const F& term, int n, bool cnf, F::TKind inner)
{
    std::uint64_t row = 0;
    for (const F& literal : term.Members(inner))
        if ((literal.Kind == F::Var) != cnf) row |= std::uint64_t{1} << (n - 1 - VariableOf(literal));
    return row;
}

struct TRuleUse {
    TRule Rule;
    // Innermost and Outermost choose Anywhere's walk; Everywhere runs the rule through Everywhere.
    enum TOrder : std::uint8_t { Innermost, Outermost, Everywhere } Order;
};

class TChainBuilder {
public:
    TChainBuilder(TLawChain& chain, int n, bool cnf, bool cnfDefinitions)
        : FChain(chain), FN(n), FCnf(cnf), FCnfDefinitions(cnfDefinitions), FNow(chain.Start)
    {
    }

    // One step of the first rule that applies anywhere, in the order given.
    bool Step(const std::vector<TRuleUse>& rules)
    {
        for (const TRuleUse& use : rules) {
            TLawStep step;
            const bool applied = use.Order == TRuleUse::Everywhere ? Everywhere(FNow, use.Rule, step)
                                                                   : Anywhere(FNow, use.Rule, step, use.Order == TRuleUse::Outermost);
            // Only one rule acts per step, and an earlier rule in the list always wins over a
            // later one, wherever in the tree each would apply.
            if (applied) return Record(std::move(step));
        }
        return false;
    }

    bool Record(TLawStep step)
    {
        step.Formula = FNow;
        FChain.Steps.push_back(std::move(step));
        // Reaching kLawStepLimit marks the chain incomplete, and the false return then ends every
        // loop that steps.
        if (static_cast<int>(FChain.Steps.size()) >= kLawStepLimit) FChain.Complete = false;
        return FChain.Complete;
    }

    // The rules of the way to the normal form: the shortening ones when shorten.
    // The operations that repeat an operand (≡, ⊕) are expressed last and
    // innermost first, so that what they repeat is as short as it gets.
    std::vector<TRuleUse> Rules(bool shorten) const
    {
        const bool cnf = FCnf;
        using U = TRuleUse;
        // The simplifying laws come first, so each step prefers shrinking to expanding;
        // Distribute, listed last, only acts on a formula that no earlier rule can change.
        std::vector<U> rules{{Constants, U::Everywhere}, {Complements, U::Everywhere}, {Idempotence, U::Everywhere}};
        if (shorten) {
            rules.push_back({Absorption, U::Everywhere});
            rules.push_back({BlakePoretsky, U::Innermost});
            rules.push_back({Gluing, U::Innermost});
            rules.push_back({[](F& f, TLawStep& s) { return Consensus(f, s, false); }, U::Innermost});
        }
        rules.push_back({DoubleNegation, U::Everywhere});
        // This leaves only →, ↑ and ↓, for which the cnf argument makes no difference; ≡ and ⊕ are
        // left to Repeating.
        rules.push_back({[](F& f, TLawStep& s) { return f.Kind != F::Eqv && f.Kind != F::Xor && Definitions(f, s, false); },
                         U::Everywhere});
        rules.push_back({DeMorgan, U::Everywhere});
        const bool definitions = FCnfDefinitions;
        // Repeating picks its forms by the cnfDefinitions flag, not by the target form. Tried at
        // the root first, it walks the whole tree with polarity starting at +1.
        rules.push_back({[definitions](F& f, TLawStep& s) { return Repeating(f, s, definitions, 1); }, U::Outermost});
        rules.push_back({[cnf](F& f, TLawStep& s) { return Distribute(f, s, cnf); }, U::Innermost});
        return rules;
    }

    void ToNormalForm(bool shorten, int target)
    {
        const std::vector<TRuleUse> rules = Rules(shorten);
        for (;;) {
            while (FChain.Complete && Step(rules)) {}
            // Stops unless a shortened form is still above target literals; a negative target
            // means there is none.
            if (!FChain.Complete || !shorten || target < 0 || FNow.Literals() <= target) return;
            TLawStep step;
            // Otherwise one consensus is added where it makes a longer member absorbable, and the
            // rules run again.
            if (!Anywhere(FNow, [](F& f, TLawStep& s) { return Consensus(f, s, true); }, step, false)) break;
            if (!Record(std::move(step))) return;
        }
        // Still longer: common factors taken out of the brackets (the normal form given up).
        std::vector<TRuleUse> shortening(rules.begin(), rules.begin() + 7);
        shortening.push_back({Factor, TRuleUse::Innermost});
        while (FNow.Literals() > target && Step(shortening)) {}
    }

    // The СДНФ (СКНФ): every term's variables in order, each term split by
    // the variables it lacks, repeats dropped, the terms in row order.
    void ToPerfectForm()
    {
        const F::TKind outer = FCnf ? F::And : F::Or, inner = Dual(outer);
        if (FNow.Kind == F::Const) {
            // 0 has no СДНФ, 1 no СКНФ; the other is x ∨ x̄ (x x̄) read backwards.
            if (FNow.Value == FCnf) return;
            TLawStep step;
            const F from = FNow;
            // 1 becomes x0 ∨ x̄0 towards a ДНФ and 0 becomes x0 x̄0 towards a КНФ, recorded as
            // excluded middle or contradiction read from right to left.
            FNow = F::Join(outer, {X(0), X(0, true)});
            Place(step, FCnf ? TLaw::Contradiction : TLaw::ExcludedMiddle, F::Constant(false), from, FNow);
            step.Conjunctive = FCnf;
            if (!Record(std::move(step))) return;
        }
        auto terms = [&] { return FNow.Members(outer); };
        auto sorted = [&](const F& term) {
            std::vector<F> literals = term.Members(inner);
            std::stable_sort(literals.begin(), literals.end(), LiteralLess);
            return F::Join(inner, std::move(literals));
        };
        std::vector<F> ordered;
        for (const F& term : terms()) ordered.push_back(sorted(term));
        // Sorting every term's literals by variable is recorded as one commutative step; if that
        // step reaches the limit, the perfect form stops here.
        if (F::Join(outer, ordered) != FNow && !Commute(F::Join(outer, ordered))) return;
        for (;;) {
            std::vector<F> now = terms();
            std::size_t k = 0;
            std::uint32_t have = 0;
            for (; k < now.size(); ++k) {
                // Columns() is read as a mask with bit v for variable v; the first term missing
                // any of the n variables gets split.
                have = now[k].Columns();
                if (have != (std::uint32_t{1} << FN) - 1) break;
            }
            if (k == now.size()) break;
            int v = 0;
            while ((have >> v) & 1) ++v;
            std::vector<F> with = now[k].Members(inner), without = with;
            // The new literal goes before the first literal of a higher variable, so sorted terms
            // stay sorted.
            auto at = [&](std::vector<F>& literals) {
                return std::find_if(literals.begin(), literals.end(), [&](const F& l) { return VariableOf(l) > v; });
            };
            with.insert(at(with), X(v));
            without.insert(at(without), X(v, true));
            TLawStep step;
            const F from = now[k];
            const F to = F::Join(outer, {F::Join(inner, with), F::Join(inner, without)});
            now[k] = to;
            FNow = F::Join(outer, now);
            Place(step, TLaw::Splitting, F::Constant(false), from, to);
            step.Conjunctive = FCnf;
            if (!Record(std::move(step))) return;
            // A split can produce a term already present; Idempotence drops each repeat as its own
            // step before the next split.
            while (Step({{Idempotence, TRuleUse::Innermost}})) {}
            if (!FChain.Complete) return;
        }
        std::vector<F> rows = terms();
        // Finally the terms are put in row order by RowOf, as one commutative step if the order
        // changes.
        std::stable_sort(rows.begin(), rows.end(), [&](const F& a, const F& b) {
            return RowOf(a, FN, FCnf, inner) < RowOf(b, FN, FCnf, inner);
        });
        const F inOrder = F::Join(outer, rows);
        if (inOrder != FNow) Commute(inOrder);
    }

private:
    bool Commute(const F& to)
    {
        TLawStep step;
        // The constant passed as the node only feeds Place's reading, which the next line
        // replaces.
        Place(step, TLaw::Commutative, F::Constant(false), FNow, to);
        step.Conjunctive = FCnf;
        FNow = to;
        return Record(std::move(step));
    }

    TLawChain& FChain;
    int FN;
    bool FCnf, FCnfDefinitions;
    F FNow;
};

// The law's two sides over the rule letters x, y, z.
struct TRuleSides {
    F From, To;
};

TRuleSides RuleSides(TLaw law, bool conjunctive)
{
    // The sides are written over x, y and z, and outer/inner follow the reading, so each ∧/∨ law
    // gives its dual form when conjunctive.
    const F x = X(0), y = X(1), z = X(2), nx = X(0, true), ny = X(1, true);
    const F::TKind outer = conjunctive ? F::And : F::Or, inner = Dual(outer);
    auto o = [&](std::vector<F> m) { return F::Join(outer, std::move(m)); };
    auto i = [&](std::vector<F> m) { return F::Join(inner, std::move(m)); };
    switch (law) {
    case TLaw::Implication: return {F::Binary(F::Imp, x, y), Or({nx, y})};
    case TLaw::Equivalence:
        return {F::Binary(F::Eqv, x, y), conjunctive ? And({Or({nx, y}), Or({x, ny})}) : Or({And({x, y}), And({nx, ny})})};
    case TLaw::Xor:
        return {F::Binary(F::Xor, x, y), conjunctive ? And({Or({x, y}), Or({nx, ny})}) : Or({And({nx, y}), And({x, ny})})};
    case TLaw::Sheffer: return {F::Binary(F::Nand, x, y), F::Negation(And({x, y}))};
    case TLaw::Peirce: return {F::Binary(F::Nor, x, y), F::Negation(Or({x, y}))};
    case TLaw::DoubleNegation: return {F::Negation(nx), x};
    case TLaw::DeMorgan: {
        const F::TKind k = conjunctive ? F::And : F::Or;
        return {F::Negation(F::Join(k, {x, y})), F::Join(Dual(k), {nx, ny})};
    }
    case TLaw::Commutative: return {o({x, y}), o({y, x})};
    case TLaw::Distributive:
        // Towards a ДНФ x(y ∨ z) = xy ∨ xz; towards a КНФ x ∨ yz = (x ∨ y)(x ∨ z).
        return {i({x, o({y, z})}), o({i({x, y}), i({x, z})})};
    case TLaw::Idempotence: return {o({x, x}), x};
    case TLaw::Absorption: return {o({x, i({x, y})}), x};
    case TLaw::BlakePoretsky: return {o({x, i({nx, y})}), o({x, y})};
    case TLaw::Gluing: return {o({i({x, y}), i({x, ny})}), x};
    case TLaw::Splitting: return {x, o({i({x, y}), i({x, ny})})};
    case TLaw::Consensus: return {o({i({x, y}), i({nx, z}), i({y, z})}), o({i({x, y}), i({nx, z})})};
    case TLaw::ExcludedMiddle: return {Or({x, nx}), F::Constant(true)};
    case TLaw::Contradiction: return {And({x, nx}), F::Constant(false)};
    case TLaw::Constants:
        return conjunctive ? TRuleSides{And({x, F::Constant(false)}), F::Constant(false)}
                           : TRuleSides{Or({x, F::Constant(true)}), F::Constant(true)};
    case TLaw::CoreForm: break;
    }
    // CoreForm has no sides here and reads x = x.
    return {x, x};
}

}  // namespace

const char* LawName(TLaw law) { return kLawNames[static_cast<int>(law)]; }

TMath LawRule(TLaw law, bool conjunctive)
{
    // Variables 0, 1 and 2 of the rule formulas print as x, y and z.
    static const std::vector<std::string> letters{"x", "y", "z"};
    const TRuleSides sides = RuleSides(law, conjunctive);
    TMath math = LawMath(sides.From, letters);
    if (law == TLaw::Constants) {
        // The four at once: 0 and 1 in a sum and in a product.
        return TMath()
            .Append(LawMath(Or({X(0), F::Constant(false)}), letters)).Sym(TMathSymbol::Equals).Var("x")
            .Sym(TMathSymbol::Comma)
            .Append(LawMath(Or({X(0), F::Constant(true)}), letters)).Sym(TMathSymbol::Equals).Num("1")
            .Sym(TMathSymbol::Comma)
            .Append(LawMath(And({X(0), F::Constant(true)}), letters)).Sym(TMathSymbol::Equals).Var("x")
            .Sym(TMathSymbol::Comma)
            .Append(LawMath(And({X(0), F::Constant(false)}), letters)).Sym(TMathSymbol::Equals).Num("0");
    }
    return math.Sym(TMathSymbol::Equals).Append(LawMath(sides.To, letters));
}

bool ParseLawGoal(const std::string& name, TLawGoal& goal)
{
    static const char* const names[] = {"simplify", "dnf", "cnf", "pdnf", "pcnf"};
    // The k-th name becomes TLawGoal value k, so this list follows that enum's order.
    for (int k = 0; k < 5; ++k)
        if (name == names[k]) {
            goal = static_cast<TLawGoal>(k);
            return true;
        }
    return false;
}

TLawChain TransformByLaws(const TLawFormula& start, int n, bool cnf, bool perfect, int target, bool cnfDefinitions)
{
    TLawChain chain;
    chain.Start = start;
    chain.Cnf = cnf;
    // The builder takes Start as its current formula, so Start is set before it is built.
    TChainBuilder builder(chain, n, cnf, cnfDefinitions);
    // A perfect form is not shortened, so target only matters for plain normal forms; the perfect
    // step runs only while the limit has not been reached.
    builder.ToNormalForm(!perfect, target);
    if (perfect && chain.Complete) builder.ToPerfectForm();
    return chain;
}

bool IsNormalForm(const TLawFormula& f, bool cnf)
{
    const F::TKind outer = cnf ? F::And : F::Or, inner = Dual(outer);
    if (f.Kind == F::Const) return true;
    for (const F& term : f.Members(outer)) {
        std::uint32_t seen = 0;
        for (const F& literal : term.Members(inner)) {
            // Each variable may appear once per term in either polarity, so x x̄ or x x is not
            // normal; a constant is.
            if (!literal.IsLiteral()) return false;
            const std::uint32_t bit = std::uint32_t{1} << VariableOf(literal);
            if (seen & bit) return false;
            seen |= bit;
        }
    }
    return true;
}

bool IsPerfectForm(const TLawFormula& f, int n, bool cnf)
{
    if (!IsNormalForm(f, cnf) || f.Kind == F::Const) return false;
    const F::TKind outer = cnf ? F::And : F::Or, inner = Dual(outer);
    std::int64_t last = -1;
    for (const F& term : f.Members(outer)) {
        const std::vector<F> literals = term.Members(inner);
        if (static_cast<int>(literals.size()) != n || !std::is_sorted(literals.begin(), literals.end(), LiteralLess))
            return false;
        const auto row = static_cast<std::int64_t>(RowOf(term, n, cnf, inner));
        // Strictly rising rows mean no repeated terms and terms in row order, on top of each term
        // holding all n variables sorted by index.
        if (row <= last) return false;
        last = row;
    }
    return true;
}
