#pragma once

#include "workers/WorkerRoster.h"

#include <QString>

#include <optional>

class Dialogs;
class QLineEdit;

// The buyer of the current sale, by name.
struct Buyer {
    QString firstName;
    QString surname;
};

// Who buys, as the sale tab's buttons that act for a buyer find out first. With the worker ID
// field empty it asks for the ID, puts the answer (empty when cancelled) into `workerId` and
// the field, and the press ends there. An empty roster and an ID that names no worker are
// refused with a message. Otherwise the names of the last roster row that `workerId` names.
std::optional<Buyer> identifyBuyer(Dialogs& dialogs, const WorkerRoster& arrayWithDataOfWorkers,
                                   QString& workerId, QLineEdit& WorkerIDEdit);
