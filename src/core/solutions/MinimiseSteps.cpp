/*
 * Builds a step-by-step Quine–McCluskey solution for the minimal DNF, or for the minimal CNF by
 * working on the zeros of f, optionally with don't-care rows. The minimisation core's answer
 * (MinimalForm) is computed first. The gluing tables, primes, implicant matrix, essential core,
 * cyclic remainder and Petrick expansion are then rebuilt here, and each result is compared with
 * the core's through CheckAgainstCore. The irredundant and minimal forms are listed from
 * ListForms, and a Karnaugh map marks the core's chosen terms. Row cubes use row-index bits, with
 * variable j at bit n−1−j; TTerms turns them into TCube terms indexed by variable.
 */
#include "solutions/MinimiseSteps.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <vector>

#include "analysis/BitPatterns.h"
#include "analysis/PartialFunction.h"
#include "analysis/RussianNumber.h"
#include "minimise/CoverEnumerator.h"
#include "minimise/CubeOrder.h"
#include "minimise/Minimizer.h"
#include "minimise/PrimeImplicants.h"
#include "solutions/KarnaughLayout.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

// Cap passed to ListForms on how many forms of each kind are listed; the count it reports may
// exceed it.
constexpr std::size_t kListedForms = 1000;

// A cube over row-index bits: Value where Dash is clear.
struct TRowCube {
    // Invariant: Value has no bits set under Dash, because gluing clears the differing bit and the
    // Karnaugh conversion sets Value only on masked variables. Covers depends on this.
    std::uint32_t Value = 0, Dash = 0;
    // Orders by Dash, then Value, so TRowCube can key the std::map of glued results, where equal
    // cubes collapse into one entry.
    friend bool operator<(const TRowCube& a, const TRowCube& b)
    {
        return a.Dash != b.Dash ? a.Dash < b.Dash : a.Value < b.Value;
    }
    friend bool operator==(const TRowCube& a, const TRowCube& b) { return a.Dash == b.Dash && a.Value == b.Value; }
    // Example: Value=100, Dash=001 covers rows 100 and 101 and no others.
    bool Covers(std::uint32_t row) const { return (row & ~Dash) == Value; }
};

// N is the variable count and Cnf selects clause notation; Names are the table's variable names,
// in column order.
struct TTerms {
    int N = 0;
    bool Cnf = false;
    std::vector<std::string> Names;

    // The term of the cube: a conjunction of the rows it spans, or for a CNF
    // the clause that is 0 on them.
    TCube Term(const TRowCube& c) const
    {
        // Variable j reads row bit N−1−j, so the first variable is the most significant bit. In a
        // CNF a literal is positive where the row bit is 0, so the clause is 0 on the cube.
        // Example with N=3, Value=010, Dash=001: DNF gives ¬x0∧x1 and CNF gives x0∨¬x1, with x2
        // absent.
        TCube term;
        for (int j = 0; j < N; ++j) {
            const int b = N - 1 - j;
            if ((c.Dash >> b) & 1) continue;
            term.Mask |= 1u << j;
            if (((c.Value >> b) & 1) != Cnf) term.Positive |= 1u << j;
        }
        return term;
    }
    TMath Math(const TRowCube& c) const { return Cnf ? ClauseMath(Term(c), Names) : ConjunctionMath(Term(c), Names); }
    // The cube as the gluing table writes it, 0, 1 and - per variable.
    TRich Code(const TRowCube& c) const
    {
        std::string code;
        // Most significant bit first, so the code reads in variable order, e.g. Value=010,
        // Dash=001 gives "01-".
        for (int b = N - 1; b >= 0; --b) code += (c.Dash >> b) & 1 ? '-' : (c.Value >> b) & 1 ? '1' : '0';
        return TRich().Code(code);
    }
    TMath Form(const std::vector<TCube>& terms) const { return Cnf ? CnfMath(terms, Names) : DnfMath(terms, Names); }
    // Same as Math, but for a TCube that is already a term, such as the core's own terms in the
    // Karnaugh legend.
    TMath TermMath(const TCube& t) const { return Cnf ? ClauseMath(t, Names) : ConjunctionMath(t, Names); }
};

using TPrimeSet = std::bitset<256>;

