/*
 * Runs the «Сравнение» page: a field holds a second function g, read as an expression or a vector
 * in the session's syntax. ShowComparison compares g with the shown function f over the variables
 * the two have in common by name and writes the verdict as HTML. Compare reads g when the user
 * asks, through ReadFunctionField. ShowFunction re-reads the kept text quietly with ReadFunction
 * whenever f changes, so the result shown is cleared or redone for each new f.
 */
#include "analysis/tabs/ComparisonTab.h"

#include "analysis/model/AnalysisSession.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/FunctionField.h"
#include "text/TextbookText.h"
#include "analysis/Equivalence.h"
#include "table/TruthTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>


namespace {

using TTablePtr = std::shared_ptr<const TTruthTable>;

QString YesNo(bool value) { return value ? QStringLiteral("да") : QStringLiteral("нет"); }

}  // namespace

TComparisonTab::TComparisonTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    auto* label = new QLabel(QStringLiteral("Вт&орая функция g (выражение или вектор значений):"), this);
    edSecond = new TFieldEdit(this);
    edSecond->setObjectName(QStringLiteral("edSecond"));
    label->setBuddy(edSecond);
    btnCompare = new QPushButton(QStringLiteral("Сравнить"), this);
    Result = new QTextBrowser(this);
    Result->setObjectName(QStringLiteral("ComparisonText"));

    auto* input = new QHBoxLayout;
    input->addWidget(edSecond, 1);
    input->addWidget(btnCompare);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(input);
    layout->addWidget(Result, 1);

    connect(btnCompare, &QPushButton::clicked, this, &TComparisonTab::Compare);
    connect(edSecond, &TFieldEdit::returnPressed, this, &TComparisonTab::Compare);
    // Nothing to compare with: the button says so by being off.
    btnCompare->setEnabled(false);
    // The button follows the field: it is on exactly when the text is not empty.
    connect(edSecond, &TFieldEdit::textChanged, this, [this](const QString& text) { btnCompare->setEnabled(!text.isEmpty()); });
}

void TComparisonTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    // Cleared first, so that with an empty field nothing of the previous f stays on screen.
    Result->clear();
    const QString text = edSecond->text();
    if (text.isEmpty())
        return;
    // g is kept from before: compared again without a box, which the user did
    // not ask for, and read in the language the field is read in.
    const TFieldFunction read = ReadFunction(text, Session().Syntax());
    if (read.Table)
        ShowComparison(read.Table);
    else
        Result->setPlainText(QStringLiteral("Вторая функция не прочитана: %1").arg(read.Message));
}

void TComparisonTab::Compare()
{
    // Nothing to do before the first ShowFunction or with an empty field; Enter reaches here even
    // while the button is off.
    if (!FFunction || edSecond->text().isEmpty())
        return;
    // A comparison that fails leaves no earlier result behind.
    Result->clear();
    // A null table means the text did not read, and Result stays cleared.
    const TTablePtr second = ReadFunctionField(edSecond, Session().Syntax());
    if (second)
        ShowComparison(second);
}

void TComparisonTab::ShowComparison(const std::shared_ptr<const TTruthTable>& second)
{
    // By name, so that the textbook notation's x₁ of one is the other's x1.
    const TCommonComparison comparison = CompareOverCommonVariables(*FFunction->Table, *second);
    const TEquivalence& e = comparison.Result;
    // n is the number of variables the comparison ran over, the names of f and g taken together by
    // name.
    const int n = static_cast<int>(comparison.Variables.Names.size());

    QStringList names;
    for (const std::string& name : comparison.Variables.Names)
        names << FromUtf8(name);
    // The count is filled by a separate arg so that the 64-bit number gets its own numeric
    // overload; with n = 3 it is 1 << 3 = 8.
    QString html = QStringLiteral("<p>Сравнение над переменными %1; наборов: %2 = %3.</p>")
                       .arg(names.join(QStringLiteral(", ")), PowerOfTwo(n))
                       .arg((std::uint64_t{1} << n));
    if (e.Equivalent) {
        html += QStringLiteral("<p>Формулы <b>равносильны</b>: f = g на каждом наборе.</p>");
    } else {
        html += QStringLiteral("<p>Формулы <b>не равносильны</b>. Наборов, на которых они различаются: %1.</p>")
                    .arg(e.DifferingRows);
        // FirstDifference is shown as a tuple of the n variables' values; both values are cast to
        // int so that they print as the digits 0 and 1.
        html += QStringLiteral("<p>Первый такой набор: %1; на нём f = %2, g = %3.</p>")
                    .arg(RowTuple(e.FirstDifference, n))
                    .arg(int(e.FirstValue))
                    .arg(int(e.SecondValue));
    }
    // Each implication is reported on its own; when both hold, the forms are равносильны.
    html += QStringLiteral("<p>f \u2192 g тождественно истинна (f влечёт g): <b>%1</b><br>"
                           "g \u2192 f тождественно истинна (g влечёт f): <b>%2</b></p>")
                .arg(YesNo(e.FirstImpliesSecond), YesNo(e.SecondImpliesFirst));
    Result->setHtml(html);
}
