/*
 * Lists the rows of a truth table that have a chosen value, optionally ANDed with a filter table,
 * without storing the rows. SetRows builds prefix counts over blocks of 64 result words, which is
 * 4096 rows per block. RowOf finds the k-th listed row by a binary search over those counts, then
 * a scan of words and a bit select inside one word. data calls RowOf for every cell shown, so the
 * last answer is cached.
 */
#include "analysis/tabs/RowSetModel.h"

#include "table/TruthTable.h"

#include <algorithm>

namespace {

constexpr std::size_t kBlockWords = 64;

// Position of the k-th (0-based) set bit of word.
int SelectBit(std::uint64_t word, int k)
{
    for (; k > 0; --k)
        word &= word - 1;
    return __builtin_ctzll(word);
}

}  // namespace

TRowSetModel::TRowSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void TRowSetModel::SetRows(std::shared_ptr<const TTruthTable> table, bool value, std::shared_ptr<const TTruthTable> filter)
{
    beginResetModel();
    FTable = std::move(table);
    FFilter = std::move(filter);
    FValue = value;
    // The cache is dropped because the listed rows change with the table, value and filter.
    FCachedK = ~std::uint64_t{0};
    FPrefix.clear();
    if (FTable) {
        const std::size_t words = FTable->ResultWords().size();
        FPrefix.reserve(words / kBlockWords + 2);
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < words; ++i) {
            // Stores one count at each block start, then the total. For example, 130 words give
            // entries for words 0, 64 and 128 plus the total, four in all, which matches the
            // reservation words / 64 + 2.
            if (i % kBlockWords == 0)
                FPrefix.push_back(total);
            total += __builtin_popcountll(Word(i));
        }
        FPrefix.push_back(total);
    }
    endResetModel();
}

std::uint64_t TRowSetModel::Word(std::size_t i) const
{
    const int n = FTable->VariableCount();
    // Below 6 variables a word holds only 2^n rows, so inverting it for value 0 must not count the
    // unused high bits. For example, n = 2 keeps the low 4 bits.
    const std::uint64_t used = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    std::uint64_t word = FTable->ResultWords()[i];
    if (!FValue)
        word = ~word & used;
    // The filter's words are ANDed index by index, so the filter must have the same word layout as
    // the table.
    if (FFilter)
        word &= FFilter->ResultWords()[i];
    return word;
}

std::uint64_t TRowSetModel::RowOf(std::uint64_t k) const
{
    if (k == FCachedK)
        return FCachedRow;
    // The last block that starts at or before k.
    const auto block = std::upper_bound(FPrefix.begin(), FPrefix.end() - 1, k) - FPrefix.begin() - 1;
    std::uint64_t before = FPrefix[block];
    std::size_t i = static_cast<std::size_t>(block) * kBlockWords;
    for (;; ++i) {
        const std::uint64_t word = Word(i);
        const int count = __builtin_popcountll(word);
        if (before + count > k) {
            FCachedK = k;
            FCachedRow = i * 64 + SelectBit(word, static_cast<int>(k - before));
            return FCachedRow;
        }
        before += count;
    }
}

int TRowSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FTable)
        return 0;
    // At most 2^26 + 1: an int holds it.
    return static_cast<int>(Count() + 1);
}

int TRowSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FTable)
        return 0;
    // There is a number column, one column per variable, and the value column.
    return FTable->VariableCount() + 2;
}

QVariant TRowSetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    const int n = FTable->VariableCount();
    const int column = index.column();
    if (index.row() == 0) {
        if (column == 0)
            return QStringLiteral("№ (от 0)");
        return column <= n ? QString::fromStdString(FTable->VariableNames()[column - 1]) : QStringLiteral("f");
    }
    const std::uint64_t row = RowOf(static_cast<std::uint64_t>(index.row() - 1));
    if (column == 0)
        return QString::number(row);
    // Every listed row has the chosen value, so this column is constant.
    if (column > n)
        return FValue ? QStringLiteral("1") : QStringLiteral("0");
    // Column 1 holds the most significant bit. For example, with n = 3, row 5 (101) shows 1, 0, 1.
    return (row >> (n - column)) & 1 ? QStringLiteral("1") : QStringLiteral("0");
}
