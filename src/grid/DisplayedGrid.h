#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

class GridModel;
class GridView;

// A grid as the cashier sees it: its visible columns in their on-screen order and its rows in
// their current sorted order, addressed by those display positions. Reports print and export
// exactly this, whatever order the rows were written in. Take one right before use: it does not
// follow later changes of the grid.
class DisplayedGrid {
public:
    explicit DisplayedGrid(const GridView& grid);

    int rowCount() const { return static_cast<int>(rows.size()); }
    int columnCount() const { return static_cast<int>(columns.size()); }

    QString caption(int column) const;
    // False for a number column, whose cells hold numbers shown as regional text; a date-time
    // column is shown, printed and exported as the text it shows.
    bool holdsText(int column) const;
    // The cell as shown; "" for a cell nothing was written to.
    QString text(int row, int column) const;
    // A text or date-time column's cell (holdsText) as UTF-8, without making a QString for a
    // text; valid until the next call.
    QByteArrayView textUtf8(int row, int column) const;

private:
    const GridModel& model;
    std::vector<int> rows;    // the data row shown at each display row
    std::vector<int> columns; // the model column shown at each display column
};
