/*
 * Paints a scrolling grid of text cells over a QAbstractItemModel, fetching only the cells on
 * screen. SetModel routes every change in the model's shape to ModelChanged, which resets the
 * column widths and scroll bars and re-clamps the current cell. A change in contents only
 * repaints. The vertical scroll bar counts whole body rows scrolled past the fixed row, and the
 * horizontal one counts pixels. paintEvent gathers the fixed rows and the visible body rows, draws
 * each cell through PaintCell (which emits DrawCell while FCanvas is set), then draws the grid
 * lines in device pixels. CellAt maps viewport points back to cells for clicks and tool tips.
 */
#include "widgets/StringGrid.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The distance from one row's top to the next: 16 pixels of cell plus 1 of grid line, so 17.
constexpr int RowPitch = TStringGrid::DefaultRowHeight + TStringGrid::GridLineWidth;
constexpr qsizetype TipLineLength = 128;
constexpr qsizetype TipLines = 64;

// A tip is laid out whole, and a tool tip does not wrap plain text: a long one
// is shown in lines of TipLineLength characters, and past TipLines of them as
// its beginning, "…" and its last line, so that even a 10 MB cell text shows
// at once.
QString TipText(const QString& text)
{
    // A text of up to 128 characters is shown as it is.
    if (text.size() <= TipLineLength)
        return text;
    // Cuts part into lines of TipLineLength characters, with a newline before every line but the
    // first; a 300-character part gives lines of 128, 128 and 44.
    auto lines = [](const QString& part) {
        QString wrapped;
        for (qsizetype at = 0; at < part.size(); at += TipLineLength)
            wrapped += (at ? QStringLiteral("\n") : QString()) + part.mid(at, TipLineLength);
        return wrapped;
    };
    // Up to 64 lines (8192 characters), the text is shown whole.
    if (text.size() <= TipLineLength * TipLines)
        return lines(text);
    // Longer texts keep the first 62 lines (7936 characters), a line "…", and the last 128
    // characters, which is 64 lines in all.
    return lines(text.left(TipLineLength * (TipLines - 2))) + QStringLiteral("\n…\n") + text.right(TipLineLength);
}

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Strong focus lets the grid take focus by Tab and by click, so that keyPressEvent receives
    // the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport background has the same role as an ordinary cell's fill, so the area past the
    // last column or row looks like empty cells.
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
}

