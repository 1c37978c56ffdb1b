#pragma once

#include "grid/GridPrinter.h"

class QDateTime;
class Regional;

// The print links of the three report grids, one per report a "Wygeneruj raport" button makes.
// Each link's title is also the base name of the report's CSV file.

// The sales report grid: all sales, the sales of one worker, the sales of a date range.
PrintLink dxcpPrintGridReportForSellsLink1();
PrintLink dxcpPrintGridReportForSellsLink2();
// Its title carries the two bounds in the workstation's short date form, so it is made afresh
// for every report.
PrintLink dxcpPrintGridReportForSellsLink3(const QDateTime& dateFrom, const QDateTime& dateTo,
                                           const Regional& regional);

// The error grid of the article import.
PrintLink dxcpPrintGridReportImportCSVLink1();

// The price list.
PrintLink dxcpPrintModifyPricesGridLink1();
