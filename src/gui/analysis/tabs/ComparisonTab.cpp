#include "analysis/tabs/ComparisonTab.h"

#include "analysis/Equivalence.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/FunctionField.h"
#include "analysis/TableExtension.h"
#include "text/TextbookText.h"
#include "table/TruthTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>


namespace {

using TTablePtr = std::shared_ptr<const TTruthTable>;

// Widened only where a letter is missing, so a table over the same letters is not copied.
TTablePtr Over(const TTablePtr& table, const std::string& letters)
{
    return table->VariableLetters() == letters ? table : std::make_shared<const TTruthTable>(ExtendTable(*table, letters));
}

QString YesNo(bool value) { return value ? QStringLiteral("да") : QStringLiteral("нет"); }

}  // namespace

TComparisonTab::TComparisonTab(QWidget* parent) : TAnalysisTab(parent)
{
    auto* label = new QLabel(QStringLiteral("Вторая &функция g (выражение или вектор значений):"), this);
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
    connect(edSecond, &TFieldEdit::textChanged, this, [this](const QString& text) { btnCompare->setEnabled(!text.isEmpty()); });
}

void TComparisonTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    Result->clear();
    const QString text = edSecond->text();
    if (text.isEmpty())
        return;
    // g is kept from before: compared again without a box, which the user did not ask for.
    const TFieldFunction read = ReadFunction(text);
    if (read.Table)
        ShowComparison(read.Table);
    else
        Result->setPlainText(QStringLiteral("Вторая функция не прочитана: %1").arg(read.Message));
}

void TComparisonTab::Compare()
{
    if (!FFunction || edSecond->text().isEmpty())
        return;
    // A comparison that fails leaves no earlier result behind.
    Result->clear();
    const TTablePtr second = ReadFunctionField(edSecond);
    if (second)
        ShowComparison(second);
}

void TComparisonTab::ShowComparison(const std::shared_ptr<const TTruthTable>& second)
{
    const TTablePtr& first = FFunction->Table;
    // By name, so that the textbook notation's x₁ of one is the other's x1.
    const TCommonVariables common = CommonVariables(*first, *second);
    const std::string& letters = common.Letters;
    const TEquivalence e = common.ByLetters ? CompareFunctions(*Over(first, letters), *Over(second, letters))
                                            : CompareFunctions(OverCommonVariables(*first, common),
                                                               OverCommonVariables(*second, common));
    const int n = static_cast<int>(letters.size());

    QStringList names;
    for (const std::string& name : common.Names)
        names << QString::fromStdString(name);
    QString html = QStringLiteral("<p>Сравнение над переменными %1; наборов: %2 = %3.</p>")
                       .arg(names.join(QStringLiteral(", ")), PowerOfTwo(n))
                       .arg((std::uint64_t{1} << n));
    if (e.Equivalent) {
        html += QStringLiteral("<p>Формулы <b>равносильны</b>: f = g на каждом наборе.</p>");
    } else {
        html += QStringLiteral("<p>Формулы <b>не равносильны</b>. Наборов, на которых они различаются: %1.</p>")
                    .arg(e.DifferingRows);
        html += QStringLiteral("<p>Первый такой набор: %1; на нём f = %2, g = %3.</p>")
                    .arg(RowTuple(e.FirstDifference, n))
                    .arg(int(e.FirstValue))
                    .arg(int(e.SecondValue));
    }
    html += QStringLiteral("<p>f \u2192 g тождественно истинна (f влечёт g): <b>%1</b><br>"
                           "g \u2192 f тождественно истинна (g влечёт f): <b>%2</b></p>")
                .arg(YesNo(e.FirstImpliesSecond), YesNo(e.SecondImpliesFirst));
    Result->setHtml(html);
}
