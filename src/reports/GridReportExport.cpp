/*
 * Turns a "Wygeneruj raport" click into a report of its grid. Each button handler asks for
 * confirmation and then calls generate with its own print link. generate asks for the form: a Yes
 * answer builds a GridPrinter from the grid and the link and shows its preview, and any other
 * answer writes the CSV file named after the link's title. After a successful write, the export is
 * logged with its path and row count, and the path is shown to the cashier.
 */
#include "reports/GridReportExport.h"

#include "core/FilesFolder.h"
#include "core/TillLog.h"
#include "grid/GridView.h"
#include "reports/GridCsv.h"
#include "reports/ReportLinks.h"
#include "ui/Dialogs.h"
#include "ui/MyMessageDialog.h"
#include "ui/WaitCursor.h"

#include <QDir>

GridReportExport::GridReportExport(Dialogs& dialogs)
    : dialogs(dialogs) {}

void GridReportExport::GenerateReportImportCSVButtonClick(
    const GridView& cxImportCSVReportGridDBTableView1) {
    if (confirmed())
        generate(cxImportCSVReportGridDBTableView1, dxcpPrintGridReportImportCSVLink1());
}

void GridReportExport::GenerateReportInModifyPriceModeButtonClick(
    const GridView& cxModifyPricesGridDBTableView1) {
    if (confirmed())
        generate(cxModifyPricesGridDBTableView1, dxcpPrintModifyPricesGridLink1());
}

bool GridReportExport::confirmed() {
    return dialogs.confirmed(QStringLiteral("Czy na pewno wygenerować raport?"));
}

void GridReportExport::generate(const GridView& grid, const PrintLink& link) {
    const int form =
        dialogs.myMessageDialog(QStringLiteral("Jaka forma raportu jest dla Ciebie odpowiednia?"),
                                {QStringLiteral("PDF"), QStringLiteral("CSV")});
    if (form == ModalResult::Yes) {
        const GridPrinter report(grid, link);
        dialogs.printPreview(report);
    } else {
        exportCsv(grid, link.title);
    }
}

// The base name may carry dates in the workstation's short form; whatever they hold, the file
// stays in the current folder.
void GridReportExport::exportCsv(const GridView& grid, const QString& baseName) {
    const QString path = QDir::current().filePath(csvFileName(baseName));
    {
        // The inner scope restores the cursor as soon as the file is written, before the log entry
        // and the notice dialog. If writeGridCsv throws, the cursor is still restored as the
        // exception leaves, and the log and the notice are skipped.
        const WaitCursor busy;
        writeGridCsv(grid, path);
    }
    tillLog::write(QStringLiteral("EXPORT"),
                   QStringLiteral("CSV %1, %2 wierszy").arg(path).arg(grid.rowCount()));
    dialogs.showMessage(filesFolder::savedNotice(QStringLiteral("CSV"), {path}));
}
