// The grid's cells: a truth table of the core, or a blank rectangle before the
// first one. Cells are computed when asked for; nothing is stored per row.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <memory>

class TTruthTable;

class TTruthTableModel : public QAbstractTableModel {
public:
    TTruthTableModel(int blankColumns, int blankRows, QObject* parent);

    // The table shown from now on; a null table shows nothing. resultHeader,
    // when not null, is what row 0 shows over the result column in place of
    // the expression (a shortened form of a long one); the tool tip of that
    // cell is always the whole expression.
    // resultToolTip: the result header's tool tip (the textbook notation's
    // reading); null for the expression itself.
    void SetTable(std::shared_ptr<const TTruthTable> table, const QString& resultHeader = QString(),
                  const QString& resultToolTip = QString());
    const std::shared_ptr<const TTruthTable>& Table() const { return FTable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TTruthTable> FTable;
    QString FResultHeader;
    QString FResultToolTip;

public:
    const QString& ResultToolTip() const { return FResultToolTip; }
    int FBlankColumns;
    int FBlankRows;
};
