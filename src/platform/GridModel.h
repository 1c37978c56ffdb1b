#pragma once

#include "platform/GridColumn.h"
#include "platform/Regional.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <limits>
#include <vector>

// The rows of an unbound grid, written cell by cell by the code that owns the grid. Rows are kept
// in one contiguous block, row after row, so that a grid of 100,000 rows costs one allocation and
// no object per cell beyond the text itself.
//
// A single change outside an update tells the views exactly what changed; between beginUpdate()
// and the matching endUpdate() nothing is signalled and the whole batch ends in one model reset.
// Row and column positions out of range throw std::out_of_range.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The cell's own value (double or text), so a sorting proxy orders numbers by value.
    static constexpr int SortRole = Qt::UserRole;

    explicit GridModel(const Regional& regional = Regional::polish(), QObject* parent = nullptr);

    // Replaces the columns; the grid is emptied.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return cols; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // New rows are empty; surplus rows go from the end.
    void setRowCount(int count);
    // Adds an empty row at the end and returns its index.
    int appendRow();
    // Removes the row; the rows below move up by one.
    void deleteRow(int row);
    void clear() { setRowCount(0); }

    // Text written to a number column is read with the regional settings (an empty text empties
    // the cell; anything else that is no number throws std::invalid_argument). A number written
    // to a text column is stored as its regional text.
    void setCell(int row, int column, const QString& text);
    void setCell(int row, int column, double value);
    // The cell as shown: text as written, a number in the regional format, "" when empty.
    QString cellText(int row, int column) const;
    // The stored value: QString, double, or invalid when the cell is empty.
    QVariant cellValue(int row, int column) const;

    // Nested brackets are fine; only the outermost endUpdate() resets the views.
    void beginUpdate();
    void endUpdate();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // A text column uses `text`, a number column `number` (NaN while the cell is empty).
    struct Cell {
        QString text;
        double number = std::numeric_limits<double>::quiet_NaN();
    };

    qsizetype position(int row, int column) const { return qsizetype(row) * cols.size() + column; }
    void checkRow(int row) const;
    qsizetype offset(int row, int column) const; // position() after checking both
    void changed(int row, int column);
    bool isNumberColumn(int column) const {
        return cols.at(column).type == GridColumn::Type::Float;
    }
    QString displayText(int row, int column) const;

    const Regional* regional;
    QList<GridColumn> cols;
    std::vector<Cell> cells; // row-major, cols.size() per row
    int rows = 0;
    int updateDepth = 0;
};