// Petrick's method: the product over the rows of the sums of the primes that
// cover them, multiplied out with absorption (X ∨ XY = X). False when the
// expansion would pass limit products.
bool Petrick(const std::vector<std::vector<int>>& sums, std::size_t limit, std::vector<TPrimeSet>& products)
{
    // Starts from one empty product, the neutral factor. Each prime index selects one bit, so
    // every index must be below 256; the caller checks this before building the matrix.
    products.assign(1, TPrimeSet());
    for (const std::vector<int>& sum : sums) {
        TPrimeSet any;
        for (int p : sum) any.set(p);
        std::vector<TPrimeSet> next;
        for (const TPrimeSet& product : products) {
            // A product that already holds a prime of this sum satisfies it and passes unchanged:
            // X(X∨Y)=X. Only the other products are multiplied out. Example: sums {0,1},{1,2} give
            // {0},{1}, then {0,1},{0,2},{1}, and absorption leaves {1},{0,2}.
            if ((product & any).any()) {
                next.push_back(product);
                continue;
            }
            for (int p : sum) next.push_back(TPrimeSet(product).set(p));
        }
        // Absorption: drop every product that holds another.
        std::sort(next.begin(), next.end(), [](const TPrimeSet& a, const TPrimeSet& b) { return a.count() < b.count(); });
        // Sorting by size lets each candidate be tested only against smaller or equal products
        // already kept. An exact duplicate also counts as absorbed and is dropped.
        products.clear();
        for (const TPrimeSet& candidate : next) {
            bool absorbed = false;
            for (const TPrimeSet& kept : products)
                if ((kept & ~candidate).none()) {
                    absorbed = true;
                    break;
                }
            if (!absorbed) products.push_back(candidate);
            // Stops as soon as the kept products exceed limit, leaving products only partly built;
            // the caller then ignores them.
            if (products.size() > limit) return false;
        }
    }
    return true;
}

}  // namespace

