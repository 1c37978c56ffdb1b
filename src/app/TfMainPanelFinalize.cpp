// The end of a sale: finalisation into the database with the worker data check and its hand-over
// to the worker data editor, and the purchase statement button. The work itself is done by the
// sale logic (buyer, statement, finalisation); the handlers keep the cashier's order of things.

#include "app/TfMainPanel.h"

#include "sale/Buyer.h"
#include "sale/Finalisation.h"
#include "sale/SaleSummary.h"
#include "sale/Statement.h"
#include "sale/StatementButton.h"
#include "ui/Dialogs.h"
#include "ui/SlotGuard.h"
#include "workers/TfEditWorkerData.h"

#include <QLabel>
#include <QPushButton>

void TfMainPanel::connectFinalizeHandlers() {
    statementButton = std::make_unique<StatementButton>(dialogs, db, arrayWithDataOfWorkers,
                                                        arrayForShoppingProcess, workerId,
                                                        *WorkerIDEdit, statementPrinter);
    connectGuarded(FinalizeSellButton, &QPushButton::clicked, this, dialogs,
                   &TfMainPanel::FinalizeSellButtonClick);
    connectGuarded(GenerateReportForSellButton, &QPushButton::clicked, this, dialogs,
                   &TfMainPanel::GenerateReportForSellButtonClick);
    for (QPushButton* button : {FinalizeSellButton, GenerateReportForSellButton})
        connect(button, &QPushButton::clicked, this, &TfMainPanel::giveLabelTheKeyboard);

    // The editor hands back by pressing the finalisation button, which must act even while the
    // button is disabled (no mode chosen): it calls the handler itself.
    fEditWorkerData->setFinalizeSellButtonPress(
        guarded(dialogs, [this] { FinalizeSellButtonClick(); }));
    fEditWorkerData->setListOfWorkers(fListOfWorkers);
}

void TfMainPanel::FinalizeSellButtonClick() {
    const std::optional<Buyer> buyer =
        identifyBuyer(dialogs, arrayWithDataOfWorkers, workerId, *WorkerIDEdit);
    showBuyer(); // the number may have been asked for just now
    if (!buyer)
        return;
    if (!delayInFinalizeSellButtonClickInFMainPanel)
        checkWorkerData();
    if (!delayInFinalizeSellButtonClickInFMainPanel)
        return; // the editor is open and starts this handler again when it is left
    IfFinalizeSellButtonClickInFMainPanel = false;
    delayInFinalizeSellButtonClickInFMainPanel = false;
    fEditWorkerData->hide();

    if (arrayForShoppingProcess.empty()) {
        dialogs.showMessage(QStringLiteral(
            "Proszę dodać co najmniej jeden produkt do koszyka przed dokonaniem zakupu"));
        return;
    }
    // The statement lists the basket as it will be sold, so nothing more than the stock.
    if (const QString shortfall = stockShortfall(db.ibcspGetProductInfo, arrayForShoppingProcess);
        !shortfall.isEmpty()) {
        dialogs.showMessage(shortfall);
        return;
    }
    if (dialogs.confirmed(QStringLiteral("Czy wygenerować oświadczenie dla obecnych zakupów?")))
        GenerateStatementJpeg(dialogs, db, arrayForShoppingProcess, buyer->firstName,
                              buyer->surname, statementPrinter);
    // The last look before "sold": whom to and for how much.
    const QString buyerName = workerName(arrayWithDataOfWorkers, workerId);
    const QString sold = piecesAndValue(basketTotals(arrayForShoppingProcess), regional);
    if (!dialogs.confirmed(QStringLiteral("Czy zakończyć obecne zakupy?"),
                           QStringLiteral("Kupujący: %1\nRazem: %2").arg(buyerName, sold)))
        return;
    // The purchases carry the address data of the buyer's first roster row.
    const Worker buyerData = *findWorker(arrayWithDataOfWorkers, workerId);
    // Rows the database refused stay in the basket, with the buyer, for the cashier to see to.
    const QString unsold = writePurchases(db, arrayForShoppingProcess, *cxSummaryGridDBTableView1,
                                          workerId, buyerData);
    if (!unsold.isEmpty()) {
        showTotals();
        dialogs.showMessage(unsold);
        return;
    }
    resetSaleTab();
    // Said on the tab, not in another box, until the next scan.
    cxSaleTotalsLabel->setText(QStringLiteral("Sprzedano %1: %2").arg(sold, buyerName));
}

// Complete address data let the sale go on. Otherwise the cashier may complete them in the
// editor, which then starts finalisation again with the check waived, completed or not.
void TfMainPanel::checkWorkerData() {
    const Worker& buyer = *findWorker(arrayWithDataOfWorkers, workerId);
    if (hasCompleteAddressData(buyer)) {
        delayInFinalizeSellButtonClickInFMainPanel = true;
        return;
    }
    dialogs.showMessage(
        QStringLiteral("Pracownik nie ma uzupełnionych wszystkich danych, uzupełnij je (lub nie) i "
                       "dalej zakupy zostaną kontynuowane"));
    Address = buyer[Worker::Address];
    PostCode = buyer[Worker::Postcode];
    Street = buyer[Worker::StreetLine];
    Institution = buyer[Worker::PlantCode];
    IfFinalizeSellButtonClickInFMainPanel = true;
    fEditWorkerData->showBuyer(workerId);
}

void TfMainPanel::GenerateReportForSellButtonClick() {
    statementButton->GenerateReportForSellButtonClick();
    showBuyer(); // the number may have been asked for just now
}
