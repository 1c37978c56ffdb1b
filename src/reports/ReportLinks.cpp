/*
 * Builds the print link of each report grid. A link holds a title that also names the CSV file,
 * the printed heading, page margins in millimetres and a font. Each call makes a fresh link, and
 * only the date-range link depends on its arguments. The sales and price grids share gridMargins,
 * and the import error grid has its own. Every font is DejaVu Sans: 9 points for all sales and 8
 * points otherwise.
 */
#include "reports/ReportLinks.h"

#include "core/Regional.h"

#include <QDateTime>

namespace {

// Millimetres: left, top, right, bottom.
const QMarginsF gridMargins(20.9, 19.5, 24.8, 19.5);
// The import error grid's margins are 24.8 mm at the top, 20.9 mm at the bottom and 19.5 mm at
// each side.
const QMarginsF importMargins(19.5, 24.8, 19.5, 20.9);

QFont reportFont(qreal points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

// The report of all sales is printed a point larger than the other grids.
QFont allSalesFont() {
    return reportFont(9);
}

QFont defaultFont() {
    return reportFont(8);
}

} // namespace

PrintLink dxcpPrintGridReportForSellsLink1() {
    return {QStringLiteral("TRALEX_Raport_sprzedazy_dla_wszystkich_pracownikow"),
            QStringLiteral("RAPORT SPRZEDAŻY DLA WSZYSTKICH PRACOWNIKÓW"), gridMargins,
            allSalesFont()};
}

PrintLink dxcpPrintGridReportForSellsLink2() {
    return {QStringLiteral("TRALEX_Raport_sprzedazy_dla_wybranego_pracownika"),
            QStringLiteral("RAPORT SPRZEDAŻY DLA WYBRANEGO PRACOWNIKA"), gridMargins,
            defaultFont()};
}

PrintLink dxcpPrintGridReportForSellsLink3(const QDateTime& dateFrom, const QDateTime& dateTo,
                                           const Regional& regional) {
    // Only the date part of each bound goes into the title, so the times are dropped. A range
    // within one day names the same date after "_od_" and after "_do_".
    return {QStringLiteral("TRALEX_Raport_sprzedazy_dla_wybranego_zakresu_dat_od_") +
                regional.formatDate(dateFrom.date()) + QStringLiteral("_do_") +
                regional.formatDate(dateTo.date()),
            QStringLiteral("RAPORT SPRZEDAŻY DLA WYBRANEGO ZAKRESU DAT"), gridMargins,
            defaultFont()};
}

PrintLink dxcpPrintGridReportImportCSVLink1() {
    return {QStringLiteral("TRALEX_Uzyskane_bledy_podczas_importu_pliku_CSV"),
            QStringLiteral("UZYSKANE BŁĘDY PODCZAS IMPORTU PLIKU CSV"), importMargins,
            defaultFont()};
}

PrintLink dxcpPrintModifyPricesGridLink1() {
    return {QStringLiteral("TRALEX_Wszystkie_artykuly_znajdujace_sie_w_bazie"),
            QStringLiteral("WSZYSTKIE ARTYKUŁY ZNAJDUJĄCE SIĘ W BAZIE"), gridMargins,
            defaultFont()};
}
