/*
 * Draws a truth table as a Karnaugh map, on screen and in a PNG, and hands the same table to
 * KarnaughSvg for an SVG. Layout splits the n variables into block, row and column variables.
 * Every geometry helper (BlockRect, MapSize, CellRect, LegendRect) derives from that split and
 * from the cell side FCell, and the widget itself is resized only by FitTo. Paint draws the
 * blocks, then each group through PaintGroup, which turns a cube into runs of Gray positions on
 * each axis and draws one possibly open rectangle per run combination, then the legend, whose
 * lines the mouse highlights. The undefined-row bits are stored apart from the map and survive
 * SetMap.
 */
#include "analysis/tabs/KarnaughMap.h"

#include "text/TextbookText.h"
#include "analysis/BitPatterns.h"
#include "table/TruthTable.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include "solutions/KarnaughDrawing.h"

#include <algorithm>

namespace {

// This is the blank border round the whole picture. LegendRect takes it off again, so the legend
// starts kLegendGap below the last block rather than below the margin.
constexpr int kMargin = 10;
// The labels grow with the cells, and their room with them.
int FontPixels(int cell) { return std::clamp(cell / 3, 12, 20); }
// For example, a 48 px cell gives 16 px labels, a 46 px header and a 48 px row header. Every cell
// up to 38 px gets the 12 px minimum.
int HeaderHeight(int cell) { return 2 * FontPixels(cell) + 14; }  // column codes and the corner's letters
int RowHeaderWidth(int cell) { return 2 * FontPixels(cell) + 16; }  // row codes
int BlockTitleHeight(int cell) { return FontPixels(cell) + 8; }  // «A = 0» above a block
constexpr int kBlockGap = 24;
constexpr int kLegendLine = 20;
constexpr int kLegendGap = 12;

// Outlines cycle through these eight colours, so group 8 reuses group 0's colour.
const QColor GroupColours[] = {
    QColor(214, 24, 24), QColor(0, 128, 0),   QColor(16, 40, 200),  QColor(200, 120, 0),
    QColor(150, 0, 150), QColor(0, 140, 150), QColor(120, 80, 20),  QColor(230, 0, 120),
};

using BitPatterns::Gray;

// Writes value as bits binary digits, most significant first: Code(5, 3) is "101" and Code(x, 0)
// is the empty string.
QString Code(int value, int bits)
{
    QString text;
    for (int b = bits - 1; b >= 0; --b)
        text += (value >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The Gray positions 0..count-1 whose code agrees with the cube on those
// variables, as runs of consecutive positions (two when the group wraps).
std::vector<std::pair<int, int>> Runs(const TCube& cube, int firstVar, int bits)
{
    // With bits 0, as for the block axis of a map without blocks, count is 1 and the one position
    // is in, giving the run (0, 0). An axis without variables therefore still yields exactly one
    // run.
    const int count = 1 << bits;
    std::vector<bool> in(count);
    for (int p = 0; p < count; ++p) {
        const int code = Gray(p);
        bool ok = true;
        for (int b = 0; b < bits; ++b) {
            const int j = firstVar + b;  // variable j is digit b of the code, most significant first
            // A variable the cube leaves out matches either digit, so a cube with no literal on
            // this axis keeps every position and makes the single run 0..count-1.
            if (!((cube.Mask >> j) & 1))
                continue;
            const bool digit = (code >> (bits - 1 - b)) & 1;
            ok = ok && digit == bool((cube.Positive >> j) & 1);
        }
        in[p] = ok;
    }
    // Collects the maximal stretches of included positions. For example, in = {1, 0, 0, 1} gives
    // (0, 0) and (3, 3), two runs that PaintGroup reads as one group wrapping round the edge; {0,
    // 1, 1, 0} gives the single run (1, 2).
    std::vector<std::pair<int, int>> runs;
    for (int p = 0; p < count;) {
        if (!in[p]) {
            ++p;
            continue;
        }
        int end = p;
        while (end + 1 < count && in[end + 1])
            ++end;
        runs.emplace_back(p, end);
        p = end + 1;
    }
    return runs;
}

// A rounded rectangle without the sides in open (top, right, bottom, left),
// where a group goes on round the map's edge: drawn by itself rather than
// cut by a clip, which an SVG file does not keep.
void DrawOpenRect(QPainter& painter, const QRectF& r, qreal radius, const bool open[4])
{
    // Side s runs from corner s to corner s + 1 along direction[s]. Each closed side is its own
    // subpath, shortened by radius at each end that gets an arc, so an open side leaves a gap and
    // no stray line.
    const QPointF corner[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    const QPointF direction[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // Corner c lies between side c - 1 and side c.
    const auto rounded = [&](int c) { return !open[(c + 3) % 4] && !open[c]; };
    QPainterPath path;
    for (int side = 0; side < 4; ++side) {
        if (open[side])
            continue;
        const int next = (side + 1) % 4;
        path.moveTo(corner[side] + (rounded(side) ? direction[side] * radius : QPointF()));
        path.lineTo(corner[next] - (rounded(next) ? direction[side] * radius : QPointF()));
    }
    // Each rounded corner's quarter arc is a separate subpath that starts where one of its sides
    // stops. It sweeps round a 2·radius square in that corner, in Qt's degrees, counter-clockwise
    // from three o'clock.
    const qreal d = 2 * radius;
    if (rounded(0)) {
        path.moveTo(r.left() + radius, r.top());
        path.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
    }
    if (rounded(1)) {
        path.moveTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    }
    if (rounded(2)) {
        path.moveTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    }
    if (rounded(3)) {
        path.moveTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    }
    painter.drawPath(path);
}

}  // namespace

// Mouse tracking delivers moves with no button held, which the legend hover in mouseMoveEvent
// relies on.
TKarnaughMap::TKarnaughMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KarnaughMap"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

void TKarnaughMap::SetUndefined(std::vector<std::uint64_t> rows)
{
    FUndefined = std::move(rows);
    update();
}

// Reads bit row % 64 of word row / 64, so row 70 is bit 6 of word 1. Rows past the stored words
// read as defined, so an empty vector means that no row is undefined.
bool TKarnaughMap::Undefined(std::uint64_t row) const
{
    return row / 64 < FUndefined.size() && ((FUndefined[row / 64] >> (row % 64)) & 1);
}

// The highlight is cleared because an index from the old groups no longer names the same outline.
// updateGeometry announces the new sizeHint, but the cell size stays the same until FitTo.
void TKarnaughMap::SetMap(std::shared_ptr<const TTruthTable> table, std::vector<TCube> groups, bool clauses,
                          std::vector<QString> labels)
{
    FTable = std::move(table);
    FGroups = std::move(groups);
    FLabels = std::move(labels);
    FClauses = clauses;
    FHighlighted = -1;
    updateGeometry();
    update();
}

// Steps the cell down one pixel at a time from MaxCell until the map and the legend's height fit.
// At MinCell it stops even if the map is still too large, and the scroll area then scrolls. For
// example, three groups reserve 12 + 3 × 20 = 72 px. The legend's width is not counted here;
// sizeHint widens for it.
void TKarnaughMap::FitTo(const QSize& size)
{
    // The legend keeps its lines whatever the cells: the map takes the rest.
    const int legend = FGroups.empty() ? 0 : kLegendGap + int(FGroups.size()) * kLegendLine;
    int cell = MaxCell;
    while (cell > MinCell && (MapSize(cell).width() > size.width() || MapSize(cell).height() + legend > size.height()))
        --cell;
    FCell = cell;
    updateGeometry();
    // The scroll area does not resize its widget, so the map takes its size from its own hint.
    resize(sizeHint());
    update();
}

void TKarnaughMap::SetHighlighted(int group)
{
    if (group == FHighlighted)
        return;
    FHighlighted = group;
    update();
}

void TKarnaughMap::mouseMoveEvent(QMouseEvent* event)
{
    // Legend lines never overlap, so at most one contains the pointer; -1 clears the highlight.
    int group = -1;
    for (int g = 0; g < int(FGroups.size()); ++g)
        if (LegendRect(g).contains(event->position().toPoint()))
            group = g;
    SetHighlighted(group);
    QWidget::mouseMoveEvent(event);
}

void TKarnaughMap::leaveEvent(QEvent* event)
{
    SetHighlighted(-1);
    QWidget::leaveEvent(event);
}

TKarnaughMap::TLayout TKarnaughMap::Layout() const
{
    TLayout layout;
    // For example, 3 variables give no blocks, 1 row and 2 column variables, which is 2 × 4 cells.
    // 5 variables give two 4 × 4 blocks side by side, and 6 give 2 × 2 blocks. With no table n is
    // 0 and the layout is a single 1 × 1 cell.
    const int n = FTable ? FTable->VariableCount() : 0;
    layout.BlockVars = n > 4 ? n - 4 : 0;
    const int rest = n - layout.BlockVars;
    layout.RowVars = rest / 2;
    layout.ColVars = rest - layout.RowVars;
    layout.BlocksAcross = layout.BlockVars >= 1 ? 2 : 1;
    layout.BlocksDown = layout.BlockVars == 2 ? 2 : 1;
    return layout;
}

QRect TKarnaughMap::BlockRect(int block) const
{
    const TLayout l = Layout();
    const int width = (1 << l.ColVars) * FCell;
    const int height = (1 << l.RowVars) * FCell;
    // Every block carries its own title, column header and row header. The next block therefore
    // starts a full header (or row header) plus kBlockGap further on, and MapSize must add up the
    // same way.
    const int title = l.BlockVars ? BlockTitleHeight(FCell) : 0;
    const int header = HeaderHeight(FCell), rowHeader = RowHeaderWidth(FCell);
    // Gray order round the square: 00 01 above, 10 11 below, so that every
    // two blocks side by side differ in one variable.
    const int column = block == 1 || block == 2 ? 1 : 0;
    const int row = block >= 2 ? 1 : 0;
    const int x = kMargin + rowHeader + column * (width + rowHeader + kBlockGap);
    const int y = kMargin + title + header + row * (height + title + header + kBlockGap);
    return QRect(x, y, width, height);
}

QSize TKarnaughMap::MapSize(int cell) const
{
    const TLayout l = Layout();
    const int title = l.BlockVars ? BlockTitleHeight(cell) : 0;
    const int header = HeaderHeight(cell), rowHeader = RowHeaderWidth(cell);
    // Takes the cell as a parameter, not FCell, because FitTo tries sizes with it before choosing
    // one.
    const int width = l.BlocksAcross * (rowHeader + (1 << l.ColVars) * cell) + (l.BlocksAcross - 1) * kBlockGap;
    const int height = l.BlocksDown * (title + header + (1 << l.RowVars) * cell) + (l.BlocksDown - 1) * kBlockGap;
    return QSize(width + 2 * kMargin, height + 2 * kMargin);
}

QRect TKarnaughMap::MapRect() const
{
    return QRect(QPoint(0, 0), MapSize(FCell));
}

QRect TKarnaughMap::LegendRect(int group) const
{
    const QRect map = MapRect();
    return QRect(kMargin, map.bottom() + 1 + kLegendGap - kMargin + group * kLegendLine, map.width() - 2 * kMargin,
                 kLegendLine);
}

QSize TKarnaughMap::sizeHint() const
{
    if (!FTable)
        return QSize(200, 100);
    const QRect map = MapRect();
    if (FGroups.empty())
        return map.size();
    // The legend may be wider than the map.
    QFont font = this->font();
    // Measures at 13 px, the legend's size in Paint, and adds 40 px for the swatch before the
    // text, as at Paint's line.adjusted(40, …). The hint then covers the widest label.
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    int width = map.width();
    for (const QString& label : FLabels)
        width = std::max(width, 2 * kMargin + 40 + metrics.horizontalAdvance(label));
    return QSize(width, LegendRect(int(FGroups.size()) - 1).bottom() + 1 + kMargin);
}

std::uint64_t TKarnaughMap::RowAt(int block, int row, int column) const
{
    const TLayout l = Layout();
    // Block variables are the most significant bits of the table row, then the row variables, then
    // the column variables. Each axis position becomes its variables' values through Gray.
    return (std::uint64_t(Gray(block)) << (l.RowVars + l.ColVars)) | (std::uint64_t(Gray(row)) << l.ColVars) |
           std::uint64_t(Gray(column));
}

QRect TKarnaughMap::CellRect(std::uint64_t row) const
{
    const TLayout l = Layout();
    const int blocks = 1 << l.BlockVars, rows = 1 << l.RowVars, columns = 1 << l.ColVars;
    // Searches every cell of the map, at most 64. A row that is not on the map gives an empty
    // rectangle.
    for (int b = 0; b < blocks; ++b)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (RowAt(b, r, c) == row)
                    return QRect(BlockRect(b).topLeft() + QPoint(c * FCell, r * FCell), QSize(FCell, FCell));
    return {};
}

void TKarnaughMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void TKarnaughMap::Paint(QPainter& painter) const
{
    if (!FTable)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const TLayout l = Layout();
    // The variables' own names, the textbook notation's x₁ as well as A.
    const std::vector<std::string>& names = FTable->VariableNames();
    auto joined = [&](int from, int count) {
        std::string text;
        for (int j = from; j < from + count; ++j) text += names[j];
        return FromUtf8(text);
    };
    const QString blockLetters = joined(0, l.BlockVars);
    const QString rowLetters = joined(l.BlockVars, l.RowVars);
    const QString colLetters = joined(l.BlockVars + l.RowVars, l.ColVars);
    const int blocks = 1 << l.BlockVars, rows = 1 << l.RowVars, columns = 1 << l.ColVars;
    const QColor filled(150, 180, 240);
    const QPen gridPen(QColor(60, 60, 60), 1);
    QFont font = painter.font();
    font.setPixelSize(FontPixels(FCell));
    painter.setFont(font);
    const int header = HeaderHeight(FCell), rowHeader = RowHeaderWidth(FCell), blockTitle = BlockTitleHeight(FCell);
    const int codeHeight = FontPixels(FCell) + 6;

    for (int b = 0; b < blocks; ++b) {
        const QRect area = BlockRect(b);
        if (l.BlockVars) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(area.left(), area.top() - header - blockTitle, area.width(), blockTitle),
                             Qt::AlignCenter, QStringLiteral("%1 = %2").arg(blockLetters, Code(Gray(b), l.BlockVars)));
        }
        // The corner: row letters below the diagonal, column letters above.
        const QRect corner(area.left() - rowHeader, area.top() - header, rowHeader, header);
        painter.setPen(QColor(90, 90, 90));
        painter.drawLine(corner.topLeft(), corner.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(corner.adjusted(2, 0, 0, -2), Qt::AlignLeft | Qt::AlignBottom, rowLetters);
        painter.drawText(corner.adjusted(0, 2, -2, 0), Qt::AlignRight | Qt::AlignTop, colLetters);
        for (int c = 0; c < columns; ++c)
            painter.drawText(QRect(area.left() + c * FCell, area.top() - codeHeight, FCell, codeHeight), Qt::AlignCenter,
                             Code(Gray(c), l.ColVars));
        for (int r = 0; r < rows; ++r)
            painter.drawText(QRect(area.left() - rowHeader + 4, area.top() + r * FCell, rowHeader - 8, FCell),
                             Qt::AlignRight | Qt::AlignVCenter, l.RowVars ? Code(Gray(r), l.RowVars) : QString());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QRect cell(area.left() + c * FCell, area.top() + r * FCell, FCell, FCell);
                // Undefined rows take precedence over the table's value: they are grey with a
                // dash.
                const bool value = ValueAt(*FTable, RowAt(b, r, c));
                const bool undefined = Undefined(RowAt(b, r, c));
                painter.fillRect(cell, undefined ? QColor(238, 238, 238) : value ? filled : QColor(Qt::white));
                painter.setPen(gridPen);
                painter.drawRect(cell);
                if (undefined) {
                    painter.setPen(Qt::black);
                    painter.drawText(cell, Qt::AlignCenter, QStringLiteral("\u2013"));
                } else if (value || FClauses) {
                    painter.setPen(value ? Qt::black : QColor(110, 110, 110));
                    painter.drawText(cell, Qt::AlignCenter, value ? QStringLiteral("1") : QStringLiteral("0"));
                }
            }
    }
    const int colourCount = int(sizeof GroupColours / sizeof GroupColours[0]);
    const auto colour = [&](std::size_t g) {
        QColor c = GroupColours[g % colourCount];
        // The highlighted group stands out; the others step back.
        if (FHighlighted >= 0 && int(g) != FHighlighted)
            c.setAlpha(70);
        return c;
    };
    // The inset grows with the cell, and each of four consecutive groups sits 2/3 of an inset
    // further in, so overlapping outlines stay apart. A 96 px cell gives inset 8, and group 3
    // draws 8 + 16 = 24 px in.
    const int inset = std::max(3, FCell / 12);
    for (std::size_t g = 0; g < FGroups.size(); ++g)
        PaintGroup(painter, FGroups[g], colour(g), inset + int(g % 4) * inset * 2 / 3, int(g) == FHighlighted);

    // The legend: each outline's colour beside its term.
    QFont legendFont = painter.font();
    legendFont.setPixelSize(13);
    painter.setFont(legendFont);
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        const QRect line = LegendRect(int(g));
        if (int(g) == FHighlighted)
            painter.fillRect(line, QColor(255, 244, 200));
        painter.setPen(QPen(colour(g), int(g) == FHighlighted ? 4.5 : 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(line.left() + 4, line.top() + 4, 26, line.height() - 8), 4, 4);
        painter.setPen(Qt::black);
        painter.drawText(line.adjusted(40, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         g < FLabels.size() ? FLabels[g] : QString());
    }
}

void TKarnaughMap::PaintGroup(QPainter& painter, const TCube& group, const QColor& colour, int inset, bool highlighted) const
{
    const TLayout l = Layout();
    // The cells of a clause are those where it is 0: every literal false.
    const TCube cells{group.Mask, FClauses ? group.Mask & ~group.Positive : group.Positive};
    const auto blockRuns = Runs(cells, 0, l.BlockVars);
    const auto rowRuns = Runs(cells, l.BlockVars, l.RowVars);
    const auto colRuns = Runs(cells, l.BlockVars + l.RowVars, l.ColVars);
    // An axis with two runs means one group wrapping round that axis. Blocks are not joined: each
    // block in the block run gets its own pieces.
    const bool rowsWrap = rowRuns.size() > 1, colsWrap = colRuns.size() > 1;
    painter.setPen(QPen(colour, highlighted ? 4.5 : 2.5));
    painter.setBrush(Qt::NoBrush);
    // The corner radius is a quarter of the cell but never under 4 px; 34 px cells give 8.
    const qreal radius = std::max(4, FCell / 4);
    for (const auto& blockRun : blockRuns)
        for (int b = blockRun.first; b <= blockRun.second; ++b) {
            const QRect area = BlockRect(b);
            for (const auto& rowRun : rowRuns)
                for (const auto& colRun : colRuns) {
                    QRectF piece(area.left() + colRun.first * FCell + inset, area.top() + rowRun.first * FCell + inset,
                                 (colRun.second - colRun.first + 1) * FCell - 2 * inset,
                                 (rowRun.second - rowRun.first + 1) * FCell - 2 * inset);
                    // A wrapping group is open at the edges it crosses, and ends there.
                    const bool open[4] = {rowsWrap && rowRun.first == 0, colsWrap && colRun.second == (1 << l.ColVars) - 1,
                                          rowsWrap && rowRun.second == (1 << l.RowVars) - 1, colsWrap && colRun.first == 0};
                    // Opening a side also drops the inset there, so the piece reaches the block's
                    // edge and meets its other half drawn at the far edge.
                    if (open[0])
                        piece.setTop(area.top());
                    if (open[1])
                        piece.setRight(area.left() + area.width());
                    if (open[2])
                        piece.setBottom(area.top() + area.height());
                    if (open[3])
                        piece.setLeft(area.left());
                    DrawOpenRect(painter, piece, radius, open);
                }
        }
}

bool TKarnaughMap::SavePng(const QString& path, int dpi) const
{
    // At 300 dpi the scale is 3.125 and the file records round(300 / 0.0254) = 11811 dots per
    // metre. The picture is laid out at screen size and only scaled, so lines and text grow with
    // it.
    const qreal scale = dpi / 96.0;
    QImage image((QSizeF(sizeHint()) * scale).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.scale(scale, scale);
    Paint(painter);
    // Painting must end before the image is saved.
    painter.end();
    return image.save(path, "PNG");
}

bool TKarnaughMap::SaveSvg(const QString& path) const
{
    if (!FTable)
        return false;
    // The SVG comes from KarnaughSvg, not from Paint, so its layout differs from the screen's. An
    // empty set of undefined rows is passed as null.
    const std::string svg = KarnaughSvg(*FTable, FGroups, FClauses, FUndefined.empty() ? nullptr : &FUndefined);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(svg.data(), static_cast<qint64>(svg.size()));
    // QSaveFile writes to a temporary file, and only commit replaces the file at path, so a failed
    // write leaves any existing file untouched.
    return file.commit();
}
