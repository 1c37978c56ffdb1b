#include "platform/GridView.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

GridView::GridView(QWidget* parent, const Regional& regional)
    : QTableView(parent)
    , grid(new GridModel(regional, this))
    , sorter(new QSortFilterProxyModel(this)) {
    sorter->setSourceModel(grid);
    sorter->setSortRole(GridModel::SortRole);
    setModel(sorter);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as everywhere else; the arrows walk the rows.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Start unsorted (a header's default indicator would sort column 0 at once), and let a third
    // click on a header return to the order the rows were written in.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorClearable(true);
    setSortingEnabled(true);
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    grid->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
}

int GridView::focusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? sorter->mapToSource(current).row() : -1;
}

void GridView::setFocusedRow(int row) {
    setCurrentIndex(sorter->mapFromSource(grid->index(row, 0)));
}
