/*
 * Shows the rows of the current function where f is 1 or 0, optionally narrowed to rows where a
 * typed filter expression is also true. The radio buttons and the filter controls all end in
 * Refill, which hands the function's table, the chosen value and FFilter to TRowSetModel and then
 * updates the count. A filter is read, checked against the function's variables and recast by
 * SetFilter so that its words line up with the function's. A new function keeps the filter only if
 * it still fits; otherwise the filter is dropped with a note below the field.
 */
#include "analysis/tabs/RowSetTab.h"

#include "analysis/model/AnalysisSession.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/FunctionField.h"
#include "widgets/MessageBoxes.h"
#include "analysis/tabs/RowSetModel.h"
#include "widgets/StringGrid.h"
#include "analysis/TableExtension.h"
#include "text/TextbookText.h"
#include "table/TruthTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


TRowSetTab::TRowSetTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    rbTrue = new QRadioButton(QStringLiteral("где f = 1"), this);
    rbFalse = new QRadioButton(QStringLiteral("где f = 0"), this);
    rbTrue->setChecked(true);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblRowCount"));
    lblCount->setTextFormat(Qt::RichText);

    auto* filterLabel = new QLabel(QStringLiteral("Только где истинно и &это:"), this);
    edFilter = new TFieldEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("выражение над переменными функции"));
    filterLabel->setBuddy(edFilter);
    btnFilter = new QPushButton(QStringLiteral("Отобрать"), this);
    btnClearFilter = new QPushButton(QStringLiteral("Все"), this);
    lblFilterNote = new QLabel(this);
    lblFilterNote->setObjectName(QStringLiteral("lblFilterNote"));
    lblFilterNote->setWordWrap(true);
    lblFilterNote->setTextFormat(Qt::PlainText);
    lblFilterNote->hide();

    Model = new TRowSetModel(this);
    Grid = new TStringGrid(this);
    Grid->setObjectName(QStringLiteral("RowSetGrid"));
    Grid->SetModel(Model);

    auto* choice = new QHBoxLayout;
    choice->addWidget(rbTrue);
    choice->addWidget(rbFalse);
    choice->addStretch(1);
    choice->addWidget(lblCount);
    auto* filter = new QHBoxLayout;
    filter->addWidget(filterLabel);
    filter->addWidget(edFilter, 1);
    filter->addWidget(btnFilter);
    filter->addWidget(btnClearFilter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addLayout(filter);
    layout->addWidget(lblFilterNote);
    layout->addWidget(Grid, 1);

    // Only rbTrue is connected: both radio buttons share a parent and are auto-exclusive, so
    // checking either one toggles rbTrue.
    connect(rbTrue, &QRadioButton::toggled, this, &TRowSetTab::Refill);
    connect(btnFilter, &QPushButton::clicked, this, &TRowSetTab::ApplyFilter);
    connect(edFilter, &TFieldEdit::returnPressed, this, &TRowSetTab::ApplyFilter);
    connect(btnClearFilter, &QPushButton::clicked, this, &TRowSetTab::ClearFilter);
}

namespace {

// The first letter of text that the function lacks, or -1.
qsizetype ForeignLetter(const QString& text, const std::string& letters)
{
    // Only A–Z are checked against the function's variable letters. For example, letters "ABC" and
    // text "A & D" give 4.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && letters.find(char(c.unicode())) == std::string::npos)
            return i;
    }
    return -1;
}

}  // namespace

void TRowSetTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    // FFunction is set first because FitsFunction and SetFilter read it.
    FFunction = function;
    // The previous filter table was built over the old function's variables.
    FFilter.reset();
    lblFilterNote->hide();
    const QString text = edFilter->text();
    if (!text.isEmpty()) {
        // A filter kept from the previous function is applied only where it
        // still fits; else it goes, with a word, and never with a box unasked.
        const TFieldFunction read = ReadFunction(text, Session().Syntax());
        // Foreign letters are looked for only when both tables name their variables by letters.
        const bool byLetters = read.Table && function->Table->NamedByLetters() && read.Table->NamedByLetters();
        const qsizetype foreign = byLetters ? ForeignLetter(text, function->Table->VariableLetters()) : -1;
        const bool fits = read.Table && foreign < 0 && FitsFunction(*read.Table);
        if (fits) {
            SetFilter(read.Table);
        } else {
            edFilter->clear();
            // The note quotes at most 40 characters of the dropped filter.
            const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("\u2026") : text;
            // The note gives the reader's message if the text could not be read, the foreign
            // letter if there is one, or else the failed variable check.
            lblFilterNote->setText(!read.Table    ? QStringLiteral("Отбор «%1» снят: %2").arg(shown, read.Message)
                                   : foreign >= 0 ? QStringLiteral("Отбор «%1» снят: буквы %2 нет среди переменных функции.").arg(shown, text[foreign])
                                                  : QStringLiteral("Отбор «%1» снят: у него есть переменные, которых нет у функции.").arg(shown));
            lblFilterNote->show();
        }
    }
    Refill();
}

