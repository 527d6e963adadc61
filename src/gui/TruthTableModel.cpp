#include "TruthTableModel.h"

#include "TruthTable.h"

#include <utility>

TTruthTableModel::TTruthTableModel(int blankColumns, int blankRows, QObject* parent)
    : QAbstractTableModel(parent), FBlankColumns(blankColumns), FBlankRows(blankRows)
{
}

void TTruthTableModel::SetTable(std::shared_ptr<const TTruthTable> table)
{
    beginResetModel();
    FTable = std::move(table);
    endResetModel();
}

int TTruthTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // At most 2^26 + 1: an int holds it.
    return FTable ? static_cast<int>(FTable->RowCount()) : FBlankRows;
}

int TTruthTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return FTable ? FTable->ColumnCount() : FBlankColumns;
}

QVariant TTruthTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole || !FTable)
        return {};
    const std::string_view cell = FTable->Cell(index.column(), static_cast<std::uint64_t>(index.row()));
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}
