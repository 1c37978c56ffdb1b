#include "grid/GridSorter.h"

#include "grid/GridModel.h"

GridSorter::GridSorter(GridModel& grid, QObject* parent)
    : QSortFilterProxyModel(parent)
    , grid(grid) {
    setSourceModel(&grid);
}

// Qt asks whether right < left for a descending sort: the empty cells and the written order of
// equal keys are turned round for it, so that they come out the same either way.
bool GridSorter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    const int column = left.column(), a = left.row(), b = right.row();
    const bool aEmpty = grid.isEmptyCell(a, column), bEmpty = grid.isEmptyCell(b, column);
    if (aEmpty != bEmpty)
        return ascending ? bEmpty : aEmpty;
    const int order = aEmpty ? 0 : grid.compareCells(column, a, b);
    if (order != 0)
        return order < 0;
    return ascending ? a < b : a > b;
}
