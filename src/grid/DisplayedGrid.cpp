/*
 * Takes a snapshot of what a GridView shows: the model columns of its visible header sections in
 * their visual order, and the data row behind each shown row. Every query then maps a display
 * position through these two vectors to the GridModel.
 */
#include "grid/DisplayedGrid.h"

#include "grid/GridView.h"

#include <QAbstractProxyModel>
#include <QHeaderView>

DisplayedGrid::DisplayedGrid(const GridView& grid)
    : model(grid.gridModel()) {
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid.isColumnHidden(logical))
            columns.push_back(logical);
    }

    // When the view's model is a proxy, such as a sorting one, display row r is mapped to its
    // source row; otherwise the rows are the model's own, in order.
    const auto* sorter = qobject_cast<const QAbstractProxyModel*>(grid.model());
    const int shown = grid.model()->rowCount();
    rows.reserve(static_cast<size_t>(shown));
    for (int r = 0; r < shown; ++r)
        rows.push_back(sorter ? sorter->mapToSource(sorter->index(r, 0)).row() : r);
}

QString DisplayedGrid::caption(int column) const {
    return model.columns().at(columns.at(static_cast<size_t>(column))).caption;
}

bool DisplayedGrid::holdsText(int column) const {
    return model.columns().at(columns.at(static_cast<size_t>(column))).type !=
           GridColumn::Type::Float;
}

QString DisplayedGrid::text(int row, int column) const {
    return model.cellText(rows.at(static_cast<size_t>(row)),
                          columns.at(static_cast<size_t>(column)));
}

QByteArrayView DisplayedGrid::textUtf8(int row, int column) const {
    return model.textUtf8(rows.at(static_cast<std::size_t>(row)),
                          columns.at(static_cast<std::size_t>(column)));
}