void TStringGrid::SetModel(QAbstractItemModel* model)
{
    // Drops the old model's connections to this grid before the new model is wired.
    if (FModel)
        disconnect(FModel, nullptr, this, nullptr);
    FModel = model;
    if (FModel) {
        connect(FModel, &QAbstractItemModel::modelReset, this, &TStringGrid::ModelChanged);
        connect(FModel, &QAbstractItemModel::layoutChanged, this, &TStringGrid::ModelChanged);
        connect(FModel, &QAbstractItemModel::rowsInserted, this, &TStringGrid::ModelChanged);
        connect(FModel, &QAbstractItemModel::rowsRemoved, this, &TStringGrid::ModelChanged);
        connect(FModel, &QAbstractItemModel::columnsInserted, this, &TStringGrid::ModelChanged);
        connect(FModel, &QAbstractItemModel::columnsRemoved, this, &TStringGrid::ModelChanged);
        // A change of contents only repaints; column widths and the current cell are kept.
        connect(FModel, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    }
    // Runs for a null model too: the widths are emptied and the current cell clamps to 0, 0.
    ModelChanged();
}

int TStringGrid::ColCount() const
{
    return FModel ? FModel->columnCount() : 0;
}

int TStringGrid::RowCount() const
{
    return FModel ? FModel->rowCount() : 0;
}

int TStringGrid::ColWidths(int column) const
{
    // A column out of range reads as DefaultColWidth rather than failing.
    return column >= 0 && column < FColWidths.size() ? FColWidths[column] : DefaultColWidth;
}

void TStringGrid::SetColWidths(int column, int width)
{
    if (column < 0 || column >= FColWidths.size())
        return;
    // Negative widths become 0 and large ones MaxColWidth; the horizontal range depends on the
    // sum, so it is recomputed.
    FColWidths[column] = std::clamp(width, 0, MaxColWidth);
    UpdateScrollBars();
    viewport()->update();
}

QString TStringGrid::Cells(int column, int row) const
{
    if (!FModel || column < 0 || column >= ColCount() || row < 0 || row >= RowCount())
        return {};
    return FModel->data(FModel->index(row, column)).toString();
}

void TStringGrid::SetCurrent(int column, int row)
{
    // The current row stays at or below FixedRows only when body rows exist; with just the header,
    // or no rows at all, it may be 0.
    const int firstRow = RowCount() > FixedRows ? FixedRows : 0;
    // std::clamp needs low ≤ high, hence the max with 0, so an empty model clamps the column to 0.
    FCol = std::clamp(column, 0, std::max(0, ColCount() - 1));
    FRow = std::clamp(row, firstRow, std::max(firstRow, RowCount() - 1));

    QScrollBar* vertical = verticalScrollBar();
    // A body row above TopRow becomes the top row; one below the last whole row becomes that last
    // row. With 10 visible rows and FRow 25, the value is 25 − 1 − 10 + 1 = 15, so TopRow is 16
    // and rows 16 to 25 show.
    if (FRow >= FixedRows) {
        if (FRow < TopRow())
            vertical->setValue(FRow - FixedRows);
        else if (FRow >= TopRow() + VisibleRowCount())
            vertical->setValue(FRow - FixedRows - VisibleRowCount() + 1);
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int left = ColumnLeft(FCol);
    const int right = left + ColWidths(FCol);
    // A hidden left edge scrolls to the column's left. A hidden right edge scrolls until the right
    // edge meets the viewport's, but never past the left edge, so a column wider than the viewport
    // shows its start.
    if (left < horizontal->value())
        horizontal->setValue(left);
    else if (right > horizontal->value() + viewport()->width())
        horizontal->setValue(std::min(left, right - viewport()->width()));
    viewport()->update();
}

int TStringGrid::TopRow() const
{
    // The scroll value counts body rows scrolled past, so TopRow is never below FixedRows.
    return FixedRows + verticalScrollBar()->value();
}

int TStringGrid::VisibleRowCount() const
{
    // Only whole rows count, under the header. At 200 pixels high, (200 − 17) / 17 = 10; a tiny
    // viewport still reports 1.
    return std::max(1, (viewport()->height() - RowPitch * FixedRows) / RowPitch);
}

QRect TStringGrid::CellRect(int column, int row) const
{
    if (column < 0 || column >= ColCount() || row < 0 || row >= RowCount())
        return {};
    // Body rows scrolled above the top, and rows starting below the bottom, have no rectangle.
    if (row >= FixedRows && row < TopRow())
        return {};
    const int top = RowTop(row);
    if (top >= viewport()->height())
        return {};
    // The left edge may be negative when the grid is scrolled; the rectangle is not cut to the
    // viewport.
    return QRect(ColumnLeft(column) - horizontalScrollBar()->value(), top, ColWidths(column), DefaultRowHeight);
}

void TStringGrid::ModelChanged()
{
    // FColWidths always has ColCount entries after this, which ColumnLeft and ContentWidth rely
    // on.
    FColWidths = QVector<int>(ColCount(), DefaultColWidth);
    UpdateScrollBars();
    // Re-clamps the current cell to the new shape and scrolls it into view.
    SetCurrent(FCol, FRow);
}

void TStringGrid::UpdateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    const int bodyRows = std::max(0, RowCount() - FixedRows);
    // The maximum leaves the last body row at the bottom with no blank rows under it: 100 body
    // rows with 10 visible gives a range of 0 to 90.
    vertical->setRange(0, std::max(0, bodyRows - VisibleRowCount()));
    vertical->setPageStep(VisibleRowCount());
    vertical->setSingleStep(1);

    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    // One click of an arrow scrolls by one default column plus its line.
    horizontal->setSingleStep(DefaultColWidth + GridLineWidth);
}

int TStringGrid::ColumnLeft(int column) const
{
    int left = 0;
    // Sums each column's width plus the line to its right; columns past FColWidths add nothing.
    // Widths 20 and 30 give ColumnLeft(2) = 21 + 31 = 52.
    for (int c = 0; c < column && c < FColWidths.size(); ++c)
        left += FColWidths[c] + GridLineWidth;
    return left;
}

int TStringGrid::ContentWidth() const
{
    // The content width includes the line after the last column.
    return ColumnLeft(static_cast<int>(FColWidths.size()));
}

int TStringGrid::RowTop(int row) const
{
    // Fixed rows stay at the top whatever the scrolling; body rows are placed by their distance
    // from TopRow, just under them.
    return row < FixedRows ? row * RowPitch : (FixedRows + row - TopRow()) * RowPitch;
}

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int height = viewport()->height();
    const int width = viewport()->width();
    const int columns = ColCount();
    const int rows = RowCount();
    const int scrollX = horizontalScrollBar()->value();

    int firstColumn = 0;
    // Skips the columns whose right edge, line included, lies at or left of the viewport's left
    // edge.
    while (firstColumn < columns && ColumnLeft(firstColumn + 1) - scrollX <= 0)
        ++firstColumn;

    QVector<int> visibleRows;
    for (int row = 0; row < std::min(FixedRows, rows); ++row)
        visibleRows.push_back(row);
    // Body rows are taken from TopRow until one starts below the bottom, so the last may be only
    // partly shown.
    for (int row = TopRow(); row < rows && RowTop(row) < height; ++row)
        visibleRows.push_back(row);

    // right and bottom mark where the painted cells end, so that the grid lines stop there.
    int right = 0;
    int bottom = 0;
    painter.setPen(palette().color(QPalette::Dark));
    for (const int row : visibleRows) {
        const int top = RowTop(row);
        for (int column = firstColumn; column < columns; ++column) {
            const int left = ColumnLeft(column) - scrollX;
            if (left >= width)
                break;
            const QRect rect(left, top, ColWidths(column), DefaultRowHeight);
            PaintCell(painter, column, row, rect);
            right = rect.left() + rect.width();
        }
        bottom = top + DefaultRowHeight;
    }

    // Lines between all cells, fixed and normal, as wide as GridLineWidth.
    // They are placed in device pixels, each as wide as every other: at a
    // scale factor such as 1.25 logical pixels would round to 1 or 2.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The line width is rounded once in device pixels; at a ratio of 1.25, 1 × 1.25 rounds to 1,
    // and every line gets that width.
    const int line = std::max(1, qRound(GridLineWidth * ratio));
    auto device = [ratio](int logical) { return qRound(logical * ratio); };
    painter.save();
    // With this scale, drawRect coordinates are device pixels; device() converts logical
    // positions.
    painter.scale(1 / ratio, 1 / ratio);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Dark));
    for (int column = firstColumn; column < columns; ++column) {
        const int x = ColumnLeft(column) - scrollX + ColWidths(column);
        if (x - ColWidths(column) >= width)
            break;
        // A line at each column's right edge, running down to the last painted row plus one line
        // width, so it meets the last horizontal line.
        painter.drawRect(device(x), 0, line, device(bottom) + line);
    }
    for (const int row : visibleRows)
        painter.drawRect(0, device(RowTop(row) + DefaultRowHeight), device(right) + line, line);
    painter.restore();
}

