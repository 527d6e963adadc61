/*
 * Builds, for a system of Boolean functions, the proof that it is complete by Post's criterion,
 * and expresses ¬x, 0, 1 and x ∧ y as superpositions of its functions. Formulas are trees of
 * shared TTerm nodes. Value evaluates a tree against the system's truth tables, Math prints it
 * either with earlier pieces by name or fully expanded, and Size counts function applications.
 * SuperpositionSteps first picks, for each Post class, the first function outside it. It then
 * builds the constants and the negation by one of two routes and the conjunction last, with later
 * pieces reusing earlier ones through Built nodes. Each construction is checked row by row against
 * its target before it is shown.
 */
#include "solutions/SuperpositionSteps.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "analysis/PostClasses.h"
#include "analysis/RussianNumber.h"
#include "analysis/Zhegalkin.h"
#include "solutions/SolutionWriter.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

// A term of the superposition over x and y: a variable, a function of the
// system applied to terms, or a piece built before (shown by its name: 0, 1,
// x̄), which it is evaluated as.
struct TTerm {
    // Function is a 0-based index into the system and is used only by Apply nodes. Args holds one
    // term per argument of that function. Because terms are shared pointers, a piece reused in
    // several places is one node, not a copy.
    enum TKind { X, Y, Apply, Built } Kind = X;
    int Function = -1;
    std::vector<std::shared_ptr<const TTerm>> Args;
    std::shared_ptr<const TTerm> Body;  // Built: what it stands for
    TMath Name;                          // Built
};
using TTermPtr = std::shared_ptr<const TTerm>;

// Values[k] is the column of function k, indexed by the row number in which the first argument is
// the highest bit. Arity[k] is its variable count. Both run parallel to the input system.
struct TSystem {
    std::vector<std::vector<bool>> Values;
    std::vector<int> Arity;
};

TTermPtr Var(bool y)
{
    auto t = std::make_shared<TTerm>();
    t->Kind = y ? TTerm::Y : TTerm::X;
    return t;
}

TTermPtr Apply(int function, std::vector<TTermPtr> args)
{
    auto t = std::make_shared<TTerm>();
    t->Kind = TTerm::Apply;
    t->Function = function;
    t->Args = std::move(args);
    return t;
}

// A Built node evaluates and expands as its body but prints as its name, so later formulas stay
// short while the answer can still show the full expansion.
TTermPtr Built(TTermPtr body, TMath name)
{
    auto t = std::make_shared<TTerm>();
    t->Kind = TTerm::Built;
    t->Body = std::move(body);
    t->Name = std::move(name);
    return t;
}

// Built nodes are evaluated through their bodies. Apply nodes evaluate every argument, pack the
// results into a row index with the first argument as the highest bit, and read the function's
// column. Example: arity 3 with arguments 1, 0, 1 gives row 0b101 = 5. Nothing is cached, so
// shared subterms are evaluated once per use.
bool Value(const TTerm& t, const TSystem& s, bool x, bool y)
{
    switch (t.Kind) {
    case TTerm::X: return x;
    case TTerm::Y: return y;
    case TTerm::Built: return Value(*t.Body, s, x, y);
    case TTerm::Apply: break;
    }
    const int n = s.Arity[t.Function];
    std::uint64_t row = 0;
    for (int i = 0; i < n; ++i)
        if (Value(*t.Args[i], s, x, y)) row |= std::uint64_t{1} << (n - 1 - i);
    return s.Values[t.Function][row];
}

// The term written with the pieces by their names (expanded: with what they stand for).
TMath Math(const TTerm& t, bool expanded)
{
    switch (t.Kind) {
    case TTerm::X: return TMath().Var("x");
    case TTerm::Y: return TMath().Var("y");
    case TTerm::Built: return expanded ? Math(*t.Body, true) : t.Name;
    case TTerm::Apply: break;
    }
    // FunctionName takes a 1-based number, so function k is shown as number k + 1. A function of
    // arity 0 is printed as its name alone.
    TMath math = FunctionName(t.Function + 1);
    if (t.Args.empty()) return math;
    math.Sym(TMathSymbol::Open);
    for (std::size_t i = 0; i < t.Args.size(); ++i) {
        if (i) math.Sym(TMathSymbol::Comma);
        math.Append(Math(*t.Args[i], expanded));
    }
    return math.Sym(TMathSymbol::Close);
}

