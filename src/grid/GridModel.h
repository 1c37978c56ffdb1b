#pragma once

#include "core/Regional.h"
#include "grid/GridColumn.h"
#include "grid/TextColumn.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QVariant>

#include <vector>

// The rows of an unbound grid, written cell by cell by the code that owns the grid. The cells are
// kept column by column: a number column as one block of doubles, a date-time column as one
// block of 64-bit numbers, a text column as a TextColumn (each distinct text once, a number per
// row). A report of a million rows thus holds no object per cell; the texts a view, the printer
// or an export shows are made only for the cells they read.
//
// A single change outside an update tells the views exactly what changed; between beginUpdate()
// and the matching endUpdate() nothing is signalled and the whole batch ends in one model reset.
// Row and column positions out of range throw std::out_of_range.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(const Regional& regional = Regional::polish(), QObject* parent = nullptr);

    // Replaces the columns; the grid is emptied.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return cols; }

    // Checked without the two virtual calls of Qt's own: a sort of a million rows asks for
    // forty million indexes.
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // New rows are empty; surplus rows go from the end.
    void setRowCount(int count);
    // Adds an empty row at the end and returns its index.
    int appendRow();
    // Removes the row; the rows below move up by one.
    void deleteRow(int row);
    void clear() { setRowCount(0); }

    // Text written to a number or date-time column is read with the regional settings (an empty
    // text empties the cell; anything else that is no number or date-time throws
    // std::invalid_argument). A number or a date-time written to a text column is stored as its
    // regional text; a number written to a date-time column, or a date-time to a number column,
    // throws std::invalid_argument.
    void setCell(int row, int column, QStringView text);
    void setCell(int row, int column, double value);
    // A day and a time of day as read, with no time zone; an invalid date empties the cell.
    void setCell(int row, int column, QDate date, QTime time);
    // The cell takes the value of the same column's cell in row `fromRow`: a value that many rows
    // repeat is then converted and looked up once, not once a row.
    void copyCell(int fromRow, int row, int column);
    // The cell as shown: text as written, a number or a date-time in the regional format, ""
    // when empty.
    QString cellText(int row, int column) const;
    // A text or date-time column's cell as UTF-8, without making a QString for a text: for
    // writers that go through every cell. Valid until the column next changes or this is called
    // again. Throws std::logic_error for a number column.
    QByteArrayView textUtf8(int row, int column) const;
    // The stored value: QString, double, QDateTime, or invalid when the cell is empty.
    QVariant cellValue(int row, int column) const;

    // For sorting, called for every comparison and so not checked for range: whether the cell
    // is empty, and how row a's cell compares with row b's (negative, zero or positive), both
    // holding a value. Texts follow the collation of the regional language (Ł after L, ś after
    // s), numbers and date-times their value.
    bool isEmptyCell(int row, int column) const;
    int compareCells(int column, int a, int b) const;

    // Nested brackets are fine; only the outermost endUpdate() resets the views.
    void beginUpdate();
    void endUpdate();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // A text column uses `texts`, a number column `numbers` (NaN while the cell is empty), a
    // date-time column `stamps` (milliseconds since the start of the Julian day count;
    // emptyStamp while the cell is empty).
    struct Column {
        TextColumn texts;
        std::vector<double> numbers;
        std::vector<qint64> stamps;
    };

    void checkRow(int row) const;
    void checkCell(int row, int column) const;
    void changed(int row, int column);
    GridColumn::Type typeOf(int column) const { return cols.at(column).type; }
    bool isNumberColumn(int column) const { return typeOf(column) == GridColumn::Type::Float; }
    QString displayText(int row, int column) const;

    const Regional* regional;
    QCollator collator;
    QList<GridColumn> cols;
    std::vector<Column> store; // one per column
    int rows = 0;
    int updateDepth = 0;
    mutable QByteArray formattedUtf8; // textUtf8()'s text of a date-time cell
};
