/*
 * Builds the «Свойства» page as one rich-text document for the analysed function. ShowFunction
 * joins small HTML builders in a fixed order: the system summary when there is one, then the
 * status and true-row count, essential and fictitious variables, the value vector for small
 * tables, Post's table with a witness for each class the function is outside, the Zhegalkin
 * polynomial's degree, and the dual. A function without a truth table gets only the system summary
 * and an explanation. Every builder only reads the precomputed TFunctionProperties and the table.
 */
#include "analysis/tabs/PropertiesTab.h"

#include "analysis/BitPatterns.h"
#include "analysis/DualFormula.h"
#include "analysis/tabs/forms/FormPreview.h"
#include "analysis/PerfectForms.h"
#include "table/ByteSink.h"
#include "text/TextbookText.h"
#include "table/TruthTable.h"
#include "analysis/ValueVector.h"

#include "widgets/OverlineBrowser.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include <optional>

namespace {

// Vectors are shown up to this many variables (1024 digits).
constexpr int kVectorVariables = 10;
// Terms of the dual's СДНФ shown for a vector: the page is rich text.
constexpr std::size_t kDualTerms = 50;

const QString Minus = QStringLiteral("\u2212");
const QString ClassNames[kPostClassCount] = {
    QStringLiteral("T\u2080"), QStringLiteral("T\u2081"), QStringLiteral("S"), QStringLiteral("M"),
    QStringLiteral("L")};

// The digits are written raw into a byte sink over a std::string, then converted and grouped for
// display. Both callers reach it only for at most kVectorVariables variables.
QString VectorOf(const TTruthTable& table)
{
    std::string digits;
    TStringSink sink(digits);
    WriteValueVector(table, sink);
    return GroupedVector(FromUtf8(digits));
}

QString F(std::uint64_t row, int n) { return QStringLiteral("f") + RowTuple(row, n); }

// Gives the evidence that f is outside class c, from the rows and monomial that
// TFunctionProperties found. It is called only for classes whose In flag is false. For S, a row
// and its complement last & ~row have the same value: with n = 3 and SelfDualRow = 1 (001), the
// partner is 7 & ~1 = 6 (110).
QString Witness(const TTruthTable& table, const TFunctionProperties& p, int c)
{
    const int n = table.VariableCount();
    const std::uint64_t last = (std::uint64_t{1} << n) - 1;
    const TPostMembership& post = p.Post;
    switch (c) {
    case pcT0: return F(0, n) + QStringLiteral(" = 1");
    case pcT1: return F(last, n) + QStringLiteral(" = 0");
    case pcS: {
        const std::uint64_t row = post.SelfDualRow;
        return QStringLiteral("%1 = %2 = %3").arg(F(row, n), F(last & ~row, n)).arg(int(ValueAt(table, row)));
    }
    // Monotonicity fails on two comparable rows where the lower one gives 1 and the higher one
    // gives 0.
    case pcM:
        return QStringLiteral("%1 \u227C %2, но %3 = 1 > %4 = 0")
            .arg(RowTuple(post.MonotoneLow, n), RowTuple(post.MonotoneHigh, n), F(post.MonotoneLow, n),
                 F(post.MonotoneHigh, n));
    // Only L is left among the five classes. Bit j of NonlinearMonomial puts VariableNames()[j]
    // into the printed product.
    default: {
        std::string product;
        for (int j = 0; j < table.VariableCount(); ++j)
            if ((post.NonlinearMonomial >> j) & 1)
                product += table.VariableNames()[j];
        return QStringLiteral("в полиноме Жегалкина есть произведение %1").arg(FromUtf8(product));
    }
    }
}

// Builds a two-row table that marks each of the five classes + or minus. Below it comes a list
// with one witness item per class the function is outside.
QString PostTableHtml(const TTruthTable& table, const TFunctionProperties& p)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    for (const QString& name : ClassNames)
        html += QStringLiteral("<th>%1</th>").arg(name);
    html += QStringLiteral("</tr><tr>");
    for (int c = 0; c < kPostClassCount; ++c)
        html += QStringLiteral("<td align=\"center\">%1</td>").arg(p.Post.In[c] ? QStringLiteral("+") : Minus);
    html += QStringLiteral("</tr></table><ul>");
    for (int c = 0; c < kPostClassCount; ++c)
        if (!p.Post.In[c])
            html += QStringLiteral("<li>f \u2209 %1: %2</li>").arg(ClassNames[c], Witness(table, p, c));
    // The list is still empty only when no class was missed, so a single item then says that f
    // lies in all five.
    if (html.endsWith(QStringLiteral("<ul>")))
        html += QStringLiteral("<li>f лежит во всех пяти классах</li>");
    return html + QStringLiteral("</ul>");
}

