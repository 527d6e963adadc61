// The grid's cells: a truth table of the core, or a blank rectangle before the
// first one. Cells are computed when asked for; nothing is stored per row.
#pragma once

#include <QAbstractTableModel>

#include <memory>

class TTruthTable;

class TTruthTableModel : public QAbstractTableModel {
public:
    TTruthTableModel(int blankColumns, int blankRows, QObject* parent);

    // The table shown from now on; a null table shows nothing.
    void SetTable(std::shared_ptr<const TTruthTable> table);
    const std::shared_ptr<const TTruthTable>& Table() const { return FTable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TTruthTable> FTable;
    int FBlankColumns;
    int FBlankRows;
};
