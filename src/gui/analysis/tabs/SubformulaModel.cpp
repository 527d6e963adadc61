/*
 * Serves the cells of the truth-table grid. SetTable swaps in a table and optional subformula
 * columns under a model reset, and builds the header texts and the true and false glyphs. data
 * treats row 0 as the header row and rows 1 onward as the table's rows.
 */
#include "analysis/tabs/SubformulaModel.h"

#include "text/Utf8Text.h"

#include "table/SubformulaColumns.h"
#include "table/TruthTable.h"

TSubformulaModel::TSubformulaModel(QObject* parent) : QAbstractTableModel(parent) {}

TSubformulaModel::~TSubformulaModel() = default;

void TSubformulaModel::SetTable(std::shared_ptr<const TTruthTable> table, std::shared_ptr<const TSubformulaColumns> columns)
{
    beginResetModel();
    FTable = std::move(table);
    FColumns = std::move(columns);
    // The row evaluator is built over the column set it reads. It is rebuilt, or dropped, on every
    // SetTable.
    FRows = FColumns ? std::make_unique<TSubformulaRows>(*FColumns) : nullptr;
    FHeaders.clear();
    if (FTable) {
        // The variables' own names: the textbook notation's x₁ as well as A.
        for (const std::string& name : FTable->VariableNames())
            FHeaders << FromUtf8(name);
        if (FColumns)
            for (std::size_t k = 0; k < FColumns->ColumnCount(); ++k)
                FHeaders << FromUtf8(FColumns->Header(k));
        else
            FHeaders << FromUtf8(FTable->Expression());
        // The glyphs the main window shows for this table.
        const bool letters = FTable->GlyphMode() == TGlyphMode::Letters;
        FTrue = letters ? QStringLiteral("И") : QStringLiteral("1");
        FFalse = letters ? QStringLiteral("Л") : QStringLiteral("0");
    }
    endResetModel();
}

int TSubformulaModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FTable)
        return 0;
    return static_cast<int>(FTable->RowCount());  // at most 2^26 + 1
}

int TSubformulaModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FTable)
        return 0;
    return static_cast<int>(FHeaders.size());
}

QVariant TSubformulaModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !FTable)
        return {};
    // Row 0 shows the headers as ordinary cells, with the same text as the tooltip.
    if (index.row() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return FHeaders[index.column()];
    if (role != Qt::DisplayRole)
        return {};
    const int n = FTable->VariableCount();
    const std::uint64_t row = static_cast<std::uint64_t>(index.row());
    // Variable columns, and every column of a table without subformulas, come from the table's
    // Cell with the model row unchanged. Subformula columns are indexed from 0 past the variables
    // and read row − 1, skipping the header row.
    if (index.column() < n || !FRows)
        return FromUtf8(FTable->Cell(index.column(), row));
    return FRows->Value(static_cast<std::size_t>(index.column() - n), row - 1) ? FTrue : FFalse;
}