// How many times the system's functions are applied, every piece expanded.
std::size_t Size(const TTerm& t)
{
    // A Built piece counts its whole body at each place it is used. Example: a ternary function
    // applied to three copies of a one-application constant counts 1 + 3·1 = 4.
    if (t.Kind == TTerm::Built) return Size(*t.Body);
    std::size_t size = t.Kind == TTerm::Apply ? 1 : 0;
    for (const TTermPtr& a : t.Args) size += Size(*a);
    return size;
}

// f_k with every argument the same term.
TTermPtr Diagonal(int k, const TSystem& s, const TTermPtr& arg)
{
    // Used both for φ = f(x, …, x) and for f(1, …, 1).
    return Apply(k, std::vector<TTermPtr>(static_cast<std::size_t>(s.Arity[k]), arg));
}

}  // namespace

TSolution SuperpositionSteps(const std::vector<TStepFunction>& system)
{
    TSolution solution;
    solution.Title = "Суперпозиция: ¬x, 0, 1 и x ∧ y через функции полной системы";
    solution.Subject = TRich("Система из " + CountOf(system.size(), RussianNouns::Function, TRussianCase::Genitive) + ".");
    TSystem s;
    std::vector<TPostMembership> post;
    int widest = 0;
    for (const TStepFunction& f : system) widest = std::max(widest, f.Table->VariableCount());
    // When a function is too wide, no tables are built and only completeness is reported. The
    // system is complete when no class holds every function, that is, when no entry of holds stays
    // true.
    if (widest > kStepVariables) {
        // holds[c] stays true only while every function seen so far lies in class c.
        bool holds[kPostClassCount] = {true, true, true, true, true};
        for (const TStepFunction& f : system) {
            const TPostMembership m = PostMembership(*f.Table, TZhegalkinPolynomial(*f.Table));
            for (int c = 0; c < kPostClassCount; ++c) holds[c] = holds[c] && m.In[c];
        }
        const bool complete = std::none_of(std::begin(holds), std::end(holds), [](bool h) { return h; });
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(widest));
        solution.Answer.Text(complete ? "система полна." : "система не полна: суперпозиции не строятся.");
        return solution;
    }
    // All three vectors are filled in input order, so index k means the same function in system,
    // s, post and outside.
    for (const TStepFunction& f : system) {
        s.Values.push_back(Values(*f.Table));
        s.Arity.push_back(f.Table->VariableCount());
        post.push_back(PostMembership(*f.Table, TZhegalkinPolynomial(*f.Table)));
    }
    // The first function outside each class.
    int outside[kPostClassCount];
    // outside[c] stays -1 when every function lies in class c. Otherwise it is the lowest index
    // outside that class.
    for (int c = 0; c < kPostClassCount; ++c) {
        outside[c] = -1;
        for (std::size_t k = 0; k < system.size() && outside[c] < 0; ++k)
            if (!post[k].In[c]) outside[c] = static_cast<int>(k);
    }
    TSolutionStep& chosen = solution.Step("Функции, на которых строится доказательство");
    for (std::size_t k = 0; k < system.size(); ++k) chosen.Paragraph(Subject(*system[k].Table, system[k].Input, int(k + 1)));
    TRich missing;
    for (int c = 0; c < kPostClassCount; ++c)
        if (outside[c] < 0) missing.Text(missing.Parts().empty() ? "" : ", ").Text(PostClassNames[c]);
    // Any class that holds the whole system makes it incomplete by Post's criterion, so nothing is
    // built.
    if (!missing.Parts().empty()) {
        chosen.Paragraph(TRich("Все функции системы лежат в классе ").Append(missing)
                             .Text(": по критерию Поста система не полна, и ¬x, константы и x ∧ y через неё "
                                   "выразить нельзя (все её суперпозиции остаются в этом классе)."));
        solution.Answer.Text("система не полна: суперпозиции не строятся.");
        return solution;
    }
    // Indexed by class number, the same way as outside and PostClassNames.
    static const char* const classWords[kPostClassCount] = {"не сохраняет 0", "не сохраняет 1", "не самодвойственна",
                                                            "не монотонна", "не линейна"};
    TRich roles("Система полна по критерию Поста. Берём ");
    for (int c = 0; c < kPostClassCount; ++c)
        roles.Text(c ? ", " : "").Math(FunctionName(outside[c] + 1)).Text(std::string(" (") + classWords[c] + ")");
    chosen.Paragraph(roles.Text("."));

    // Tabulates the term over x alone (two = false, 2 rows) or over x and y (4 rows), and passes
    // each row's comparison with target to CheckAgainstCore. It then shows the fully expanded
    // formula when it applies the system's functions at most 60 times, and only the count
    // otherwise. In row r, x is the high bit: r = 2 gives x = 1, y = 0.
    auto check = [&](TSolutionStep& step, const TTermPtr& term, bool two, const TMath& what, auto target) {
        TSolutionTable grid;
        grid.Header = {TMath().Var("x")};
        if (two) grid.Header.push_back(TMath().Var("y"));
        grid.Header.push_back(TRich(Math(*term, false)));
        grid.Header.push_back(TRich(what));
        for (int r = 0; r < (two ? 4 : 2); ++r) {
            const bool x = two ? r >> 1 : r, y = two && (r & 1);
            const bool got = Value(*term, s, x, y), want = target(x, y);
            CheckAgainstCore(got == want, "суперпозиция", PlainMath(what, TStepNotation::Unicode));
            std::vector<TRich> row{x ? "1" : "0"};
            if (two) row.emplace_back(y ? "1" : "0");
            row.emplace_back(got ? "1" : "0");
            row.emplace_back(want ? "1" : "0");
            grid.Rows.push_back(std::move(row));
        }
        step.Grid(std::move(grid));
        const std::size_t size = Size(*term);
        const std::string occurrences = CountOf(size, RussianNouns::Occurrence) + " функций системы";
        step.Paragraph(size <= 60 ? TRich("Подставив построенное раньше, получаем формулу в функциях системы (" + occurrences +
                                          "): ").Math(Math(*term, true)).Text(".")
                                  : TRich("Формула в функциях системы длинная: " + occurrences + "."));
    };

    const TTermPtr x = Var(false), y = Var(true);
    // f_k0 lies outside T0, so f(0, …, 0) = 1 and φ(0) = 1. φ(1) = f(1, …, 1) decides whether φ is
    // the constant 1 or the negation.
    const int k0 = outside[pcT0];
    TTermPtr one, zero, negation;
    // φ(x) = f(x, …, x) of the function outside T0: φ(0) = 1.
    const TTermPtr phi = Diagonal(k0, s, x);
    const bool phiAt1 = Value(*phi, s, true, false);
    TSolutionStep& first = solution.Step("Функция φ из функции, не сохраняющей 0");
    // With arity 0, Diagonal makes an Apply node with no arguments. Value then reads row 0, which
    // is 1 for a function outside T0, so phiAt1 is true.
    if (s.Arity[k0] == 0)
        first.Paragraph(TRich().Math(FunctionName(k0 + 1)).Text(" — сама константа 1."));
    else
        first.Paragraph(TRich("Отождествим все переменные ").Math(FunctionName(k0 + 1)).Text(": ")
                            .Math(TMath().Num("φ(x)").Sym(TMathSymbol::Equals).Append(Math(*phi, false)))
                            .Text(". Так как функция не сохраняет 0, ").Math(TMath().Num("φ(0) = 1"))
                            .Text("; ").Math(TMath().Num(std::string("φ(1) = ") + (phiAt1 ? "1" : "0")))
                            .Text(phiAt1 ? ", значит, φ — константа 1." : ", значит, φ — отрицание: ")
                            .Math(phiAt1 ? TMath() : TMath().Num("φ(x) = ").Var("x", true)).Text(phiAt1 ? "" : "."));
    // Builds ¬arg by copying the negation's body with arg in place of each x, and names the result
    // x̄, ȳ or ¬(term). It must be called only after negation is assigned, at 238 or 247. Built
    // pieces inside the body are kept whole. In both routes those pieces are only the constants
    // one and zero, whose value does not depend on x.
    auto negate = [&](const TTermPtr& arg) {
        // ¬a by the built negation.
        TMath name = arg->Kind == TTerm::X ? TMath().Var("x", true) : arg->Kind == TTerm::Y ? TMath().Var("y", true)
                                                                     : TMath().Sym(TMathSymbol::Not).Append(Math(*arg, false));
        // Substitute arg for x in the negation's body.
        std::function<TTermPtr(const TTermPtr&)> put = [&](const TTermPtr& t) -> TTermPtr {
            if (t->Kind == TTerm::X) return arg;
            if (t->Kind != TTerm::Apply) return t;
            std::vector<TTermPtr> args;
            for (const TTermPtr& a : t->Args) args.push_back(put(a));
            return Apply(t->Function, std::move(args));
        };
        return Built(put(negation->Body), name);
    };
    // Route one: φ is the constant 1. The constant 0 comes from the function outside T1, and the
    // negation comes from the function outside M.
    if (phiAt1) {
        one = Built(phi, TMath().Num("1"));
        TSolutionStep& step = solution.Step("Константа 1");
        step.Paragraph(TRich("1 = ").Math(Math(*phi, false)).Text(":"));
        check(step, phi, false, TMath().Num("1"), [](bool, bool) { return true; });
        const int k1 = outside[pcT1];
        // f_k1 lies outside T1, so f(1, …, 1) = 0. Substituting the built 1 into every argument
        // therefore gives the constant 0.
        const TTermPtr z = Diagonal(k1, s, one);
        zero = Built(z, TMath().Num("0"));
        TSolutionStep& zeroStep = solution.Step("Константа 0");
        zeroStep.Paragraph(TRich().Math(FunctionName(k1 + 1)).Text(" не сохраняет 1, поэтому подстановка единицы во все её "
                                                                   "переменные даёт 0: ")
                               .Math(TMath().Num("0").Sym(TMathSymbol::Equals).Append(Math(*z, false))).Text(":"));
        check(zeroStep, z, false, TMath().Num("0"), [](bool, bool) { return false; });
        // ¬x from the function outside M: α ≺ β in one variable, f(α) = 1, f(β) = 0.
        const int km = outside[pcM];
        const int n = s.Arity[km];
        const std::uint64_t low = post[km].MonotoneLow, high = post[km].MonotoneHigh;
        std::vector<TTermPtr> args;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << (n - 1 - i);
            // The differing bit gets x, and every other argument gets the constant that low has
            // there. Example: n = 3, low = 0b010, high = 0b011 give f(0, 1, x). Then x = 0 reads
            // f(low) = 1 and x = 1 reads f(high) = 0, so the term is ¬x.
            args.push_back((low ^ high) & bit ? x : (low & bit ? one : zero));
        }
        const TTermPtr neg = Apply(km, std::move(args));
        negation = Built(neg, TMath().Var("x", true));
        TSolutionStep& negStep = solution.Step("Отрицание");
        negStep.Paragraph(TRich().Math(FunctionName(km + 1)).Text(" не монотонна: наборы ")
                              .Math(TMath().Num(RowText(low, n)).Sym(TMathSymbol::Precedes).Num(RowText(high, n)))
                              .Text(" отличаются в одной переменной, а значения 1 и 0. Подставим x в эту переменную и "
                                    "константы набора в остальные: ")
                              .Math(TMath().Var("x", true).Sym(TMathSymbol::Equals).Append(Math(*neg, false))).Text(":"));
        check(negStep, neg, false, TMath().Var("x", true), [](bool v, bool) { return !v; });
    } else {
        // Route two: φ(1) = 0, so φ itself is the negation. The constants come from the function
        // outside S.
        negation = Built(phi, TMath().Var("x", true));
        TSolutionStep& negStep = solution.Step("Отрицание");
        negStep.Paragraph(TRich().Math(TMath().Var("x", true).Sym(TMathSymbol::Equals).Append(Math(*phi, false))).Text(":"));
        check(negStep, phi, false, TMath().Var("x", true), [](bool v, bool) { return !v; });
        // A constant from the function outside S: α with f(α) = f(ᾱ); x where α has 0, x̄ where 1.
        const int ks = outside[pcS];
        const int n = s.Arity[ks];
        const std::uint64_t alpha = post[ks].SelfDualRow;
        std::vector<TTermPtr> args;
        // An argument gets x̄ where alpha has 1 and x where it has 0. At x = 0 the arguments spell
        // alpha, and at x = 1 they spell its complement, so both give f(alpha) = c. Example: n =
        // 2, alpha = 0b10 gives f(x̄, x).
        for (int i = 0; i < n; ++i) args.push_back((alpha >> (n - 1 - i)) & 1 ? negate(x) : x);
        const TTermPtr h = Apply(ks, std::move(args));
        // Read straight from the column at row alpha.
        const bool c = s.Values[ks][alpha];
        TSolutionStep& constant = solution.Step(std::string("Константа ") + (c ? "1" : "0"));
        constant.Paragraph(TRich().Math(FunctionName(ks + 1)).Text(" не самодвойственна: на противоположных наборах ")
                               .Math(TMath().Num(RowText(alpha, n))).Text(" и ")
                               .Math(TMath().Num(RowText(((std::uint64_t{1} << n) - 1) ^ alpha, n)))
                               .Text(" её значения равны. Подставим ").Math(TMath().Var("x"))
                               .Text(" туда, где в первом наборе 0, и ").Math(TMath().Var("x", true)).Text(" туда, где 1: ")
                               .Math(TMath().Num(c ? "1" : "0").Sym(TMathSymbol::Equals).Append(Math(*h, false))).Text(":"));
        check(constant, h, false, TMath().Num(c ? "1" : "0"), [c](bool, bool) { return c; });
        const TTermPtr built = Built(h, TMath().Num(c ? "1" : "0"));
        // Negating the constant substitutes it for x in φ. The resulting body always has the
        // opposite value, and it is renamed by that value rather than kept as ¬0 or ¬1.
        const TTermPtr other = negate(built);
        (c ? one : zero) = built;
        (c ? zero : one) = Built(other->Body, TMath().Num(c ? "0" : "1"));
        TSolutionStep& opposite = solution.Step(std::string("Константа ") + (c ? "0" : "1"));
        opposite.Paragraph(TRich("Отрицание первой константы: ")
                               .Math(TMath().Num(c ? "0" : "1").Sym(TMathSymbol::Equals).Append(Math(*other->Body, false)))
                               .Text(":"));
        check(opposite, other->Body, false, TMath().Num(c ? "0" : "1"), [c](bool, bool) { return !c; });
    }

    // x ∧ y from the function outside L: its shortest monomial of degree 2 or more.
    const int kl = outside[pcL];
    const int n = s.Arity[kl];
    // Bit v marks argument v of the function. The first two set bits become the positions of x and
    // y.
    const std::uint32_t monomial = post[kl].NonlinearMonomial;
    int i = -1, j = -1;
    for (int v = 0; v < n; ++v)
        if ((monomial >> v) & 1) {
            if (i < 0) i = v;
            else if (j < 0) j = v;
        }
    std::vector<TTermPtr> args;
    // The monomial's other variables get 1 and the variables outside it get 0. Any other monomial
    // that survives uses only this monomial's variables and is shorter. It cannot contain both x
    // and y, or it would be a shorter nonlinear monomial. So ψ = xy ⊕ ax ⊕ by ⊕ c.
    for (int v = 0; v < n; ++v) args.push_back(v == i ? x : v == j ? y : ((monomial >> v) & 1) ? one : zero);
    const TTermPtr psi = Apply(kl, args);
    // c = ψ(0, 0), a = ψ(1, 0) ⊕ c, b = ψ(0, 1) ⊕ c. Example: ψ = xy ⊕ x ⊕ 1 gives c = 1, ψ(1, 0)
    // = 0 so a = 1, and ψ(0, 1) = 1 so b = 0.
    const bool c = Value(*psi, s, false, false), a = Value(*psi, s, true, false) != c, b = Value(*psi, s, false, true) != c;
    TSolutionStep& nonlinear = solution.Step("Функция ψ из нелинейной функции");
    // Used to print the monomial in the function's own variable names.
    const std::vector<std::string>& names = system[kl].Table->VariableNames();
    // more: the monomial has variables beyond x and y, which receive 1. rest: the function has
    // variables outside the monomial, which receive 0.
    const bool more = __builtin_popcount(monomial) > 2, rest = n > __builtin_popcount(monomial);
    nonlinear.Paragraph(TRich("В полиноме Жегалкина ").Math(FunctionName(kl + 1)).Text(" есть произведение ")
                            .Math(MonomialMath(monomial, names))
                            .Text(std::string(" (самое короткое из нелинейных). Подставим x и y в две его переменные") +
                                  (more ? ", 1 — в остальные его переменные" : "") + (rest ? ", 0 — в прочие" : "") +
                                  ": остаётся ")
                            .Math(TMath().Num("ψ(x, y)").Sym(TMathSymbol::Equals).Append(Math(*psi, false))
                                      .Num(" = xy" + std::string(a ? " ⊕ x" : "") + (b ? " ⊕ y" : "") + (c ? " ⊕ 1" : "")))
                            .Text("."));
    // A chain of != on bools is XOR evaluated left to right, giving xy ⊕ ax ⊕ by ⊕ c.
    check(nonlinear, psi, true, TMath().Num("ψ(x, y)"), [&](bool u, bool v) { return (u && v) != (a && u) != (b && v) != c; });
    // ψ(x ⊕ b, y ⊕ a) = xy ⊕ ab ⊕ c.
    TTermPtr conjunction = Apply(kl, [&] {
        std::vector<TTermPtr> shifted = args;
        shifted[i] = b ? negate(x) : x;
        shifted[j] = a ? negate(y) : y;
        return shifted;
    }());
    // When ab ⊕ c = 1 the term equals ¬(xy), and one more negation gives x ∧ y. In the example a =
    // 1, b = 0, c = 1, flip is 1 and x ∧ y = ¬ψ(x, ȳ).
    const bool flip = (a && b) != c;
    if (flip) conjunction = negate(conjunction);
    TSolutionStep& andStep = solution.Step("Конъюнкция");
    TRich how = !a && !b && !c ? TRich("Здесь ").Math(TMath().Num("ψ(x, y) = xy")).Text(": ")
                               : TRich("Для ").Math(TMath().Num("ψ = xy ⊕ ax ⊕ by ⊕ c")).Text(" верно ")
                                     .Math(TMath().Num("ψ(x ⊕ b, y ⊕ a) = xy ⊕ ab ⊕ c")).Text("; здесь a = " +
                                       std::string(a ? "1" : "0") + ", b = " + (b ? "1" : "0") + ", c = " + (c ? "1" : "0") +
                                       (flip ? ", ab ⊕ c = 1, поэтому берём отрицание: " : ", ab ⊕ c = 0: "));
    andStep.Paragraph(how.Math(TMath().Var("x").Sym(TMathSymbol::Wedge).Var("y").Sym(TMathSymbol::Equals)
                                   .Append(Math(*conjunction, false))).Text(":"));
    check(andStep, conjunction, true, TMath().Var("x").Sym(TMathSymbol::Wedge).Var("y"), [](bool u, bool v) { return u && v; });
    // The answer prints each piece's body with every earlier piece expanded.
    solution.Answer.Text("система полна; ").Math(TMath().Var("x", true).Sym(TMathSymbol::Equals).Append(Math(*negation->Body, true)))
        .Text(", ").Math(TMath().Num("0").Sym(TMathSymbol::Equals).Append(Math(*zero->Body, true)))
        .Text(", ").Math(TMath().Num("1").Sym(TMathSymbol::Equals).Append(Math(*one->Body, true)))
        .Text(", ").Math(TMath().Var("x").Sym(TMathSymbol::Wedge).Var("y").Sym(TMathSymbol::Equals).Append(Math(*conjunction, true)))
        .Text(".");
    return solution;
}
