#include "solutions/ZhegalkinSteps.h"

#include <algorithm>
#include <map>
#include <vector>

#include "analysis/BitPatterns.h"
#include "analysis/Zhegalkin.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

namespace {

constexpr std::size_t kAnswerTerms = 1000;

// The variables of row r (digit 1) as a mask, variable j at bit j.
std::uint32_t RowMask(std::uint64_t row, int n) { return BitPatterns::RowToVariables(row, n); }

// The polynomial's order: the constant, then by degree, then alphabetically.
bool MonomialLess(std::uint32_t a, std::uint32_t b)
{
    const int da = __builtin_popcount(a), db = __builtin_popcount(b);
    if (da != db) return da < db;
    // Alphabetical: the first differing letter decides, the one with the lower letter first.
    const std::uint32_t differ = a ^ b;
    return (a & differ & -differ) != 0;
}

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> masks)
{
    std::sort(masks.begin(), masks.end(), MonomialLess);
    return masks;
}

TMath Coefficient(std::uint32_t mask, const std::vector<std::string>& names)
{
    if (!mask) return TMath().Idx("a", std::string("0"));
    std::vector<std::string> variables;
    for (std::size_t j = 0; j < names.size(); ++j)
        if ((mask >> j) & 1) variables.push_back(names[j]);
    return TMath().Idx("a", std::move(variables));
}

const char* MethodTitle(TZhegalkinMethod method)
{
    switch (method) {
    case TZhegalkinMethod::Triangle: return "Полином Жегалкина методом треугольника";
    case TZhegalkinMethod::Coefficients: return "Полином Жегалкина методом неопределённых коэффициентов";
    case TZhegalkinMethod::FromPdnf: return "Полином Жегалкина через СДНФ";
    }
    return "";
}

void Triangle(const TTruthTable& table, TSolution& solution, std::vector<bool>& coefficient)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    std::vector<bool> line = Values(table);
    TSolutionStep& top = solution.Step("Верхняя строка — вектор значений");
    top.Paragraph(TRich("Выписываем вектор значений функции в порядке наборов: (" + VectorText(table) + ")."));
    TSolutionStep& build = solution.Step("Строим треугольник");
    build.Paragraph(TRich("Каждое число следующей строки — сумма по модулю 2 двух чисел над ним. Первое число "
                          "строки с номером набора α — коэффициент монома из переменных, равных 1 в α."));
    TSolutionTable grid;
    grid.Header = {"набор", "строка треугольника", "коэффициент", "моном"};
    for (std::uint64_t r = 0; r < coefficient.size(); ++r) {
        coefficient[r] = line[0];
        TRich digits;
        digits.Strong(line[0] ? "1" : "0");
        std::string rest;
        for (std::size_t k = 1; k < line.size(); ++k) rest += line[k] ? '1' : '0';
        if (!rest.empty()) digits.Text(" " + rest);
        grid.Rows.push_back({RowText(r, n), digits, line[0] ? "1" : "0", MonomialMath(RowMask(r, n), names)});
        for (std::size_t k = 0; k + 1 < line.size(); ++k) line[k] = line[k] != line[k + 1];
        line.pop_back();
    }
    build.Grid(std::move(grid));
    solution.Step("Читаем левую сторону").Paragraph(
        TRich("Левая сторона треугольника (первые числа строк) — коэффициенты; в полином входят мономы с коэффициентом 1."));
}