TSolution MinimiseSteps(const TTruthTable& table, const std::string& input, bool cnf, const TSearchControl& control,
                        const std::vector<std::uint64_t>* dontCare)
{
    const int n = table.VariableCount();
    TTerms terms{n, cnf, table.VariableNames()};
    // Label passed with every CheckAgainstCore call.
    const char* name = cnf ? "минимальная КНФ" : "минимальная ДНФ";
    const TRussianNoun& prime = cnf ? RussianNouns::PrimeImplicate : RussianNouns::PrimeImplicant;
    TSolution solution;
    solution.Title = cnf ? "Минимальная КНФ методом Квайна–Мак-Класки" : "Минимальная ДНФ методом Квайна–Мак-Класки";
    solution.Subject = Subject(table, input);

    // The function whose DNF is sought: f, or ¬f for the КНФ.
    // With don't-cares, words are the defined rows to cover and upper adds the undefined ones.
    std::vector<std::uint64_t> words = table.ResultWords();
    std::vector<std::uint64_t> none(words.size(), 0);
    const std::vector<std::uint64_t>& undefined = dontCare ? *dontCare : none;
    bool anyUndefined = false;
    for (std::uint64_t w : undefined) anyUndefined |= w != 0;
    // Mask of the rows that exist in one word: n=3 gives 2^3=8 rows, so 0xFF. From n=6 a whole
    // word is used. It keeps the CNF complement from setting bits past the last row.
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    // For a CNF the rows to cover are the zeros of f. Undefined rows are removed from words in
    // both cases, so words holds only rows that must be covered.
    for (std::size_t w = 0; w < words.size(); ++w) words[w] = (cnf ? ~words[w] & used : words[w]) & ~undefined[w];
    std::vector<std::uint64_t> upper = words;
    for (std::size_t w = 0; w < words.size(); ++w) upper[w] |= undefined[w];
    // The table borrowed for the calls below, not owned.
    const TPartialFunction function{std::shared_ptr<const TTruthTable>(std::shared_ptr<const TTruthTable>(), &table),
                                    undefined};
    const TFormKind formKind = cnf ? TFormKind::Cnf : TFormKind::Dnf;
    // Computed before any step, so the answer is there even when the steps are skipped for too
    // many variables.
    const TMinimalForm core = MinimalForm(formKind, function, control);
    TMath answer = FunctionName();
    answer.Sym(TMathSymbol::Equals).Append(terms.Form(core.Terms));
    solution.Answer.Math(answer);
    // An unproven result is still shown, with its literal count and the lower bound the core
    // reached.
    if (!core.Proven)
        solution.Answer.Text(" (минимальность не доказана за отведённое время: " +
                             CountOf(core.Literals, RussianNouns::Literal) + ", нижняя граница " +
                             std::to_string(core.LowerBound) + ")");
    // Every later step reads only words[0], upper[0] and undefined[0], i.e. rows 0…2^n−1 of the
    // first word.
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        return solution;
    }

    const char* rowsWord = cnf ? "нулей" : "единиц";
    std::vector<std::uint32_t> rows;
    // rows become the columns of the implicant matrix: defined ones for a DNF, defined zeros for a
    // CNF.
    for (std::uint32_t r = 0; r < (1u << n); ++r)
        if ((words[0] >> r) & 1) rows.push_back(r);
    // With nothing to cover, the form is a constant, and the core's form must then have no terms.
    if (rows.empty()) {
        solution.Step(cnf ? "Нулей нет" : "Единиц нет")
            .Paragraph(TRich(anyUndefined ? (cnf ? "На каждом определённом наборе функция равна 1: её КНФ — константа 1."
                                                 : "На каждом определённом наборе функция равна 0: её ДНФ — константа 0.")
                             : cnf ? "Функция тождественно истинна: её КНФ — константа 1."
                                   : "Функция тождественно ложна: её ДНФ — константа 0."));
        CheckAgainstCore(core.Terms.empty(), name, "форма константы");
        return solution;
    }

    // Quine–McCluskey: glue cubes of neighbouring groups that differ in one digit.
    TSolutionStep& start = solution.Step(cnf ? "Наборы, на которых f = 0, по группам" : "Наборы, на которых f = 1, по группам");
    // The gluing law written out: xK ∨ x̄K = K, or for a CNF (x∨K)(x̄∨K) = K.
    TMath rule;
    if (cnf)
        rule.Sym(TMathSymbol::Open).RuleLetter("x").Sym(TMathSymbol::Or).RuleLetter("K").Sym(TMathSymbol::Close).Sym(TMathSymbol::And)
            .Sym(TMathSymbol::Open).RuleLetter("x", true).Sym(TMathSymbol::Or).RuleLetter("K").Sym(TMathSymbol::Close);
    else
        rule.RuleLetter("x").Sym(TMathSymbol::And).RuleLetter("K").Sym(TMathSymbol::Or).RuleLetter("x", true).Sym(TMathSymbol::And).RuleLetter("K");
    rule.Sym(TMathSymbol::Equals).RuleLetter("K");
    start.Paragraph(TRich(std::string("Выписываем наборы ") + rowsWord + " функции и разбиваем их на группы по числу "
                          "единиц в наборе. Склеиваются только члены соседних групп, отличающиеся в одном разряде: ")
                        .Math(rule).Text("."));
    // Reads only the first word of the don't-care mask, like the other steps.
    const auto isUndefined = [&](std::uint32_t r) { return ((undefined[0] >> r) & 1) != 0; };
    if (anyUndefined) {
        TRich note("Безразличные наборы (значение «–»): ");
        bool first = true;
        for (std::uint32_t r = 0; r < (1u << n); ++r)
            if (isUndefined(r)) {
                if (!first) note.Text(", ");
                note.Math(TMath().Num(RowText(r, n)));
                first = false;
            }
        start.Paragraph(note.Text(std::string(". Они склеиваются наравне с наборами ") + rowsWord +
                                  " (так контуры становятся больше), но покрывать их не нужно: в импликантную матрицу "
                                  "они не входят."));
    }
    // The first stage holds every row of upper, don't-cares included, so they glue with the rest
    // but never become matrix columns.
    std::vector<TRowCube> stage;
    for (std::uint32_t r = 0; r < (1u << n); ++r)
        if ((upper[0] >> r) & 1) stage.push_back({r, 0});
    std::vector<TRowCube> primes;
    // Each level sorts by group (number of ones in Value), then glues every pair with the same
    // dashes whose Values differ in one bit. Example: 010 and 011 give Value 010, Dash 001. The
    // loop ends after a level whose cubes glue with nothing.
    for (int level = 0; !stage.empty(); ++level) {
        std::sort(stage.begin(), stage.end(), [](const TRowCube& a, const TRowCube& b) {
            const int ga = __builtin_popcount(a.Value), gb = __builtin_popcount(b.Value);
            return ga != gb ? ga < gb : a < b;
        });
        std::vector<bool> glued(stage.size());
        // Keyed by the result, so a cube reached from several pairs enters the next stage once,
        // with all its pairs listed.
        std::map<TRowCube, std::vector<std::pair<int, int>>> made;
        for (std::size_t a = 0; a < stage.size(); ++a)
            for (std::size_t b = a + 1; b < stage.size(); ++b) {
                if (stage[a].Dash != stage[b].Dash) continue;
                const std::uint32_t differ = stage[a].Value ^ stage[b].Value;
                if (__builtin_popcount(differ) != 1) continue;
                glued[a] = glued[b] = true;
                made[{stage[a].Value & ~differ, stage[a].Dash | differ}].push_back({int(a), int(b)});
            }
        TSolutionTable grid;
        grid.Header = {"группа", "набор", cnf ? "дизъюнкция" : "конъюнкция", "склеивается"};
        // At level 0 only, an "f" column goes in third place, showing "–" for a don't-care row and
        // otherwise the value being covered.
        if (anyUndefined && level == 0) grid.Header.insert(grid.Header.begin() + 2, "f");
        for (std::size_t k = 0; k < stage.size(); ++k) {
            std::vector<TRich> line{std::to_string(__builtin_popcount(stage[k].Value)), terms.Code(stage[k]),
                                    terms.Math(stage[k]), glued[k] ? "да" : "нет — " + std::string(NounForm(1, prime))};
            if (anyUndefined && level == 0)
                line.insert(line.begin() + 2, TRich(isUndefined(stage[k].Value) ? "–" : cnf ? "0" : "1"));
            grid.Rows.push_back(std::move(line));
        }
        TSolutionStep& step = solution.Step(level == 0 ? "Таблица склеивания: исходные члены"
                                                       : "Таблица склеивания: члены с " +
                                                             CountOf(level, RussianNouns::Dash, TRussianCase::Instrumental));
        step.Grid(std::move(grid));
        if (!made.empty()) {
            TSolutionTable pairs;
            pairs.Header = {"склеиваемая пара", "результат", "поглощает"};
            for (const auto& entry : made)
                for (const auto& pair : entry.second) {
                    const TRowCube& x = stage[pair.first];
                    const TRowCube& y = stage[pair.second];
                    pairs.Rows.push_back({TRich(terms.Code(x)).Text(" и ").Append(terms.Code(y)), terms.Code(entry.first),
                                          TRich(terms.Math(x)).Text(" и ").Math(terms.Math(y))});
                }
            step.Paragraph(TRich("Склеенные пары; каждый результат поглощает оба члена, из которых получен:"));
            step.Grid(std::move(pairs));
        }
        // Unglued cubes are kept as primes; the distinct glued results form the next stage.
        std::vector<TRowCube> next;
        for (std::size_t k = 0; k < stage.size(); ++k)
            if (!glued[k]) primes.push_back(stage[k]);
        for (const auto& entry : made) next.push_back(entry.first);
        stage = std::move(next);
    }

    // The primes in the core's written order, checked against the core's own.
    std::vector<TCube> primeTerms;
    for (const TRowCube& p : primes) primeTerms.push_back(terms.Term(p));
    // Sorts the primes by CubeLess on their terms, so they appear in the core's written order.
    std::vector<std::size_t> order(primes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return CubeLess(primeTerms[a], primeTerms[b]); });
    {
        std::vector<TRowCube> sorted;
        std::vector<TCube> sortedTerms;
        for (std::size_t k : order) {
            sorted.push_back(primes[k]);
            sortedTerms.push_back(primeTerms[k]);
        }
        primes = std::move(sorted);
        primeTerms = std::move(sortedTerms);
    }
    std::vector<TCube> corePrimes;
    // The core's primes of upper, i.e. with don't-cares counted as covered. For a CNF the local
    // terms have clause polarity, so they are flipped back to DNF cubes of ¬f before sorting and
    // comparing.
    CollectPrimes(upper, n, 1u << 20, corePrimes, &control);
    std::vector<TCube> mineAsDnf = primeTerms;
    if (cnf)
        for (TCube& t : mineAsDnf) t.Positive = t.Mask & ~t.Positive;
    SortCubes(mineAsDnf);
    CheckAgainstCore(mineAsDnf == corePrimes, name, "простые импликанты");
    // A prime on don't-cares alone covers nothing that must be covered.
    std::vector<TCube> idle;
    {
        // Primes that cover no row of rows lie on don't-cares only. They are set aside as idle and
        // left out of the matrix.
        std::vector<TRowCube> useful;
        std::vector<TCube> usefulTerms;
        for (std::size_t k = 0; k < primes.size(); ++k) {
            bool any = false;
            for (std::uint32_t r : rows) any = any || primes[k].Covers(r);
            if (any) {
                useful.push_back(primes[k]);
                usefulTerms.push_back(primeTerms[k]);
            } else {
                idle.push_back(primeTerms[k]);
            }
        }
        primes = std::move(useful);
        primeTerms = std::move(usefulTerms);
    }
    // TPrimeSet has 256 bits, one per prime index, for Petrick's method.
    if (primes.size() > TPrimeSet().size()) throw ESolutionMismatch("too many primes for the matrix");

    TSolutionStep& primeStep = solution.Step(cnf ? "Простые имплиценты" : "Простые импликанты");
    // Qualifies the prime list only when idle primes were dropped from it.
    const std::string covering = idle.empty() ? "" : ", покрывающие наборы " + std::string(rowsWord);
    primeStep.Paragraph(TRich(primes.size() == 1
                                  ? "Не склеился ни с чем один член — единственная " + std::string(NounForm(1, prime)) +
                                        (idle.empty() ? "" : ", покрывающая наборы " + std::string(rowsWord)) +
                                        "; она и есть сокращённая " + (cnf ? "КНФ" : "ДНФ") + ":"
                                  : "Члены, которые ни с чем не склеились, — " + std::string(prime.Few) +
                                        covering + ": их " + std::to_string(primes.size()) + ". Их " +
                                        (cnf ? "конъюнкция" : "дизъюнкция") + " — сокращённая " + (cnf ? "КНФ" : "ДНФ") + ":"));
    primeStep.Display(TRich(terms.Form(primeTerms)));
    if (!idle.empty())
        primeStep.Paragraph(TRich(std::string("Простые ") + (cnf ? "имплиценты" : "импликанты") +
                                  ", покрывающие только безразличные наборы (в форму не входят): ")
                                .Math(terms.Form(idle)).Text("."));

    // The implicant matrix: a row per prime, a column per набор.
    TSolutionTable matrix;
    matrix.Header.push_back(cnf ? "имплицента" : "импликанта");
    for (std::uint32_t r : rows) matrix.Header.push_back(RowText(r, n));
    // coveredBy[c] lists the indices of the primes that cover column c.
    std::vector<std::vector<int>> coveredBy(rows.size());
    for (std::size_t p = 0; p < primes.size(); ++p) {
        std::vector<TRich> line{TRich(terms.Math(primes[p]))};
        for (std::size_t c = 0; c < rows.size(); ++c) {
            const bool covers = primes[p].Covers(rows[c]);
            if (covers) coveredBy[c].push_back(int(p));
            line.emplace_back(covers ? "×" : "");
        }
        matrix.Rows.push_back(std::move(line));
    }
    TSolutionStep& matrixStep = solution.Step(cnf ? "Имплицентная матрица" : "Импликантная матрица");
    matrixStep.Paragraph(TRich("Строка — простая " + std::string(cnf ? "имплицента" : "импликанта") + ", столбец — набор " +
                               rowsWord + "; «×» — член покрывает набор."));
    matrixStep.Grid(std::move(matrix));

    // The core: the primes that alone cover some column.
    std::vector<bool> essential(primes.size());
    TSolutionStep& coreStep = solution.Step("Ядро");
    // A column with a single covering prime makes that prime essential. The !essential test prints
    // the reason once per prime, even when it alone covers several columns.
    for (std::size_t c = 0; c < rows.size(); ++c)
        if (coveredBy[c].size() == 1 && !essential[coveredBy[c][0]]) {
            essential[coveredBy[c][0]] = true;
            coreStep.Paragraph(TRich("Набор ").Math(TMath().Num(RowText(rows[c], n))).Text(" покрывается только членом ")
                                   .Math(terms.Math(primes[coveredBy[c][0]])).Text(": этот член входит в ядро."));
        }
    std::vector<TCube> coreTerms;
    for (std::size_t p = 0; p < primes.size(); ++p)
        if (essential[p]) coreTerms.push_back(primeTerms[p]);
    if (coreTerms.empty()) coreStep.Paragraph(TRich("Ни один набор не покрыт единственным членом: ядро пусто."));
    else coreStep.Paragraph(TRich("Ядро: ").Math(terms.Form(coreTerms)).Text("."));

    // Columns that no essential prime covers form the cyclic remainder.
    std::vector<std::size_t> remainder;
    for (std::size_t c = 0; c < rows.size(); ++c) {
        bool byCore = false;
        for (int p : coveredBy[c]) byCore = byCore || essential[p];
        if (!byCore) remainder.push_back(c);
    }
    int mineLiterals = 0;
    for (const TCube& t : coreTerms) mineLiterals += t.LiteralCount();
    int mineTerms = static_cast<int>(coreTerms.size());
    bool mineExact = true;
    // 1 when the remainder is empty, since the core alone is then the one irredundant form. Later
    // it holds the number of Petrick products. Left at 0 it turns off the count check against
    // ListForms.
    std::uint64_t petrickCovers = remainder.empty() ? 1 : 0;  // 0: Petrick's method was not used

    TSolutionStep& rest = solution.Step("Циклический остаток");
    if (remainder.empty()) {
        rest.Paragraph(TRich("Ядро покрывает все наборы: остатка нет, тупиковая форма одна, она же минимальная."));
    } else {
        TSolutionTable left;
        left.Header.push_back(cnf ? "имплицента" : "импликанта");
        for (std::size_t c : remainder) left.Header.push_back(RowText(rows[c], n));
        std::vector<int> candidates;
        // Candidates are the non-essential primes that cover some remainder column. These are
        // exactly the primes that occur in the Petrick sums.
        for (std::size_t p = 0; p < primes.size(); ++p) {
            if (essential[p]) continue;
            bool any = false;
            for (std::size_t c : remainder) any = any || primes[p].Covers(rows[c]);
            if (!any) continue;
            candidates.push_back(int(p));
            std::vector<TRich> line{TRich(terms.Math(primes[p]))};
            for (std::size_t c : remainder) line.emplace_back(primes[p].Covers(rows[c]) ? "×" : "");
            left.Rows.push_back(std::move(line));
        }
        rest.Paragraph(TRich("Наборы, не покрытые ядром: " + std::to_string(remainder.size()) + "; члены, покрывающие их:"));
        rest.Grid(std::move(left));

        std::vector<TPrimeSet> products;
        std::vector<std::vector<int>> sums;
        for (std::size_t c : remainder) sums.push_back(coveredBy[c]);
        // The Petrick expansion is tried only within kPetrickRows remainder rows and 20000
        // products. Otherwise mineExact is cleared and no literal count is compared.
        if (remainder.size() <= kPetrickRows && Petrick(sums, 20000, products)) {
            TSolutionStep& petrick = solution.Step("Метод Петрика");
            // Numbers primes by their index in the whole prime list plus one, not by their place
            // among the candidates.
            auto letter = [&](int p) { return TMath().Idx("p", std::to_string(p + 1)); };
            TRich names("Обозначим члены: ");
            for (std::size_t k = 0; k < candidates.size(); ++k) {
                if (k) names.Text(", ");
                names.Math(TMath(letter(candidates[k])).Sym(TMathSymbol::Equals).Append(terms.Math(primes[candidates[k]])));
            }
            petrick.Paragraph(names.Text("."));
            TMath product;
            for (const auto& sum : sums) {
                product.Sym(TMathSymbol::Open);
                for (std::size_t k = 0; k < sum.size(); ++k) {
                    if (k) product.Sym(TMathSymbol::Or);
                    product.Append(letter(sum[k]));
                }
                product.Sym(TMathSymbol::Close);
            }
            petrick.Paragraph(TRich("Каждый набор остатка должен быть покрыт хотя бы одним членом:"));
            petrick.Display(TRich(product));
            petrick.Paragraph(TRich("Раскрываем скобки, поглощая (X ∨ XY = X); каждое произведение — тупиковое покрытие остатка:"));
            TSolutionTable options;
            options.Header = {"произведение", "члены", "литералов", "минимальное"};
            // Each product's cost is (literals, terms). min_element compares pairs
            // lexicographically, so the fewest literals win, then the fewest terms: (5,2) beats
            // (5,3) and (6,1).
            std::vector<std::pair<int, int>> cost;
            for (const TPrimeSet& set : products) {
                int literals = 0, count = 0;
                for (std::size_t p = 0; p < primes.size(); ++p)
                    if (set.test(p)) {
                        literals += primeTerms[p].LiteralCount();
                        ++count;
                    }
                cost.push_back({literals, count});
            }
            const std::pair<int, int> best = *std::min_element(cost.begin(), cost.end());
            for (std::size_t k = 0; k < products.size(); ++k) {
                TMath names, chosen;
                std::vector<TCube> set;
                for (std::size_t p = 0; p < primes.size(); ++p)
                    if (products[k].test(p)) {
                        names.Append(letter(int(p)));
                        set.push_back(primeTerms[p]);
                    }
                options.Rows.push_back({TRich(names), TRich(terms.Form(set)), std::to_string(cost[k].first),
                                        cost[k] == best ? "да" : ""});
            }
            petrick.Grid(std::move(options));
            // The minimum is the core's cost plus the best product's cost, since the products hold
            // only non-essential primes.
            mineLiterals += best.first;
            mineTerms += best.second;
            petrickCovers = products.size();
        } else {
            mineExact = false;
            solution.Step("Покрытие остатка").Paragraph(
                TRich("В остатке " + CountOf(remainder.size(), RussianNouns::Row) + " (больше " + std::to_string(kPetrickRows) +
                      " или слишком много произведений для метода Петрика): покрытие найдено точным перебором ядра программы."));
        }
    }

    // The core's form: the core (ядро) and primes only, covering every набор.
    std::vector<TCube> coreAsMine = core.Terms;
    // Each essential term must be in the core's answer, and each term of that answer must be one
    // of the useful primes found here.
    for (const TCube& t : coreTerms)
        CheckAgainstCore(std::find(coreAsMine.begin(), coreAsMine.end(), t) != coreAsMine.end(), name, "ядро");
    for (const TCube& t : coreAsMine)
        CheckAgainstCore(std::find(primeTerms.begin(), primeTerms.end(), t) != primeTerms.end(), name, "член не прост");
    // Counts are compared only when both sides are exact: Petrick was used or not needed, and the
    // core proved its result.
    if (mineExact && core.Proven)
        CheckAgainstCore(mineLiterals == core.Literals && mineTerms == static_cast<int>(core.Terms.size()), name,
                         CountOf(mineLiterals, RussianNouns::Literal) + " вместо " + std::to_string(core.Literals));

    // Every тупиковая and every минимальная form, from the one enumerator of the minimisation core.
    const char* form = cnf ? "КНФ" : "ДНФ";
    for (const TCoverKind kind : {TCoverKind::Irredundant, TCoverKind::Minimal}) {
        const TCoverList list = ListForms(formKind, function, kind, kListedForms, control);
        const bool irredundant = kind == TCoverKind::Irredundant;
        // The irredundant count must equal the number of Petrick covers, but only when both are
        // known: Petrick ran (or was not needed) and the list is complete.
        if (irredundant && petrickCovers && list.Complete)
            CheckAgainstCore(list.Count == petrickCovers, name,
                             "тупиковых форм " + std::to_string(list.Count) + ", а по методу Петрика " +
                                 std::to_string(petrickCovers));
        TSolutionStep& all = solution.Step(std::string(irredundant ? "Все тупиковые " : "Все минимальные ") + form);
        // An incomplete list with no forms gets a note in place of a table.
        if (!list.Complete && list.Forms.empty()) {
            all.Paragraph(TRich("Перечислить формы за отведённое время не удалось."));
            continue;
        }
        // An incomplete list reports its count as a lower bound.
        all.Paragraph(TRich(std::string(irredundant ? "Тупиковых " : "Минимальных ") + form + (list.Complete ? ": " : ": не менее ") +
                            std::to_string(list.Count) + "."));
        TSolutionTable forms;
        forms.Header = {"№", cnf ? "КНФ" : "ДНФ", "литералов", "членов"};
        for (std::size_t k = 0; k < list.Forms.size(); ++k) {
            int literals = 0;
            for (const TCube& t : list.Forms[k]) literals += t.LiteralCount();
            forms.Rows.push_back({std::to_string(k + 1), TRich(terms.Form(list.Forms[k])), std::to_string(literals),
                                  std::to_string(list.Forms[k].size())});
        }
        all.Grid(std::move(forms));
        // Forms counted but not listed, beyond the kListedForms cap.
        if (list.Count > list.Forms.size())
            all.Paragraph(TRich("… и ещё " + std::to_string(list.Count - list.Forms.size()) + "."));
    }

    TSolutionStep& result = solution.Step(cnf ? "Минимальная КНФ" : "Минимальная ДНФ");
    result.Paragraph(TRich("Ядро и выбранное покрытие остатка (" +
                           CountOf(static_cast<std::uint64_t>(core.Literals), RussianNouns::Literal) + ", " +
                           CountOf(core.Terms.size(), cnf ? RussianNouns::Disjunction : RussianNouns::Conjunction) + "):"));
    result.Display(TRich(answer));

    // The Karnaugh map, laid out as every picture of it: the chosen groups numbered in the cells they cover.
    const TKarnaughLayout layout(n);
    const int blockVars = layout.BlockVariables(), rowVars = layout.RowVariables();
    TSolutionStep& map = solution.Step("Карта Карно");
    // Masks over row-index bits: blocks take the lowest blockVars bits, rows the next rowVars bits
    // and columns the rest up to n. Example: n=5, blockVars=1, rowVars=2 gives 00001, 00110,
    // 11000.
    const std::uint32_t blockMask = (1u << blockVars) - 1, rowMask = ((1u << (blockVars + rowVars)) - 1) & ~blockMask,
                        colMask = ((1u << n) - 1) & ~(blockMask | rowMask);
    const TRich rowNames = NamesText(rowMask, table), colNames = NamesText(colMask, table);
    TRich about = blockVars ? TRich("Карта из " + std::to_string(layout.BlockCount()) + " квадратов 4 × 4, по одному на каждое значение " +
                                        std::string(blockVars == 1 ? "" : "пары "))
                                  .Append(NamesText(blockMask, table))
                                  .Text(", в квадрате строки — ")
                            : TRich("Строки — ");
    map.Paragraph(about.Append(rowVars ? rowNames : TRich("одна строка")).Text(", столбцы — ").Append(colNames).Text(
                        std::string(", в коде Грея; в клетке — значение функции и номера ") + (cnf ? "контуров нулей" : "контуров единиц") +
                        ", которые её накрывают" + (anyUndefined ? "; «–» — безразличный набор" : "") + "."));
    std::vector<TRowCube> chosen;
    // Inverse of TTerms::Term. An unmasked variable becomes a dash. For a CNF the polarity flips
    // back, so Value holds the row bits on which the clause is 0. Only masked bits are set, which
    // keeps the Covers invariant.
    for (const TCube& t : core.Terms) {
        TRowCube c;
        for (int j = 0; j < n; ++j) {
            const int b = n - 1 - j;
            if (!((t.Mask >> j) & 1)) c.Dash |= 1u << b;
            else if ((((t.Positive >> j) & 1) != 0) != cnf) c.Value |= 1u << b;
        }
        chosen.push_back(c);
    }
    const std::vector<bool> f = Values(table);
    for (int b = 0; b < layout.BlockCount(); ++b) {
        if (blockVars) map.Paragraph(TRich(NamesText(blockMask, table)).Text(" = " + layout.BlockCode(b) + ":"));
        TSolutionTable karnaugh;
        karnaugh.Header.push_back(TRich(rowNames).Text(" \\ ").Append(colNames));
        for (int c = 0; c < layout.Columns(); ++c) karnaugh.Header.push_back(layout.ColumnCode(c));
        for (int r = 0; r < layout.Rows(); ++r) {
            std::vector<TRich> line{layout.RowCode(r)};
            for (int c = 0; c < layout.Columns(); ++c) {
                const std::uint32_t row = static_cast<std::uint32_t>(layout.TableRow(b, r, c));
                // Cells show f itself even for a CNF. Group numbers appear only on rows of upper,
                // so a CNF's contours sit on zero and don't-care cells. Numbers follow core.Terms
                // order, as in the legend.
                std::string cell = isUndefined(row) ? "–" : f[row] ? "1" : "0";
                std::string groups;
                for (std::size_t g = 0; g < chosen.size(); ++g)
                    if (chosen[g].Covers(row) && ((upper[0] >> row) & 1)) groups += (groups.empty() ? "" : ",") + std::to_string(g + 1);
                if (!groups.empty()) cell += " (" + groups + ")";
                line.emplace_back(cell);
            }
            karnaugh.Rows.push_back(std::move(line));
        }
        map.Grid(std::move(karnaugh));
    }
    TSolutionTable legend;
    legend.Header = {"контур", "клеток", cnf ? "дизъюнкция" : "конъюнкция"};
    for (std::size_t g = 0; g < chosen.size(); ++g)
        legend.Rows.push_back({std::to_string(g + 1), std::to_string(1u << __builtin_popcount(chosen[g].Dash)),
                               TRich(terms.TermMath(core.Terms[g]))});
    map.Grid(std::move(legend));
    return solution;
}
