// The handlers of the sales report, CSV import and price correction tabs. Their work is done by
// the report and catalogue classes; the window only hands them its controls and state.

#include "app/TfMainPanel.h"

#include "catalogue/ArticleImport.h"
#include "catalogue/PriceCorrection.h"
#include "reports/GridReportExport.h"
#include "reports/SalesReport.h"
#include "ui/SlotGuard.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

// Creates the sales report, article import, price correction and grid export helpers over the
// window's own grids and controls, which are dereferenced here and so must already exist. It then
// routes every control of the three tabs through connectGuarded. The helpers are set only here, so
// the forwarding handlers below rely on this having run first.
void TfMainPanel::connectReportAndCatalogueHandlers() {
    salesReport = std::make_unique<SalesReport>(
        dialogs, db, regional, arrayWithDataOfWorkers,
        SalesReportControls{*cxAllSellsGridDBTableView1, *AllSellsRadioButton, *WorkerIDRadioButton,
                            *DateRangeRadioButton, *DateFromTimePicker, *DateToTimePicker,
                            *GenerateReportButton},
        dateFrom, dateTo);
    articleImport = std::make_unique<ArticleImport>(
        dialogs, db, regional, *cxImportCSVReportGridDBTableView1, *GenerateReportImportCSVButton);
    priceCorrection =
        std::make_unique<PriceCorrection>(dialogs, db, regional, *cxModifyPricesGridDBTableView1);
    gridReportExport = std::make_unique<GridReportExport>(dialogs);

    // A kind of report is filled when it becomes the chosen one, not when it is left.
    auto onChosen = [this](QRadioButton* button, void (TfMainPanel::*handler)()) {
        // toggled fires for both the button left and the button chosen, so the check keeps one run
        // per change. Going from all sales to worker ID sends false to AllSellsRadioButton and
        // true to WorkerIDRadioButton, and only WorkerIDRadioButtonClick runs. The member pointer
        // is captured by value because onChosen's parameter is gone by the time the signal fires.
        connectGuarded(button, &QRadioButton::toggled, this, dialogs, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    onChosen(AllSellsRadioButton, &TfMainPanel::AllSellsRadioButtonClick);
    onChosen(WorkerIDRadioButton, &TfMainPanel::WorkerIDRadioButtonClick);
    onChosen(DateRangeRadioButton, &TfMainPanel::DateRangeRadioButtonClick);
    // dateChanged is emitted on each change of the date, so the report helper hears every change,
    // not only a finished choice.
    connectGuarded(DateFromTimePicker, &QDateEdit::dateChanged, this, dialogs,
                   &TfMainPanel::DateFromTimePickerChange);
    connectGuarded(DateToTimePicker, &QDateEdit::dateChanged, this, dialogs,
                   &TfMainPanel::DateToTimePickerChange);

    // One table pairs each button with its handler so all six are wired alike; adding a pair here
    // is enough to guard that button's clicks.
    const std::pair<QPushButton*, void (TfMainPanel::*)()> buttons[] = {
        {GenerateReportButton, &TfMainPanel::GenerateReportButtonClick},
        {LoadCSVFileButton, &TfMainPanel::LoadCSVFileButtonClick},
        {GenerateReportImportCSVButton, &TfMainPanel::GenerateReportImportCSVButtonClick},
        {RefreshDataButton, &TfMainPanel::RefreshDataButtonClick},
        {ModifyPriceButton, &TfMainPanel::ModifyPriceButtonClick},
        {GenerateReportInModifyPriceModeButton,
         &TfMainPanel::GenerateReportInModifyPriceModeButtonClick},
    };
    for (const auto& [button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
}

// The sales report handlers take no arguments: SalesReport already holds the controls it was built
// with and reads them itself.
void TfMainPanel::AllSellsRadioButtonClick() {
    salesReport->AllSellsRadioButtonClick();
}
void TfMainPanel::WorkerIDRadioButtonClick() {
    salesReport->WorkerIDRadioButtonClick();
}
void TfMainPanel::DateRangeRadioButtonClick() {
    salesReport->DateRangeRadioButtonClick();
}
void TfMainPanel::DateFromTimePickerChange() {
    salesReport->DateFromTimePickerChange();
}
void TfMainPanel::DateToTimePickerChange() {
    salesReport->DateToTimePickerChange();
}
void TfMainPanel::GenerateReportButtonClick() {
    salesReport->GenerateReportButtonClick();
}

void TfMainPanel::LoadCSVFileButtonClick() {
    articleImport->LoadCSVFileButtonClick();
}
// The export helper holds no grid of its own. At each click it is handed the same grid the import
// helper was built with, so both work on one grid.
void TfMainPanel::GenerateReportImportCSVButtonClick() {
    gridReportExport->GenerateReportImportCSVButtonClick(*cxImportCSVReportGridDBTableView1);
}

void TfMainPanel::RefreshDataButtonClick() {
    priceCorrection->RefreshDataButtonClick();
}
void TfMainPanel::ModifyPriceButtonClick() {
    priceCorrection->ModifyPriceButtonClick();
}
// Likewise, the price correction grid goes to the export helper at the click.
void TfMainPanel::GenerateReportInModifyPriceModeButtonClick() {
    gridReportExport->GenerateReportInModifyPriceModeButtonClick(*cxModifyPricesGridDBTableView1);
}
