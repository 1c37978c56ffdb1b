#pragma once

#include "grid/GridPrinter.h"

class Dialogs;
class GridView;

// What every "Wygeneruj raport" button does with its grid: after a confirmation, either the
// print preview of the grid's print link ("PDF") or a CSV file of the grid in the current
// working folder ("CSV", also when the form question is closed or escaped).
class GridReportExport {
public:
    explicit GridReportExport(Dialogs& dialogs);

    // The buttons of the import tab and the price tab.
    void GenerateReportImportCSVButtonClick(const GridView& cxImportCSVReportGridDBTableView1);
    void GenerateReportInModifyPriceModeButtonClick(const GridView& cxModifyPricesGridDBTableView1);

    // The confirmation; true when the cashier answers "TAK".
    bool confirmed();
    // Asks for the form and makes the report of the grid under the link. A CSV file that cannot
    // be written throws std::runtime_error and no location notice is shown.
    void generate(const GridView& grid, const PrintLink& link);

private:
    void exportCsv(const GridView& grid, const QString& baseName);

    Dialogs& dialogs;
};