void Coefficients(const TTruthTable& table, TSolution& solution, std::vector<bool>& coefficient)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    const std::vector<bool> f = Values(table);
    TSolutionStep& setup = solution.Step("Полином с неопределёнными коэффициентами");
    TMath general = FunctionName();
    general.Sym(TMathSymbol::Equals);
    for (std::uint64_t m = 0; m < f.size(); ++m) {
        const std::uint32_t mask = RowMask(m, n);
        if (m) general.Sym(TMathSymbol::Xor);
        general.Append(Coefficient(mask, names));
        if (mask) general.Sym(TMathSymbol::Dot).Append(MonomialMath(mask, names));
    }
    setup.Paragraph(TRich("Записываем полином со всеми мономами, у каждого свой коэффициент:"));
    setup.Display(general);
    TSolutionStep& solve = solution.Step("Система, решаемая строка за строкой");
    solve.Paragraph(TRich("На наборе α в полиноме остаются мономы из переменных, равных 1 в α. Наборы идут по "
                          "возрастанию, поэтому все коэффициенты, кроме последнего, уже известны."));
    TSolutionTable grid;
    grid.Header = {"набор", "уравнение", "коэффициент"};
    for (std::uint64_t a = 0; a < f.size(); ++a) {
        const std::uint32_t alpha = RowMask(a, n);
        TMath equation, sum;
        int known = 0;
        bool value = f[a];
        for (std::uint64_t m = 0; m < f.size(); ++m) {
            const std::uint32_t mask = RowMask(m, n);
            if ((mask & ~alpha) != 0) continue;
            if (!equation.Empty()) equation.Sym(TMathSymbol::Xor);
            equation.Append(Coefficient(mask, names));
            if (m != a) {
                if (known) sum.Sym(TMathSymbol::Xor);
                sum.Num(coefficient[m] ? "1" : "0");
                ++known;
                value = value != coefficient[m];
            }
        }
        coefficient[a] = value;
        equation.Sym(TMathSymbol::Equals).Num(f[a] ? "1" : "0");
        TMath result = Coefficient(alpha, names);
        result.Sym(TMathSymbol::Equals);
        if (known == 1) result.Num(f[a] ? "1" : "0").Sym(TMathSymbol::Xor).Append(sum).Sym(TMathSymbol::Equals);
        else if (known > 1)
            result.Num(f[a] ? "1" : "0").Sym(TMathSymbol::Xor).Sym(TMathSymbol::Open).Append(sum)
                .Sym(TMathSymbol::Close).Sym(TMathSymbol::Equals);
        result.Num(value ? "1" : "0");
        grid.Rows.push_back({RowText(a, n), equation, result});
    }
    solve.Grid(std::move(grid));
}

void FromPdnf(const TTruthTable& table, TSolution& solution, std::vector<bool>& coefficient)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    const std::vector<bool> f = Values(table);
    std::vector<std::uint64_t> rows;
    for (std::uint64_t r = 0; r < f.size(); ++r)
        if (f[r]) rows.push_back(r);

    TMath pdnf, xored, substituted;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k) {
            pdnf.Sym(TMathSymbol::Or);
            xored.Sym(TMathSymbol::Xor);
            substituted.Sym(TMathSymbol::Xor);
        }
        TCube term;
        term.Mask = (n == 32 ? ~0u : (1u << n) - 1);
        term.Positive = RowMask(rows[k], n);
        pdnf.Append(ConjunctionMath(term, names));
        xored.Append(ConjunctionMath(term, names));
        for (int j = 0; j < n; ++j) {
            if (j) substituted.Sym(TMathSymbol::And);
            if ((term.Positive >> j) & 1) substituted.Var(names[j]);
            else substituted.Sym(TMathSymbol::Open).Var(names[j]).Sym(TMathSymbol::Xor).Num("1").Sym(TMathSymbol::Close);
        }
    }
    if (rows.empty()) {
        solution.Step("СДНФ").Paragraph(TRich("Функция тождественно ложна: СДНФ нет, полином равен 0."));
        return;
    }
    solution.Step("СДНФ").Display(TRich(FunctionName()).Math(TMath().Sym(TMathSymbol::Equals)).Math(pdnf));
    TSolutionStep& swap = solution.Step("Заменяем ∨ на ⊕");
    swap.Paragraph(TRich("Конъюнкции СДНФ попарно не равны 1 одновременно (каждая истинна только на своём наборе), "
                         "поэтому дизъюнкцию можно заменить суммой по модулю 2:"));
    swap.Display(TRich(xored));
    TSolutionStep& bars = solution.Step("Заменяем отрицания");
    bars.Paragraph(TRich("Каждое отрицание переменной x записываем как x ⊕ 1:"));
    bars.Display(TRich(substituted));
    TSolutionStep& expand = solution.Step("Раскрываем скобки");
    expand.Paragraph(TRich("Конъюнкция с k отрицаниями даёт 2^k мономов: переменные без отрицания и любые из "
                           "переменных под отрицанием."));
    TSolutionTable grid;
    grid.Header = {"набор", "мономы"};
    std::map<std::uint32_t, int> occurrences;
    for (std::uint64_t r : rows) {
        const std::uint32_t positive = RowMask(r, n);
        const std::uint32_t negated = ((n == 32 ? ~0u : (1u << n) - 1)) & ~positive;
        std::vector<std::uint32_t> masks;
        // Every subset of the negated variables joins the positive ones.
        for (std::uint32_t s = negated;; s = (s - 1) & negated) {
            masks.push_back(positive | s);
            if (s == 0) break;
        }
        masks = Sorted(masks);
        for (std::uint32_t m : masks) ++occurrences[m];
        grid.Rows.push_back({RowText(r, n), PolynomialMath(masks, names)});
    }
    expand.Grid(std::move(grid));
    TSolutionStep& cancel = solution.Step("Сокращаем пары одинаковых мономов");
    cancel.Paragraph(TRich("Так как x ⊕ x = 0, моном, встретившийся чётное число раз, исчезает, нечётное — остаётся один раз."));
    TSolutionTable count;
    count.Header = {"моном", "сколько раз", "остаётся"};
    std::vector<std::uint32_t> all;
    for (const auto& entry : occurrences) all.push_back(entry.first);
    for (std::uint32_t m : Sorted(all)) {
        const int times = occurrences[m];
        count.Rows.push_back({MonomialMath(m, names), std::to_string(times), times % 2 ? "да" : "нет"});
        // The row whose 1s are m's variables.
        std::uint64_t row = 0;
        for (int j = 0; j < n; ++j)
            if ((m >> j) & 1) row |= std::uint64_t{1} << (n - 1 - j);
        coefficient[row] = times % 2;
    }
    cancel.Grid(std::move(count));
}

}  // namespace

