#pragma once

#include "sale/Basket.h"
#include "workers/WorkerRoster.h"

#include <QString>

class Dialogs;
struct DbComponents;
class QLineEdit;

// The "Wygeneruj oświadczenie" button of the sale tab: the statement of the current basket for
// the buyer named by the worker ID, without selling anything. Holds the main window's state by
// reference, so one instance serves the window's whole life.
class StatementButton {
public:
    StatementButton(Dialogs& dialogs, DbComponents& db, const WorkerRoster& arrayWithDataOfWorkers,
                    const Basket& arrayForShoppingProcess, QString& workerId,
                    QLineEdit& WorkerIDEdit, const QString& printer = {});

    void GenerateReportForSellButtonClick();

private:
    Dialogs& dialogs;
    DbComponents& db;
    const WorkerRoster& arrayWithDataOfWorkers;
    const Basket& arrayForShoppingProcess;
    QString& workerId;
    QLineEdit& WorkerIDEdit;
    const QString printer; // where the statement is printed; empty: nowhere
};