QString StatusHtml(const TFunctionProperties& p, int n)
{
    const QString status = p.Status == TFunctionStatus::Tautology       ? QStringLiteral("тождественно истинна")
                           : p.Status == TFunctionStatus::Contradiction ? QStringLiteral("тождественно ложна")
                                                                        : QStringLiteral("выполнима");
    // The number of rows is given both as a power of two and as the plain number Rows.
    return QStringLiteral("<p>Функция <b>%1</b>. Наборов, на которых f = 1: %2 из %3 = %4.</p>")
        .arg(status, QString::number(p.TrueRows), PowerOfTwo(n), QString::number(p.Rows));
}

QString DegreeHtml(const TFunctionProperties& p)
{
    // A negative degree marks the zero polynomial, which has neither a degree nor monomials.
    if (p.AnfDegree < 0)
        return QStringLiteral("<p>Полином Жегалкина равен 0: степени у него нет.</p>");
    return QStringLiteral("<p>Степень полинома Жегалкина: <b>%1</b> (одночленов: %2).</p>")
        .arg(p.AnfDegree)
        .arg(p.AnfMonomials);
}

// Describes f* by the first case that applies: self-dual, a constant, a perfect DNF read off the
// dual's table, or a formula dualised from the source text.
QString DualHtml(const TAnalysedFunction& function)
{
    const TTruthTable& table = *function.Table;
    const int n = table.VariableCount();
    QString html = QStringLiteral("<p><b>Двойственная функция</b> f*(x) = \u00ACf(\u00ACx):</p><ul>");
    // Its table only where it is shown: a copy of 8 MiB at 26 variables.
    std::optional<TTruthTable> dual;
    // A vector has no formula to dualise, nor has a textbook formula one of the program's language.
    const bool byTable = function.IsVector || IsTextbookSyntax(function.Syntax);
    // The dual's table is built only when its vector is shown or when the DNF branch may need it.
    if (n <= kVectorVariables || byTable)
        dual.emplace(DualTable(table));
    if (n <= kVectorVariables)
        html += QStringLiteral("<li>вектор значений: %1</li>").arg(VectorOf(*dual));
    const TFunctionStatus status = function.Properties.Status;
    if (function.Properties.Post.In[pcS]) {
        html += QStringLiteral("<li>f* = f: функция самодвойственна</li>");
    } else if (status != TFunctionStatus::Satisfiable) {
        // A constant's dual is the other constant, whatever formula wrote it (A ∨ Ā gives AĀ).
        html += status == TFunctionStatus::Tautology ? QStringLiteral("<li>f* = 0: f тождественно истинна</li>")
                                                     : QStringLiteral("<li>f* = 1: f тождественно ложна</li>");
    } else if (byTable) {
        // The dual's perfect DNF.
        const TFormPreview preview = PreviewForm(
            TFormKind::Dnf, [&](TByteSink& sink) { WritePerfectForm(*dual, TFormKind::Dnf, TNotation::Unicode, sink); },
            kDualTerms, true);
        // Each true row of the dual is one term of its perfect DNF, so the hidden remainder is the
        // true count minus the previewed terms. For example, 80 true rows with 50 previewed adds
        // «… ещё 30».
        const std::uint64_t terms = dual->TrueCount();
        html += QStringLiteral("<li>её СДНФ: %1").arg(preview.Text);
        if (terms > preview.Terms)
            html += QStringLiteral(" \u2026 ещё %1").arg(terms - preview.Terms);
        html += QStringLiteral("</li>");
    } else {
        // Reached only for a satisfiable function that is not self-dual and was typed in the
        // program's own syntax, so its source text can be dualised directly.
        const QByteArray expression = function.Source.toUtf8();
        const std::string formula = DualFormula(std::string_view(expression.constData(), expression.size()), TNotation::Unicode);
        html += QStringLiteral("<li>формула: f* = %1</li>").arg(FormulaHtml(formula));
    }
    return html + QStringLiteral("</ul>");
}

}  // namespace

