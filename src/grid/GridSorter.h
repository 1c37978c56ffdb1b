#pragma once

#include <QSortFilterProxyModel>

class GridModel;

// The order a grid's rows are shown in once the cashier clicks a column header. Rows are
// compared through the grid's own stored values (a text by its rank among the column's
// distinct texts), never through a text or a variant made for each of the twenty million
// comparisons a million rows take. Rows with equal keys stay in the order they were written
// (whatever order was shown before), and empty cells go below the others in either direction.
class GridSorter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    GridSorter(GridModel& grid, QObject* parent);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const GridModel& grid;
};
