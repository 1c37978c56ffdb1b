/*
 * Turns the worker ID entered at the sale tab into the buyer's names, and asks for the ID first
 * when its field is empty.
 */
#include "sale/Buyer.h"

#include "ui/Dialogs.h"

#include <QLineEdit>

#include <algorithm>

std::optional<Buyer> identifyBuyer(Dialogs& dialogs, const WorkerRoster& arrayWithDataOfWorkers,
                                   QString& workerId, QLineEdit& WorkerIDEdit) {
    if (WorkerIDEdit.text().isEmpty()) {
        workerId = dialogs.inputBox(QStringLiteral("Proszę podać ID pracownika"),
                                    QStringLiteral("ID Pracownika: "));
        WorkerIDEdit.setText(workerId);
        // Even when an ID was typed in, this press returns no buyer; the next press checks it.
        return std::nullopt;
    }
    if (arrayWithDataOfWorkers.empty()) {
        dialogs.showMessage(QStringLiteral("Program nie posiada pobranych danych pracowników"));
        return std::nullopt;
    }
    // The search runs from the end, so when several roster rows match the ID, the last one gives
    // the names.
    const auto last = std::find_if(arrayWithDataOfWorkers.rbegin(), arrayWithDataOfWorkers.rend(),
                                   [&](const Worker& w) { return w.matches(workerId); });
    if (last == arrayWithDataOfWorkers.rend()) {
        dialogs.showMessage(QStringLiteral("Brak pracownika o podanym ID w pobranej bazie"));
        return std::nullopt;
    }
    return Buyer{(*last)[Worker::FirstName], (*last)[Worker::Surname]};
}
