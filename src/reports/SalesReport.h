#pragma once

#include "grid/GridColumn.h"
#include "reports/GridReportExport.h"
#include "reports/ProductTable.h"
#include "workers/WorkerRoster.h"

#include <QDateTime>
#include <QList>

#include <optional>

class Dialogs;
class GridView;
class OrderJoin;
class QAbstractButton;
class QDateTimeEdit;
class Regional;
class StoredProc;
struct DbComponents;

// The report grid's columns, in the order their cells are written.
enum AllSellsColumn {
    SellsName,
    SellsFabricName,
    SellsOdwoId,
    SellsAmount,
    SellsDate,
    SellsFirstName,
    SellsSurname,
    SellsAddress,
    SellsPostCode,
    SellsStreet,
    SellsInstitution,
};
QList<GridColumn> allSellsColumns();

// The controls of the report tab, owned by the main window.
struct SalesReportControls {
    GridView& cxAllSellsGridDBTableView1;
    QAbstractButton& AllSellsRadioButton;
    QAbstractButton& WorkerIDRadioButton;
    QAbstractButton& DateRangeRadioButton;
    QDateTimeEdit& DateFromTimePicker;
    QDateTimeEdit& DateToTimePicker;
    QAbstractButton& GenerateReportButton;
};

// The sales report tab: earlier sales listed one order a row (all of them, those of one worker
// or those of a date range) with the product's name and fabric and the buyer's names and
// address, and their export. The roster and the date bounds belong to the main window; the
// product table is downloaded afresh for every fill and kept here.
//
// Every fill first empties the grid. A failure while the rows are read is reported in the
// report's own words and the rows built so far stay; a failure to open a procedure or read its
// count escapes to the caller, leaving the grid empty and the report button disabled.
class SalesReport {
public:
    // Gives the grid its columns.
    SalesReport(Dialogs& dialogs, DbComponents& db, const Regional& regional,
                const WorkerRoster& roster, const SalesReportControls& controls,
                QDateTime& dateFrom, QDateTime& dateTo);

    // A radio button became the selected one (choosing the selected one again runs nothing).
    void AllSellsRadioButtonClick();
    void WorkerIDRadioButtonClick();
    void DateRangeRadioButtonClick();
    // The cashier changed a picker's date: store it as that bound and list the range.
    void DateFromTimePickerChange();
    void DateToTimePickerChange();
    void GenerateReportButtonClick();

private:
    void emptyGrid();
    void setPickersEnabled(bool enabled);
    void loadProductTable();
    void fillForDateRange();
    bool buildRows(StoredProc& orders, const std::optional<QString>& buyerOfEveryOrder);
    void reportMissingData();

    Dialogs& dialogs;
    DbComponents& db;
    const Regional& regional;
    const WorkerRoster& roster;
    const SalesReportControls controls;
    QDateTime& dateFrom;
    QDateTime& dateTo;
    ProductTable arrayWithDataOfAllProducts;
    GridReportExport reportExport;
};
