#include "platform/GridView.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <algorithm>

GridView::GridView(QWidget* parent, const Regional& regional)
    : QTableView(parent)
    , fitTimer(new QTimer(this))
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

    fitTimer->setSingleShot(true);
    fitTimer->setInterval(0);
    connect(fitTimer, &QTimer::timeout, this, &GridView::fitColumnsToContent);
    const auto refit = [this] { fitTimer->start(); };
    connect(grid, &QAbstractItemModel::modelReset, this, refit);
    connect(grid, &QAbstractItemModel::rowsInserted, this, refit);
    connect(grid, &QAbstractItemModel::dataChanged, this, refit);
}

// Qt measures at most a thousand rows of a column (those on screen when the grid is shown), so
// this stays cheap for a report of a million rows.
void GridView::fitColumnsToContent() {
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < designedWidths.size(); ++c) {
        const int needed =
            std::max({designedWidths[c], header->sectionSizeHint(c), sizeHintForColumn(c)});
        if (columnWidth(c) < needed)
            setColumnWidth(c, needed);
    }
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    grid->setColumns(columns);
    designedWidths.clear();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
        designedWidths << columnWidth(i);
    }
    fitColumnsToContent();
}

int GridView::focusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? sorter->mapToSource(current).row() : -1;
}

void GridView::setFocusedRow(int row) {
    setCurrentIndex(sorter->mapFromSource(grid->index(row, 0)));
}
