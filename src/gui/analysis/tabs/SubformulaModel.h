// The cells of «Таблица»: the variables, a column per subformula, the whole
// expression last, computed a block of rows at a time when the grid asks.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

class TSubformulaColumns;
class TSubformulaRows;
class TTruthTable;

class TSubformulaModel : public QAbstractTableModel {
public:
    explicit TSubformulaModel(QObject* parent);
    ~TSubformulaModel() override;

    // columns: table's subformulas, or null for a table shown as it is (a vector's).
    void SetTable(std::shared_ptr<const TTruthTable> table, std::shared_ptr<const TSubformulaColumns> columns);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TTruthTable> FTable;
    std::shared_ptr<const TSubformulaColumns> FColumns;
    std::unique_ptr<TSubformulaRows> FRows;
    QStringList FHeaders;
    QString FTrue, FFalse;
};