void TStringGrid::PaintCell(QPainter& painter, int column, int row, const QRect& rect)
{
    const bool fixed = row < FixedRows;
    // Only a body cell is ever highlighted as current.
    const bool current = !fixed && column == FCol && row == FRow;
    const QString text = Cells(column, row);

    painter.save();
    // The clip keeps long text, and whatever DrawCell's receivers paint, inside the cell.
    painter.setClipRect(rect);
    painter.fillRect(rect, palette().color(current ? QPalette::Highlight : QPalette::Button));
    painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::ButtonText));
    // The text is inset 2 pixels from the left and top, on one line, and cut off at the cell's
    // right edge.
    painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);

    // Canvas() returns this painter only while DrawCell is being emitted; it is null again
    // afterwards.
    FCanvas = &painter;
    emit DrawCell(column, row, rect);
    FCanvas = nullptr;
    // Restoring undoes the clip and any painter changes made by receivers before the panel and
    // focus frame are drawn.
    painter.restore();

    if (fixed)
        qDrawShadePanel(&painter, rect, palette(), false, 1);
    // The focus frame shows only while the grid has focus; focusInEvent and focusOutEvent repaint
    // so it appears and disappears.
    if (current && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect.adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The visible row count and the horizontal range depend on the viewport's size.
    UpdateScrollBars();
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // SetCurrent clamps every move, so PageDown near the end, or Up from the first body row, stops
    // at the edge.
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int lastColumn = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Up: SetCurrent(FCol, FRow - 1); break;
    case Qt::Key_Down: SetCurrent(FCol, FRow + 1); break;
    case Qt::Key_Left: SetCurrent(FCol - 1, FRow); break;
    case Qt::Key_Right: SetCurrent(FCol + 1, FRow); break;
    case Qt::Key_PageUp: SetCurrent(FCol, FRow - VisibleRowCount()); break;
    case Qt::Key_PageDown: SetCurrent(FCol, FRow + VisibleRowCount()); break;
    case Qt::Key_Home: control ? SetCurrent(0, FixedRows) : SetCurrent(0, FRow); break;
    case Qt::Key_End: control ? SetCurrent(lastColumn, lastRow) : SetCurrent(lastColumn, FRow); break;
    // Other keys go to the base class and are not accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

bool TStringGrid::CellAt(const QPoint& point, int& column, int& row) const
{
    if (point.y() < 0 || point.x() < 0)
        return false;
    // Inside the header band the row is y / RowPitch; below it, TopRow plus the offset. A point on
    // a grid line belongs to the cell above, since the pitch includes the line. At y = 40 the row
    // is TopRow + (40 − 17) / 17 = TopRow + 1.
    row = point.y() < RowPitch * FixedRows ? point.y() / RowPitch
                                           : TopRow() + (point.y() - RowPitch * FixedRows) / RowPitch;
    const int x = point.x() + horizontalScrollBar()->value();
    // The column is the first whose right edge, line included, lies past x. Past the last column,
    // or past the last row, the result is false, though column and row have already been written.
    for (column = 0; column < ColCount(); ++column)
        if (x < ColumnLeft(column + 1))
            return row < RowCount();
    return false;
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    int column = 0, row = 0;
    // Clicks in the fixed header row do not move the current cell.
    if (point.y() >= RowPitch * FixedRows && CellAt(point, column, row))
        SetCurrent(column, row);
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && FModel) {
        auto* help = static_cast<QHelpEvent*>(event);
        int column = 0, row = 0;
        // The tip comes from the model's tool tip role, not the cell's text. Passing CellRect lets
        // Qt hide the tip once the mouse leaves the cell.
        const QString tip = CellAt(help->pos(), column, row)
                                ? FModel->data(FModel->index(row, column), Qt::ToolTipRole).toString()
                                : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), TipText(tip), viewport(), CellRect(column, row));
        // The event is consumed even when there is no tip to show.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TStringGrid::scrollContentsBy(int, int)
{
    // The whole viewport is repainted rather than shifted, because paintEvent places every cell
    // from the scroll values and the header row must stay in place.
    viewport()->update();
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
