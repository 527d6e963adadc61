// The rows where a function has a chosen value, optionally only those where a
// second function is 1 too, as the cells of a grid: a header row, then one
// row per набор with its number, its digits and the value. Nothing is stored
// per row: a row's набор is found from a popcount index of the words.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <vector>

class TTruthTable;

class TRowSetModel : public QAbstractTableModel {
public:
    explicit TRowSetModel(QObject* parent);

    // filter: null, or over the same letters as table.
    void SetRows(std::shared_ptr<const TTruthTable> table, bool value, std::shared_ptr<const TTruthTable> filter);

    std::uint64_t Count() const { return FPrefix.empty() ? 0 : FPrefix.back(); }
    // The table row (0-based, row order) of the listed набор k (0-based).
    std::uint64_t RowOf(std::uint64_t k) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::uint64_t Word(std::size_t i) const;

    std::shared_ptr<const TTruthTable> FTable, FFilter;
    bool FValue = true;
    std::vector<std::uint64_t> FPrefix;  // listed rows before each block of words, and the total
    mutable std::uint64_t FCachedK = ~std::uint64_t{0}, FCachedRow = 0;
};
