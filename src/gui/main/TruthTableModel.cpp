/*
 * Serves a truth table to the grid through Qt's flat table model, computing each cell from the
 * table only when the grid asks for it. Until a table is set, rowCount and columnCount report the
 * blank size given at construction and data returns nothing, so an empty rectangle shows. SetTable
 * swaps the table inside a model reset and fixes the result header text, which data then returns
 * for row 0's last cell together with its tool tip.
 */
#include "main/TruthTableModel.h"

#include "text/Utf8Text.h"

#include "table/TruthTable.h"

#include <utility>

TTruthTableModel::TTruthTableModel(int blankColumns, int blankRows, QObject* parent)
    : QAbstractTableModel(parent), FBlankColumns(blankColumns), FBlankRows(blankRows)
{
}

void TTruthTableModel::SetTable(std::shared_ptr<const TTruthTable> table, const QString& resultHeader,
                                const QString& resultToolTip)
{
    beginResetModel();
    FTable = std::move(table);
    FResultToolTip = resultToolTip;
    // Converted once: the grid asks for the header at every paint.
    FResultHeader = !FTable ? QString() : !resultHeader.isNull() ? resultHeader : FromUtf8(FTable->Expression());
    endResetModel();
}

int TTruthTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows or columns.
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
    if (!FTable)
        return {};
    // The result column is the last one; its row-0 cell answers with the header kept by SetTable
    // instead of the table's own cell.
    const bool resultHeader = index.row() == 0 && index.column() == FTable->ColumnCount() - 1;
    if (role == Qt::ToolTipRole && resultHeader)
        return FResultToolTip.isNull() ? FromUtf8(FTable->Expression()) : FResultToolTip;
    if (role != Qt::DisplayRole)
        return {};
    if (resultHeader)
        return FResultHeader;
    return FromUtf8(FTable->Cell(index.column(), static_cast<std::uint64_t>(index.row())));
}
