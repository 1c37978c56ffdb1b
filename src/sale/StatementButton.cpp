/*
 * Checks, in order, that the worker ID names a buyer, that the basket holds something and that
 * stock covers it, then asks the cashier to confirm and generates the statement; a failed check
 * stops it.
 */
#include "sale/StatementButton.h"

#include "db/DbComponents.h"
#include "sale/Buyer.h"
#include "sale/Finalisation.h"
#include "sale/Statement.h"
#include "ui/Dialogs.h"

// Keeps references to the window's state, so later edits to the basket or worker ID are seen at
// each click; only the printer is copied.
StatementButton::StatementButton(Dialogs& dialogs, DbComponents& db,
                                 const WorkerRoster& arrayWithDataOfWorkers,
                                 const Basket& arrayForShoppingProcess, QString& workerId,
                                 QLineEdit& WorkerIDEdit, const QString& printer)
    : dialogs(dialogs)
    , db(db)
    , arrayWithDataOfWorkers(arrayWithDataOfWorkers)
    , arrayForShoppingProcess(arrayForShoppingProcess)
    , workerId(workerId)
    , WorkerIDEdit(WorkerIDEdit)
    , printer(printer) {}

// An empty result from identifyBuyer returns with nothing further shown here.
void StatementButton::GenerateReportForSellButtonClick() {
    const auto buyer = identifyBuyer(dialogs, arrayWithDataOfWorkers, workerId, WorkerIDEdit);
    if (!buyer)
        return;
    if (arrayForShoppingProcess.empty()) {
        dialogs.showMessage(QStringLiteral(
            "Proszę dodać co najmniej jeden produkt do koszyka przed wygenerowaniem oświadczenia"));
        return;
    }
    // A non-empty shortfall text is both the reason to stop and the message shown, so stock is
    // settled before the cashier is asked.
    if (const QString shortfall = stockShortfall(db.ibcspGetProductInfo, arrayForShoppingProcess);
        !shortfall.isEmpty()) {
        dialogs.showMessage(shortfall);
        return;
    }
    if (dialogs.confirmed(
            QStringLiteral("Czy na pewno wygenerować oświadczenie dla obecnych zakupów?")))
        GenerateStatementJpeg(dialogs, db, arrayForShoppingProcess, buyer->firstName,
                              buyer->surname, printer);
}
