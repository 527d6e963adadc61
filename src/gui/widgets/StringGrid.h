// A grid of text cells over a table model, with one fixed header row.
//
// Built for tables of tens of millions of rows: it scrolls by whole rows, keeps
// one width per column and nothing per row, and asks the model only for the
// cells it paints. Each cell gets the default drawing, then DrawCell, whose
// receiver may paint over it through Canvas(). A cell's tool tip is the
// model's Qt::ToolTipRole, a long one shown cut to a screenful.
#pragma once

#include <QAbstractScrollArea>
#include <QVector>

class QAbstractItemModel;
class QPainter;

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent);

    // Every change of the model's shape or contents is taken as a new table:
    // all columns go back to the default width.
    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* Model() const { return FModel; }

    int ColCount() const;
    int RowCount() const;
    static constexpr int FixedRows = 1;
    static constexpr int DefaultColWidth = 20;
    static constexpr int DefaultRowHeight = 16;
    static constexpr int GridLineWidth = 1;
    // Widths are kept within this, so no sum of them overflows an int.
    static constexpr int MaxColWidth = 1 << 20;

    int ColWidths(int column) const;
    void SetColWidths(int column, int width);

    QString Cells(int column, int row) const;

    // The current cell, the one keys and clicks move; never in the fixed row
    // while there are others. Setting it scrolls it into view.
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    void SetCurrent(int column, int row);

    // The first body row shown under the fixed row.
    int TopRow() const;
    // Body rows that fit wholly under the fixed row (at least 1).
    int VisibleRowCount() const;
    // A cell's rectangle in viewport coordinates, right and bottom edges
    // excluded as in QRect(left, top, width, height).
    QRect CellRect(int column, int row) const;

    // The painter of the cell being drawn; valid only inside DrawCell.
    QPainter* Canvas() const { return FCanvas; }

signals:
    void DrawCell(int column, int row, const QRect& rect);

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ModelChanged();
    void UpdateScrollBars();
    int ColumnLeft(int column) const;  // content coordinates, before horizontal scrolling
    int ContentWidth() const;
    int RowTop(int row) const;         // viewport coordinates; row 0 or from TopRow on
    // The cell at a viewport point; false outside every cell.
    bool CellAt(const QPoint& point, int& column, int& row) const;
    void PaintCell(QPainter& painter, int column, int row, const QRect& rect);

    QAbstractItemModel* FModel = nullptr;
    QVector<int> FColWidths;
    int FCol = 0;
    int FRow = 0;
    QPainter* FCanvas = nullptr;
};