TPropertiesTab::TPropertiesTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    // The browser is read-only but selectable, and it takes the tab's focus.
    Text = new TOverlineBrowser(this);
    Text->setObjectName(QStringLiteral("PropertiesText"));
    Text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusProxy(Text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
}

// With several equations, the first arg fills %1 and leaves %2. With one equation, the text holds
// only %2, and QString::arg replaces the lowest-numbered placeholder left. So the following
// arg(system.Variables) fills %2 in both cases. Solutions arrives as UTF-8 text, not as a number.
QString SystemHtml(const TSystemSummary& system)
{
    QString html = system.Equations > 1
                       ? QStringLiteral("<p>Система уравнений. Уравнений: %1; переменных: %2.</p>").arg(system.Equations)
                       : QStringLiteral("<p>Переменных: %2.</p>");
    html = html.arg(system.Variables);
    html += QStringLiteral("<p>Число решений (наборов значений переменных, при которых верны все уравнения): "
                           "<b>%1</b>.</p>")
                .arg(FromUtf8(system.Solutions));
    return html;
}

void TPropertiesTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    // A function without a table must carry a System, which is dereferenced here.
    if (!function->Table) {
        // Past 26 variables: the count alone, and why.
        Text->setHtml(SystemHtml(*function->System) +
                      QStringLiteral("<p>Переменных больше 26, поэтому таблица истинности не строится: число решений "
                                     "подсчитано по двоичной диаграмме решений, без таблицы. Его подсчёт по шагам — на "
                                     "вкладке «Решение», тема «Система уравнений: число решений по шагам»; на других "
                                     "вкладках такая система не анализируется.</p>"));
        return;
    }
    const TTruthTable& table = *function->Table;
    const TFunctionProperties& p = function->Properties;
    const int n = table.VariableCount();
    // This is the mask of all n variables, and the fictitious variables are the bits outside
    // Essential. For example, n = 3 and Essential = 101 give 010, which is VariableNames()[1].
    const std::uint32_t all = (1u << n) - 1;
    // The variables' own names, the textbook notation's x₁ as well as A.
    auto names = [&](std::uint32_t mask) {
        QStringList list;
        for (int j = 0; j < n; ++j)
            if ((mask >> j) & 1)
                list << FromUtf8(table.VariableNames()[j]);
        // An empty mask prints «нет» instead of an empty list.
        return list.isEmpty() ? QStringLiteral("нет") : list.join(QStringLiteral(", "));
    };

    QString html = function->System ? SystemHtml(*function->System) : QString();
    html += StatusHtml(p, n);
    html += QStringLiteral("<p>Существенные переменные: %1.<br>Фиктивные переменные: %2.</p>")
                .arg(names(p.Essential), names(all & ~p.Essential));
    if (n <= kVectorVariables)
        html += QStringLiteral("<p>Вектор значений: %1</p>").arg(VectorOf(table));
    html += QStringLiteral("<p><b>Таблица Поста</b></p>") + PostTableHtml(table, p);
    html += DegreeHtml(p);
    html += DualHtml(*function);
    Text->setHtml(html);
}
