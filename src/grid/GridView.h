#pragma once

#include "grid/GridModel.h"
#include "grid/TextBreaking.h"

#include <QTableView>

#include <vector>

class GridSorter;
class QTimer;

// An unbound grid: a table view whose rows the owning code writes itself through the operations
// below (all addressed by data row and column position, whatever order the view shows). The
// cashier may sort by clicking a column header (texts in Polish order, numbers and date-times
// by value, empty cells last). Nothing is sorted until then, so a freshly filled grid shows its
// rows in the order they were written; a grid refilled while sorted is sorted once, at the end
// of the update.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr, const Regional& regional = Regional::polish());

    GridModel& gridModel() { return *grid; }
    const GridModel& gridModel() const { return *grid; }

    // Defines the columns (captions, widths, value types); the grid is emptied. A column is
    // never narrower than its caption, nor than its widest text among the rows a look can take
    // in (the rows on screen, at most a thousand), while the grid has room for that. Where it
    // has not, captions and text cells wrap (their rows and the header growing in height) so that
    // every column fits on the screen; a number and a word are never cut. The widths follow the
    // rows and the grid's size once after each change, not on every cell.
    void setColumns(const QList<GridColumn>& columns);

    int rowCount() const { return grid->rowCount(); }
    void setRowCount(int count) { grid->setRowCount(count); }
    int appendRow() { return grid->appendRow(); }
    void deleteRow(int row) { grid->deleteRow(row); }
    void clear() { grid->clear(); }
    void setCell(int row, int column, const QString& text) { grid->setCell(row, column, text); }
    void setCell(int row, int column, double value) { grid->setCell(row, column, value); }
    QString cellText(int row, int column) const { return grid->cellText(row, column); }
    QVariant cellValue(int row, int column) const { return grid->cellValue(row, column); }
    void beginUpdate() { grid->beginUpdate(); }
    void endUpdate() { grid->endUpdate(); }

    // The data row of the focused record, or -1 when no record has the focus.
    int focusedRow() const;
    // Gives the focus to the record showing data row `row`; -1 takes the focus away.
    void setFocusedRow(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumnsToContent();
    // The widest line and word of each column's cells among the rows measured.
    std::vector<TextExtent> measureCells() const;
    // Only the rows on screen are measured: a grid of a million rows keeps one height for the
    // rest until they are scrolled into view.
    void fitRowsOnScreen();

    QList<int> wantedWidths; // as designed or as the cashier dragged it, wider if texts need it
    bool fitting = false;    // the widths being set are the grid's own, not the cashier's
    bool cellsWrap = false;  // some text column is narrower than its widest line
    bool rowsGrown = false;  // some row may be higher than one line
    QTimer* fitTimer;
    GridModel* grid;
    GridSorter* sorter;
};