void TRowSetTab::ApplyFilter()
{
    if (!FFunction)
        return;
    lblFilterNote->hide();
    if (edFilter->text().isEmpty()) {
        ClearFilter();
        return;
    }
    // A filter that fails leaves no earlier filter's rows behind.
    FFilter.reset();
    Refill();
    const std::shared_ptr<const TTruthTable> filter = ReadFunctionField(edFilter, Session().Syntax());
    if (!filter)
        return;
    if (!FitsFunction(*filter)) {
        edFilter->setFocus();
        ShowErrorBox(QStringLiteral("У фильтра есть переменные, которых нет у функции."), QStringLiteral("Kestravin"));
        return;
    }
    const QString text = edFilter->text();
    const bool byLetters = FFunction->Table->NamedByLetters() && filter->NamedByLetters();
    const qsizetype foreign = byLetters ? ForeignLetter(text, FFunction->Table->VariableLetters()) : -1;
    if (foreign >= 0) {
        edFilter->setFocus();
        ShowErrorBox(QStringLiteral("Буквы %1 нет среди переменных функции.").arg(text[foreign]), QStringLiteral("Kestravin"));
        // The offending letter is selected in the field so it can be corrected in place.
        edFilter->setSelection(foreign, 1);
        return;
    }
    SetFilter(filter);
    Refill();
}

bool TRowSetTab::FitsFunction(const TTruthTable& filter) const
{
    const TTruthTable& table = *FFunction->Table;
    if (table.NamedByLetters() && filter.NamedByLetters())
        return true;  // a foreign letter is found in the text, where it can be shown
    // Otherwise the filter fits only when CommonVariables yields as many names as the function has
    // variables.
    return CommonVariables(table, filter).Names.size() == table.VariableNames().size();
}

void TRowSetTab::SetFilter(const std::shared_ptr<const TTruthTable>& filter)
{
    const TTruthTable& table = *FFunction->Table;
    if (!table.NamedByLetters() || !filter->NamedByLetters()) {
        // Without letters on both sides, the filter is recast over the variables it shares with
        // the function.
        FFilter = std::make_shared<const TTruthTable>(OverCommonVariables(*filter, CommonVariables(table, *filter)));
        return;
    }
    const std::string& letters = table.VariableLetters();
    // A filter over exactly the function's letters is shared as it is. Otherwise it is extended to
    // those letters so its result words index the same rows, which the model's word-by-word AND
    // needs.
    FFilter = filter->VariableLetters() == letters ? filter : std::make_shared<const TTruthTable>(ExtendTable(*filter, letters));
}

void TRowSetTab::ClearFilter()
{
    edFilter->clear();
    FFilter.reset();
    lblFilterNote->hide();
    Refill();
}

void TRowSetTab::Refill()
{
    if (!FFunction)
        return;
    const TTruthTable& table = *FFunction->Table;
    const int n = table.VariableCount();
    Model->SetRows(FFunction->Table, rbTrue->isChecked(), FFilter);
    // Column 0 is made wide enough for an eight-digit row number the width of 2^26, plus 12
    // pixels.
    Grid->SetColWidths(0, Grid->fontMetrics().horizontalAdvance(QStringLiteral("67108864")) + 12);
    // The current cell is the first data row, or the header when no row is listed.
    Grid->SetCurrent(0, Model->Count() ? 1 : 0);
    // The count is shown against 2^n, given both as a power of two and as a number.
    lblCount->setText(QStringLiteral("наборов: <b>%1</b> из %2 = %3")
                          .arg(Model->Count())
                          .arg(PowerOfTwo(n))
                          .arg(std::uint64_t{1} << n));
}