TSolution ZhegalkinSteps(const TTruthTable& table, const std::string& input, TZhegalkinMethod method)
{
    const int n = table.VariableCount();
    const std::vector<std::string>& names = table.VariableNames();
    TSolution solution;
    solution.Title = MethodTitle(method);
    solution.Subject = Subject(table, input);
    const TZhegalkinPolynomial core(table);

    std::vector<std::uint32_t> masks;
    if (n > kStepVariables) {
        solution.Step("Ответ без шагов").Paragraph(TooManyVariables(n));
        core.ForEachMonomial([&](std::uint32_t mask) {
            if (masks.size() < kAnswerTerms) masks.push_back(mask);
        });
        solution.Answer.Math(TMath(FunctionName()).Sym(TMathSymbol::Equals).Append(PolynomialMath(masks, names)));
        if (core.MonomialCount() > masks.size())
            solution.Answer.Text(" … и ещё " + std::to_string(core.MonomialCount() - masks.size()));
        return solution;
    }

    std::vector<bool> coefficient(std::size_t{1} << n);
    switch (method) {
    case TZhegalkinMethod::Triangle: Triangle(table, solution, coefficient); break;
    case TZhegalkinMethod::Coefficients: Coefficients(table, solution, coefficient); break;
    case TZhegalkinMethod::FromPdnf: FromPdnf(table, solution, coefficient); break;
    }
    for (std::uint64_t r = 0; r < coefficient.size(); ++r) {
        const bool coreBit = (core.Coefficients()[r / 64] >> (r % 64)) & 1;
        CheckAgainstCore(coefficient[r] == coreBit, "полином Жегалкина",
                         "коэффициент монома набора " + RowText(r, n));
        if (coefficient[r]) masks.push_back(RowMask(r, n));
    }
    masks = Sorted(masks);
    TMath result = FunctionName();
    result.Sym(TMathSymbol::Equals).Append(PolynomialMath(masks, names));
    solution.Step("Полином").Display(TRich(result));
    solution.Answer.Math(result);
    return solution;
}
