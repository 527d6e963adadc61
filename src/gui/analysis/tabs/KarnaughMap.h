// The Karnaugh map (карта Карно) of a function of 1 to 6 variables: Gray-coded
// axes, 4 × 4 blocks side by side for 5 and 6 variables, true cells filled,
// and the groups (контуры) of a normal form as coloured outlines that wrap
// round the edges. Paints the same picture on screen, in a PNG and an SVG.
#pragma once

#include "analysis/Cube.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class TTruthTable;

class TKarnaughMap : public QWidget {
public:
    static constexpr int MaxVariables = 6;
    // The side of a cell, as the window's size allows.
    static constexpr int MinCell = 24, MaxCell = 96;
    // A saved PNG's resolution unless another is chosen.
    static constexpr int DefaultDpi = 300;

    explicit TKarnaughMap(QWidget* parent);

    // table: 1..6 variables. groups: the terms to outline; in a CNF a clause
    // outlines the cells where it is 0. labels: each group's term as text,
    // for the legend under the map.
    void SetMap(std::shared_ptr<const TTruthTable> table, std::vector<TCube> groups, bool clauses,
                std::vector<QString> labels = {});

    // The undefined rows (безразличные наборы), a bit per row, drawn as «–»;
    // empty for none. Kept until set again.
    void SetUndefined(std::vector<std::uint64_t> rows);
    bool Undefined(std::uint64_t row) const;

    // The largest cell (from MinCell to MaxCell) with which the map, legend
    // aside, fits in size; the widget takes the size that cell gives it.
    void FitTo(const QSize& size);
    int CellSize() const { return FCell; }
    // The group whose outline and legend line are highlighted (the mouse is
    // on its legend line), or -1.
    int Highlighted() const { return FHighlighted; }
    void SetHighlighted(int group);
    // Where the legend line of a group stands.
    QRect LegendRect(int group) const;
    // The map without the legend.
    QRect MapRect() const;

    // Where cell (row of the table, 0-based) stands, in the picture's coordinates.
    QRect CellRect(std::uint64_t row) const;
    const std::vector<TCube>& Groups() const { return FGroups; }

    QSize sizeHint() const override;
    void Paint(QPainter& painter) const;
    // At dpi: the picture on the screen, scaled by dpi / 96, with its resolution recorded.
    bool SavePng(const QString& path, int dpi = DefaultDpi) const;
    // The core's drawing of the same map and groups (KarnaughSvg), the one the
    // report and kestravin-cli's steps show: rows the first ⌊n/2⌋ variables,
    // columns the rest, in one grid.
    bool SaveSvg(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TLayout {
        int BlockVars = 0, RowVars = 0, ColVars = 0;
        int BlocksAcross = 1, BlocksDown = 1;  // six variables: 2 × 2 blocks, Gray-adjacent
    };
    TLayout Layout() const;
    QSize MapSize(int cell) const;
    QRect BlockRect(int block) const;
    // The table row of a cell of the map.
    std::uint64_t RowAt(int block, int row, int column) const;
    void PaintGroup(QPainter& painter, const TCube& group, const QColor& colour, int inset, bool highlighted) const;

    std::shared_ptr<const TTruthTable> FTable;
    std::vector<TCube> FGroups;
    std::vector<QString> FLabels;
    std::vector<std::uint64_t> FUndefined;
    bool FClauses = false;
    int FCell = 34;
    int FHighlighted = -1;
};
